// What a user does in a table of 40,000 rows, each measured through the main
// window's own commands until the window has caught up with it (its events,
// repainting included): moving the cursor, appending, inserting and deleting a
// row and 1,000 rows, pasting 1,000 rows in the middle and onto the last row.
// Run: scripts/bench grid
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
#include <functional>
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

// Makes rows first … first + count − 1, all columns, the selection.
void selectRows(FlexGrid& g, int first, int count) {
    enter(g, first);
    g.setRowSel(first + count - 1);
    g.setColSel(g.Cols() - 1);
}

// A command given with its question answered Yes (OK for whole rows); the
// table is set back to 40,000 rows before each run, outside the time.
bench::Side command(std::function<void(FlexGrid&)> select, std::function<void()> run) {
    return {[select] {
                FlexGrid& g = table();
                g.setRows(kRows + 1);
                QApplication::processEvents();
                select(g);
                dlg::script::answer(dlg::Answer::Yes);
                dlg::script::answer(dlg::Answer::Ok);
            },
            [run] {
                run();
                QApplication::processEvents();
            },
            {}};
}

QString pasteBlock() {
    QStringList lines;
    for (int r = 1; r <= 1000; ++r)
        lines << QStringLiteral("2\tн%1\t512%2.15\t1312%2.25\t\t0.10\t%1")
                     .arg(r)
                     .arg(r % 1000, 3, 10, QChar(u'0'));
    return lines.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n");
}

void registerAll() {
    static bool down = true;
    bench::limit("cursor", "cursor move (a key press)", 30,
                 {[] {
                      static bool entered = false;
                      if (!entered) enter(table(), kRows / 2);
                      entered = true;
                      table().setFocus();
                  },
                  [] {
                      QTest::keyClick(&table(), down ? Qt::Key_Down : Qt::Key_Up);
                      QApplication::processEvents();
                      down = !down;
                  },
                  {}},
                 31);
    bench::limit("append", "append a row", 30,
                 command([](FlexGrid& g) { enter(g, kRows / 2); }, [] { form->ДобавитьСтрокуВКонец(); }), 15);
    bench::limit("insert", "insert a row", 30,
                 command([](FlexGrid& g) { enter(g, kRows / 2); }, [] { form->ВставитьСтроку(false); }), 15);
    bench::limit("delete", "delete a row", 30,
                 command([](FlexGrid& g) { enter(g, kRows / 2); }, [] { form->УдалитьСтроку(false); }), 15);
    bench::limit(
        "delete1000", "delete 1,000 rows (whole rows selected)", 30,
        command([](FlexGrid& g) { selectRows(g, kRows / 2, 1000); }, [] { form->УдалитьСтроку(false); }), 15);
    // The block is larger than the selection: the question to widen it is answered Yes.
    bench::limit("paste/middle", "paste 1,000 rows in the middle", 30,
                 command(
                     [](FlexGrid& g) {
                         QGuiApplication::clipboard()->setText(pasteBlock());
                         enter(g, kRows / 2);
                     },
                     [] { form->Вставить(false); }),
                 15);
    bench::limit("paste/last", "paste 1,000 rows onto the last row", 30,
                 command(
                     [](FlexGrid& g) {
                         QGuiApplication::clipboard()->setText(pasteBlock());
                         enter(g, g.Rows() - 1);
                     },
                     [] { form->Вставить(false); }),
                 15);
}

} // namespace

int main(int argc, char** argv) {
    bench::Environment env(argc, argv);
    ВерсияДокумента = 6;
    ЗагрузитьОписаниеПолей();
    registerAll();
    std::printf("On a table of 40,000 rows:\n");
    bench::runAndReport();
    form.reset();
    bench::printTally();
    return 0;
}
