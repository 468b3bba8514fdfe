#include "drawing/GlyphBands.h"

#include <QGlyphRun>
#include <QImage>
#include <QPainter>
#include <QRawFont>
#include <QThread>
#include <algorithm>
#include <cmath>
#include <exception>
#include <system_error>
#include <thread>

namespace {

// Below this many things a thread costs more than it saves.
constexpr qsizetype ВещейНаПолосу = 20000;

// The picture as the bands see it: its rows are written in place, and no
// band touches the picture object itself.
struct Картина {
    uchar* строки;
    int ширина, высота;
    qsizetype строка;
    QImage::Format формат;
    int точекНаМетрX, точекНаМетрY;
};

void нарисоватьПолосу(const Картина& image, int band, int top, int bottom,
                      const std::function<void(QPainter&, int, int, int)>& draw) {
    // The whole picture, clipped to the band: everything is placed exactly
    // as on the picture itself (a picture of the band's rows alone would
    // round the places of glyphs above its top otherwise).
    QImage whole(image.строки, image.ширина, image.высота, image.строка, image.формат);
    whole.setDotsPerMeterX(image.точекНаМетрX);
    whole.setDotsPerMeterY(image.точекНаМетрY);
    QPainter p(&whole);
    p.setRenderHint(QPainter::TextAntialiasing);
    p.setClipRect(QRect(0, top, image.ширина, bottom - top));
    draw(p, band, top, bottom);
}

int заданоПолос = 0;

} // namespace

void ЗадатьЧислоПолос(int bands) {
    заданоПолос = std::max(0, bands);
}

int ЧислоПолос(qsizetype work) {
    if (заданоПолос > 0) return заданоПолос;
    // The cores this process may run on, not all the machine has.
    const int cores = std::max(1, QThread::idealThreadCount());
    return int(std::clamp<qsizetype>(work / ВещейНаПолосу, 1, std::min(cores, 16)));
}

РазбивкаНаПолосы::РазбивкаНаПолосы(int height, int bands)
    : высота(std::max(1, height)), полос(std::clamp(bands, 1, std::max(1, height))) {}

int РазбивкаНаПолосы::полоса(double y) const {
    if (!(y >= 0)) return 0; // above the picture, or not a number
    if (y >= высота) return полос - 1;
    const int row = int(y);
    int b = int(qsizetype(row) * полос / высота);
    while (b + 1 < полос && верх(b + 1) <= row)
        ++b;
    while (b > 0 && верх(b) > row)
        --b;
    return b;
}

void РисоватьПолосами(QImage& image, int bands, const std::function<void(QPainter&, int, int, int)>& draw) {
    if (image.isNull()) return;
    const РазбивкаНаПолосы cut(image.height(), bands);
    bands = cut.полос;
    const Картина picture{image.bits(),   image.width(),         image.height(),       image.bytesPerLine(),
                          image.format(), image.dotsPerMeterX(), image.dotsPerMeterY()};
    std::vector<std::thread> threads;
    threads.reserve(size_t(bands - 1));
    std::vector<std::exception_ptr> failures(static_cast<size_t>(bands));
    // A band no thread could be started for is drawn here after the first.
    std::vector<int> here{0};
    for (int b = 1; b < bands; ++b) {
        try {
            threads.emplace_back([&, b] {
                // What fails in a band (memory) is raised again in the calling thread.
                try {
                    нарисоватьПолосу(picture, b, cut.верх(b), cut.верх(b + 1), draw);
                } catch (...) {
                    failures[size_t(b)] = std::current_exception();
                }
            });
        } catch (const std::system_error&) {
            here.push_back(b);
        }
    }
    try {
        for (const int b : here)
            нарисоватьПолосу(picture, b, cut.верх(b), cut.верх(b + 1), draw);
    } catch (...) {
        failures[0] = std::current_exception();
    }
    for (std::thread& t : threads)
        t.join();
    for (const std::exception_ptr& failure : failures)
        if (failure) std::rethrow_exception(failure);
}

QRawFont ШрифтПолосы(QPainter& p, const QString& fontText) {
    // A font made anew from its description: a font and its glyph cache serve
    // one thread.
    QFont font;
    font.fromString(fontText);
    p.setFont(font);
    return QRawFont::fromFont(p.font());
}

double ДосягаемостьГлифа(const QRawFont& raw) {
    // A glyph reaches at most about its size above and below its baseline.
    return raw.ascent() + raw.descent() + raw.pixelSize() + 2;
}

void ПрогонПорциями::нарисовать() {
    if (n_ == 0) return;
    QGlyphRun run;
    run.setRawFont(raw_);
    run.setRawData(glyphs_, places_, n_);
    p_.setPen(QColor::fromRgb(colour_));
    p_.drawGlyphRun(QPointF(0, 0), run);
    n_ = 0;
}

void НарисоватьГлифыПолосами(QImage& image, const QFont& font, const std::vector<ПрогонГлифов>& runs,
                             int bands) {
    qsizetype total = 0;
    for (const ПрогонГлифов& run : runs)
        total += run.глифы->size();
    if (total == 0) return;
    const QString fontText = font.toString();
    РисоватьПолосами(image, bands > 0 ? bands : ЧислоПолос(total),
                     [&](QPainter& p, int, int top, int bottom) {
                         const QRawFont raw = ШрифтПолосы(p, fontText);
                         if (!raw.isValid()) return;
                         const double reach = ДосягаемостьГлифа(raw);
                         for (const ПрогонГлифов& run : runs) {
                             ПрогонПорциями band(p, raw, run.цвет);
                             const qsizetype n = std::min(run.глифы->size(), run.места->size());
                             for (qsizetype i = 0; i < n; ++i) {
                                 const QPointF& at = (*run.места)[i];
                                 if (at.y() >= top - reach && at.y() <= bottom + reach)
                                     band.добавить((*run.глифы)[i], at);
                             }
                         }
                     });
}

// A character maps to its glyph and a glyph to its advance whatever stands
// beside them, so each distinct character is looked up in the font once; a
// text with a surrogate pair is laid out whole.
void РазложитьТексты(ГлифыИмен& c, const QFont& font, const QRawFont& raw, size_t count,
                     const std::function<const QString&(size_t)>& text) {
    if (c.начала.size() == count + 1 && c.шрифт == font) return;
    c = {font, {}, {}, {}};
    c.начала.reserve(count + 1);
    c.начала.push_back(0);
    // Each character's glyph once looked up; -1 not yet, -2 not one glyph.
    std::vector<qint64> slot(0x10000, -1);
    std::vector<bool> seen;
    const auto advances = [&](const QList<quint32>& glyphs) {
        const QList<QPointF> steps = raw.advancesForGlyphIndexes(glyphs);
        for (qsizetype k = 0; k < glyphs.size() && k < steps.size(); ++k) {
            const quint32 g = glyphs[k];
            if (g >= c.шаги.size()) {
                c.шаги.resize(size_t(g) + 1);
                seen.resize(size_t(g) + 1);
            }
            c.шаги[g] = steps[k];
            if (seen[g]) continue;
            seen[g] = true;
            const QRectF ink = raw.boundingRect(g);
            c.выше = std::max(c.выше, std::ceil(-ink.top()));
            c.ниже = std::max(c.ниже, std::ceil(ink.bottom()));
        }
    };
    size_t length = 0;
    for (size_t i = 0; i < count; ++i)
        length += size_t(text(i).size());
    c.глифы.reserve(length);
    const auto whole = [&](const QString& t) {
        const QList<quint32> glyphs = raw.glyphIndexesForString(t);
        advances(glyphs);
        c.глифы.insert(c.глифы.end(), glyphs.cbegin(), glyphs.cend());
    };
    for (size_t i = 0; i < count; ++i) {
        const QString& t = text(i);
        const bool plain = std::none_of(t.cbegin(), t.cend(), [](QChar ch) { return ch.isSurrogate(); });
        if (!plain) {
            whole(t);
        } else {
            for (QChar ch : t) {
                qint64& k = slot[ch.unicode()];
                if (k == -1) {
                    const QList<quint32> g = raw.glyphIndexesForString(QString(ch));
                    k = g.size() == 1 ? qint64(g[0]) : -2;
                    if (k >= 0) advances(g);
                }
                if (k == -2) {
                    whole(QString(ch)); // not one glyph for one character: no shortcut for it
                    continue;
                }
                c.глифы.push_back(quint32(k));
            }
        }
        c.начала.push_back(quint32(c.глифы.size()));
    }
}
