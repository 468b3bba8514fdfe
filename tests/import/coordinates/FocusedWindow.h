#pragma once
// The main window of a test with its focused control and last entered grid as
// the test sets them: what the coordinate importers ask of the window.
#include "mainwindow/Form1.h"
#include "mainwindow/MainWindowGrids.h"

class FocusedWindow : public MainWindowGrids {
  public:
    explicit FocusedWindow(Form1& f) : f_(f) {}
    АктивныйЭлемент active;
    int lastGrid = -1;
    FlexGrid* таблицаПоля(int id) const override { return f_.таблицаПоля(id); }
    int ЧислоВкладок() const override { return f_.ЧислоВкладок(); }
    QString ТегВкладки(int i) const override { return f_.ТегВкладки(i); }
    QString ЗаголовокВкладки(int i) const override { return f_.ЗаголовокВкладки(i); }
    int ВыбраннаяВкладка() const override { return f_.ВыбраннаяВкладка(); }
    QString ЗначениеПоля(int id) const override { return f_.ЗначениеПоля(id); }
    void Статус(const QString& t) override { f_.Статус(t); }
    void ЗаголовокОкна() override { f_.ЗаголовокОкна(); }
    void УбратьКомбо() override { f_.УбратьКомбо(); }
    void Cells(FlexGrid* g, int r, int c) override { f_.Cells(g, r, c); }
    bool ПереходЯчейки() const override { return f_.ПереходЯчейки(); }
    void ОчиститьТаблицу(FlexGrid* g) override { f_.ОчиститьТаблицу(g); }
    АктивныйЭлемент АктивныйЭлементОкна() const override { return active; }
    int НомерТекущейТаблицы() const override { return lastGrid; }
    void ОкруглитьТаблицу(int id) override { f_.ОкруглитьТаблицу(id); }

  private:
    Form1& f_;
};
