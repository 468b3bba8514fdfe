// F9 on the method table over two location copies of 5,000 points each, and
// a 5,000-row point copy into a drawing table, each against writing the same
// cells with setTextMatrix alone. Run: scripts/bench calc_points
#include "BenchSupport.h"

#include "calc/Calculate.h"
#include "core/DialogState.h"
#include "core/DocumentState.h"
#include "definitions/Definitions.h"
#include "import/coordinates/ImportParameters.h"
#include "import/coordinates/frmImDial.h"
#include "mainwindow/Copies.h"
#include "mainwindow/Form1.h"
#include "platform/Dialogs.h"
#include "platform/FlexGrid.h"
#include "platform/Settings.h"
#include "platform/TabStrip.h"

#include <QApplication>
#include <QComboBox>
#include <benchmark/benchmark.h>
#include <memory>

namespace {

constexpr int Точек = 5000;

struct Документ {
    std::unique_ptr<Form1> form;
    Документ() {
        form = std::make_unique<Form1>();
        form->resize(1200, 800);
        form->Form_Load();
        form->show();
        ВерсияДокумента = 3;
        form->ИзменитьВерсиюXML();
        form->ОчиститьФорму();
        for (const auto& [section, copies] : {std::pair{QStringLiteral("Местоположение"), 2},
                                              {QStringLiteral("Измерения"), 1},
                                              {QStringLiteral("Построения"), 1}}) {
            const int s = НомерРаздела(section);
            for (int c = 1; c <= copies; ++c)
                ЭкземплярДобавлен(c, s) = true;
            ЧислоЭкземпляров[size_t(s)] = copies;
        }
        form->СоздатьЭлементыРаздела(false, 0);
        for (int copy = 1; copy <= 2; ++copy) {
            FlexGrid* g = grid(QStringLiteral("МЗТочкиС"), copy);
            g->setRows(Точек + 1);
            for (int r = 1; r <= Точек; ++r) {
                const int point = (copy - 1) * Точек + r;
                g->setTextMatrix(r, 1, QString::number(point / 50 + 1));
                g->setTextMatrix(r, 2, QString::number(point));
                g->setTextMatrix(r, 3, QString::number(1000 + point) + QStringLiteral(".00"));
                g->setTextMatrix(r, 4, QString::number(2000 + point) + QStringLiteral(".00"));
                g->setTextMatrix(r, 6, QStringLiteral("0.10"));
            }
        }
    }
    static int id(const QString& key, int copy = 1) { return (copy - 1) * 1000 + НомерЗакладки(key); }
    FlexGrid* grid(const QString& key, int copy = 1) {
        return qobject_cast<FlexGrid*>(form->Элемент(id(key, copy), 0).control);
    }
};

// Closed by main() while the application object is still there.
std::unique_ptr<Документ>& слотДокумента() {
    static std::unique_ptr<Документ> d;
    return d;
}

Документ& документ() {
    std::unique_ptr<Документ>& d = слотДокумента();
    if (!d) d = std::make_unique<Документ>();
    return *d;
}

void BM_BareFillMethodCells(benchmark::State& state) {
    FlexGrid* target = документ().grid(QStringLiteral("ИРМетод"));
    for (auto _ : state) {
        state.PauseTiming();
        документ().form->ОчиститьТаблицу(target);
        state.ResumeTiming();
        target->setRows(2 * Точек + 1);
        for (int r = 1; r <= 2 * Точек; ++r) {
            target->setTextMatrix(r, 1, QString::number(r / 50 + 1));
            target->setTextMatrix(r, 2, QString::number(r));
            target->setTextMatrix(r, 3, QStringLiteral("Геодезический метод"));
        }
    }
}
BENCHMARK(BM_BareFillMethodCells)->Unit(benchmark::kMillisecond);

void BM_CalculateMethodTable(benchmark::State& state) {
    FlexGrid* target = документ().grid(QStringLiteral("ИРМетод"));
    for (auto _ : state) {
        state.PauseTiming();
        документ().form->ОчиститьТаблицу(target);
        dlg::script::clear();
        state.ResumeTiming();
        РасчетПоля(*документ().form, Документ::id(QStringLiteral("ИРМетод")));
    }
    state.counters["rows"] = target->Rows() - 1;
}
BENCHMARK(BM_CalculateMethodTable)->Unit(benchmark::kMillisecond);

void BM_BareFillCopiedPoints(benchmark::State& state) {
    FlexGrid* target = документ().grid(QStringLiteral("ГПТочки"));
    const FlexGrid* source = документ().grid(QStringLiteral("МЗТочкиС"));
    for (auto _ : state) {
        state.PauseTiming();
        документ().form->ОчиститьТаблицу(target);
        state.ResumeTiming();
        target->setRows(Точек + 1);
        for (int r = 1; r <= Точек; ++r) {
            for (int c = 1; c <= 4; ++c)
                target->setTextMatrix(r, c, source->TextMatrix(r, c));
            target->setTextMatrix(r, 5, СтилиИмпорта.ЗнакТочки);
            target->setTextMatrix(r, 6, СтилиИмпорта.ЦветТочки);
            target->setTextMatrix(r, 7, СтилиИмпорта.ТипЛинии);
            target->setTextMatrix(r, 8, СтилиИмпорта.ЦветЛинии);
        }
    }
}
BENCHMARK(BM_BareFillCopiedPoints)->Unit(benchmark::kMillisecond);

void BM_CopyPointsWithStyles(benchmark::State& state) {
    FlexGrid* target = документ().grid(QStringLiteral("ГПТочки"));
    for (auto _ : state) {
        state.PauseTiming();
        документ().form->ОчиститьТаблицу(target);
        dlg::script::clear();
        dlg::script::modal([](QDialog& d) {
            auto& w = static_cast<frmImDial&>(d);
            w.Cm1->setCurrentIndex(0); // the first location copy
            w.OKButton_Click();
            return int(d.result());
        });
        state.ResumeTiming();
        РасчетПоля(*документ().form, Документ::id(QStringLiteral("ГПТочки")));
    }
    state.counters["rows"] = target->Rows() - 1;
}
BENCHMARK(BM_CopyPointsWithStyles)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    bench::Environment env(argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    слотДокумента().reset();
    return 0;
}
