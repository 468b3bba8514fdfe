#pragma once
// A main window of plain tables for the registry importers run without a real
// one (the fuzz target and the benchmark of the construction-object import):
// one copy of every section, a table for every field of type "Таблица", field
// values kept by id, the selected tab remembered.
#include "definitions/Definitions.h"
#include "mainwindow/Copies.h"
#include "mainwindow/MainWindowImport.h"
#include "platform/FlexGrid.h"

#include <QHash>
#include <map>
#include <memory>

class TablesWindow : public MainWindowImport {
  public:
    FlexGrid* таблицаПоля(int id) const override {
        const int row = id % 1000;
        if (id < 0 || row >= ОписаниеПолей.ЧислоСтрок() || ОписаниеПолей.ТипПоля[row] != u"Таблица")
            return nullptr;
        std::unique_ptr<FlexGrid>& g = grids[id];
        if (!g) {
            g = std::make_unique<FlexGrid>();
            g->setCols(12);
            g->setRows(2);
        }
        return g.get();
    }
    int ЧислоВкладок() const override { return int(КлючиРазделов.size()); }
    QString ТегВкладки(int i) const override { return КлючиРазделов.value(i - 1); }
    QString ЗаголовокВкладки(int i) const override { return КлючиРазделов.value(i - 1); }
    int ВыбраннаяВкладка() const override { return selected; }
    QString ЗначениеПоля(int id) const override { return values.value(id); }
    void Статус(const QString&) override {}
    void ЗаголовокОкна() override {}
    void УбратьКомбо() override {}
    void Cells(FlexGrid*, int, int) override {}
    bool ПереходЯчейки() const override { return false; }
    void ОчиститьТаблицу(FlexGrid* g) override { g->setRows(2); }
    bool УстановитьЗначениеПоля(int id, const QString& v) override {
        values[id] = v;
        return true;
    }
    void ВыбратьВкладкуБезПоказа(int i) override { selected = i; }
    void ВыбратьВкладку(int i) override { selected = i; }
    void ДобавитьРаздел(const QString&, bool) override {}
    void очиститьВкладку(const QString&, int) override {}
    void ВставитьСтроку(bool, FlexGrid*) override {}
    void округлениеТаблиц(int, int, int) override {}
    void ПоследнийФайл() override {}

    // Every section's first copy made part of the document, as the window's tables stand for.
    static void ВсеРазделыДобавлены() {
        for (int i = 0; i < ЧислоРазделовМакс; ++i)
            ЭкземплярДобавлен(1, i) = true;
    }

    mutable std::map<int, std::unique_ptr<FlexGrid>> grids;
    QHash<int, QString> values;
    int selected = 1;
};
