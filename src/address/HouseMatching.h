#pragma once
// Refining the codes of an address from the classifier: the row of the chosen
// street (or of the deepest chosen object above it) gives the postal index,
// OKATO and KLADR codes, and a typed house, korpus and building matched
// against the classifier's house lists («1,3,7к1», «Ч(2-20)», «Н», «влд9»)
// refine them to the house.
#include "address/Classifier.h"

#include <QString>
#include <array>
#include <optional>
#include <vector>

// One row of the house lists: the list with its blanks removed, postal
// index, code, OKATO code.
struct ЗаписьДома {
    QString дома, индекс, код, окато;
};

// The key of a house, korpus and building in the classifier's notation
// («12 д», «2 корп», «3 строен» give «12к2стр3»); texts trimmed by the caller.
QString КлючДома(const QString& house, const QString& korpus, const QString& building);

// Whether one item of a house list names the key's house.
bool ДомВЭлементеСписка(const QString& item, const QString& key);

// The first record whose list has an item naming the key; -1 when none.
int НайтиДом(const std::vector<ЗаписьДома>& records, const QString& key);

// The three code boxes of the address window.
struct КодыПолей {
    QString Index1, Txt1, Txt2;
};

// What one refinement carries to the next. The window sets it when it has
// loaded a stored address (its code groups and house texts), so that leaving
// the boxes of an address nobody changed keeps the codes it was stored with.
struct СостояниеУточнения {
    QString УточненныеКоды;
    std::array<QString, 3> tags; // house, korpus, building as last read
};

struct ИтогУточнения {
    bool ran = false;                  // the classifier was open: lay the window out again
    std::optional<bool> label2Visible; // unset when the line was left alone
    QString label2;                    // its caption when shown
};

// Runs when a level is left: streetText is the street combo's text,
// houseTexts the house, korpus and building combos' texts.
ИтогУточнения УточнитьКоды(const ClassifierStore& store, bool classifierOpen, int mode, КодыАдреса& codes,
                           СостояниеУточнения& state, const QString& streetText,
                           const std::array<QString, 3>& houseTexts, КодыПолей& boxes);

// Heights in twips of the window's frame, the top of its buttons and the
// window itself, with or without the house line below the fields.
struct РазмерыОкнаАдреса {
    int frameHeight, buttonsTop, windowHeight;
};
РазмерыОкнаАдреса размерыСоСпискомДомов(bool label2Visible, int label2Height, bool chkRFVisible);
