// What a user does in a table of 40,000 rows, each measured through the main
// window's own commands until the window has caught up with it (its events,
// repainting included): moving the cursor, appending, inserting and deleting a
// row, pasting 1,000 rows. Run: scripts/bench grid
#include "BenchSupport.h"

#include "core/DocumentState.h"
#include "core/GridHelpers.h"
#include "definitions/Definitions.h"
#include "mainwindow/Form1.h"
#include "platform/FlexGrid.h"
#include "platform/TabStrip.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QTest>
#include <cstdio>
#include <memory>

namespace {

constexpr int kRows = 40000;
std::unique_ptr<Form1> form;

// The window with the 40,000-row points table shown and focused.
FlexGrid& table() {
    if (!form) {
        form = std::make_unique<Form1>();
        form->resize(1400, 900);
        form->Form_Load();
        form->show();
        form->Открыть(bench::documentFile(kRows), false);
        for (int i = 1; i <= form->TS1->Count(); ++i)
            if (form->TS1->Tag(i) == QStringLiteral("Местоположение")) form->TS1->setSelectedItem(i);
        QApplication::processEvents();
    }
    FlexGrid* g = form->таблицаПоля(НомерЗакладки(QStringLiteral("МЗТочкиС")));
    g->setFocus();
    return *g;
}

// Makes (row, 1) the current cell as a click does.
void enter(FlexGrid& g, int row) {
    g.setRow(row);
    g.setCol(1);
    form->FG_EnterCell(form->ЭлементНомер(&g));
    g.setFocus();
    dlg::script::clear();
}

void BM_CursorMove(benchmark::State& state) {
    FlexGrid& g = table();
    enter(g, kRows / 2);
    bool down = true;
    for (auto _ : state) {
        QTest::keyClick(&g, down ? Qt::Key_Down : Qt::Key_Up);
        QApplication::processEvents();
        down = !down;
    }
}

void BM_AppendRow(benchmark::State& state) {
    FlexGrid& g = table();
    enter(g, kRows / 2);
    for (auto _ : state) {
        form->ДобавитьСтрокуВКонец();
        QApplication::processEvents();
    }
    g.setRows(kRows + 1);
}

// Times a command given on the middle row, its question answered Yes.
template <class Command> void atMiddleRow(benchmark::State& state, FlexGrid& g, Command command) {
    for (auto _ : state) {
        state.PauseTiming();
        enter(g, kRows / 2);
        dlg::script::answer(dlg::Answer::Yes);
        state.ResumeTiming();
        command();
        QApplication::processEvents();
    }
}

void BM_InsertRow(benchmark::State& state) {
    FlexGrid& g = table();
    atMiddleRow(state, g, [] { form->ВставитьСтроку(false); });
    g.setRows(kRows + 1);
}

void BM_DeleteRow(benchmark::State& state) {
    atMiddleRow(state, table(), [] { form->УдалитьСтроку(false); });
}

// 1,000 rows of seven cells pasted at a row in the middle of the table.
void BM_Paste1000Rows(benchmark::State& state) {
    FlexGrid& g = table();
    QStringList lines;
    for (int r = 1; r <= 1000; ++r)
        lines << QStringLiteral("2\tн%1\t512%2.15\t1312%2.25\t\t0.10\t%1")
                     .arg(r)
                     .arg(r % 1000, 3, 10, QChar(u'0'));
    QGuiApplication::clipboard()->setText(lines.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n"));
    // The block is larger than the selection: the question to widen it is answered Yes.
    atMiddleRow(state, g, [] { form->Вставить(false); });
}

} // namespace

BENCHMARK(BM_CursorMove)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_AppendRow)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_InsertRow)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DeleteRow)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Paste1000Rows)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
    bench::Environment env(argc, argv);
    ВерсияДокумента = 6;
    ЗагрузитьОписаниеПолей();
    bench::RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    std::printf("\nOn a table of 40,000 rows:\n");
    reporter.limit("cursor move (a key press)", "BM_CursorMove", 30);
    reporter.limit("append a row", "BM_AppendRow", 30);
    reporter.limit("insert a row", "BM_InsertRow", 30);
    reporter.limit("delete a row", "BM_DeleteRow", 30);
    reporter.limit("paste 1,000 rows", "BM_Paste1000Rows/0", 30);
    reporter.limit("paste 1,000 rows onto the last row", "BM_Paste1000Rows/1", 30);
    std::fflush(stdout);
    form.reset();
    return 0;
}
