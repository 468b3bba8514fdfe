// One page step of the sub-record editor on the statement kind, against a bare
// loop that moves and shows the same controls. Run: scripts/bench subrecord_layout
#include "BenchSupport.h"

#include "platform/Dialogs.h"
#include "platform/Settings.h"
#include "subrecord/frmMDMulti.h"

#include "platform/FlexGrid.h"
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <benchmark/benchmark.h>
#include <memory>

namespace {

std::unique_ptr<frmMDMulti> statement() {
    auto w = std::make_unique<frmMDMulti>();
    w->sRVers = QStringLiteral("StatementGKN");
    w->formname = QStringLiteral("Заявление");
    w->Form_Load();
    w->resize(900, 600);
    w->show();
    QApplication::processEvents();
    return w;
}

} // namespace

static void BM_PageStep(benchmark::State& state) {
    auto w = statement();
    int v = 0;
    for (auto _ : state) {
        v = v == 0 ? 1 : 0;
        w->VS1->setValue(v);
        benchmark::DoNotOptimize(w->ПоследнееВидимоеПолеM);
    }
}
BENCHMARK(BM_PageStep)->Unit(benchmark::kMicrosecond);

static void BM_BareMoveAndShow(benchmark::State& state) {
    auto w = statement();
    QList<QWidget*> controls;
    auto take = [&](auto& family) {
        family.forEach([&](int, auto* c) { controls << static_cast<QWidget*>(c); });
    };
    take(w->Label);
    take(w->LabelH);
    take(w->Text);
    take(w->TextM);
    take(w->Cm);
    take(w->Ch);
    take(w->FG);
    take(w->Cmd);
    take(w->Line);
    int shift = 0;
    for (auto _ : state) {
        shift = shift == 0 ? 20 : 0;
        int y = shift;
        for (QWidget* c : controls) {
            c->setGeometry(10, y, 300, 20);
            c->setVisible(true);
            y += 24;
        }
        benchmark::DoNotOptimize(y);
    }
}
BENCHMARK(BM_BareMoveAndShow)->Unit(benchmark::kMicrosecond);

int main(int argc, char** argv) {
    bench::Environment env(argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}
