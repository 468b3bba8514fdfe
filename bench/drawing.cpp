// The drawing viewer as a user meets it: its own window at the size it
// starts with, labels on as it starts, 100,000 points in contours of ten
// ("окружн." signs, solid segments, two colours). A redraw (the frame painted
// and shown on the window) against its limit and against the least the same
// picture can cost (one QPainter pass: segments gathered by colour, one stamp
// per sign, the names as glyph runs); the first draw of a new viewer against a
// redraw; F5 on a plan of 40,000 points to the viewer's first paint; a zoom
// step on 1,000,000 points. The viewer's first show in a session is measured
// in a fresh process against a later show there (100,000 and 1,000,000
// points); since the viewer draws in one thread a core, the first show and
// the zoom step are measured on two cores too (a process kept to two of the
// machine's cores). Run: scripts/bench drawing
#include "BenchSupport.h"

#include "BenchWindow.h"
#include "core/DocumentState.h"
#include "definitions/Definitions.h"
#include "drawing/frmView.h"
#include "geometry/DrawingRecords.h"
#include "mainwindow/Copies.h"
#include "mainwindow/Form1.h"
#include "mainwindow/MainWindowGrids.h"
#include "platform/TabStrip.h"
#include "platform/ToolBarEx.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QGlyphRun>
#include <QPainter>
#include <QRawFont>
#include <benchmark/benchmark.h>
#include <cmath>
#include <ctime>
#include <memory>

namespace {

constexpr int PerContour = 10;

void fillDrawing(int points) {
    ТочкиЧертежа.clear();
    ЛинииЧертежа.clear();
    ТочкиЧертежа.reserve(size_t(points));
    const int across = int(std::sqrt(points / PerContour)) + 1;
    for (int i = 0; i < points; ++i) {
        const int c = i / PerContour, k = i % PerContour;
        const double a = 2 * M_PI * k / PerContour;
        ТочкаЧертежа p;
        p.X = 6170000 + (c / across) * 30.0 + 10 * std::cos(a);
        p.Y = 2250000 + (c % across) * 30.0 + 10 * std::sin(a);
        p.Имя = QString::number(i + 1);
        p.Контур = QString::number(c + 1);
        p.Знак = QStringLiteral("окружн.");
        p.Цвет = c % 2 ? QStringLiteral("красный") : QStringLiteral("черный");
        p.ЦветЛинии = p.Цвет;
        p.ТипЛинии = k == PerContour - 1 ? QStringLiteral("нет") : QStringLiteral("сплошная");
        ТочкиЧертежа.push_back(p);
    }
}

// Processes events until the widget has been painted once.
class PaintWatch : public QObject {
  public:
    explicit PaintWatch(QWidget* w) : w_(w) { w->installEventFilter(this); }
    ~PaintWatch() override { w_->removeEventFilter(this); }
    bool painted = false;
    bool eventFilter(QObject*, QEvent* e) override {
        if (e->type() == QEvent::Paint) painted = true;
        return false;
    }
    void wait() {
        for (int i = 0; i < 100000 && !painted; ++i)
            QApplication::processEvents(QEventLoop::AllEvents, 5);
    }

  private:
    QWidget* w_;
};

// A viewer loaded and shown as the view command shows it, painted once.
struct Viewer {
    bench::NoTabs window;
    frmView view{window};
    Viewer() {
        РазделЧертежа = 0;
        ЭкземплярЧертежа = 1;
        view.Загрузить();
        PaintWatch watch(view.Pic1);
        view.show();
        watch.wait();
    }
    // A redraw as the viewer makes it, until the window shows it.
    void redraw() {
        PaintWatch watch(view.Pic1);
        view.ОбновитьЧертеж();
        watch.wait();
    }
};

std::unique_ptr<Viewer> viewer;

// The least the same picture can cost: the styles ready (as the viewer keeps
// them between redraws), one pass over the points, segments gathered by
// colour and drawn at once, one stamp per colour, the names as glyph runs per
// colour, the frame shown on a widget of the same size.
struct Bare {
    QWidget widget;
    QImage image;
    std::vector<QRgb> colours;
    std::vector<bool> segmentToNext;
    bool labels = true;
    QHash<QRgb, QImage> stamps;
    QHash<QRgb, QVector<QLineF>> lines;
    QHash<QRgb, QVector<QPointF>> stampsAt;
    QHash<QRgb, std::pair<QVector<quint32>, QVector<QPointF>>> names;
    std::vector<QPointF> at;
    explicit Bare(QSize size, bool labelsOn) : labels(labelsOn) {
        widget.resize(size);
        widget.setAttribute(Qt::WA_OpaquePaintEvent);
        widget.show();
        for (size_t i = 0; i < ТочкиЧертежа.size(); ++i) {
            const ТочкаЧертежа& p = ТочкиЧертежа[i];
            colours.push_back(p.Цвет == QStringLiteral("красный") ? qRgb(255, 0, 0) : qRgb(0, 0, 0));
            segmentToNext.push_back(p.ТипЛинии != QStringLiteral("нет") && i + 1 < ТочкиЧертежа.size() &&
                                    ТочкиЧертежа[i + 1].Контур == p.Контур);
        }
    }
    void draw(const РамкаЧертежа& f) {
        const QSize size = widget.size();
        if (image.size() != size) image = QImage(size, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::white);
        const double w = size.width(), h = size.height();
        const double sx = w / (f.Правый - f.Левый), sy = h / (f.Верхний - f.Нижний);
        const QRectF view = QRectF(0, 0, w, h).adjusted(-20, -20, 20, 20);
        QPainter p(&image);
        p.setRenderHint(QPainter::TextAntialiasing);
        // The buffers of the last pass keep their room.
        for (auto& l : lines)
            l.clear();
        for (auto& a : stampsAt)
            a.clear();
        for (auto& n : names) {
            n.first.clear();
            n.second.clear();
        }
        const QRawFont raw = QRawFont::fromFont(p.font());
        const QFontMetricsF metrics(p.font());
        const QPointF labelOffset(metrics.horizontalAdvance(u' '), metrics.ascent());
        at.resize(ТочкиЧертежа.size());
        for (size_t i = 0; i < ТочкиЧертежа.size(); ++i)
            at[i] = QPointF((ТочкиЧертежа[i].Y - f.Левый) * sx, (f.Верхний - ТочкиЧертежа[i].X) * sy);
        for (size_t i = 0; i < ТочкиЧертежа.size(); ++i) {
            if (segmentToNext[i]) lines[colours[i]].append(QLineF(at[i], at[i + 1]));
            if (!view.contains(at[i])) continue;
            stampsAt[colours[i]].append(at[i]);
            if (labels) {
                auto& run = names[colours[i]];
                const QList<quint32> g = raw.glyphIndexesForString(ТочкиЧертежа[i].Имя);
                const QList<QPointF> advances = raw.advancesForGlyphIndexes(g);
                QPointF a = at[i] + labelOffset;
                for (qsizetype k = 0; k < g.size(); ++k) {
                    run.first.append(g[k]);
                    run.second.append(a);
                    a += advances[k];
                }
            }
        }
        for (auto it = lines.cbegin(); it != lines.cend(); ++it) {
            QPen pen{QColor::fromRgb(it.key())};
            pen.setCosmetic(true);
            p.setPen(pen);
            p.drawLines(it.value());
        }
        for (auto it = stampsAt.cbegin(); it != stampsAt.cend(); ++it) {
            QImage& stamp = stamps[it.key()];
            if (stamp.isNull()) {
                stamp = QImage(9, 9, QImage::Format_ARGB32_Premultiplied);
                stamp.fill(Qt::transparent);
                QPainter q(&stamp);
                q.setPen(QColor::fromRgb(it.key()));
                q.drawEllipse(QRectF(1, 1, 7, 7));
            }
            for (const QPointF& c : it.value())
                p.drawImage(QPoint(int(std::floor(c.x())) - 4, int(std::floor(c.y())) - 4), stamp);
        }
        for (auto it = names.cbegin(); it != names.cend(); ++it) {
            QGlyphRun run;
            run.setRawFont(raw);
            run.setGlyphIndexes(it.value().first);
            run.setPositions(it.value().second);
            p.setPen(QColor::fromRgb(it.key()));
            p.drawGlyphRun(QPointF(0, 0), run);
        }
        p.end();
        // Shown as the viewer shows its frame.
        PaintWatch watch(&widget);
        widget.update();
        watch.wait();
    }
};
std::unique_ptr<Bare> bare;

void setLabels(bool on) {
    viewer->view.Toolbar1->Buttons(QStringLiteral("keyABC"))->setValue(on ? 1 : 0);
}

void registerRedraws() {
    for (const bool labels : {true, false}) {
        const std::string which = labels ? "labels on" : "labels off";
        bench::Comparison& c =
            bench::compare(labels ? "redraw/labels" : "redraw/no_labels",
                           "viewer redraw, 100,000 points, " + which + " / one bare QPainter pass", 2,
                           {[labels] {
                                if (!viewer) {
                                    fillDrawing(100000);
                                    viewer = std::make_unique<Viewer>();
                                }
                                setLabels(labels);
                            },
                            [] { viewer->redraw(); },
                            {}},
                           {[labels] {
                                if (!bare || bare->labels != labels)
                                    bare = std::make_unique<Bare>(viewer->view.Pic1->size(), labels);
                            },
                            [] { bare->draw(*viewer->view.Рамка); },
                            {}},
                           9);
        if (labels) {
            c.limitMs = 50;
            c.limitLabel = "viewer redraw, 100,000 points, labels on (as it starts)";
        }
    }
}

// The first draw of a new viewer (made, loaded, shown, painted) against a redraw.
void registerFirstDraw() {
    bench::compare("first_draw", "first draw of a new viewer / a redraw, 100,000 points, labels on", 2,
                   {[] {
                        viewer.reset();
                        if (ТочкиЧертежа.size() != 100000) fillDrawing(100000);
                    },
                    [] { viewer = std::make_unique<Viewer>(); },
                    {}},
                   {[] {
                        if (!viewer) viewer = std::make_unique<Viewer>();
                        setLabels(true);
                    },
                    [] { viewer->redraw(); },
                    {}},
                   5);
}

// F5 in the main window on the location section of a 40,000-point plan, until
// the viewer's picture is first painted (then the viewer is closed).
void registerF5() {
    bench::limit("f5", "F5 on a plan of 40,000 points, to the viewer's first paint", 150,
                 {[] {
                      viewer.reset();
                      bare.reset();
                      Form1& f = bench::shownWindow();
                      static bool opened = false;
                      if (!opened) {
                          f.Открыть(bench::documentFile(40000), false);
                          for (int i = 1; i <= f.TS1->Count(); ++i)
                              if (f.TS1->Tag(i) == QStringLiteral("Местоположение"))
                                  f.TS1->setSelectedItem(i);
                          QApplication::processEvents();
                          opened = true;
                      }
                      dlg::script::clear();
                      dlg::script::modal([](QDialog& d) {
                          auto& v = static_cast<frmView&>(d);
                          PaintWatch watch(v.Pic1);
                          v.show();
                          watch.wait();
                          v.hide();
                          return int(QDialog::Rejected);
                      });
                  },
                  [] { ПросмотрЧертежа(bench::shownWindow()); },
                  {}},
                 7);
}

// One zoom step of the viewer, in the other direction from the last.
void zoomStep() {
    static bool in = true;
    PaintWatch watch(viewer->view.Pic1);
    in ? viewer->view.Увеличить() : viewer->view.Уменьшить();
    in = !in;
    watch.wait();
}

// One zoom step (enlarge, then reduce) on 1,000,000 points, labels on.
void registerMillion() {
    bench::limit("zoom/1M", "zoom step on 1,000,000 points, labels on", 300,
                 {[] {
                      if (ТочкиЧертежа.size() != 1000000) {
                          viewer.reset();
                          bare.reset();
                          fillDrawing(1000000);
                          viewer = std::make_unique<Viewer>();
                      }
                  },
                  zoomStep,
                  {}},
                 5);
}

// ---- in a process of its own ----
// `bench_drawing --child=first_show|zoom --points=N [--cores=C]` measures in
// a fresh process and prints its figures for the parent.

double msSince(const QElapsedTimer& t) {
    return double(t.nsecsElapsed()) / 1e6;
}

// The first show of a viewer in the process, after what a session has
// before it (the main window shown), and a later show there (the median of three).
void firstShowChild(int points) {
    bench::shownWindow();
    // What the window started after its show (fonts read on a worker) is
    // done by the time an engineer opens a drawing.
    QElapsedTimer settle;
    settle.start();
    while (settle.elapsed() < 1000)
        QApplication::processEvents(QEventLoop::AllEvents, 50);
    fillDrawing(points);
    QElapsedTimer t;
    t.start();
    viewer = std::make_unique<Viewer>();
    bench::printFigure("first", msSince(t));
    std::vector<double> later;
    for (int i = 0; i < 3; ++i) {
        viewer.reset();
        t.restart();
        viewer = std::make_unique<Viewer>();
        later.push_back(msSince(t));
    }
    bench::printFigure("later", bench::median(later));
    viewer.reset();
    bench::closeWindow();
}

// The processor time of the process so far, all its threads, in ms.
double cpuMs() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return double(t.tv_sec) * 1e3 + double(t.tv_nsec) / 1e6;
}

// Zoom steps on a shown viewer: the median of five after one, in time and in
// processor time of all threads (which a loaded machine changes less).
void zoomChild(int points) {
    fillDrawing(points);
    viewer = std::make_unique<Viewer>();
    zoomStep();
    std::vector<double> steps, cpu;
    for (int i = 0; i < 5; ++i) {
        QElapsedTimer t;
        t.start();
        const double c = cpuMs();
        zoomStep();
        steps.push_back(msSince(t));
        cpu.push_back(cpuMs() - c);
    }
    bench::printFigure("zoom", bench::median(steps));
    bench::printFigure("zoom_cpu", bench::median(cpu));
}

QStringList childArguments(const char* what, int points, int cores) {
    QStringList a{QStringLiteral("--child=") + QLatin1String(what),
                  QStringLiteral("--points=%1").arg(points)};
    if (cores > 0) a << QStringLiteral("--cores=%1").arg(cores);
    return a;
}

std::string pointsText(int points) {
    return points == 1000000 ? "1,000,000" : points == 100000 ? "100,000" : std::to_string(points);
}

std::vector<std::function<void()>>& childVerdicts() {
    static std::vector<std::function<void()>> v;
    return v;
}

// The first show in fresh processes against a later show in each, on all
// cores or on `cores` of them.
void registerFirstShow(int points, int processes, int cores) {
    const std::string name = "first_show/" + std::to_string(points) + (cores ? "/cores:2" : "");
    const std::string label = "first show in a fresh process / a later show, " + pointsText(points) +
                              " points" + (cores ? ", two cores" : "");
    auto ran = std::make_shared<std::vector<std::pair<double, double>>>();
    benchmark::RegisterBenchmark(name.c_str(),
                                 [=](benchmark::State& state) {
                                     for (auto _ : state) {
                                         const auto f =
                                             bench::childFigures(childArguments("first_show", points, cores));
                                         if (f.count("first") && f.count("later"))
                                             ran->emplace_back(f.at("first"), f.at("later"));
                                         state.SetIterationTime(f.count("first") ? f.at("first") / 1e3 : 0);
                                     }
                                 })
        ->Iterations(processes)
        ->UseManualTime()
        ->Unit(benchmark::kMillisecond);
    childVerdicts().push_back([=] {
        if (ran->empty()) {
            if (processes > 0)
                std::printf("%-62s  no figures from the child process (%s)\n", label.c_str(),
                            bench::verdict(false));
            return;
        }
        std::vector<double> first, later, ratios;
        for (const auto& [a, b] : *ran) {
            first.push_back(a);
            later.push_back(b);
            ratios.push_back(b > 0 ? a / b : 0);
        }
        bench::printRatio(label, bench::median(ratios), 1.5,
                          bench::format("%.4g ms / %.4g ms", bench::median(first), bench::median(later)) +
                              ", median of " + std::to_string(ran->size()) + " processes");
    });
}

// The zoom step on 1,000,000 points in a process kept to two cores.
void registerZoomOnTwoCores() {
    auto ms = std::make_shared<std::vector<double>>(), cpu = std::make_shared<std::vector<double>>();
    benchmark::RegisterBenchmark("zoom/1M/cores:2",
                                 [ms, cpu](benchmark::State& state) {
                                     for (auto _ : state) {
                                         const auto f =
                                             bench::childFigures(childArguments("zoom", 1000000, 2));
                                         if (f.count("zoom")) ms->push_back(f.at("zoom"));
                                         if (f.count("zoom_cpu")) cpu->push_back(f.at("zoom_cpu"));
                                         state.SetIterationTime(f.count("zoom") ? f.at("zoom") / 1e3 : 0);
                                     }
                                 })
        ->Iterations(1)
        ->UseManualTime()
        ->Unit(benchmark::kMillisecond);
    childVerdicts().push_back([ms, cpu] {
        const std::string label = "zoom step on 1,000,000 points, labels on, two cores";
        if (ms->empty()) return;
        bench::printLimit(label, bench::median(*ms), 600,
                          "median of 5 steps in a process kept to two cores, " +
                              bench::format("%.4g ms", bench::median(*cpu)) + " of processor time");
    });
}

// The value of `--name=` among the arguments (taken out of them), or empty.
QString takeArgument(int& argc, char** argv, const char* name) {
    const QByteArray prefix = QByteArray("--") + name + '=';
    for (int i = 1; i < argc; ++i)
        if (QByteArray(argv[i]).startsWith(prefix)) {
            const QString value = QString::fromLocal8Bit(argv[i] + prefix.size());
            for (int k = i; k + 1 < argc; ++k)
                argv[k] = argv[k + 1];
            --argc;
            return value;
        }
    return {};
}

} // namespace

int main(int argc, char** argv) {
    const QString child = takeArgument(argc, argv, "child");
    const int points = takeArgument(argc, argv, "points").toInt();
    if (const int cores = takeArgument(argc, argv, "cores").toInt(); cores > 0) bench::limitCores(cores);
    bench::Environment env(argc, argv);
    ВерсияДокумента = 6;
    ЗагрузитьОписаниеПолей();
    if (!child.isEmpty()) {
        if (child == QLatin1String("first_show"))
            firstShowChild(points);
        else if (child == QLatin1String("zoom"))
            zoomChild(points);
        else
            return 2;
        viewer.reset();
        return 0;
    }
    bench::documentFile(40000);
    registerRedraws();
    registerFirstDraw();
    registerF5();
    registerMillion();
    registerFirstShow(100000, 3, 0);
    registerFirstShow(100000, 3, 2);
    registerFirstShow(1000000, 1, 0);
    registerZoomOnTwoCores();
    benchmark::RunSpecifiedBenchmarks();
    std::printf("\n");
    if (viewer)
        std::printf("viewer picture %d x %d\n", viewer->view.Pic1->width(), viewer->view.Pic1->height());
    for (const auto& c : bench::comparisons())
        c->print();
    for (const auto& l : bench::limits())
        l->print();
    for (const auto& v : childVerdicts())
        v();
    viewer.reset();
    bare.reset();
    bench::closeWindow();
    bench::printTally();
    return 0;
}
