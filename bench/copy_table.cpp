// Copying a 5,000 × 10 table from another copy of the section, against
// filling the same cells of a grid with bare setTextMatrix.
// Run: scripts/bench copy_table
#include "BenchSupport.h"

#include "content/CopyFrom.h"
#include "core/DocumentState.h"
#include "definitions/Definitions.h"
#include "import/coordinates/frmInput.h"
#include "mainwindow/Copies.h"
#include "mainwindow/Form1.h"
#include "platform/Dialogs.h"
#include "platform/FlexGrid.h"
#include "platform/Settings.h"
#include "platform/TabStrip.h"

#include <QApplication>
#include <QComboBox>
#include <benchmark/benchmark.h>

namespace {
constexpr int kRows = 5000, kCols = 10;

QString cellText(int r, int c) {
    return QString::number(r * 100 + c);
}

void BM_BareSetTextMatrix(benchmark::State& state) {
    // Shown, as a table of the window is.
    FlexGrid grid;
    grid.resize(1000, 300);
    grid.show();
    grid.setCols(kCols + 1);
    for (auto _ : state) {
        grid.setRows(2);
        grid.setRows(kRows + 1);
        for (int r = 1; r <= kRows; ++r)
            for (int c = 1; c <= kCols; ++c)
                grid.setTextMatrix(r, c, cellText(r, c));
        benchmark::DoNotOptimize(grid.Rows());
    }
}
BENCHMARK(BM_BareSetTextMatrix)->Unit(benchmark::kMillisecond);

void BM_CopyTableBetweenCopies(benchmark::State& state) {
    ВерсияДокумента = 6;
    ЗагрузитьОписаниеПолей();
    Form1 form;
    form.resize(1400, 900);
    form.show();
    form.ИзменитьВерсиюXML();
    form.ОчиститьФорму();
    const int s = НомерРаздела(QStringLiteral("Построения"));
    ЭкземплярДобавлен(1, s) = true;
    ЧислоЭкземпляров[size_t(s)] = 1;
    form.СоздатьЭлементыРаздела(false, 0);
    form.ДобавитьРаздел(QStringLiteral("Построения"), true);
    const int row = НомерЗакладки(QStringLiteral("ГПТочки"));
    auto* source = qobject_cast<FlexGrid*>(form.Элемент(row, 0).control);
    auto* target = qobject_cast<FlexGrid*>(form.Элемент(1000 + row, 0).control);
    source->setRows(kRows + 1);
    for (int r = 1; r <= kRows; ++r)
        for (int c = 1; c <= kCols && c < source->Cols(); ++c)
            source->setTextMatrix(r, c, cellText(r, c));
    form.activateWindow();
    target->setFocus();
    QApplication::processEvents();
    for (auto _ : state) {
        state.PauseTiming();
        form.ОчиститьТаблицу(target);
        dlg::script::clear();
        dlg::script::modal([](QDialog& d) {
            auto& w = static_cast<frmInput&>(d);
            w.Est->setCurrentIndex(w.Est->findData(1));
            w.bPrint_Click();
            return int(d.result());
        });
        state.ResumeTiming();
        CopyFrom(form, false);
        benchmark::DoNotOptimize(target->Rows());
    }
    if (target->Rows() != kRows + 1) state.SkipWithError("the table was not copied");
}
BENCHMARK(BM_CopyTableBetweenCopies)->Unit(benchmark::kMillisecond);
} // namespace

int main(int argc, char** argv) {
    bench::Environment env(argc, argv);
    settings::save(QStringLiteral("User"), QStringLiteral("QNewPart"), QStringLiteral("0"));
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}
