/*
 * Turns the open document's settings into the path by which the exchange log knows its file. It
 * reads that file's entry in ЖурналОбмена to build the status text and the sent and new counters,
 * and it drives the exchange window. ОткрытьОбмен and КомандаОбмена both point the window at the
 * document through its find and findZip fields. The window's Form_Activate consumes those fields,
 * so they are set again before each activation that must use them.
 */
#include "exchange/SendStatus.h"

#include "core/Choosers.h"
#include "core/Globals.h"
#include "core/Text.h"
#include "exchange/ExchangeLog.h"
#include "exchange/ExchangeWindow.h"
#include "platform/Dialogs.h"
#include "platform/FileSystem.h"
#include "platform/ProgramFolder.h"
#include "platform/Settings.h"

#include <QWidget>
#include <array>
#include <vector>

QString ПолныйПутьФайла(const QString& nameIn, const ДокументОбмена& doc) {
    QString name = nameIn.trimmed();
    if (name.isEmpty()) return {};
    QString forbidden;
    // A name for which ПроверитьИмяФайла reports anything in forbidden yields an empty path.
    ПроверитьИмяФайла(name, forbidden);
    if (!forbidden.isEmpty()) return {};
    name = локальныйПуть(name);
    const FileSystemService& fs = ФайловаяСистема();
    // The extension is compared without case. A name under five characters always gets a dot and
    // the lowered КраткоеИмя appended, even if it already ends in it.
    if (name.size() < 5 || fs.GetExtensionName(name).toUpper() != КраткоеИмя)
        name += u'.' + КраткоеИмя.toLower();

    QString folder;
    const QString planFolder = путьОтПапкиПрограммы(doc.путьПлана.trimmed());
    // With all files on one path, a bare name and no plan folder give an empty path. With a plan
    // folder, the name is cut to its file name and placed there; otherwise the name's own folder
    // is used.
    if (doc.всеФайлыОдинПуть) {
        if (fs.GetParentFolderName(name).isEmpty() && planFolder.isEmpty()) return {};
        if (!planFolder.isEmpty()) {
            name = fs.GetFileName(name);
            folder = planFolder;
        } else {
            folder = fs.GetParentFolderName(name);
        }
    } else {
        folder = путьОтПапкиПрограммы(doc.путьФайлМП.trimmed());
    }
    // A folder that does not exist falls back to ПапкаПланов under the program folder, then to the
    // program folder itself.
    if (!fs.FolderExists(folder)) {
        folder = вПапкеПрограммы(ПапкаПланов);
        if (!fs.FolderExists(folder)) folder = ПапкаПрограммы();
    }
    // A name that still carries a folder keeps it and the chosen folder is ignored; only a bare
    // name is joined to the folder.
    if (!fs.GetParentFolderName(name).isEmpty()) return путьОтПапкиПрограммы(name);
    return fs.BuildPath(folder, name);
}

namespace {

QString attr(const pugi::xml_node& n, const char* name) {
    return QString::fromUtf8(n.attribute(name).value());
}

std::vector<pugi::xml_node> childrenNamed(const pugi::xml_node& e, const char* name) {
    std::vector<pugi::xml_node> found;
    for (pugi::xml_node c : e.children(name))
        found.push_back(c);
    return found;
}

// The textst attribute wins, with only its first letter lowered, so "Принят" becomes "принят".
// Otherwise the codes Y, N and W map to fixed texts, any other code shows as it is, and no code
// gives the unknown text.
QString statusOf(const pugi::xml_node& zip) {
    QString text = attr(zip, "textst");
    if (!text.isEmpty()) return text.left(1).toLower() + text.mid(1);
    const QString status = attr(zip, "status");
    if (status == QLatin1String("Y")) return QStringLiteral("успешно.");
    if (status == QLatin1String("N")) return QStringLiteral("неудача.");
    if (status == QLatin1String("W")) return QStringLiteral("обрабатывается.");
    if (!status.isEmpty()) return status;
    return QStringLiteral("неизвестно. Попробуйте обновить сведения.");
}

} // namespace

СтатусОтправкиИтог СтатусОтправки(const QString& fullPath) {
    СтатусОтправкиИтог result;
    // An unloaded log, or no entry whose path attribute matches without regard to case, leaves the
    // default result: "не отправлено." with zero counters.
    if (!ЖурналЗагружен(true)) return result;
    const QString wanted = fullPath.toLower();
    pugi::xml_node entry;
    for (pugi::xml_node child : ЖурналОбмена.document_element().children()) {
        if (child.type() != pugi::node_element) continue;
        const pugi::xml_attribute path = child.attribute("path");
        if (path && QString::fromUtf8(path.value()).toLower() == wanted) {
            entry = child;
            break;
        }
    }
    if (!entry) return result;

    const QString name = QString::fromUtf8(entry.name());
    const bool hasFile = НайтиУзелЖурнала(entry, name + QStringLiteral("/file"), 0);
    const bool hasSend = НайтиУзелЖурнала(entry, name + QStringLiteral("/send"), 0);
    const bool hasPlan = НайтиУзелЖурнала(entry, name + QStringLiteral("/plan"), 0);
    // A file marker beside send or plan children is stale, so every file child is removed from the
    // log in memory. They are collected first so the removal does not disturb the walk over the
    // children.
    if (hasFile && (hasSend || hasPlan)) {
        std::vector<pugi::xml_node> markers = childrenNamed(entry, "file");
        for (auto it = markers.rbegin(); it != markers.rend(); ++it)
            entry.remove_child(*it);
    }
    const size_t files = childrenNamed(entry, "file").size();
    const size_t sends = childrenNamed(entry, "send").size();
    const size_t plans = childrenNamed(entry, "plan").size();
    // An entry with exactly one file marker left counts as not sent.
    if (files == 1) return result;

    // Only the first send child is walked. Each element in it with a non-empty num counts as sent,
    // new="1" also counts it as new, and the first such element gives the text. For example, three
    // numbered zips with one new give the counter "3 / 1", shown bold.
    if (sends > 0) {
        const pugi::xml_node send = НайтиУзелЖурнала(entry, name + QStringLiteral("/send"), 0);
        bool counted = false;
        for (pugi::xml_node zip : send.children()) {
            if (zip.type() != pugi::node_element || attr(zip, "num").isEmpty()) continue;
            ++result.отправлено;
            if (attr(zip, "new") == QLatin1String("1")) ++result.новых;
            if (!counted) result.текст = statusOf(zip);
            counted = true;
        }
    }
    // Planned sends add a sentence; trimming drops the leading space if the text was empty.
    if (plans > 0) result.текст = (result.текст + QStringLiteral(" Есть задания на отправку.")).trimmed();
    return result;
}

namespace {

// The exchange window set to select the document and its package; nullptr when
// no maker of the window is registered (said in the status bar).
ОкноОбменаИнтерфейс* окноНаДокументе(const ДокументОбмена& doc, const СтрокаСостояния& status) {
    ОкноОбменаИнтерфейс* w = ОкноОбмена();
    if (!w) {
        if (status) status(QStringLiteral("Окно обмена информацией с Росреестром недоступно."));
        return nullptr;
    }
    QString zip = doc.путьZip;
    // Form_Activate rebuilds the plan tree when find is set, and reloads only the package list
    // when just findZip is set. It then clears both.
    w->find = ПолныйПутьФайла(doc.имяФайла, doc);
    w->findZip = ОчиститьЗначение(zip, true);
    return w;
}

void focus(ОкноОбменаИнтерфейс* w) {
    if (QWidget* window = w->Окно()) {
        window->raise();
        window->activateWindow();
        window->setFocus();
    }
}

} // namespace

void ОткрытьОбмен(const ДокументОбмена& doc, const СтрокаСостояния& status) {
    // Reads fileexpand and sendexpand from the "Setting" section, where Form_Unload writes "True"
    // or "False". "1", "-1" and "True" in any case count as expanded; anything else, the default
    // "0" included, does not.
    std::array<bool, 2> expanded{};
    // The flags the exchange window stores when it closes.
    const QString roots[] = {QStringLiteral("file"), QStringLiteral("send")};
    for (int k = 0; k < 2; ++k) {
        const QString v =
            settings::get(QStringLiteral("Setting"), roots[k] + QStringLiteral("expand"), QStringLiteral("0"))
                .trimmed();
        expanded[size_t(k)] = v == QLatin1String("-1") || v == QLatin1String("1") ||
                              v.compare(QLatin1String("True"), Qt::CaseInsensitive) == 0;
    }
    ОкноОбменаИнтерфейс* w = окноНаДокументе(doc, status);
    if (!w) return;
    // The flags are set before Form_Activate, which opens the roots with them only when neither
    // find nor findZip is pending.
    w->msWQ = expanded;
    if (QWidget* window = w->Окно()) dlg::show(*window);
    w->Form_Activate();
}

void КомандаОбмена(int mode, const ДокументОбмена& doc, const СтрокаСостояния& status) {
    ОткрытьОбмен(doc, status);
    // ОткрытьОбмен may create the window, so it is fetched again. The second окноНаДокументе call
    // sets find and findZip anew, since the activation just run cleared them.
    ОкноОбменаИнтерфейс* w = ЗагруженноеОкноОбмена();
    if (!w) return;
    окноНаДокументе(doc, status);
    // Mode 1 refreshes and mode 3 sends after a check and a confirmation. Any other mode, 2 among
    // them, only opens and focuses the window.
    if (mode == 1) {
        w->Toolbar1_ButtonClick(QStringLiteral("keyRefresh"));
    } else if (mode == 3) {
        // This activation consumes the find and findZip set just above, so the package under the
        // document's ZIP path is selected before its text is read.
        w->Form_Activate();
        const QString text = w->ВыбранныйПакетТекст();
        // No package, or the placeholder text, stops the send with an error. Otherwise the user
        // confirms, shown the package text and the folder of its path, which is the package item's
        // tag.
        if (text.isEmpty() || text == QStringLiteral("ZIP-архив не сформирован")) {
            dlg::error(
                QStringLiteral("Отправка невозможна, т.к. ZIP-архив не сформирован и/или путь к нему не "
                               "введен в поле \"Имя файла ZIP-архива\" в разделе \"Титульный\"."));
        } else {
            const QString folder = ФайловаяСистема().GetParentFolderName(w->ВыбранныйПакетПуть());
            const dlg::Answer a = dlg::message(QStringLiteral("Отправить ZIP-архив \"") + text +
                                                   QStringLiteral("\", сохраненный в папке \"") + folder +
                                                   QStringLiteral("\"?"),
                                               dlg::Buttons::YesNo, dlg::Icon::Question);
            if (a == dlg::Answer::Yes) w->Toolbar1_ButtonClick(QStringLiteral("keySend"));
        }
    }
    focus(w);
}
