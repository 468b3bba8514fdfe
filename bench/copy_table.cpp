// Copying a 5,000 × 10 table from another copy of the section, against
// filling the same cells of a shown grid with bare setTextMatrix (checked equal).
// Run: scripts/bench copy_table
#include "BenchSupport.h"

#include "BenchGrid.h"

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
#include <memory>

namespace {
constexpr int kRows = 5000, kCols = 10;

// Each cell's text is built from its place, so the copy and the bare fill can be checked cell by
// cell: row 3, column 7 gives "307".
QString cellText(int r, int c) {
    return QString::number(r * 100 + c);
}

// A shown main window with the section "Построения" and one copy of it. The source grid is the
// element at the tab's number, and the target is the element at 1000 plus that number. Both are
// found once, when the first untimed run builds the document.
struct Document {
    Form1 form;
    FlexGrid* source = nullptr;
    FlexGrid* target = nullptr;
    FlexGrid bare; // shown, as a table of the window is, with the target's columns
    Document() {
        ВерсияДокумента = 6;
        ЗагрузитьОписаниеПолей();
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
        source = qobject_cast<FlexGrid*>(form.Элемент(row, 0).control);
        target = qobject_cast<FlexGrid*>(form.Элемент(1000 + row, 0).control);
        // One header row plus 5,000 rows of data. The inner loop stops at the source's own column
        // count when that is fewer than ten.
        source->setRows(kRows + 1);
        for (int r = 1; r <= kRows; ++r)
            for (int c = 1; c <= kCols && c < source->Cols(); ++c)
                source->setTextMatrix(r, c, cellText(r, c));
        // The bare grid takes the target's column count, so the cell counts of the two sides can
        // be checked equal.
        bare.setCols(target->Cols());
        bare.resize(1000, 300);
        bare.show();
        // Focus and pending events are settled before any timing, so the first timed run does not
        // pay for showing the window.
        form.activateWindow();
        target->setFocus();
        QApplication::processEvents();
    }
};
std::unique_ptr<Document> document;

void registerCopy() {
    bench::compare("copy_table", "copy a 5,000 x 10 table between copies / bare setTextMatrix of its cells",
                   2,
                   {[] {
                        if (!document) document = std::make_unique<Document>();
                        document->form.ОчиститьТаблицу(document->target);
                        dlg::script::clear();
                        // The copy opens a modal dialog. The script answers it by choosing the
                        // entry whose data is 1 and pressing its button, and returns the dialog's
                        // result as the answer.
                        dlg::script::modal([](QDialog& d) {
                            auto& w = static_cast<frmInput&>(d);
                            w.Est->setCurrentIndex(w.Est->findData(1));
                            w.bPrint_Click();
                            return int(d.result());
                        });
                    },
                    [] {
                        // Events are processed inside the timed part, so the grid's repaint counts
                        // against the copy.
                        CopyFrom(document->form, false);
                        QApplication::processEvents();
                    },
                    [] { return bench::gridCells(*document->target); }},
                   {[] {
                        // The bare grid is cut back to a header and one blank row, so each run
                        // refills all 5,000 rows.
                        document->bare.setRows(2);
                        for (int c = 1; c < document->bare.Cols(); ++c)
                            document->bare.setTextMatrix(1, c, QString());
                    },
                    [] {
                        FlexGrid& g = document->bare;
                        const FlexGrid& from = *document->source;
                        // Only non-empty cells are set, the same cells the copy fills.
                        g.setRows(from.Rows());
                        for (int r = 1; r < from.Rows(); ++r)
                            for (int c = 1; c < from.Cols(); ++c)
                                if (const QString t = from.TextMatrix(r, c); !t.isEmpty())
                                    g.setTextMatrix(r, c, t);
                        QApplication::processEvents();
                    },
                    [] { return bench::gridCells(document->bare); }},
                   9);
}
} // namespace

int main(int argc, char** argv) {
    bench::Environment env(argc, argv);
    // The setting is stored before the first document is built, so it holds for every run.
    settings::save(QStringLiteral("User"), QStringLiteral("QNewPart"), QStringLiteral("0"));
    registerCopy();
    bench::runAndReport();
    // The window is destroyed here, while the environment is still alive, ahead of the tally.
    document.reset();
    bench::printTally();
    return 0;
}
