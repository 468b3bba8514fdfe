#pragma once
// A main window that holds nothing, for the readers and tools run without a
// real one (fuzz targets, benchmarks): no tabs, no grids, every call does
// nothing, so a write is skipped while the contour engine still runs. Fakes
// that need a tab or a value override those calls.
#include "mainwindow/MainWindowImport.h"

class QuietWindow : public MainWindowImport {
  public:
    FlexGrid* таблицаПоля(int) const override { return nullptr; }
    int ЧислоВкладок() const override { return 0; }
    QString ТегВкладки(int) const override { return {}; }
    QString ЗаголовокВкладки(int) const override { return {}; }
    int ВыбраннаяВкладка() const override { return 0; }
    QString ЗначениеПоля(int) const override { return {}; }
    void Статус(const QString&) override {}
    void ЗаголовокОкна() override {}
    void УбратьКомбо() override {}
    void Cells(FlexGrid*, int, int) override {}
    bool ПереходЯчейки() const override { return false; }
    void ОчиститьТаблицу(FlexGrid*) override {}
    bool УстановитьЗначениеПоля(int, const QString&) override { return false; }
    void ВыбратьВкладкуБезПоказа(int) override {}
    void ВыбратьВкладку(int) override {}
    void ДобавитьРаздел(const QString&, bool) override {}
    void очиститьВкладку(const QString&, int) override {}
    void ВставитьСтроку(bool, FlexGrid*) override {}
    void округлениеТаблиц(int, int, int) override {}
    void ПоследнийФайл() override {}
};
