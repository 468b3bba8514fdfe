#pragma once
// How the labels of a printed drawing look, read from the eighteen label-font
// fields of the settings section: font, size, bold, italic, underline and
// colour of point labels, of building and parcel labels and of length labels.
#include <QString>
#include <array>

class Form1;

struct ШрифтПодписи {
    QString name;   // empty: the template's own font
    float size = 0; // points
    bool italic = false;
    bool bold = false;
    bool underline = false;
    qint32 colour = 0; // -1: the field is empty
};

// 0 point labels ("Точек"), 1 buildings and parcels ("Уч"), 2 line lengths ("Дл").
inline std::array<ШрифтПодписи, 3> ШрифтПодписей;

// Replaces the three records from the fields of the first settings copy.
void ПараметрыСимволов(const Form1& form);
