/*
 * Writes the program's protocol files in CP1251 and shows them in the editor window. A run calls
 * ЗаписатьПротокол once with start true, which resets the counters and writes the header. It then
 * calls it once per finding, which counts the finding and appends a numbered line. The kind picked
 * on the first call is written back, so later calls reuse it. A write failure is reported to the
 * user once per file, until that file is started again.
 */
#include "core/Protocol.h"

#include "core/Globals.h"
#include "schema/frmEditor.h"
#include "platform/Cp1251.h"
#include "platform/Dialogs.h"
#include "platform/ProgramFolder.h"

#include <QDir>
#include <QFileInfo>
#include <QSet>
#include <sys/stat.h>

// These number the entries. Each counter is raised before its line is built, so a line carries its
// own position among the errors or among the warnings.
int ЧислоОшибокПротокола = 0;
int ЧислоПредупрежденийПротокола = 0;
QString КлючТекущегоРаздела;

namespace {

// Files whose failure the user has already been told of; a new start of the
// same file clears the mark, so each protocol is reported at most once.
QSet<QString> g_reportedFailures;

const QString kCrlf = QStringLiteral("\r\n");

QString quoted(const QString& s) {
    return u'"' + s + u'"';
}

QString titleLine(int kind, const QString& name) {
    switch (kind) {
    case ProtocolSignature:
        return QStringLiteral("Протокол электронной подписи ");
    case ProtocolXmlUpload:
        return QStringLiteral("Ошибки и предупреждения при XML-выгрузке технического плана строительства:");
    case ProtocolSaving:
        return QStringLiteral("Ошибки и предупреждения при сохранении сведений ") + quoted(name);
    case ProtocolZip:
        return QStringLiteral("Протокол формирования ZIP-архива ") + quoted(name);
    case ProtocolPrinting:
        return QStringLiteral("Ошибки и предупреждения при печати технического плана строительства:");
    case ProtocolPdf:
        return QStringLiteral("Протокол преобразования печатных документов в формат pdf");
    }
    return {};
}

QString header(int kind, const QString& name) {
    QString h = titleLine(kind, name) + kCrlf + QStringLiteral("(сформировано программой ") +
                quoted(ЗаголовокПрограммы) + QStringLiteral(", версия ") + ВерсияПрограммы() + u')' + kCrlf;
    // The upload and printing protocols run their first entry straight under the header.
    if (kind != ProtocolXmlUpload && kind != ProtocolPrinting) h += kCrlf;
    return h;
}

// Example: the third error, with form ProtocolRequiredField and text "ИНН", becomes "Ошибка: 3. Не
// заполнено обязательное поле ИНН.". Free text in the signature and PDF protocols is numbered by
// errors and warnings together instead, and any other form is reported as a badly filled table.
QString entryLine(int kind, const QString& text, int form, bool error) {
    const QString lead =
        error ? QStringLiteral("Ошибка: ") + QString::number(ЧислоОшибокПротокола)
              : QStringLiteral("Предупреждение: ") + QString::number(ЧислоПредупрежденийПротокола);
    if (form == ProtocolRequiredField)
        return lead + QStringLiteral(". Не заполнено обязательное поле ") + text + u'.';
    if (form == ProtocolFreeText) {
        if (kind == ProtocolSignature || kind == ProtocolPdf) {
            // Long free texts of these protocols come with blank lines that would split an entry.
            QString t = cp1251::toCrlf(text);
            t.replace(QStringLiteral("\r\n\r\n"), kCrlf);
            return QString::number(ЧислоОшибокПротокола + ЧислоПредупрежденийПротокола) +
                   QStringLiteral(". ") + t;
        }
        return lead + QStringLiteral(". ") + text + u'.';
    }
    return lead + QStringLiteral(". Некорректно заполнена таблица ") + text + u'.';
}

void reportFailure(const QString& path, const QString& reason) {
    if (g_reportedFailures.contains(path)) return;
    g_reportedFailures.insert(path);
    QString text = QStringLiteral("Не удалось записать протокол ") + QDir::toNativeSeparators(path);
    if (!reason.isEmpty()) text += QStringLiteral(": ") + reason;
    dlg::message(text, dlg::Buttons::Ok, dlg::Icon::Exclamation);
}

// Clearing the mark first lets a failure in this run be reported even when the previous run's
// failure already was.
bool startFile(const QString& path, const QString& text) {
    g_reportedFailures.remove(path);
    const QString folder = QFileInfo(path).absolutePath();
    if (!QDir().mkpath(folder)) {
        reportFailure(path, QStringLiteral("не удалось создать папку ") + QDir::toNativeSeparators(folder));
        return false;
    }
    QString error;
    if (!cp1251::writeText(path, text, &error)) {
        reportFailure(path, error);
        return false;
    }
    return true;
}

bool appendEntry(const QString& path, const QString& line) {
    // Entries are only appended to an existing file. Without a start, or after the file was
    // deleted, the failure is reported instead.
    if (!QFileInfo::exists(path)) {
        reportFailure(path, QStringLiteral("файл протокола не найден (протокол не был начат или удален)"));
        return false;
    }
    QString error;
    if (!cp1251::appendText(path, line + kCrlf, false, &error)) {
        reportFailure(path, error);
        return false;
    }
    return true;
}

} // namespace

// Signature wins over every other flag, and printing wins over XML upload: xmlUpload and printing
// both true give ProtocolPrinting, and no flag set gives ProtocolZip. ProtocolPdf is never chosen
// here.
int protocolKindFromFlags(bool xmlUpload, bool printing, bool saving, bool signature) {
    if (signature) return ProtocolSignature;
    if (xmlUpload && !printing) return ProtocolXmlUpload;
    if (printing) return ProtocolPrinting;
    if (saving) return ProtocolSaving;
    return ProtocolZip;
}

QString protocolFile(int kind, int zipNumber) {
    switch (kind) {
    case ProtocolSignature:
        return QStringLiteral("Архив/Протокол электронной подписи.txt");
    case ProtocolXmlUpload:
    case ProtocolPrinting:
        // Upload and printing share one path, in the folder named after КраткоеИмя.
        return QStringLiteral("xml") + КраткоеИмя + QStringLiteral("/Протокол ошибок.txt");
    case ProtocolSaving:
        return QStringLiteral("Протокол ошибок.txt");
    case ProtocolZip:
        // zipNumber -1 leaves the number out ("Протокол формирования ZIP.txt"), and 2 gives
        // "Протокол формирования ZIP2.txt".
        return QStringLiteral("Архив/Протокол формирования ZIP") +
               (zipNumber == -1 ? QString() : QString::number(zipNumber)) + QStringLiteral(".txt");
    case ProtocolPdf:
        return QStringLiteral("Экспорт/Протокол PDF.txt");
    }
    return {};
}

QString protocolPath(int kind, int zipNumber) {
    const QString file = protocolFile(kind, zipNumber);
    // An unknown kind gives an empty path, which the callers here treat as a failure.
    return file.isEmpty() ? QString() : вПапкеПрограммы(file);
}

bool ЗаписатьПротокол(bool start, const QString& text, int form, int severity, bool /*skipReadBack*/,
                      bool xmlUpload, const QString& name, bool printing, bool saving, bool signature,
                      int zipNumber, int& kind) {
    // kind is both input and output: ProtocolChoose is replaced by the kind the flags pick, and
    // the caller's variable keeps it for the entries that follow.
    if (kind == ProtocolChoose) kind = protocolKindFromFlags(xmlUpload, printing, saving, signature);
    const QString path = protocolPath(kind, zipNumber);

    if (start) {
        // The counters are reset even when the path is empty and the start fails.
        ЧислоОшибокПротокола = 0;
        ЧислоПредупрежденийПротокола = 0;
        if (path.isEmpty()) return false;
        return startFile(path, header(kind, name));
    }

    // The finding counts even when it cannot be written: callers decide from the counters.
    const bool error = severity == 0;
    if (error)
        ++ЧислоОшибокПротокола;
    else
        ++ЧислоПредупрежденийПротокола;
    if (path.isEmpty()) return false;
    return appendEntry(path, entryLine(kind, text, form, error));
}

bool ЗаписатьПротокол(ProtocolArgs& a) {
    return ЗаписатьПротокол(a.start, a.text, a.form, a.severity, a.skipReadBack, a.xmlUpload, a.name,
                            a.printing, a.saving, a.signature, a.zipNumber, a.kind);
}

void ОткрытьРедактор(const QString& text, const QString& folder, const QString& fileName, bool log,
                     bool encode, int mode, bool act, const struct stat* opened) {
    auto* editor = new frmEditor;
    editor->txt = text;
    editor->sd = folder;
    editor->sfl = fileName;
    editor->sLog = log;
    editor->sAct = act;
    editor->sEncode = encode;
    editor->Form_Load();
    // When given, the file's stat as read is handed to the editor along with the text.
    if (opened) editor->takeFileAsShown(opened);
    // Mode 1 runs the editor modally and deletes it when exec returns; any other mode shows it
    // modeless.
    if (mode == 1) {
        dlg::exec(*editor);
        delete editor;
    } else {
        // A modeless viewer lives on its own; nobody keeps a reference to it.
        editor->setAttribute(Qt::WA_DeleteOnClose);
        dlg::show(*editor);
    }
}

bool showProtocol(int kind, int zipNumber) {
    const QString path = protocolPath(kind, zipNumber);
    if (path.isEmpty()) return false;
    struct stat opened {};
    const auto text = cp1251::readText(path, nullptr, &opened);
    if (!text) return false;
    // When the afterRead seam is set, it is called with the path after the read and before the
    // editor opens.
    if (frmEditor::seams::afterRead) frmEditor::seams::afterRead(path);
    const QFileInfo fi(path);
    // The protocol opens modally, as a log, without encoding, in the folder and under the name of
    // its file.
    ОткрытьРедактор(*text, fi.absolutePath(), fi.fileName(), true, false, 1, false, &opened);
    return true;
}
