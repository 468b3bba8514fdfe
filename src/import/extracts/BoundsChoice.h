#pragma once
// The choice of what a territory plan offers besides its parcels ("Параметры
// импорта КПТ"): the block boundary, the boundaries and the zones. The list
// builders fill the state, show the window and read the answer from it. A
// choice list is one text of entries each preceded by "/*/"; after OK the same
// texts hold the 0-based positions of the ticked entries.
#include <QString>
#include <functional>

class MainWindowGrids;

struct СостояниеВыбораГраницЗон {
    QString СписокГраниц; // boundary captions; the ticked positions after OK
    QString СписокЗон;    // zone captions; the ticked positions after OK
    bool ЕстьГраницаКвартала = false;   // the document holds the block's spatial data
    bool ИмпортГраницыКвартала = false; // "Импортировать границы кадастрового квартала" ticked
};
inline СостояниеВыбораГраницЗон ВыборГраницЗон;

// Shows the choice and leaves РезультатДиалога (-1 OK) and the answer behind.
// Tests and the fuzzer put a scripted chooser here.
using ОкноВыбораГраницЗон = std::function<void()>;

// "Параметры импорта КПТ" over a main window with that many tabs (for the 255 limit).
void ПоказатьВыборГраницЗон(int tabs);
// The window as the chooser of that main window.
ОкноВыбораГраницЗон ОкноВыбораГраницЗонОкна(MainWindowGrids& window);
