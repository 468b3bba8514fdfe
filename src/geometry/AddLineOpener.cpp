#include "geometry/AddLineOpener.h"

#include "mainwindow/Form1.h"

// Stand-in until the extra-lines window exists: it says so and changes nothing.
void ОткрытьДобавлениеЛиний(Form1& form) {
    form.КомандаНеГотова(QStringLiteral("Добавить дополнительные соединения"));
}
