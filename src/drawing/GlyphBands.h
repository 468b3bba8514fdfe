#pragma once
// Drawing a picture of many small things (point signs, dots, names) in bands
// of rows side by side. Each band is drawn in its own thread by a painter on
// the whole picture clipped to the band, with a font of its own; a thing that
// crosses the edge of a band is drawn in both and clipped by each. Drawn in
// the same order within every band, the pixels are those of one painter
// drawing everything one after another.
#include <QFont>
#include <QPointF>
#include <QRgb>
#include <QVector>
#include <functional>
#include <vector>

class QImage;
class QPainter;
class QRawFont;

// How many bands `work` small things are worth: one a core, fewer where
// there is little to draw.
int ЧислоПолос(qsizetype work);
// Fixes the number of bands whatever the work (0 gives it back to the work);
// lets a small picture be drawn in many bands.
void ЗадатьЧислоПолос(int bands);

// Calls `draw` once a band of rows [top, bottom), each in its own thread but
// the first, which is drawn in the calling one; returns when all are drawn.
void РисоватьПолосами(QImage& image, int bands,
                      const std::function<void(QPainter&, int top, int bottom)>& draw);

// The font of a band's painter: `fontText` is QFont::toString() of the font
// the picture's own painter uses. Invalid where the font cannot be laid out.
QRawFont ШрифтПолосы(QPainter& p, const QString& fontText);

// Whether a glyph on `baseline` can reach rows [top, bottom).
bool ГлифВПолосе(double baseline, const QRawFont& raw, int top, int bottom);

// Short texts laid out as glyphs: the glyphs of text i and their advances
// run from глифы[начала[i]] to глифы[начала[i + 1]].
struct ГлифыИмен {
    QFont шрифт;
    std::vector<quint32> глифы;
    std::vector<QPointF> шаги;
    std::vector<quint32> начала;
    // Appends the glyphs of text i, its first on the baseline point `at`.
    void поставить(size_t i, QPointF at, QVector<quint32>& glyphs, QVector<QPointF>& places) const {
        for (quint32 g = начала[i], end = начала[i + 1]; g < end; ++g) {
            glyphs.append(глифы[g]);
            places.append(at);
            at += шаги[g];
        }
    }
};
// Lays out `count` texts, each as the font maps its characters, glyph by
// glyph without shaping; kept as they are while their count and the font
// stay the same.
void РазложитьТексты(ГлифыИмен& c, const QFont& font, const QRawFont& raw, size_t count,
                     const std::function<const QString&(size_t)>& text);

// Draws glyphs at their places in one colour.
void НарисоватьПрогон(QPainter& p, const QRawFont& raw, QRgb colour, const QVector<quint32>& glyphs,
                      const QVector<QPointF>& places);

struct ПрогонГлифов {
    QRgb цвет = 0;
    const QVector<quint32>* глифы = nullptr;
    const QVector<QPointF>* места = nullptr; // baseline positions in the picture
};

// Draws the runs in their order with `font` (as a painter on `image` resolves
// it); `bands` 0 takes as many as ЧислоПолос gives.
void НарисоватьГлифыПолосами(QImage& image, const QFont& font, const std::vector<ПрогонГлифов>& runs,
                             int bands = 0);
