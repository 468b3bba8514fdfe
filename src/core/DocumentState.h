#pragma once
// State of the open document that services outside the main window read.

// Schema-version code of the open document (2, 3, 6, 33, 63); the document reader sets it.
extern int ВерсияДокумента;

// Raised while the program itself changes a grid of the main window; the main
// window's grid event handlers do nothing while it is raised.
extern bool ЗагрузкаТаблицы;

// Raises ЗагрузкаТаблицы for one scope and gives it back the value it had, so
// that a helper called inside a longer load does not lower the caller's guard.
class ПодъемЗагрузкиТаблицы {
  public:
    ПодъемЗагрузкиТаблицы() : prev_(ЗагрузкаТаблицы) { ЗагрузкаТаблицы = true; }
    ~ПодъемЗагрузкиТаблицы() { ЗагрузкаТаблицы = prev_; }
    ПодъемЗагрузкиТаблицы(const ПодъемЗагрузкиТаблицы&) = delete;
    ПодъемЗагрузкиТаблицы& operator=(const ПодъемЗагрузкиТаблицы&) = delete;

  private:
    bool prev_;
};
