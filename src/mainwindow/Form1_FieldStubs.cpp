// Stand-ins of the field editing services until field editing is built.
#include "mainwindow/Form1.h"

#include "core/Combos.h"
#include "core/DocumentState.h"
#include "core/GridHelpers.h"
#include "core/Text.h"
#include "definitions/Definitions.h"
#include "mainwindow/Copies.h"
#include "platform/FlexGrid.h"
#include "platform/ImageCombo.h"
#include "platform/Twips.h"

#include <QComboBox>
#include <QLineEdit>
#include <cmath>

namespace {
// The width text is read with a "0" put in front of it, so an empty text still has digits to read.
int cellNumber(const QString& cell) { return int(ЗначениеЧисла(QStringLiteral("0") + cell)); }
// std::nearbyint rounds in the current rounding mode, which by default goes to the nearest integer
// with ties to even: 2.5 gives 2 and 3.5 gives 4.
double roundHalfEven(double v) { return std::nearbyint(v); }
} // namespace

void Form1::подключитьПоле(QWidget*) {}
void Form1::НастроитьПутиФайлов(bool) {}
void Form1::ДоступностьПолей(int) {}

// Column widths follow the page width: the grid columns are percentages of it.
void Form1::ПодогнатьШиринуГраф(double width, bool force, bool keep) {
    // A minimized window has no client width to measure, so nothing is laid out. An unforced call
    // with width 0 also does nothing.
    if (isMinimized()) return;
    if (!force && width == 0) return;
    if (force && !keep) {
        // A forced call without keep drops the widths in use and goes back to the defaults before
        // the columns are sized.
        ОписаниеГраф.Ширина = ОписаниеГраф.ШиринаПоУмолчанию;
    }
    if (width == -1 && !force) return;
    // P is the client width in twips less 975. Each column gets its percentage of P and column 0
    // gets a tenth: with P = 9000, a width "25" gives 2250 and column 0 gives 900.
    const double P = ПикселиВТвипыЧисло(Client->width()) - 975;
    for (int r = 0; r < ОписаниеПолей.ЧислоСтрок(); ++r) {
        if (ОписаниеПолей.ТипПоля[r] != QStringLiteral("Таблица")) continue;
        const int j0 = ОписаниеПолей.ПерваяГрафа.value(r, -1);
        if (j0 < 0) continue;
        for (int c = 1; c <= ЧислоКопийМакс; ++c) {
            // The grid of copy c for field row r is kept at (c - 1) * 1000 + r. A missing grid is
            // skipped, but the search stops at the first missing one past copy 30.
            FlexGrid* g = FG.at((c - 1) * 1000 + r);
            if (!g) {
                if (c > 30) break;
                continue;
            }
            int col = 1;
            for (int j = j0; j < ОписаниеГраф.ЧислоСтрок() && ОписаниеГраф.Таблица[j] == ОписаниеПолей.Закладка[r];
                 ++j) {
                // A "-1" width takes no grid column, so col does not advance for it.
                if (ОписаниеГраф.Ширина[j] == QStringLiteral("-1")) continue;
                if (col < g->Cols())
                    g->setColWidth(col, int(roundHalfEven(cellNumber(ОписаниеГраф.Ширина[j]) * P / 100.0)));
                ++col;
            }
            g->setColWidth(0, int(roundHalfEven(P / 10.0)));
        }
    }
}

