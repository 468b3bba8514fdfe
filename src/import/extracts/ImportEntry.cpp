/*
 * The import command from the file dialog to the source record: it picks the folder and filter
 * from the saved settings, asks for a file, checks that the file can be read, loads it with
 * ЗагрузитьФайлXML and keeps a note when the file was not read as plain UTF-8 as declared.
 * ВыбратьИмпортер then finds the root's row in ТаблицаКорней, reads the schema version where the
 * row asks for it, and names the importer and its arguments. The run state ЗапускИмпорта is
 * started first; its flags ИмпортВыполнен and РазделыИзменены, left by the importer, decide
 * whether the source record is read and whether the document is marked changed.
 */
#include "import/extracts/ImportEntry.h"

#include "core/DocumentState.h"
#include "core/Files.h"
#include "core/Text.h"
#include "core/UserPaths.h"
#include "import/extracts/ExtractXml.h"
#include "import/extracts/ImportState.h"
#include "import/extracts/Importers.h"
#include "import/extracts/SourceDocument.h"
#include "mainwindow/Copies.h"
#include "mainwindow/MainWindowImport.h"
#include "platform/Dialogs.h"
#include "platform/OutsideFile.h"
#include "platform/ProgramFolder.h"
#include "platform/Settings.h"

#include <QDir>
#include <QFileInfo>
#include <array>
#include <string_view>

namespace {

// One version a root accepts and the importer it goes to.
struct Версия {
    std::string_view значение; // empty: no more versions
    Импортер кто;
    int режим;
};

// Where the version is read from.
enum class Проверка {
    Нет,       // the importer is called without a version
    Корень,    // the root's Version
    eDocument, // the eDocument child's Version; without one, the root's
};

// One row of the dispatch table. A root that names none goes to ИмпортУчастковXML.
struct ПравилоКорня {
    std::string_view корень;
    Проверка проверка;
    // A row with one version leaves the second entry value-initialised, with an empty значение
    // that поВерсии skips.
    std::array<Версия, 2> изКорня; // versions read from the root
    Версия изeDocument;            // the version read from eDocument
    // Returned as it stands, so such a row also carries the importer's arguments.
    ВыборИмпортера безВерсии;      // for Проверка::Нет
};

// The choice of ИмпортОКС with its two flags, used by the table rows and by KP_OKS "02".
const ВыборИмпортера окс(bool extract, bool noUnderscore) {
    ВыборИмпортера r;
    r.Кто = Импортер::ОКС;
    r.Выписка = extract;
    r.БезПодчеркивания = noUnderscore;
    return r;
}

// Rows are matched against root.name(), the full qualified name, so a root with a namespace prefix
// matches no row. Example: Region_Cadastr with an eDocument of Version "07" goes to Участки in
// mode 0; with no eDocument, a root Version of "08" goes to КПТ in mode 0.
const ПравилоКорня ТаблицаКорней[] = {
    {"KP_OKS", Проверка::Корень, {{{"01", Импортер::ПаспортОКС, 0}, {"02", Импортер::ОКС, 0}}}, {}, {}},
    {"KPOKS", Проверка::Нет, {}, {}, окс(false, true)},
    {"KVOKS", Проверка::Нет, {}, {}, окс(true, true)},
    {"KV_OKS", Проверка::Нет, {}, {}, окс(true, false)},
    {"Region_Cadastr_Vidimus_KV",
     Проверка::eDocument,
     {{{"05", Импортер::КПТ, 1}}},
     {"04", Импортер::Участки, 1},
     {}},
    {"Region_Cadastr", Проверка::eDocument, {{{"08", Импортер::КПТ, 0}}}, {"07", Импортер::Участки, 0}, {}},
    {"Region_Cadastr_Vidimus_KP",
     Проверка::eDocument,
     {{{"04", Импортер::КПТ, 2}}},
     {"03", Импортер::Участки, 2},
     {}},
    {"extract_cadastral_plan_territory",
     Проверка::Нет,
     {},
     {},
     {Импортер::УчасткиXMLЕГРН, 0, false, false, {}}},
};

// Кто stays Нет, so ИмпортXML shows the message and stops.
ВыборИмпортера отказ(const QString& message) {
    ВыборИмпортера r;
    r.Сообщение = message;
    return r;
}

// A missing Version attribute and a version that is not listed both give the same refusal.
ВыборИмпортера поВерсии(const pugi::xml_node& element, const Версия* versions, size_t count) {
    const pugi::xml_attribute a = element.attribute("Version");
    if (!a) return отказ(СообщениеНетВерсии);
    const std::string_view value = a.value();
    for (size_t i = 0; i < count; ++i) {
        // Skipping empty entries keeps an empty Version attribute from matching the padding of a
        // one-version row.
        if (versions[i].значение.empty() || versions[i].значение != value) continue;
        // The row's режим is dropped here: the choice becomes ИмпортОКС for KP_OKS with
        // underscores and without Выписка.
        if (versions[i].кто == Импортер::ОКС) return окс(false, false); // KP_OKS "02": a passport
        ВыборИмпортера r;
        r.Кто = versions[i].кто;
        r.Режим = versions[i].режим;
        return r;
    }
    return отказ(СообщениеНетВерсии);
}

} // namespace

ВыборИмпортера ВыбратьИмпортер(const pugi::xml_document& doc) {
    const pugi::xml_node root = doc.document_element();
    // A document that loaded but has no element is refused as not being an extract.
    if (!root) return отказ(СообщениеНеВыписка);
    const std::string_view name = root.name();
    for (const ПравилоКорня& rule : ТаблицаКорней) {
        if (rule.корень != name) continue;
        switch (rule.проверка) {
        case Проверка::Нет:
            return rule.безВерсии;
        case Проверка::Корень:
            return поВерсии(root, rule.изКорня.data(), rule.изКорня.size());
        case Проверка::eDocument:
            // When an eDocument child is present, only its Version is checked, so Region_Cadastr
            // with eDocument Version "08" is refused even though the root table lists "08".
            if (const pugi::xml_node e = ДочернийЭлемент(root, "eDocument"))
                return поВерсии(e, &rule.изeDocument, 1);
            return поВерсии(root, rule.изКорня.data(), rule.изКорня.size());
        }
    }
    // No row names this root, so the parcels importer is chosen without any version check.
    ВыборИмпортера r;
    r.Кто = Импортер::УчасткиXML;
    return r;
}

void ИмпортXML(MainWindowImport& window) {
    // The run is started before the dialog opens, so the flags read at the end are the ones this
    // run's importer leaves.
    СостояниеИмпорта& run = ЗапускИмпорта;
    run.НачатьЗапуск();

    // The filter position is kept from 1, as the dialog has always counted it.
    const int position = int(ЦелоеОграниченное(
        ЗначениеЧисла(QStringLiteral("0") + settings::get("User", "iImpExt1", "1")), 0, 1000));

    const QString program = ПапкаПрограммы();
    // A QDir with an empty path is the current folder, which exists, so the empty check is needed
    // to replace an unset path.
    if (!QDir(sImpPath).exists() || sImpPath.isEmpty()) {
        sImpPath = ПапкаИмпортаПолная();
        if (!QDir(sImpPath).exists()) sImpPath = program;
    }
    if (QDir(sImpPath).exists()) УстановитьТекущуюПапку(sImpPath);

    dlg::FileRequest request;
    request.title = QStringLiteral("Импорт");
    request.filter = QStringLiteral("Файлы XML (*.XML *.xml);;Все файлы (*)");
    request.folder = sImpPath;
    // A stored 1, or a stored 0 from an empty setting, both select the first filter.
    request.filterIndex = std::max(0, position - 1);

    window.Статус(QStringLiteral("Выберите файл для импорта."));
    const QStringList chosen = dlg::openFiles(request);
    // Cancelling restores the program folder as the working folder and clears ЗагрузкаТаблицы.
    if (chosen.isEmpty()) {
        window.Статус(QStringLiteral("Импорт не выполнен."));
        if (QDir(program).exists()) УстановитьТекущуюПапку(program);
        ЗагрузкаТаблицы = false;
        return;
    }
    window.Статус(QStringLiteral("Идет импорт из XML-файла..."));
    // Only the first of the chosen files is imported.
    const QString file = chosen.first();
    if (!file.isEmpty()) {
        const QString folder = QFileInfo(file).absolutePath();
        // The file's folder is remembered for the next dialog, in native separators.
        if (!folder.isEmpty()) sImpPath = QDir::toNativeSeparators(folder);
    }
    // The working folder goes back to the program folder before the file is loaded.
    if (QDir(program).exists()) УстановитьТекущуюПапку(program);
    if (file.isEmpty()) {
        window.Статус(QStringLiteral("Импорт не выполнен."));
        return;
    }
    // The filter is saved, counted from 1, only once a file has been chosen.
    settings::save("User", "iImpExt1", QString::number(request.filterIndex + 1));
    if (const QString why = outside::почемуНеЧитать(file, QStringLiteral("Файл не был найден."));
        !why.isEmpty()) {
        window.Статус(QStringLiteral("Импорт не выполнен."));
        dlg::warning(why);
        return;
    }

    pugi::xml_document doc;
    const ЗагрузкаXML loaded = ЗагрузитьФайлXML(doc, file);
    // A refusal's Причина is the whole message; a parse failure is shown with its status code and
    // the position text.
    if (!loaded.ok()) {
        // The panel no longer says the import is running.
        window.Статус(QStringLiteral("Импорт не выполнен."));
        if (loaded.Отказ)
            dlg::warning(loaded.Причина);
        else
            dlg::warning(QStringLiteral("Обнаружены ошибки в формате файла. ") + QString::number(loaded.Код) +
                         u' ' + loaded.Причина + QStringLiteral(" Файл не был открыт."));
        return;
    }
    // At most one note is kept, checked in this order: a Windows-1251 or declared code-page
    // reading, then an undecided reading, then UTF-8 read against the declaration.
    if (loaded.КакWindows1251 || !loaded.ВУказаннойКодировке.isEmpty())
        run.ЗамечаниеОФайле =
            outsidetext::notUtf8Note(QFileInfo(file).fileName(), loaded.Разница, loaded.ВУказаннойКодировке);
    else if (loaded.НеРешено)
        run.ЗамечаниеОФайле = outsidetext::undecidedNote(QFileInfo(file).fileName(), loaded.Разница);
    else if (!loaded.ВопрекиОбъявлению.isEmpty())
        run.ЗамечаниеОФайле = QStringLiteral("Файл \"") + QFileInfo(file).fileName() +
                              QStringLiteral("\" прочитан в кодировке UTF-8: указанная в нем кодировка ") +
                              loaded.ВопрекиОбъявлению + QStringLiteral(" его тексту не соответствует.");

    const ВыборИмпортера choice = ВыбратьИмпортер(doc);
    switch (choice.Кто) {
    // Кто is Нет only for a refusal, and Сообщение holds its text.
    case Импортер::Нет:
        window.Статус(QStringLiteral("Импорт не выполнен."));
        dlg::warning(choice.Сообщение);
        return;
    case Импортер::ПаспортОКС:
        ИмпортПаспортаОКС(window, doc);
        break;
    case Импортер::ОКС:
        ИмпортОКС(window, doc, choice.Выписка, choice.БезПодчеркивания);
        break;
    case Импортер::Участки:
        ИмпортУчастков(window, doc, choice.Режим);
        break;
    case Импортер::КПТ:
        ИмпортКПТ(window, doc, choice.Режим);
        break;
    case Импортер::УчасткиXMLЕГРН:
        ИмпортУчастковXMLЕГРН(window, doc);
        break;
    case Импортер::УчасткиXML:
        ИмпортУчастковXML(window, doc);
        break;
    }

    // The source record is read only after an importer reports success.
    if (run.ИмпортВыполнен)
        ИмпортСведенийОДокументе(window, doc);
    else
        // An importer that refused or was cancelled leaves no progress text behind.
        window.Статус(QStringLiteral("Импорт не выполнен."));
    // A run that prepared section copies and was then cancelled still marks the document changed.
    if (run.ИмпортВыполнен || run.РазделыИзменены) {
        ДокументИзменен = true;
        window.ЗаголовокОкна();
    }
}
