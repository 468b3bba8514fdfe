#pragma once
// Scopes that raise the editors' quiet flags and give them back their previous
// values on leaving, so nested raisings do not lower a flag too early.
#include "subrecord/frmMDMulti.h"

// The editor fills its own controls: the field workers stay quiet.
class ИдетЗагрузкаРедактора {
  public:
    ИдетЗагрузкаРедактора() : prev_(состояниеMDMulti().ИдетЗагрузкаMDMulti) {
        состояниеMDMulti().ИдетЗагрузкаMDMulti = true;
    }
    ~ИдетЗагрузкаРедактора() { состояниеMDMulti().ИдетЗагрузкаMDMulti = prev_; }
    ИдетЗагрузкаРедактора(const ИдетЗагрузкаРедактора&) = delete;
    ИдетЗагрузкаРедактора& operator=(const ИдетЗагрузкаРедактора&) = delete;

  private:
    bool prev_;
};

// The program writes into the editor's grids: cell entry and commit stay quiet.
class ЗагрузкаТаблицыРедактора {
  public:
    ЗагрузкаТаблицыРедактора() : prev_(состояниеMDMulti().ЗагрузкаТаблицыMDMulti) {
        состояниеMDMulti().ЗагрузкаТаблицыMDMulti = true;
    }
    ~ЗагрузкаТаблицыРедактора() { состояниеMDMulti().ЗагрузкаТаблицыMDMulti = prev_; }
    ЗагрузкаТаблицыРедактора(const ЗагрузкаТаблицыРедактора&) = delete;
    ЗагрузкаТаблицыРедактора& operator=(const ЗагрузкаТаблицыРедактора&) = delete;

  private:
    bool prev_;
};
