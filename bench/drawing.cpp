// A full redraw of the drawing viewer (1600 × 1000 offscreen) with 100,000
// points in contours of ten ("окружн." signs, solid segments, two colours),
// beside a bare QPainter loop drawing the same dots, circles and segments
// point by point. Run: scripts/bench drawing
#include "BenchSupport.h"

#include "drawing/frmView.h"
#include "geometry/DrawingRecords.h"
#include "mainwindow/Copies.h"
#include "mainwindow/MainWindowGrids.h"
#include "platform/Dialogs.h"
#include "platform/Settings.h"
#include "platform/ToolBarEx.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QPainter>
#include <benchmark/benchmark.h>
#include <cmath>

namespace {

constexpr int Points = 100000, PerContour = 10;

void fillDrawing() {
    ТочкиЧертежа.clear();
    ЛинииЧертежа.clear();
    for (int i = 0; i < Points; ++i) {
        const int c = i / PerContour, k = i % PerContour;
        const double a = 2 * M_PI * k / PerContour;
        ТочкаЧертежа p;
        p.X = 6170000 + (c / 100) * 30.0 + 10 * std::cos(a);
        p.Y = 2250000 + (c % 100) * 30.0 + 10 * std::sin(a);
        p.Имя = QString::number(i + 1);
        p.Контур = QString::number(c + 1);
        p.Знак = QStringLiteral("окружн.");
        p.Цвет = c % 2 ? QStringLiteral("красный") : QStringLiteral("черный");
        p.ЦветЛинии = p.Цвет;
        p.ТипЛинии = k == PerContour - 1 ? QStringLiteral("нет") : QStringLiteral("сплошная");
        ТочкиЧертежа.push_back(p);
    }
}

struct Viewer {
    bench::NoTabs window;
    frmView view{window};
    explicit Viewer(bool labels) {
        fillDrawing();
        РазделЧертежа = 0;
        ЭкземплярЧертежа = 1;
        view.Загрузить();
        view.Toolbar1->Buttons(QStringLiteral("keyABC"))->setValue(labels ? 1 : 0);
        view.resize(1640, 1100);
        view.show();
        QApplication::processEvents();
    }
};

void BM_ViewerRedraw(benchmark::State& state) {
    Viewer v(false);
    for (auto _ : state)
        v.view.ОбновитьЧертеж();
    state.counters["width"] = v.view.Pic1->width();
    state.counters["height"] = v.view.Pic1->height();
}
BENCHMARK(BM_ViewerRedraw)->Unit(benchmark::kMillisecond);

void BM_ViewerRedrawZoomedIn(benchmark::State& state) {
    Viewer v(false);
    v.view.КоэффициентУвеличения = 0.1f;
    for (auto _ : state)
        v.view.ОбновитьЧертеж();
}
BENCHMARK(BM_ViewerRedrawZoomedIn)->Unit(benchmark::kMillisecond);

void BM_ViewerRedrawLabels(benchmark::State& state) {
    Viewer v(true);
    for (auto _ : state)
        v.view.ОбновитьЧертеж();
}
BENCHMARK(BM_ViewerRedrawLabels)->Unit(benchmark::kMillisecond);

// The same redraw over a registered 8000 × 6000 raster that covers the drawing.
void BM_ViewerRedrawOverRaster(benchmark::State& state) {
    const QString file = QDir::temp().filePath(QStringLiteral("zvt_bench_raster.jpg"));
    if (!QFileInfo::exists(file)) {
        QImage big(8000, 6000, QImage::Format_RGB32);
        big.fill(QColor(230, 240, 250));
        QPainter painter(&big);
        for (int x = 0; x < 8000; x += 100)
            painter.drawLine(x, 0, x, 6000);
        painter.end();
        big.save(file, "JPG", 80);
    }
    РастрРаздела& raster = РастрыРазделов(1, 0);
    raster = РастрРаздела{};
    raster.ИмяФайла = file;
    raster.Зарегистрирован = true;
    raster.XНижнегоКрая = 6170000 - 20;
    raster.XВерхнегоКрая = 6170000 + 3000;
    raster.YЛевогоКрая = 2250000 - 20;
    raster.YПравогоКрая = 2250000 + 3000;
    Viewer v(false);
    for (auto _ : state)
        v.view.ОбновитьЧертеж();
    raster = РастрРаздела{};
}
BENCHMARK(BM_ViewerRedrawOverRaster)->Unit(benchmark::kMillisecond);

// The same dots, circles and segments, point by point, with a plain transform.
void BM_BarePainterLoop(benchmark::State& state) {
    fillDrawing();
    QImage image(1600, 1000, QImage::Format_ARGB32_Premultiplied);
    double minX = 1e15, maxX = -1e15, minY = 1e15, maxY = -1e15;
    for (const ТочкаЧертежа& p : ТочкиЧертежа) {
        minX = std::min(minX, p.X);
        maxX = std::max(maxX, p.X);
        minY = std::min(minY, p.Y);
        maxY = std::max(maxY, p.Y);
    }
    const double scale = std::min(1600 / (maxY - minY), 1000 / (maxX - minX)) / 1.1;
    const auto at = [&](const ТочкаЧертежа& p) {
        return QPointF((p.Y - minY) * scale, (maxX - p.X) * scale);
    };
    for (auto _ : state) {
        image.fill(Qt::white);
        QPainter painter(&image);
        for (size_t i = 0; i < ТочкиЧертежа.size(); ++i) {
            const ТочкаЧертежа& p = ТочкиЧертежа[i];
            const QColor c = p.Цвет == QStringLiteral("красный") ? Qt::red : Qt::black;
            painter.setPen(c);
            if (i + 1 < ТочкиЧертежа.size() && ТочкиЧертежа[i + 1].Контур == p.Контур)
                painter.drawLine(at(p), at(ТочкиЧертежа[i + 1]));
            painter.drawPoint(at(p));
            painter.drawEllipse(at(p), 3.33, 3.33);
        }
    }
}
BENCHMARK(BM_BarePainterLoop)->Unit(benchmark::kMillisecond);

void BM_BareDrawTextLoop(benchmark::State& state) {
    fillDrawing();
    QImage image(1600, 1000, QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        image.fill(Qt::white);
        QPainter painter(&image);
        for (size_t i = 0; i < ТочкиЧертежа.size(); ++i)
            painter.drawText(QPointF(double(i % 1600), double(i / 100 % 1000)), ТочкиЧертежа[i].Имя);
    }
}
BENCHMARK(BM_BareDrawTextLoop)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    bench::Environment env(argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}
