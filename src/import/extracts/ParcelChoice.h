#pragma once
// The choice of parcels, parts and objects of a registry import ("Параметры
// импорта"): the state the choice window, the list builders and the parcel
// readers share, and the one way to show the window. A choice list is one text
// of entries each preceded by "/*/"; the answer comes back in the same text.
#include <QString>
#include <functional>

class MainWindowGrids;

struct СостояниеВыбораУчастков {
    QString ВыборУчастков; // parcel and object modes: "caption--position" entries; the chosen positions
    QString ВыборЧастей;   // parts mode: captions; the 0-based indices of the chosen ones
    bool ВыборЧастейРежим = false;
    bool ВыборОбъектовРежим = false;
    QString ВыборЗаголовок;       // the parcel named in the parts frame
    bool ВыборВходящихЗУ = false; // the parts are the members of a single land use
    bool ЕстьЧасти = false;       // a listed parcel has parts with coordinates
    bool УчасткиНаРазныеВкладки = false;
    int РежимЧастей = 0; // 0 all parts, 1 choose them, 2 none
    bool ИмпортКоординатУчастка = false;
};
inline СостояниеВыбораУчастков ВыборИмпорта;

// Shows the choice in the mode the state sets and leaves РезультатДиалога (-1
// OK) and the answer behind. Tests and the fuzzer put a scripted chooser here.
using ОкноВыбораИмпорта = std::function<void()>;

// "Параметры импорта" over a main window with that many tabs (for the 255 limit).
void ПоказатьВыборУчастков(int tabs);
// The window as the chooser of that main window.
ОкноВыбораИмпорта ОкноВыбораУчастков(const MainWindowGrids& window);

// How many entries an answer names: 0 none, 1 one, 2 several.
int ЧислоВыбранных(const QString& answer);
