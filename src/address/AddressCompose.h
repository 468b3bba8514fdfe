#pragma once
// What confirming the address window hands back: the readable address text,
// the stored list, and the stored value the calling field keeps (address XML
// in modes 1–6; in mode 0 the list for the main window, the older Location
// for any other window).
#include "address/AddressList.h"

#include <QString>

// The readable text (ending in ", ", the country first when the address lies
// in the Russian Federation) and the stored list of the boxes.
struct СоставАдреса {
    QString текст;
    ЭлементыАдреса список;
};
СоставАдреса СоставитьАдрес(const ПоляАдреса& boxes, int mode);

struct ИтогПодтверждения {
    bool принят = false; // false: a question was refused, the window stays open
    QString АдресНовыйТекст;
    QString АдресНовоеЗначение;
    QString ЗначениеВыбора;
    bool прямаяЗапись = false; // mode 0 from the main window: the caller writes both fields
};
ИтогПодтверждения ПодтвердитьАдрес(const ПоляАдреса& boxes, int mode, bool openedByMainWindow);

// The text a field shows: trimmed, without the final comma.
QString ТекстАдресаДляПоля(const QString& text);
