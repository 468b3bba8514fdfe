// F9 on the method table over two location copies of 5,000 points each, and
// a 5,000-row point copy into a drawing table, each against writing the texts
// it writes into the same table with setTextMatrix alone (checked equal). Run: scripts/bench calc_points
#include "BenchSupport.h"

#include "BenchGrid.h"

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
#include <functional>
#include <memory>

namespace {

// Points in each location copy; copy 2 numbers its rows on from copy 1, so its first row is point
// 5001.
constexpr int Точек = 5000;

// A shown main window at version 3 holding two location copies and one each of measurements and
// constructions, whose two МЗТочкиС tables are filled before any benchmark runs.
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
        // The copy flags and counts of the three sections are set before СоздатьЭлементыРаздела is
        // called.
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
            // Worked row: copy 2, r = 1 gives point 5001, contour 5001 / 50 + 1 = 101, X
            // "6001.00", Y "7001.00", and "0.10" in column 6; column 5 stays empty.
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
    // Static so that lambdas can call it without a document; each copy beyond the first adds 1000
    // to the tab number.
    static int id(const QString& key, int copy = 1) { return (copy - 1) * 1000 + НомерЗакладки(key); }
    // Null when the element's control is not a FlexGrid.
    FlexGrid* grid(const QString& key, int copy = 1) {
        return qobject_cast<FlexGrid*>(form->Элемент(id(key, copy), 0).control);
    }
};

// Closed by main() while the application object is still there.
std::unique_ptr<Документ>& слотДокумента() {
    static std::unique_ptr<Документ> d;
    return d;
}

// Built on first use, which happens inside a side's prepare step, so building the document is
// never timed.
Документ& документ() {
    std::unique_ptr<Документ>& d = слотДокумента();
    if (!d) d = std::make_unique<Документ>();
    return *d;
}

// The program's command on a cleared table, against writing the texts it
// writes into the same table cleared (checked equal).
void registerPair(const std::string& name, const std::string& label, const QString& key,
                  std::function<void()> answers) {
    // Shared by both sides: the program's output step fills it, and the baseline's work writes it
    // back. The warm-up pair reads the program's output before running the baseline, so the
    // baseline always has texts to write.
    auto texts = std::make_shared<std::vector<QStringList>>();
    // Empties the table and drops any dialog answers left from the previous run.
    auto clear = [key] {
        документ().form->ОчиститьТаблицу(документ().grid(key));
        dlg::script::clear();
    };
    // The program passes when its median time is at most three times the baseline's.
    bench::compare(name, label, 3,
                   {[clear, answers] {
                        clear();
                        answers();
                    },
                    [key] { РасчетПоля(*документ().form, Документ::id(key)); },
                    [key, texts] {
                        *texts = bench::gridTexts(*документ().grid(key));
                        return bench::gridCells(*документ().grid(key));
                    }},
                   {clear, [key, texts] { bench::writeTexts(*документ().grid(key), *texts); },
                    [key] { return bench::gridCells(*документ().grid(key)); }},
                   9);
}

} // namespace

int main(int argc, char** argv) {
    bench::Environment env(argc, argv);
    // F9 on the method table opens no dialog, so it needs no scripted answers.
    registerPair("method_table", "F9 on the method table, 2 x 5,000 points / writing its cells",
                 QStringLiteral("ИРМетод"), [] {});
    registerPair("copy_points", "copying 5,000 points with styles / writing its cells",
                 QStringLiteral("ГПТочки"), [] {
                     // The copy opens a dialog that is answered by script: pick the first location
                     // copy, press OK, and return the dialog's result.
                     dlg::script::modal([](QDialog& d) {
                         auto& w = static_cast<frmImDial&>(d);
                         w.Cm1->setCurrentIndex(0); // the first location copy
                         w.OKButton_Click();
                         return int(d.result());
                     });
                 });
    bench::runAndReport();
    // The window goes before the environment deletes the application object.
    слотДокумента().reset();
    // runAndReport prints the verdicts but not the tally.
    bench::printTally();
    return 0;
}
