// Stand-ins of the grid editing services until the in-cell editors are built.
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

void Form1::подключитьТаблицу(FlexGrid*) {}
void Form1::подключитьРедакторыЯчеек() {}

// Hides every in-cell editor (ICm1 from index 1, each CmT, CmU2 and txtEdit). It also gives
// txtEdit back its enabled, editable state and Qt's default length limit of 32767, so the next
// cell edit starts unrestricted whatever the last one set.
void Form1::УбратьКомбо() {
    for (size_t i = 1; i < ICm1.size(); ++i)
        if (ICm1[i]) ICm1[i]->hide();
    for (QComboBox* c : CmT)
        if (c) c->hide();
    if (CmU2) CmU2->hide();
    if (txtEdit) {
        txtEdit->hide();
        txtEdit->setEnabled(true);
        txtEdit->setReadOnly(false);
        txtEdit->setMaxLength(32767);
    }
}

void Form1::УбратьКнопки() {
    if (txtEdit) {
        txtEdit->hide();
        txtEdit->setMaxLength(32767);
    }
}

void Form1::Cells(FlexGrid* grid, int row, int col) {
    if (!grid) return;
    const bool saved = ЗагрузкаТаблицы;
    ЗагрузкаТаблицы = true;
    // ЗагрузкаТаблицы is raised only for the move and then restored, not cleared, so a call made
    // during a load leaves it set. The target is clamped to the first non-fixed row or column: in
    // a 5-row grid, row 0 goes to 1 and row 9 goes to 4.
    grid->setRow(std::clamp(row, 1, std::max(1, grid->Rows() - 1)));
    grid->setCol(std::clamp(col, 1, std::max(1, grid->Cols() - 1)));
    ЗагрузкаТаблицы = saved;
}

void Form1::ОчиститьТаблицу(FlexGrid* grid) {
    if (!grid) return;
    const bool saved = ЗагрузкаТаблицы;
    ЗагрузкаТаблицы = true;
    // Two rows means the fixed row plus one blank data row, which is then renumbered by the grid's
    // own element number.
    grid->setRows(2);
    for (int c = 0; c < grid->Cols(); ++c) grid->setTextMatrix(1, c, QString());
    int id = ЭлементНомер(grid);
    ПронумероватьСтроки(*grid, id);
    ЗагрузкаТаблицы = saved;
}

