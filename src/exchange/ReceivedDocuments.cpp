/*
 * Builds tree entries for the "receipt" children of a package's "zip" and opens a received file's
 * folder. ДокументыПакета hides names and file paths that would not show as they are and keys each
 * entry by the package key and the receipt's ordinal. ПоказатьВПапке checks that the file exists,
 * asks the replaceable shower (by default a D-Bus call) to select it, and opens the folder when
 * that fails.
 */
#include "exchange/ReceivedDocuments.h"

#include "core/Files.h"
#include "exchange/ExchangeLog.h"
#include "exchange/SaveReceived.h"
#include "platform/Dialogs.h"
#include "platform/FileSystem.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QFileInfo>

std::vector<ПолученныйДокумент> ДокументыПакета(const QString& packageKey, pugi::xml_node zip) {
    std::vector<ПолученныйДокумент> entries;
    if (!ЖурналЗагружен(true)) return entries;
    // Ordinal counts every receipt element, empty ones too, so a key does not shift when an
    // earlier receipt has no data: the third receipt of "3k send 0" is "3k send 0/3".
    int ordinal = 0;
    for (pugi::xml_node r : zip.children()) {
        if (r.type() != pugi::node_element || std::string_view(r.name()) != "receipt") continue;
        ++ordinal;
        auto a = [&](const char* name) { return QString::fromUtf8(r.attribute(name).value()); };
        const QString name = a("sname"), date = a("sdate"), number = a("snum");
        QString file = a("sfile");
        if (name.isEmpty() && date.isEmpty() && number.isEmpty() && file.isEmpty()) continue;
        // A name that would show as another one (a log written by hand) is not
        // shown, and a file whose name would is not offered to be shown.
        QString text =
            name.isEmpty() || !ТекстВиденКакЕсть(name) ? QStringLiteral("Полученный документ") : name;
        // A file name that fails the check is cleared, so the entry carries no path to show.
        if (!file.isEmpty() && !ИмяПолученногоГодится(ФайловаяСистема().GetFileName(file))) file.clear();
        // Name "Выписка" with number "12" and no date gives "Выписка № 12"; trimmed drops trailing
        // blanks before each suffix is added.
        if (!number.isEmpty()) text = text.trimmed() + QStringLiteral(" № ") + number;
        if (!date.isEmpty()) text = text.trimmed() + QStringLiteral(" от ") + date;
        // The "/" keeps a receipt's key apart from every package's key, which has none.
        entries.push_back({packageKey + u'/' + QString::number(ordinal), text, 18, file});
    }
    return entries;
}

namespace {

// One shower for the process; while it is empty, ПоказатьВПапке uses the D-Bus call.
ПоказательФайла& показатель() {
    static ПоказательФайла shower;
    return shower;
}

bool showInFileManager(const QUrl& file) {
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected()) return false;
    QDBusMessage call = QDBusMessage::createMethodCall(
        QStringLiteral("org.freedesktop.FileManager1"), QStringLiteral("/org/freedesktop/FileManager1"),
        QStringLiteral("org.freedesktop.FileManager1"), QStringLiteral("ShowItems"));
    call << QStringList{file.toString(QUrl::FullyEncoded)} << QString();
    // Blocks up to 5000 ms; an error reply or a timeout counts as not shown.
    const QDBusMessage reply = bus.call(call, QDBus::Block, 5000);
    return reply.type() == QDBusMessage::ReplyMessage;
}

} // namespace

void УстановитьПоказательФайла(ПоказательФайла shower) {
    показатель() = std::move(shower);
}

void ПоказатьВПапке(const QString& pathIn) {
    if (pathIn.isEmpty()) return;
    const QString path = локальныйПуть(pathIn);
    const FileSystemService& fs = ФайловаяСистема();
    if (!fs.FileExists(path)) {
        dlg::info(QStringLiteral("Файл \"") + fs.GetFileName(path) +
                  QStringLiteral("\", расположенный в папке \"") + fs.GetParentFolderName(path) +
                  QStringLiteral("\", не найден."));
        return;
    }
    const QUrl file = QUrl::fromLocalFile(QFileInfo(path).absoluteFilePath());
    const bool shown = показатель() ? показатель()(file) : showInFileManager(file);
    // Without a file manager that selects items, the folder itself is opened.
    if (!shown) ОткрытьАдрес(QUrl::fromLocalFile(QFileInfo(path).absolutePath()));
}
