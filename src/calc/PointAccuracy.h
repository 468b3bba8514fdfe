#pragma once
// The measurement tables of the object's characteristic points: the method
// and the accuracy of every point of the location point tables.
#include <QString>

// The accuracy formula of one point from the text of its Mt cell (metres).
// An Mt cell without a number, or 0, takes 0.1 and says so in поУмолчанию.
// shortForm: only the values substituted, else the formula in letters first.
struct ФормулаТочности {
    QString текст;
    bool поУмолчанию = false;
};
ФормулаТочности ФормулаСКП(const QString& mtCell, bool shortForm);
