#pragma once
// Adding a section copy from code, with one of its fields filled.
#include <QString>

class Form1;

// Adds a copy of the section without the question a tab of a copy not yet
// added would ask, and writes the value into the field of the copy whose tab
// is then selected. Nothing is written when no copy was added (the section
// allows no further copy) or the key or the value is empty.
// ДобавлениеРазделаБезПоказа is given back the value it had.
void ДобавитьРазделЗаполнить(Form1& form, const QString& КлючРаздела, const QString& КлючПоля,
                             const QString& Значение);
