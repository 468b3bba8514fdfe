// 10,000 rows of a coordinate table written into their prepared XML row
// elements by the grid-row writer, against setting the same attributes with
// bare pugixml calls. Run: scripts/bench grid_row_xml
#include "BenchSupport.h"

#include "calc/ValueFormat.h"
#include "content/GridRowXml.h"
#include "definitions/Definitions.h"
#include "platform/Dialogs.h"
#include "platform/Settings.h"

#include <QApplication>
#include <benchmark/benchmark.h>

namespace {

constexpr int kRows = 10000;
const char* const kAttributes[] = {"Num", "X", "Y", "Delta"};

// A table field "Коорд" of four columns, each an attribute of the row element.
int coordinateTable() {
    ОписаниеПолей = НаборОписанияПолей{};
    ОписаниеГраф = НаборОписанияГраф{};
    ОписаниеПолей.Закладка << QStringLiteral("Коорд");
    ОписаниеПолей.Наименование << QStringLiteral("Координаты");
    const char* captions[] = {"Номер точки", "X, м", "Y, м", "Погрешность, м"};
    const char* formats[] = {"", "00", "00", "00"};
    for (int c = 0; c < 4; ++c) {
        ОписаниеГраф.Таблица << QStringLiteral("Коорд");
        ОписаниеГраф.Графа << QStringLiteral("К%1").arg(c + 1);
        ОписаниеГраф.Наименование << QString::fromUtf8(captions[c]);
        ОписаниеГраф.Справочник << QString();
        ОписаниеГраф.МаксДлина << QStringLiteral("20");
        ОписаниеГраф.ФорматЧисла << QString::fromUtf8(formats[c]);
        ОписаниеГраф.ПутьXML << QStringLiteral("Plan/Contour/Ordinate/@") + QString::fromUtf8(kAttributes[c]);
        ОписаниеГраф.ОбязательностьXML << QStringLiteral("1");
    }
    return 0;
}

QList<QStringList> coordinateRows() {
    QList<QStringList> rows;
    for (int r = 1; r <= kRows; ++r)
        rows << QStringList{QString::number(r), QString::number(r), QStringLiteral("%1.25").arg(400000 + r),
                            QStringLiteral("%1.5").arg(2200000 + r), QStringLiteral("0.10")};
    return rows;
}

void prepare(pugi::xml_document& doc) {
    doc.reset();
    pugi::xml_node contour = doc.append_child("Plan").append_child("Contour");
    for (int r = 0; r < kRows; ++r)
        contour.append_child("Ordinate");
}

void BM_AddStrokaCoordinates(benchmark::State& state) {
    const int num = coordinateTable();
    const QList<QStringList> rows = coordinateRows();
    const QStringList header = {"№", "Номер точки", "X, м", "Y, м", "Погрешность, м"};
    КонтекстВыгрузкиXML context;
    context.ВыгрузкаГраф.ПутьXML = ОписаниеГраф.ПутьXML;
    context.ВыгрузкаГраф.ОбязательностьXML = ОписаниеГраф.ОбязательностьXML;
    if (state.range(0))
        context.ЗначениеПоФормату = [](int row, const QString& text) {
            return ФорматироватьЗначение(text, ОписаниеГраф.МаксДлина[row], ОписаниеГраф.ФорматЧисла[row]);
        };
    pugi::xml_document doc;
    for (auto _ : state) {
        state.PauseTiming();
        prepare(doc);
        state.ResumeTiming();
        const pugi::xml_node contour = doc.child("Plan").child("Contour");
        for (int r = 0; r < kRows; ++r)
            AddStroka(QStringLiteral("Plan/Contour"), header, rows[r], r + 1, QStringLiteral("Ordinate"), contour,
                      r + 1, num, context);
        benchmark::DoNotOptimize(contour.last_child().first_attribute());
    }
    state.SetItemsProcessed(state.iterations() * kRows);
}
BENCHMARK(BM_AddStrokaCoordinates)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void BM_BarePugixmlAttributes(benchmark::State& state) {
    const QList<QStringList> rows = coordinateRows();
    pugi::xml_document doc;
    for (auto _ : state) {
        state.PauseTiming();
        prepare(doc);
        state.ResumeTiming();
        pugi::xml_node row = doc.child("Plan").child("Contour").first_child();
        for (int r = 0; r < kRows; ++r, row = row.next_sibling())
            for (int c = 0; c < 4; ++c)
                row.append_attribute(kAttributes[c]).set_value(rows[r][c + 1].toUtf8().constData());
        benchmark::DoNotOptimize(row);
    }
    state.SetItemsProcessed(state.iterations() * kRows);
}
BENCHMARK(BM_BarePugixmlAttributes)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    bench::Environment env(argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}
