// The contour engine on imports of 10,000, 50,000 and 200,000 points in closed contours
// (split, north-west start and clockwise running, numbering with one number
// for coinciding points, writing into a grid), against writing the same
// texts into the grid (checked equal), and how the time a point grows. Run: scripts/bench contours
#include "BenchSupport.h"

#include "BenchGrid.h"

#include "core/Text.h"
#include "drawing/PointCatalogue.h"
#include "geometry/Contours.h"
#include "geometry/GridWriter.h"
#include "import/coordinates/ImportParameters.h"
#include "mainwindow/MainWindowGrids.h"
#include "platform/FlexGrid.h"

#include <QApplication>
#include <benchmark/benchmark.h>
#include <cmath>
#include <memory>

namespace {

constexpr int PointsPerContour = 9; // and the closing point: ten rows a contour

// Anticlockwise rings of nine points with a shared corner between neighbours,
// so that coinciding points take one number.
СписокТочек importedPoints(int Contours) {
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

struct Run {
    СписокТочек source, points;
    std::unique_ptr<FlexGrid> grid;
    std::vector<QStringList> texts; // what the engine writes, row by row
    bench::NoTabs window;
    void freshGrid() {
        grid = std::make_unique<FlexGrid>();
        grid->setCols(12);
        grid->setRows(2);
    }
    void engine() {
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
        ТочкиВТаблицу(*grid, points, starts, columns(), false, true, false);
    }
    // The least the same writing can cost: the engine's texts, ready, set cell by cell.
    void bare() { bench::writeTexts(*grid, texts, 0); }
};

void registerSize(int contours, int pairs) {
    auto run = std::make_shared<Run>();
    run->source = importedPoints(contours);
    run->points = run->source;
    run->freshGrid();
    run->engine();
    run->texts = bench::gridTexts(*run->grid, 0);
    const int points = contours * (PointsPerContour + 1);
    bench::compare("contours/" + std::to_string(points),
                   "contour engine + grid write / the same texts into the grid, " + std::to_string(points) +
                       " points",
                   3,
                   {[run] {
                        run->points = run->source;
                        run->freshGrid();
                    },
                    [run] { run->engine(); }, [run] { return bench::gridCells(*run->grid, 0); }},
                   {[run] { run->freshGrid(); }, [run] { run->bare(); },
                    [run] { return bench::gridCells(*run->grid, 0); }},
                   pairs);
}

} // namespace

int main(int argc, char** argv) {
    bench::Environment env(argc, argv);
    registerSize(1000, 9);
    registerSize(5000, 7);
    registerSize(20000, 5);
    bench::runAndReport();
    const auto& c = bench::comparisons();
    if (c.size() == 3) {
        const double small = bench::median(c[0]->programMs) / 10000,
                     large = bench::median(c[2]->programMs) / 200000;
        if (small > 0 && large > 0)
            bench::printRatio("contour engine: time a point at 200,000 / at 10,000 points", large / small,
                              1.5, bench::format("%.2f / %.2f us a point", large * 1e3, small * 1e3));
    }
    bench::printTally();
    return 0;
}
