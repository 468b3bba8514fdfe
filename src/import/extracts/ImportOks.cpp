// The import of a passport or extract of an object of unfinished construction:
// finds the object, prepares the copies of the sections that take its data
// (asking once about filled ones), asks the insert parameters, fills the
// fields and the conditional parts, and gives the user back the tab he was on.
#include "import/extracts/ImportOks.h"

#include "core/DocumentState.h"
#include "core/Text.h"
#include "core/XmlPaths.h"
#include "definitions/Definitions.h"
#include "import/coordinates/InsertDialog.h"
#include "import/extracts/ExtractXml.h"
#include "import/extracts/ImportOksContour.h"
#include "import/extracts/ImportState.h"
#include "import/extracts/Importers.h"
#include "import/extracts/SectionServices.h"
#include "mainwindow/Copies.h"
#include "mainwindow/MainWindowImport.h"
#include "platform/Dialogs.h"
#include "platform/FlexGrid.h"

#include <string>
#include <vector>

namespace {

int номерКопии(const QString& caption) {
    return int(ЦелоеОграниченное(ЧислоИзЦифр(caption), 0, 1000000));
}

// The first tab of the section whose caption carries the copy number (none for copy 1); 0 when none.
int вкладкаКопии(const MainWindowImport& w, const QString& key, int copy) {
    const int digits = copy <= 1 ? 0 : copy;
    for (int i = 1; i <= w.ЧислоВкладок(); ++i)
        if (w.ТегВкладки(i) == key && номерКопии(w.ЗаголовокВкладки(i)) == digits) return i;
    return 0;
}

// The copy of a section the import writes into, by the tab the user was on.
int копияДляИмпорта(const MainWindowImport& w, const QString& key, int section, const QString& startKey,
                    int startNumber) {
    int copy;
    if (!МножественныеРазделы.value(section))
        copy = 1;
    else if (key == startKey)
        copy = startNumber;
    else if (startKey == u"Местоположение" && key == u"Характеристики") {
        // The location names the characteristics copy it belongs to.
        const int row = НомерЗакладки(QStringLiteral("ХМестополХАр"));
        const int location = startNumber == 0 ? 1 : startNumber;
        copy = row < 0 ? 0 : номерКопии(w.ЗначениеПоля((location - 1) * 1000 + row));
        if (copy == 0) copy = ЧислоЭкземпляров[size_t(section)];
    } else
        copy = ЧислоЭкземпляров[size_t(section)];
    return copy == 0 ? 1 : copy;
}

} // namespace

void ИмпортОКС(MainWindowImport& window, pugi::xml_document& doc, bool extract, bool noUnderscore) {
    СостояниеИмпорта& run = ЗапускИмпорта;
    const QString rootName = extract ? (noUnderscore ? QStringLiteral("KVOKS") : QStringLiteral("KV_OKS"))
                                     : (noUnderscore ? QStringLiteral("KPOKS") : QStringLiteral("KP_OKS"));
    const std::string rootUtf8 = rootName.toStdString();
    const pugi::xml_node root = ПервыйЭлемент(doc, {rootUtf8});
    const QString objectPath = rootName + (noUnderscore ? QStringLiteral("/Realty/Uncompleted")
                                                        : QStringLiteral("/Realty/Uncompleted_Construction"));
    const pugi::xml_node object = root ? НайтиУзелXML(root, objectPath, 0) : pugi::xml_node();
    if (!object) {
        dlg::info(
            QStringLiteral("Данный файл невозможно импортировать в программу, так как в нем не содержатся "
                           "сведения об объекте незавершенного строительства."));
        return;
    }

    const int startTab = window.ВыбраннаяВкладка();
    const QString startKey = window.ТегВкладки(startTab);
    const int startNumber = номерКопии(window.ЗаголовокВкладки(startTab));

    // Only the sections that take data under the active definitions are
    // prepared; a Yes clears the filled ones once the parameters are confirmed.
    КопииИмпортаОКС copies;
    ОтветОЗаполненных answer = ОтветОЗаполненных::НеСпрошено;
    std::vector<std::pair<QString, int>> toClear;
    for (size_t k = 0; k < РазделыИмпортаОКС.size(); ++k) {
        const QString key =
            QString::fromUtf16(РазделыИмпортаОКС[k].data(), qsizetype(РазделыИмпортаОКС[k].size()));
        const int section = НомерРаздела(key);
        if (section < 0 || !РазделПолучаетДанныеОКС(key, noUnderscore)) continue;
        int copy = копияДляИмпорта(window, key, section, startKey, startNumber);
        const int tab = вкладкаКопии(window, key, copy);
        if (!ЭкземплярДобавлен.at(copy, section)) {
            if (tab == 0) continue;
            window.ВыбратьВкладкуБезПоказа(tab);
            window.ДобавитьРаздел(QString(), true);
            run.РазделыИзменены = true;
            copies.копия[k] = copy;
            continue;
        }
        copies.копия[k] = copy;
        const QString caption = copy <= 1 ? key : key + u' ' + QString::number(copy);
        if (!РазделЗаполнен(window, caption, key)) continue;
        if (!СпроситьОЗаполненных(
                answer, QStringLiteral(
                            "В разделах для импорта данные уже заполнены. Очистить все имеющиеся данные - "
                            "нажмите \"Да\", некоторые значения полей будут перезаписаны - \"Нет\", отменить "
                            "импорт - \"Отмена\".")))
            return;
        if (answer == ОтветОЗаполненных::Очистить) toClear.emplace_back(key, copy);
    }

    run.ТаблицаГраницУточненных = false;
    if (!ПоказатьПараметрыВставки(window)) return;
    for (const auto& [key, copy] : toClear) {
        window.очиститьВкладку(key, copy);
        run.РазделыИзменены = true;
    }

    ИмпортХарактеристикОКС(window, root, noUnderscore, rootName, copies);
    if (const pugi::xml_node parts =
            НайтиУзелXML(root, objectPath + QStringLiteral("/ConditionalPartsLinear"), 0))
        ИмпортКонтураОКС(window, object, parts, noUnderscore);

    if (FlexGrid* systems = window.таблицаПоля(НомерЗакладки(QStringLiteral("ИДСистемыКоординат")))) {
        const int needed = (ВерсияДокумента == 6 || ВерсияДокумента == 63) ? 3 : 2;
        if (systems->Cols() < needed) systems->setCols(needed);
    }

    window.ЗаголовокОкна();
    window.ПоследнийФайл();
    if (const int tab = вкладкаКопии(window, startKey, startNumber); tab > 0) window.ВыбратьВкладку(tab);
    window.Статус(СтатусИмпортЗавершен());
    run.ИмпортВыполнен = true;
}
