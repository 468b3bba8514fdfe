/*
 * Gathers the program's file, folder and process services. Every opening goes through one
 * replaceable opener, so the manual and documents reach either the desktop or a test's function
 * the same way. Processes are waited on in a local event loop. Numbered copies are found by
 * comparing names without regard to case, with НомерВСкобках reading each copy's number. The
 * recent-documents list is read, updated in place and written back as freedesktop XBEL through
 * pugixml, and other programs' entries are kept.
 */
#include "core/Files.h"

#include "core/DocumentState.h"
#include "core/Globals.h"
#include "core/Text.h"
#include "core/XmlFragment.h"
#include "platform/Dialogs.h"
#include "platform/FileSystem.h"
#include "platform/ProgramFolder.h"

#include <QDateTime>
#include <QDesktopServices>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QMimeDatabase>
#include <QProcess>
#include <QSaveFile>
#include <QStandardPaths>
#include <QUrl>

#include <pugixml.hpp>

#include <array>
#include <cmath>
#include <limits>
#include <sstream>

// Reset at the start of each ВыборПапки call, so it describes only the last one.
bool ВыборПапкиОтменен = false;

// ---- opening documents and the manual ----

namespace {

// A function-local static, built on first use and shared by ОткрытьАдрес and
// УстановитьОткрыватель.
ОткрывательАдресов& opener() {
    static ОткрывательАдресов o;
    return o;
}

// Manual names, looked up in the program folder; ManualBase is the fallback for every version.
const QString ManualBase = QStringLiteral("Руководство пользователя.doc");
const QString Manual2017 = QStringLiteral("Руководство пользователя 2017.doc");
const QString Manual03 = QStringLiteral("Руководство пользователя 03.doc");

} // namespace

void УстановитьОткрыватель(ОткрывательАдресов o) {
    opener() = std::move(o);
}

bool ОткрытьАдрес(const QUrl& url) {
    // An installed opener takes every address; an empty one hands it to the desktop.
    if (opener()) return opener()(url);
    return QDesktopServices::openUrl(url);
}

bool ОткрытьДокумент(const QString& path) {
    if (path.isEmpty()) return false;
    // Made absolute so the file URL does not depend on the current folder.
    return ОткрытьАдрес(QUrl::fromLocalFile(QFileInfo(локальныйПуть(path)).absoluteFilePath()));
}

QString ФайлРуководства(int version) {
    const FileSystemService& fs = ФайловаяСистема();
    auto present = [&](const QString& name) { return fs.FileExists(вПапкеПрограммы(name)); };
    // Example: version 63 with only the 03 manual present gives Manual03; version 2 gives
    // ManualBase whatever files exist.
    switch (version) {
    case 6:
    case 63:
        if (present(Manual2017)) return Manual2017;
        if (present(Manual03)) return Manual03;
        return ManualBase;
    case 3:
    case 33:
        return present(Manual03) ? Manual03 : ManualBase;
    default:
        return ManualBase;
    }
}

void ОткрытьРуководство() {
    const QString folder = QDir::toNativeSeparators(ПапкаПрограммы());
    const QString file = вПапкеПрограммы(ФайлРуководства(ВерсияДокумента));
    // Checked first so that a missing manual gets its own message instead of the open failure
    // below.
    if (!ФайловаяСистема().FileExists(file)) {
        dlg::message(
            QStringLiteral("Руководство пользователя не найдено. Оно должно находиться в папке программы: ") +
                folder +
                QStringLiteral(" в файле: \"Руководство пользователя.doc\". Скопируйте файл руководства "
                               "в эту папку и снова нажмите F1 или кнопку \"Помощь\"."),
            dlg::Buttons::Ok, dlg::Icon::Exclamation);
        return;
    }
    if (!ОткрытьДокумент(file))
        dlg::message(QStringLiteral("Не удается открыть Руководство пользователя. Файл \"") +
                         QDir::toNativeSeparators(file) +
                         QStringLiteral("\" не открылся: в системе не задана программа для файлов .doc. "
                                        "Установите программу, которая их открывает (например, LibreOffice "
                                        "Writer), или откройте файл из папки программы: ") +
                         folder + u'.',
                     dlg::Buttons::Ok);
}

// ---- running a program ----

ИтогЗапуска ЖдатьПроцесс(QProcess& process) {
    // The wait sleeps in a local event loop: windows stay painted and answer,
    // and the processor is idle until the process ends.
    if (process.state() != QProcess::NotRunning) {
        QEventLoop loop;
        QObject::connect(&process, &QProcess::finished, &loop, &QEventLoop::quit);
        // Other errors do not end the wait; the loop keeps running until finished arrives.
        QObject::connect(&process, &QProcess::errorOccurred, &loop, [&](QProcess::ProcessError e) {
            if (e == QProcess::FailedToStart) loop.quit();
        });
        // The signals may have been delivered between the start and the connections.
        if (process.state() != QProcess::NotRunning) loop.exec();
    }

    ИтогЗапуска r;
    // Checked before the exit status, which means nothing for a process that never ran; started
    // stays false.
    if (process.error() == QProcess::FailedToStart) {
        r.error = QStringLiteral("Не удалось запустить программу ") + process.program() +
                  QStringLiteral(": ") + process.errorString();
        return r;
    }
    r.started = true;
    // A crash leaves exitCode at -1, so the result cannot be read as success.
    if (process.exitStatus() == QProcess::CrashExit) {
        r.crashed = true;
        r.error = QStringLiteral("Программа ") + process.program() +
                  QStringLiteral(" завершилась аварийно: ") + process.errorString();
        return r;
    }
    r.exitCode = process.exitCode();
    return r;
}

ИтогЗапуска ЗапуститьИЖдать(const QString& program, const QStringList& arguments) {
    QProcess process;
    process.setProgram(program);
    process.setArguments(arguments);
    // Output goes to this program's own channels and input comes from the null device, so the
    // child cannot wait on keyboard input.
    process.setProcessChannelMode(QProcess::ForwardedChannels);
    process.setStandardInputFile(QProcess::nullDevice());
    // An empty program is never started; the result carries an error with started false.
    if (program.isEmpty()) {
        ИтогЗапуска r;
        r.error = QStringLiteral("Не указана программа для запуска.");
        return r;
    }
    process.start();
    return ЖдатьПроцесс(process);
}

// ---- names and folders ----

QString ИмяФайлаДокумента(QString& name) {
    if (name.isEmpty()) return {};
    const FileSystemService& fs = ФайловаяСистема();
    // Example: with КраткоеИмя "zvt", "План" becomes "План.zvt", while "План.ZVT" is left as it is
    // because the comparison ignores case.
    if (fs.GetExtensionName(name).toLower() != КраткоеИмя.toLower()) name += u'.' + КраткоеИмя;
    return fs.GetBaseName(name);
}

namespace {
struct SpecialFolder {
    int code;
    QStandardPaths::StandardLocation location;
};
// The shell's folder codes the program may ask for, with the desktop's equivalents.
constexpr std::array<SpecialFolder, 11> specialFolders = {{
    {0x0000, QStandardPaths::DesktopLocation},      // desktop
    {0x0005, QStandardPaths::DocumentsLocation},    // documents
    {0x000d, QStandardPaths::MusicLocation},        // music
    {0x000e, QStandardPaths::MoviesLocation},       // video
    {0x0010, QStandardPaths::DesktopLocation},      // desktop folder
    {0x0014, QStandardPaths::FontsLocation},        // fonts
    {0x001a, QStandardPaths::GenericDataLocation},  // application data
    {0x001c, QStandardPaths::GenericDataLocation},  // local application data
    {0x0020, QStandardPaths::GenericCacheLocation}, // internet cache
    {0x0027, QStandardPaths::PicturesLocation},     // pictures
    {0x0028, QStandardPaths::HomeLocation},         // the user's profile
}};
} // namespace

// writableLocation can itself give an empty string when the desktop has no such folder.
QString СистемнаяПапка(int code) {
    for (const SpecialFolder& f : specialFolders)
        if (f.code == code) return QStandardPaths::writableLocation(f.location);
    return {};
}

int НомерВСкобках(const QString& path) {
    const QString base = ОбрезатьПробелы(ФайловаяСистема().GetBaseName(path));
    // Example: in "План (12)" the '(' is at 5, so the text inside is the 9 - 5 - 2 = 2 characters
    // from 6, "12".
    if (base.isEmpty() || !base.endsWith(u')')) return 0;
    const qsizetype open = base.lastIndexOf(u'(');
    if (open < 0) return 0;
    const QString inside = base.mid(open + 1, base.size() - open - 2);
    if (inside.isEmpty()) return 0;
    // A '0' is put in front before ЗначениеЧисла reads the text; the rounded value must fit an
    // int, else 0.
    const double v = std::round(ЗначениеЧисла(u'0' + ОбрезатьПробелы(inside)));
    if (!(v >= std::numeric_limits<int>::min() && v <= std::numeric_limits<int>::max())) return 0;
    return int(v);
}

bool ПоследняяКопияФайла(QString& path) {
    const FileSystemService& fs = ФайловаяСистема();
    const QString folder = fs.GetParentFolderName(path);
    if (folder.isEmpty()) return false;
    const QString base = fs.GetBaseName(path);
    const QString ext = fs.GetExtensionName(path);
    const QString extUpper = ext.toUpper();
    const QString baseUpper = base.toUpper();

    bool found = false;
    int newest = 0;
    QString newestName; // as the folder spells it
    // Sorted by name, so among files with equal numbers newestName keeps the first one listed.
    QFileInfoList entries = QDir(folder).entryInfoList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name);
    for (const QFileInfo& fi : entries) {
        const QString name = fi.fileName();
        // Compared upper-cased so that names differing only in letter case still count.
        if (!name.toUpper().startsWith(baseUpper)) continue;
        if (fs.GetExtensionName(name).toUpper() != extUpper) continue;
        // The file itself and "base (n).ext" count; "base2.ext" does not.
        const QString rest = ОбрезатьПробелы(name.mid(base.size()));
        // A rest starting with '.' is the file itself, whose number is 0.
        if (!rest.startsWith(u'(') && !rest.startsWith(u'.')) continue;
        const int n = НомерВСкобках(name);
        if (!found || n > newest) newestName = name;
        found = true;
        newest = std::max(newest, n);
    }

    // Built in the spelling that was asked for: with copies 3 and 12 present, the result is the
    // base followed by " (12)" and the extension.
    QString result = fs.BuildPath(folder, base);
    if (newest > 0) result += QStringLiteral(" (") + QString::number(newest) + u')';
    // A trailing dot with no extension is kept, so "План." stays "План.".
    if (!ext.isEmpty() || path.endsWith(u'.')) result += u'.' + ext;
    // Names differ from the asked one only in letter case: give the file that is there.
    if (found && !fs.FileExists(result)) result = fs.BuildPath(folder, newestName);
    // Even when nothing is found, path is replaced by the rebuilt name.
    path = result;
    return found;
}

bool ПроверитьТипФайла(const QString& name, int kind) {
    static const std::array<QStringList, 8> allowed = {{
        {QStringLiteral("jpg"), QStringLiteral("dwg"), QStringLiteral("tiff"), QStringLiteral("tif"),
         QStringLiteral("pdf")},
        {QStringLiteral("pdf")},
        {QStringLiteral("pdf"), QStringLiteral("xml")},
        {QStringLiteral("jpg"), QStringLiteral("tiff"), QStringLiteral("tif"), QStringLiteral("pdf")},
        {QStringLiteral("xml")},
        {QStringLiteral("jpg")},
        {QStringLiteral("pdf"), QStringLiteral("xml"), QStringLiteral("zip")},
        {QStringLiteral("pdf"), QStringLiteral("xml"), QStringLiteral("zip"), QStringLiteral("dxf"),
         QStringLiteral("rvt"), QStringLiteral("pln"), QStringLiteral("skp")},
    }};
    // The index is the kind; the lists hold lower-case extensions and are matched against the
    // lower-cased extension of name.
    if (kind < 0 || kind >= int(allowed.size())) return false;
    const QString ext = ФайловаяСистема().GetExtensionName(name).toLower();
    // A name with no extension is rejected for every kind.
    return !ext.isEmpty() && allowed[size_t(kind)].contains(ext);
}

QString ВыбратьПапку(QWidget* owner, const QString& start) {
    ВыборПапкиОтменен = false;
    const QString chosen = dlg::folder(QStringLiteral("Выберите папку:"), start, owner);
    // An empty answer from dlg::folder counts as cancellation.
    if (chosen.isEmpty()) {
        ВыборПапкиОтменен = true;
        return {};
    }
    return chosen;
}

bool УстановитьТекущуюПапку(const QString& path) {
    // An empty path leaves the current folder unchanged and counts as success.
    if (path.isEmpty()) return true;
    return QDir::setCurrent(локальныйПуть(path));
}

// ---- recent documents ----

namespace {

QString xbelTime(const QDateTime& t) {
    // XBEL times are UTC with microseconds; Qt gives milliseconds, so three zeros pad the
    // fraction.
    return t.toUTC().toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss.zzz000Z"));
}

// The desktop's list of recent documents (freedesktop "recently-used.xbel").
QString recentFile() {
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) +
           QStringLiteral("/recently-used.xbel");
}

} // namespace

void ДобавитьВНедавние(const QString& path) {
    const FileSystemService& fs = ФайловаяСистема();
    // Only existing files are recorded, and always by absolute path.
    if (!fs.FileExists(path)) return;
    const QString full = fs.GetAbsolutePathName(path);
    if (full.isEmpty()) return;

    const QString listPath = recentFile();
    pugi::xml_document doc;
    // A missing list starts empty and is created below; an existing list that cannot be opened
    // ends the call without writing.
    if (QFileInfo::exists(listPath)) {
        QFile in(listPath);
        if (!in.open(QIODevice::ReadOnly)) return;
        const QByteArray bytes = in.readAll();
        // A list we cannot read is left as it is rather than replaced.
        if (!doc.load_buffer(bytes.constData(), size_t(bytes.size()))) return;
    }
    pugi::xml_node xbel = doc.child("xbel");
    // Without an xbel root, whatever the document held is dropped and a fresh root is built with
    // its declaration and both namespaces.
    if (!xbel) {
        doc.reset();
        auto decl = doc.append_child(pugi::node_declaration);
        decl.append_attribute("version") = "1.0";
        decl.append_attribute("encoding") = "UTF-8";
        xbel = doc.append_child("xbel");
        xbel.append_attribute("version") = "1.0";
        xbel.append_attribute("xmlns:bookmark") = "http://www.freedesktop.org/standards/desktop-bookmarks";
        xbel.append_attribute("xmlns:mime") = "http://www.freedesktop.org/standards/shared-mime-info";
    }

    const QByteArray href = QUrl::fromLocalFile(full).toEncoded();
    const QByteArray now = xbelTime(QDateTime::currentDateTimeUtc()).toUtf8();
    const QByteArray app = QByteArrayLiteral("zvt");

    pugi::xml_node bookmark;
    // Bookmarks are matched by the encoded file URL; when there are duplicates, the last one is
    // updated.
    for (pugi::xml_node b : xbel.children("bookmark"))
        if (href == b.attribute("href").value()) bookmark = b;
    // A new bookmark gets all three times; an existing one keeps added and gets modified and
    // visited refreshed below.
    if (!bookmark) {
        bookmark = xbel.append_child("bookmark");
        bookmark.append_attribute("href") = href.constData();
        bookmark.append_attribute("added") = now.constData();
        bookmark.append_attribute("modified") = now.constData();
        bookmark.append_attribute("visited") = now.constData();
    }
    // Updates an attribute in place, creating it only when missing, so repeated calls add no
    // duplicates.
    auto setAttr = [](pugi::xml_node n, const char* name, const char* value) {
        pugi::xml_attribute a = n.attribute(name);
        if (!a) a = n.append_attribute(name);
        a = value;
    };
    setAttr(bookmark, "modified", now.constData());
    setAttr(bookmark, "visited", now.constData());

    pugi::xml_node info = bookmark.child("info");
    if (!info) info = bookmark.append_child("info");
    // Only the freedesktop metadata block is touched; anything else under info is left as it was.
    pugi::xml_node meta = info.find_child_by_attribute("metadata", "owner", "http://freedesktop.org");
    if (!meta) {
        meta = info.append_child("metadata");
        meta.append_attribute("owner") = "http://freedesktop.org";
    }
    // The MIME type is added once and never replaced afterwards.
    if (!meta.child("mime:mime-type")) {
        const QByteArray mime = QMimeDatabase().mimeTypeForFile(full).name().toUtf8();
        meta.append_child("mime:mime-type").append_attribute("type") = mime.constData();
    }
    pugi::xml_node apps = meta.child("bookmark:applications");
    if (!apps) apps = meta.append_child("bookmark:applications");
    // This program's record is found by its name; count starts at 0 and is raised by one on each
    // call, so a new record shows 1.
    pugi::xml_node mine = apps.find_child_by_attribute("bookmark:application", "name", app.constData());
    if (!mine) {
        mine = apps.append_child("bookmark:application");
        mine.append_attribute("name") = app.constData();
        mine.append_attribute("exec") = "'zvt %u'";
        mine.append_attribute("modified") = now.constData();
        mine.append_attribute("count") = 0;
    }
    setAttr(mine, "modified", now.constData());
    mine.attribute("count") = mine.attribute("count").as_int() + 1;

    std::ostringstream out;
    // Indented while the list is shallow: indents of a deep tree would grow
    // with the square of its depth.
    doc.save(out, "  ", ГлубинаXML(doc) <= 64 ? pugi::format_default : pugi::format_raw, pugi::encoding_utf8);
    // mkpath creates the folder if it is missing; QSaveFile replaces the list only on commit, so a
    // failed write keeps the old list.
    QDir().mkpath(QFileInfo(listPath).absolutePath());
    QSaveFile file(listPath);
    if (!file.open(QIODevice::WriteOnly)) return;
    const std::string text = out.str();
    file.write(text.data(), qint64(text.size()));
    file.commit();
}
