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

// How many bands `work` small things are worth: one a core the program may
// run on, fewer where there is little to draw.
int ЧислоПолос(qsizetype work);
// Fixes the number of bands whatever the work (0 gives it back to the work);
// lets a small picture be drawn in many bands.
void ЗадатьЧислоПолос(int bands);

// The bands of a picture `height` rows high as РисоватьПолосами cuts it:
// band b holds rows [top(b), top(b + 1)).
struct РазбивкаНаПолосы {
    int высота = 0, полос = 1;
    РазбивкаНаПолосы(int height, int bands);
    int верх(int b) const { return int(qsizetype(высота) * b / полос); }
    // The band that holds row y (the first or the last band beyond the picture).
    int полоса(double y) const;
};

// Calls `draw` once a band of rows [top, bottom), each in its own thread but
// the first, which is drawn in the calling one; returns when all are drawn.
// `band` counts the bands of РазбивкаНаПолосы(image.height(), bands).
void РисоватьПолосами(QImage& image, int bands,
                      const std::function<void(QPainter&, int band, int top, int bottom)>& draw);

// Things sorted by the bands they reach, each band's in their own order:
// band b's run from вещи[начала[b]] to вещи[начала[b + 1]].
struct ВещиПоПолосам {
    std::vector<quint32> начала, вещи;
    // `rows`(i, top, bottom) gives the rows thing i reaches; false when none.
    template <class Rows> void разложить(const РазбивкаНаПолосы& bands, size_t count, Rows rows) {
        // Counted first, then placed: no list grows a thing at a time.
        начала.assign(size_t(bands.полос) + 1, 0);
        полосы_.resize(count);
        for (size_t i = 0; i < count; ++i) {
            double top = 0, bottom = 0;
            if (!rows(i, top, bottom)) {
                полосы_[i] = {1, 0};
                continue;
            }
            полосы_[i] = {bands.полоса(top), bands.полоса(bottom)};
            for (int b = полосы_[i].first; b <= полосы_[i].second; ++b)
                ++начала[size_t(b) + 1];
        }
        for (size_t b = 1; b < начала.size(); ++b)
            начала[b] += начала[b - 1];
        вещи.resize(начала.back());
        std::vector<quint32> place(начала.begin(), начала.end() - 1);
        for (size_t i = 0; i < count; ++i)
            for (int b = полосы_[i].first; b <= полосы_[i].second; ++b)
                вещи[place[size_t(b)]++] = quint32(i);
    }

  private:
    std::vector<std::pair<int, int>> полосы_; // each thing's first and last band, first > last for none
};

// The font of a band's painter: `fontText` is QFont::toString() of the font
// the picture's own painter uses. Invalid where the font cannot be laid out.
QRawFont ШрифтПолосы(QPainter& p, const QString& fontText);

// How far above and below its baseline a glyph of the font can reach.
double ДосягаемостьГлифа(const QRawFont& raw);

// Short texts laid out as glyphs: the glyphs of text i run from
// глифы[начала[i]] to глифы[начала[i + 1]]; a glyph's advance, the same
// wherever it stands, is шаги[glyph].
struct ГлифыИмен {
    QFont шрифт;
    std::vector<quint32> глифы;
    std::vector<quint32> начала;
    std::vector<QPointF> шаги; // by glyph index
    // How far the ink of the glyphs reaches above and below their baseline.
    double выше = 0, ниже = 0;
    bool пусто(size_t i) const { return начала[i] == начала[i + 1]; }
    // Whether a text on `baseline` can ink rows [top, bottom): a glyph is
    // placed on the nearest row and its picture may have a row of margin.
    bool вПолосе(double baseline, int top, int bottom) const {
        return baseline - выше - 3 < bottom && baseline + ниже + 3 >= top;
    }
    // Appends the glyphs of text i, its first on the baseline point `at`.
    void поставить(size_t i, QPointF at, QVector<quint32>& glyphs, QVector<QPointF>& places) const {
        for (quint32 g = начала[i], end = начала[i + 1]; g < end; ++g) {
            glyphs.append(глифы[g]);
            places.append(at);
            at += шаги[глифы[g]];
        }
    }
};

// Glyphs of one colour handed to a painter a few thousand at a time: the
// pixels are those of one run of them all, as a run blends its glyphs one
// after another.
class ПрогонПорциями {
  public:
    ПрогонПорциями(QPainter& p, const QRawFont& raw, QRgb colour) : p_(p), raw_(raw), colour_(colour) {}
    ~ПрогонПорциями() { нарисовать(); }
    void добавить(quint32 glyph, QPointF at) {
        glyphs_[n_] = glyph;
        places_[n_] = at;
        if (++n_ == Порция) нарисовать();
    }
    // Adds the glyphs of text i, its first on the baseline point `at`.
    void добавить(const ГлифыИмен& texts, size_t i, QPointF at) {
        for (quint32 g = texts.начала[i], end = texts.начала[i + 1]; g < end; ++g) {
            const quint32 glyph = texts.глифы[g];
            добавить(glyph, at);
            at += texts.шаги[glyph];
        }
    }
    void нарисовать();

  private:
    static constexpr int Порция = 4096;
    QPainter& p_;
    const QRawFont& raw_;
    QRgb colour_;
    int n_ = 0;
    quint32 glyphs_[Порция];
    QPointF places_[Порция];
};

// Lays out `count` texts, each as the font maps its characters, glyph by
// glyph without shaping; kept as they are while their count and the font
// stay the same.
void РазложитьТексты(ГлифыИмен& c, const QFont& font, const QRawFont& raw, size_t count,
                     const std::function<const QString&(size_t)>& text);

struct ПрогонГлифов {
    QRgb цвет = 0;
    const QVector<quint32>* глифы = nullptr;
    const QVector<QPointF>* места = nullptr; // baseline positions in the picture
};

// Draws the runs in their order with `font` (as a painter on `image` resolves
// it); `bands` 0 takes as many as ЧислоПолос gives.
void НарисоватьГлифыПолосами(QImage& image, const QFont& font, const std::vector<ПрогонГлифов>& runs,
                             int bands = 0);
