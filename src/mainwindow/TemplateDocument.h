#pragma once
// What the expansion of text templates reads of the open document besides the
// definition tables: which copies of a section are added, the values of
// fields and the cells of tables. The main window gives it
// (документШаблоновГлавного); tests give a document made by hand.
#include <QList>
#include <QString>
#include <memory>

class Form1;

class ДокументШаблонов {
  public:
    virtual ~ДокументШаблонов() = default;
    // The added copies of a section (by section index), lowest first.
    virtual QList<int> добавленныеКопии(int section) const = 0;
    // The value of a field as text, by field id ((copy − 1) × 1000 + row).
    virtual QString значениеПоля(int id) const = 0;
    // The rows of a table field's grid, the header row included; 0 without a grid.
    virtual int строкТаблицы(int id) const = 0;
    virtual QString ячейка(int id, int row, int column) const = 0;
};

std::unique_ptr<ДокументШаблонов> документШаблоновГлавного(Form1& form);
