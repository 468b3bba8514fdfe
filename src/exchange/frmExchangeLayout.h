#pragma once
// The places of the exchange window's controls, in twips, as a function of
// the window's inner size: the plans on the left, the packages above and the
// details below on the right, the details' labels and boxes in two columns.
#include <QHash>
#include <QRectF>
#include <QString>

struct РазметкаОбмена {
    // Control name → place: "Frame1", "trMP", "Frame2", "trFiles", "Frame3",
    // "frWkq", "frZIP", "frSend", "repair", the boxes of the details and their
    // labels ("lbl" + box). Frames are placed in the window, the trees and
    // the details frames in their frames, labels and boxes in their frame.
    QHash<QString, QRectF> places;

    QRectF place(const QString& control) const { return places.value(control); }
    // The places the window is designed with.
    static РазметкаОбмена Проект();
};

// Lays out for the window's inner width W and height H and the status bar's
// height S. A control whose width or height would come out negative keeps
// its previous place. labelWidth: the width the details' labels take while
// the frames are wide enough (1380, or what the captions need in the font
// of the screen).
void РазместитьОбмен(РазметкаОбмена& layout, double W, double H, double S, double labelWidth = 1380);

// The width of the labels of the details for a width of the frame "frWkq":
// labelWidth when the frame is wider than labelWidth + 20, else half its width.
double ШиринаПодписей(double frWkqWidth, double labelWidth = 1380);
