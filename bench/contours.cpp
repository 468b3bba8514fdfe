// The contour engine on an import of 50,000 points in 5,000 closed contours
// (split, north-west start and clockwise running, numbering with one number
// for coinciding points, writing into a grid), against writing the same
// texts into the grid. Run: scripts/bench contours
#include "BenchSupport.h"

#include "geometry/Contours.h"
#include "core/Text.h"
#include "drawing/PointCatalogue.h"
#include "geometry/GridWriter.h"
#include "import/coordinates/ImportParameters.h"
#include "mainwindow/MainWindowGrids.h"
#include "platform/FlexGrid.h"

#include <QApplication>
#include <benchmark/benchmark.h>
#include <cmath>

namespace {

constexpr int Contours = 5000;
constexpr int PointsPerContour = 9; // and the closing point: 50,000 in all

// Anticlockwise rings of nine points with a shared corner between neighbours,
// so that coinciding points take one number.
СписокТочек importedPoints() {
    СписокТочек points;
    points.reserve(size_t(Contours) * (PointsPerContour + 1));
    for (int c = 0; c < Contours; ++c) {
        const double x0 = 6170000 + (c / 100) * 50.0, y0 = 2250000 + (c % 100) * 50.0;
        const size_t first = points.size();
        for (int k = 0; k < PointsPerContour; ++k) {
            const double a = 2 * M_PI * k / PointsPerContour;
            ТочкаЧертежа p;
            p.X = std::round((x0 + 25 * std::cos(a)) * 100) / 100;
            p.Y = std::round((y0 + 25 * std::sin(a)) * 100) / 100;
            p.Контур = QString::number(c + 1);
            points.push_back(p);
        }
        points.push_back(points[first]);
    }
    return points;
}

СтолбцыТочек columns() {
    СтолбцыТочек c;
    c.Контур = 1;
    c.Имя = 2;
    c.X = 3;
    c.Y = 4;
    return c;
}

void BM_EngineAndGridWrite(benchmark::State& state) {
    const СписокТочек source = importedPoints();
    bench::NoTabs window;
    for (auto _ : state) {
        state.PauseTiming();
        СписокТочек points = source;
        FlexGrid grid;
        grid.setCols(12);
        grid.setRows(2);
        state.ResumeTiming();
        НачалаКонтуров starts;
        РазбитьНаКонтуры(points, starts);
        ПараметрыВставки options;
        options.СевероЗапад = options.ПоЧасовой = true;
        options.Нумерация = 2;
        options.ПрефиксН = 1;
        options.ОдинНомер = true;
        options.ПустаяСтрока = true;
        УпорядочитьКонтуры(points, starts, options);
        НумерацияИмпортируемыхТочек(points, starts, options, window);
        ТочкиВТаблицу(grid, points, starts, columns(), false, true, false);
        benchmark::DoNotOptimize(grid.Rows());
    }
}
BENCHMARK(BM_EngineAndGridWrite)->Unit(benchmark::kMillisecond);

void BM_SameTextsIntoTheGrid(benchmark::State& state) {
    const СписокТочек source = importedPoints();
    // The texts the engine writes: a row per point and an empty row between contours.
    std::vector<QStringList> rows;
    for (size_t i = 0; i < source.size(); ++i) {
        if (i > 0 && i % (PointsPerContour + 1) == 0) rows.push_back({});
        const ТочкаЧертежа& p = source[i];
        rows.push_back(
            {p.Контур, QStringLiteral("н") + QString::number(i), ЧислоВТекст(p.X), ЧислоВТекст(p.Y)});
    }
    for (auto _ : state) {
        state.PauseTiming();
        FlexGrid grid;
        grid.setCols(12);
        grid.setRows(2);
        state.ResumeTiming();
        grid.setRows(int(rows.size()) + 1);
        for (int r = 0; r < int(rows.size()); ++r)
            for (int c = 0; c < rows[size_t(r)].size(); ++c)
                grid.setTextMatrix(r + 1, c + 1, rows[size_t(r)][c]);
        benchmark::DoNotOptimize(grid.Rows());
    }
}
BENCHMARK(BM_SameTextsIntoTheGrid)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    bench::Environment env(argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}
