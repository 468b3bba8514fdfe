// What a territory plan holds besides its parcels is whatever the file says:
// both list builders with every box ticked, the readers of every record they
// offer, the members of every single land use, and the whole import of block
// boundary, zones and boundaries into a drawing section must take any bytes.
// Every box stands for a record of its kind, the point counter follows the
// list, and a record's contours carry its own caption.
#include "QuietWindow.h"
#include "core/DialogState.h"
#include "core/DocumentState.h"
#include "definitions/Definitions.h"
#include "geometry/DrawingRecords.h"
#include "import/extracts/BoundaryImport.h"
#include "import/extracts/BoundsZones.h"
#include "import/extracts/ContourWriter.h"
#include "import/extracts/ExtractXml.h"
#include "import/extracts/ImportState.h"
#include "import/extracts/Ordinates.h"
#include "import/extracts/ParcelImport.h"
#include "import/extracts/ParcelLists.h"
#include "import/extracts/SingleLandUse.h"
#include "mainwindow/Copies.h"
#include "mainwindow/MainWindowImport.h"
#include "platform/Dialogs.h"

#include <QApplication>
#include <QByteArray>
#include <QStringList>
#include <cstddef>
#include <cstdint>
#include <cstdlib>

namespace {

// A main window whose selected tab is a drawing section without grids: the
// contour engine runs, nothing is written.
class DrawingTab : public QuietWindow {
  public:
    int ЧислоВкладок() const override { return tabs; }
    QString ТегВкладки(int) const override { return QStringLiteral("Чертеж"); }
    QString ЗаголовокВкладки(int) const override { return QStringLiteral("Чертеж ") + QString::number(tabs); }
    int ВыбраннаяВкладка() const override { return tabs; }
    QString ЗначениеПоля(int) const override { return filled ? QStringLiteral("x") : QString(); }
    void ДобавитьРаздел(const QString&, bool) override { ++tabs; }

    int tabs = 1;
    bool filled = false;
};

QString all(const QString& list) {
    QString answer;
    const qsizetype n = list.isEmpty() ? 0 : list.split(QStringLiteral("/*/")).size() - 1;
    for (qsizetype i = 0; i < n; ++i)
        answer += QStringLiteral("/*/") + QString::number(i);
    return answer;
}

// Ticks every box and the block; checks that each box stands for a record of its kind.
void tickAll() {
    ВыборГраницЗон.СписокГраниц = all(ВыборГраницЗон.СписокГраниц);
    ВыборГраницЗон.СписокЗон = all(ВыборГраницЗон.СписокЗон);
    ВыборГраницЗон.ИмпортГраницыКвартала = true;
    РезультатДиалога = -1;
}

void checkItems(const ГраницыЗоныДокумента& found, const std::vector<ПунктГраницЗон>& items, bool zones) {
    for (size_t i = 0; i < items.size(); ++i) {
        const ПунктГраницЗон& item = items[i];
        if (item.Позиция != int(i) || item.Вид >= found.ЧислоВидов()) std::abort();
        if (found.Виды()[item.Вид].Зона != zones) std::abort();
        const std::vector<pugi::xml_node>& records = found.Записи[item.Вид];
        if (item.Номер >= records.size() || records[item.Номер] != item.Запись) std::abort();
        if (item.Подпись.isEmpty()) std::abort();
    }
}

void read(const pugi::xml_node& entity, const QString& label, bool egrn) {
    if (egrn)
        ЧитатьОрдинатыНов(entity, label);
    else
        ЧитатьКонтур(entity, label);
    if (size_t(ЗапускИмпорта.СчетчикТочекИмпорта) != ТочкиЧертежа.size()) std::abort();
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static QApplication app(*argc, *argv);
    dlg::script::enable(true);
    ЗагрузитьОписаниеПолей();
    ВерсияДокумента = 6;
    ПрименитьВерсиюОписаний();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    const int pick = data[0];
    const QByteArray bytes(reinterpret_cast<const char*>(data + 1), qsizetype(size - 1));
    try {
        pugi::xml_document doc;
        if (!ЗагрузитьXML(doc, bytes).ok()) return 0;
        DrawingTab window;
        const ЦелиИмпорта targets;
        ЗапускИмпорта = СостояниеИмпорта{};
        for (bool egrn : {false, true}) {
            dlg::script::clear();
            const ГраницыЗоныДокумента found = НайтиГраницыЗоны(doc, egrn);
            СпискиГраницЗон items;
            const int result = egrn ? СписокГраницЗонЕГРН(window, found, items, tickAll)
                                    : СписокГраницЗон(window, found, items, tickAll);
            if (result != 1) std::abort(); // the block is always ticked
            checkItems(found, items.Границы, false);
            checkItems(found, items.Зоны, true);

            ТочкиЧертежа.clear();
            ЗапускИмпорта.СчетчикТочекИмпорта = 0;
            read(КонтурКвартала(found, true), НомерКвартала(found, true), egrn);
            for (const ПунктГраницЗон& zone : items.Зоны) {
                if (egrn)
                    for (const КонтурЗаписи& c : КонтурыЗаписиЕГРН(zone.Запись, zone.Подпись))
                        read(c.Узел, c.Подпись, true);
                else
                    read(ПервыйДочерний(zone.Запись, {"Entity_Spatial", "EntitySpatial"}), zone.Подпись,
                         false);
            }
            for (const ПунктГраницЗон& bound : items.Границы) {
                const std::vector<КонтурЗаписи> contours =
                    egrn ? КонтурыЗаписиЕГРН(bound.Запись, bound.Подпись)
                         : КонтурыГраницы(bound.Запись, bound.Подпись);
                for (const КонтурЗаписи& c : contours) {
                    if (!c.Подпись.startsWith(bound.Подпись)) std::abort();
                    read(c.Узел, c.Подпись, egrn);
                }
            }

            // The whole import, with or without a new copy for a filled one.
            ФорматЕГРН = egrn;
            window.filled = pick & 1;
            int copy = window.tabs;
            ВыборГраницОтменен = false;
            ИмпортГраницЗон(window, copy, doc, targets, false, pick & 2, tickAll);
            ФорматЕГРН = false;
            if (copy < 1 || copy > window.tabs) std::abort();
            if (ВыборГраницОтменен) std::abort();
        }

        // The members of every single land use, each ticked, into the buffer or copies of their own.
        const УзлыУчастков nodes = НайтиУчастки(doc, false);
        ВыборИмпорта.УчасткиНаРазныеВкладки = pick & 4;
        for (const pugi::xml_node& parcel : nodes.Участки) {
            int copy = window.tabs;
            const int before = window.tabs;
            ИмпортЕЗП(window, parcel, copy, targets, [] {
                ВыборИмпорта.ВыборЧастей = all(ВыборИмпорта.ВыборЧастей);
                РезультатДиалога = -1;
            });
            if (size_t(ЗапускИмпорта.СчетчикТочекИмпорта) != ТочкиЧертежа.size()) std::abort();
            if (!ВыборИмпорта.УчасткиНаРазныеВкладки && window.tabs != before) std::abort();
        }
        ВыборИмпорта = СостояниеВыбораУчастков{};
    } catch (...) {
        std::abort();
    }
    return 0;
}
