#pragma once
// What the importers of registry files need of the main window beyond the
// coordinate-table tools: field values, section copies (add, clear, select a
// tab without showing it), row insertion, table rounding and the recent-files
// list. Form1 implements it.
#include "mainwindow/MainWindowGrids.h"

class MainWindowImport : public MainWindowGrids {
  public:
    // Gives a value to a field's control the way the control takes a value.
    virtual bool УстановитьЗначениеПоля(int id, const QString& value) = 0;
    // Selects a tab (from 1) with ДобавлениеРазделаБезПоказа raised: the copy
    // is neither built nor shown by the selection.
    virtual void ВыбратьВкладкуБезПоказа(int index) = 0;
    // Selects a tab (from 1) as the user would: its copy is built and shown.
    virtual void ВыбратьВкладку(int index) = 0;
    // Makes the copy of the selected tab part of the document, or adds the
    // next copy of its section (key empty); withoutShow keeps the limit quiet.
    virtual void ДобавитьРаздел(const QString& key, bool withoutShow) = 0;
    // Resets every field of a section copy to its empty value.
    virtual void очиститьВкладку(const QString& key, int copy) = 0;
    // fgkre true: one empty row at the grid's current row, no question.
    virtual void ВставитьСтроку(bool fgkre, FlexGrid* grid) = 0;
    // Rounds the numbers of a table field's grid (rows first … last, -1: to the end).
    virtual void округлениеТаблиц(int id, int first, int last) = 0;
    // The document first in the recent-files list.
    virtual void ПоследнийФайл() = 0;
};
