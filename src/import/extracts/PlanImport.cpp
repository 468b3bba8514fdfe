#include "import/extracts/PlanImport.h"

#include "core/DocumentState.h"
#include "core/GridHelpers.h"
#include "core/Text.h"
#include "definitions/Definitions.h"
#include "geometry/DrawingRecords.h"
#include "import/coordinates/InsertDialog.h"
#include "import/extracts/ContourWriter.h"
#include "import/extracts/ImportState.h"
#include "import/extracts/Importers.h"
#include "import/extracts/ParcelImport.h"
#include "import/extracts/ParcelLists.h"
#include "import/extracts/StyleDialog.h"
#include "mainwindow/Copies.h"
#include "mainwindow/MainWindowImport.h"
#include "platform/Dialogs.h"
#include "platform/FlexGrid.h"

#include <QStringList>

namespace {

const char16_t* const Окончания[] = {
    u" не предусмотрен импорт сведений кадастрового плана территории. Выберите графический раздел и "
    u"повторите "
    u"операцию.",
    u" не предусмотрен импорт из государственного кадастра недвижимости. Выберите графический раздел и "
    u"повторите операцию.",
    u" не предусмотрен импорт сведений кадастрового паспорта. Выберите графический раздел и повторите "
    u"операцию.",
};

// The copy number of the selected tab: the digits of its caption, 1 without any.
int копияВкладки(const MainWindowImport& window) {
    const int copy =
        int(ЦелоеОграниченное(ЧислоИзЦифр(window.ЗаголовокВкладки(window.ВыбраннаяВкладка())), 0, 1000000));
    return copy == 0 ? 1 : copy;
}

void новаяКопия(MainWindowImport& window) {
    window.ДобавитьРаздел(QString(), true);
    ЗапускИмпорта.РазделыИзменены = true;
}

} // namespace

void ИмпортУчастковСВыбором(MainWindowImport& window, pugi::xml_document& doc, int mode,
                            const ОкноВыбораИмпорта& choose) {
    СостояниеИмпорта& run = ЗапускИмпорта;
    СостояниеВыбораУчастков& v = ВыборИмпорта;
    run.ДиалогТиповПоказан = false;
    run.УчастокЕЗП = false;
    const ЦелиИмпорта targets;

    const QString tag = window.ТегВыбраннойВкладки();
    const int section = НомерРаздела(tag);
    int copy = копияВкладки(window);
    const int position = targets.Позиция(tag);
    if (position < 0) {
        dlg::warning(QStringLiteral("В данный раздел \"") +
                     window.ЗаголовокВкладки(window.ВыбраннаяВкладка()) + u'"' +
                     QString::fromUtf16(Окончания[mode >= 0 && mode <= 2 ? mode : 0]));
        return;
    }
    if (section >= 0 && !ЭкземплярДобавлен.at(copy, section)) новаяКопия(window);
    window.УбратьКомбо();
    run.ИмпортВГрафическийРаздел = ГрафическиеРазделы.value(section);

    const QString& table = targets.Таблицы[size_t(position)];
    bool clear = false;
    if (const FlexGrid* grid = window.таблицаПоля((copy - 1) * 1000 + НомерЗакладки(table));
        grid && !ТаблицаПустая(grid, 0)) {
        const dlg::Answer a = dlg::message(
            QStringLiteral("Таблица с координатами не пуста. Очистить таблицу? - \"Да\", добавить "
                           "новые строки - \"Нет\", добавить новый раздел - \"Отмена\"."),
            dlg::Buttons::YesNoCancel, dlg::Icon::Exclamation);
        // The table is cleared once the parameters and the parcels are chosen:
        // a cancel on the way leaves it whole.
        if (a == dlg::Answer::Yes)
            clear = true;
        else if (a != dlg::Answer::No)
            новаяКопия(window);
    }
    copy = копияВкладки(window);
    run.ТаблицаГраницУточненных = false;
    if (!ПоказатьПараметрыВставки(window)) return;
    if (run.ИмпортВГрафическийРаздел) {
        run.ТипыИзДиалога = false;
        if (!run.ДиалогТиповПоказан) {
            ПоказатьСтилиИмпорта();
            run.ДиалогТиповПоказан = true;
        }
    }

    v.ВыборЧастей.clear();
    const УзлыУчастков nodes = НайтиУчастки(doc, false);
    run.РезультатВыбораУчастков = СписокУчастков(window, doc, false, nodes, choose);
    run.СчетчикТочекИмпорта = 0;
    ТочкиЧертежа.clear();
    if (run.РезультатВыбораУчастков == 2) return;
    if (clear) {
        if (FlexGrid* grid = window.таблицаПоля((copy - 1) * 1000 + НомерЗакладки(table))) {
            window.ОчиститьТаблицу(grid);
            run.РазделыИзменены = true;
        }
    }

    if (run.РезультатВыбораУчастков == 0) {
        const pugi::xml_node node =
            nodes.Узел(QString(v.ВыборУчастков).remove(QStringLiteral("/*/")).toLongLong());
        run.УчастокЕЗП = std::string_view(node.attribute("Name").value()) == "02";
        run.СчетчикТочекИмпорта = 0;
        ТочкиЧертежа.clear();
        window.Статус(QStringLiteral("Импорт участка..."));
        ИмпортУчастка(window, node, position, copy, targets, true, choose);
    } else if (run.РезультатВыбораУчастков == 1) {
        run.УчастокЗаписан = false;
        const QStringList pieces = v.ВыборУчастков.split(QStringLiteral("/*/"));
        for (qsizetype i = 1; i < pieces.size(); ++i) {
            run.СчетчикТочекИмпорта = 0;
            ТочкиЧертежа.clear();
            if (v.УчасткиНаРазныеВкладки && run.УчастокЗаписан) {
                новаяКопия(window);
                copy = копияВкладки(window);
                run.УчастокЗаписан = false;
            }
            const long long p = pieces[i].toLongLong();
            window.Статус(QStringLiteral("Импорт участка ") + QString::number(p + 1));
            ИмпортУчастка(window, nodes.Узел(p), position, copy, targets, false, choose);
        }
        // Each parcel rounded the rows it wrote: the table needs no second pass.
    }

    ДокументИзменен = true;
    window.ЗаголовокОкна();
    window.ПоследнийФайл();
    window.Статус(QStringLiteral("Импорт успешно завершен."));
    run.ИмпортВыполнен = true;
}

void ИмпортУчастков(MainWindowImport& window, pugi::xml_document& doc, int mode) {
    ИмпортУчастковСВыбором(window, doc, mode, {});
}
