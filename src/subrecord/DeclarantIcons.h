#pragma once
// The pictures of the declarant kind button: 0 a person, 1 an organisation,
// 2 an authority, 3 a foreign organisation (toolbar images 44 … 47).
#include <QIcon>

QIcon ЗначокВидаЗаявителя(int item);
