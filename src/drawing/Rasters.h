#pragma once
// The raster under a section copy's drawing without a window: clearing a
// record, checking the two clicked registration points, the registration that
// derives the picture's edges, the mapping between picture pixels and metres,
// and the rasters read from another document file.
#include "drawing/ViewLogic.h"
#include "mainwindow/Copies.h"

#include <QImage>
#include <QString>
#include <functional>
#include <optional>
#include <utility>

struct DocumentModel;

// Why a raster file could not be read: its number and a Russian description.
struct ОшибкаРастра {
    int номер = 0;
    QString описание;
};
// Reads the picture of a stored raster name into `image` (at most 1 GB in
// memory); nothing when it was read, else the reason: no such file (53), no
// right to read it (70), it could not be opened (75), or its content is no
// picture the program reads (481).
std::optional<ОшибкаРастра> ПрочитатьФайлРастра(const QString& stored, QImage& image);

// Empties the record of a section copy; the picture size stays.
void ОчиститьРастр(int section, int copy);

// Why two registration points are refused, checked in this order; nullopt when
// they may be registered. Equal typed X or Y would give the picture no scale
// on that axis, so they are refused too.
std::optional<QString> ПроверитьТочкиРегистрации(const РастрРаздела& r);

// Derives the four edges from the two points (point 1 anchors the edges,
// point 2 sets the two scales, each taken positive) and marks the record
// registered. A pair that gives no scale on an axis changes nothing: false.
bool ЗарегистрироватьРастр(РастрРаздела& r);

// Metres per pixel of a record's edges on the vertical (X) and horizontal (Y)
// axis; nullopt when the record has no usable scale (a zero size or equal
// edges, also in records read from files).
std::optional<std::pair<double, double>> МасштабыРастра(const РастрРаздела& r);
// (X, Y) of the picture position (vertical v, horizontal h).
std::optional<std::pair<double, double>> РастрВКоординаты(const РастрРаздела& r, double v, double h);
// (v, h) of the point (X, Y) on the picture.
std::optional<std::pair<double, double>> КоординатыВРастр(const РастрРаздела& r, double X, double Y);

// The viewer's frame of a raster being registered (h0 × w0 pixels), in picture
// units: "X" is the vertical position from the bottom edge, "Y" the horizontal
// one from the left edge. Fitted like a drawing, with its margins and spans.
РамкаЧертежа РамкаРастра(double h0, double w0, double widthTwips, double heightTwips, float zoom, int h,
                         int v);

// Takes the "Раздел" and "Растр" records of another document file into
// ЧислоЭкземпляровИсточника, ЭкземплярДобавленИсточника and РастрыИсточника
// (which the caller empties first). progress is called with the line number
// of every record taken.
void РастрыИзДокумента(const DocumentModel& model, const std::function<void(int line)>& progress = {});
// Empties РастрыИсточника (every record cleared).
void ОчиститьРастрыИсточника();
