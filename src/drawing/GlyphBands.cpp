#include "drawing/GlyphBands.h"

#include <QGlyphRun>
#include <QImage>
#include <QPainter>
#include <QRawFont>
#include <algorithm>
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

void нарисоватьПолосу(const Картина& image, int top, int bottom,
                      const std::function<void(QPainter&, int, int)>& draw) {
    // The whole picture, clipped to the band: everything is placed exactly
    // as on the picture itself (a picture of the band's rows alone would
    // round the places of glyphs above its top otherwise).
    QImage whole(image.строки, image.ширина, image.высота, image.строка, image.формат);
    whole.setDotsPerMeterX(image.точекНаМетрX);
    whole.setDotsPerMeterY(image.точекНаМетрY);
    QPainter p(&whole);
    p.setRenderHint(QPainter::TextAntialiasing);
    p.setClipRect(QRect(0, top, image.ширина, bottom - top));
    draw(p, top, bottom);
}

int заданоПолос = 0;

} // namespace

void ЗадатьЧислоПолос(int bands) {
    заданоПолос = std::max(0, bands);
}

int ЧислоПолос(qsizetype work) {
    if (заданоПолос > 0) return заданоПолос;
    const int cores = int(std::max(1u, std::thread::hardware_concurrency()));
    return int(std::clamp<qsizetype>(work / ВещейНаПолосу, 1, std::min(cores, 16)));
}

void РисоватьПолосами(QImage& image, int bands, const std::function<void(QPainter&, int, int)>& draw) {
    if (image.isNull()) return;
    const int h = image.height();
    bands = std::clamp(bands, 1, h);
    const Картина picture{image.bits(),         image.width(),  h,
                          image.bytesPerLine(), image.format(), image.dotsPerMeterX(),
                          image.dotsPerMeterY()};
    std::vector<std::thread> threads;
    threads.reserve(size_t(bands - 1));
    std::vector<std::exception_ptr> failures(static_cast<size_t>(bands));
    // A band no thread could be started for is drawn here after the first.
    std::vector<std::pair<int, int>> here{{0, h / bands}};
    for (int b = 1; b < bands; ++b) {
        const int top = int(qsizetype(h) * b / bands), bottom = int(qsizetype(h) * (b + 1) / bands);
        try {
            threads.emplace_back([&, b, top, bottom] {
                // What fails in a band (memory) is raised again in the calling thread.
                try {
                    нарисоватьПолосу(picture, top, bottom, draw);
                } catch (...) {
                    failures[size_t(b)] = std::current_exception();
                }
            });
        } catch (const std::system_error&) {
            here.emplace_back(top, bottom);
        }
    }
    try {
        for (const auto& [top, bottom] : here)
            нарисоватьПолосу(picture, top, bottom, draw);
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

bool ГлифВПолосе(double baseline, const QRawFont& raw, int top, int bottom) {
    // A glyph reaches at most about its size above and below its baseline.
    const double reach = raw.ascent() + raw.descent() + raw.pixelSize() + 2;
    return baseline >= top - reach && baseline <= bottom + reach;
}

void НарисоватьПрогон(QPainter& p, const QRawFont& raw, QRgb colour, const QVector<quint32>& glyphs,
                      const QVector<QPointF>& places) {
    if (glyphs.isEmpty()) return;
    QGlyphRun run;
    run.setRawFont(raw);
    run.setGlyphIndexes(glyphs);
    run.setPositions(places);
    p.setPen(QColor::fromRgb(colour));
    p.drawGlyphRun(QPointF(0, 0), run);
}

void НарисоватьГлифыПолосами(QImage& image, const QFont& font, const std::vector<ПрогонГлифов>& runs,
                             int bands) {
    qsizetype total = 0;
    for (const ПрогонГлифов& run : runs)
        total += run.глифы->size();
    if (total == 0) return;
    const QString fontText = font.toString();
    РисоватьПолосами(image, bands > 0 ? bands : ЧислоПолос(total), [&](QPainter& p, int top, int bottom) {
        const QRawFont raw = ШрифтПолосы(p, fontText);
        if (!raw.isValid()) return;
        QVector<quint32> glyphs;
        QVector<QPointF> places;
        for (const ПрогонГлифов& run : runs) {
            glyphs.clear();
            places.clear();
            const qsizetype n = std::min(run.глифы->size(), run.места->size());
            for (qsizetype i = 0; i < n; ++i) {
                const QPointF& at = (*run.места)[i];
                if (!ГлифВПолосе(at.y(), raw, top, bottom)) continue;
                glyphs.append((*run.глифы)[i]);
                places.append(at);
            }
            НарисоватьПрогон(p, raw, run.цвет, glyphs, places);
        }
    });
}

// A character maps to its glyph and advance whatever stands beside it, so
// each distinct character is looked up in the font once; a text with a
// surrogate pair is laid out whole.
void РазложитьТексты(ГлифыИмен& c, const QFont& font, const QRawFont& raw, size_t count,
                     const std::function<const QString&(size_t)>& text) {
    if (c.начала.size() == count + 1 && c.шрифт == font) return;
    c = {font, {}, {}, {}};
    c.начала.reserve(count + 1);
    c.начала.push_back(0);
    // Each character's entry in `known` once looked up; -1 not yet, -2 not one glyph.
    std::vector<int> slot(0x10000, -1);
    std::vector<std::pair<quint32, QPointF>> known;
    size_t length = 0;
    for (size_t i = 0; i < count; ++i)
        length += size_t(text(i).size());
    c.глифы.reserve(length);
    c.шаги.reserve(length);
    const auto whole = [&](const QString& t) {
        const QList<quint32> glyphs = raw.glyphIndexesForString(t);
        const QList<QPointF> advances = raw.advancesForGlyphIndexes(glyphs);
        c.глифы.insert(c.глифы.end(), glyphs.cbegin(), glyphs.cend());
        c.шаги.insert(c.шаги.end(), advances.cbegin(), advances.cend());
    };
    for (size_t i = 0; i < count; ++i) {
        const QString& t = text(i);
        const bool plain = std::none_of(t.cbegin(), t.cend(), [](QChar ch) { return ch.isSurrogate(); });
        if (!plain) {
            whole(t);
        } else {
            for (QChar ch : t) {
                int& k = slot[ch.unicode()];
                if (k == -1) {
                    const QList<quint32> g = raw.glyphIndexesForString(QString(ch));
                    const QList<QPointF> a = raw.advancesForGlyphIndexes(g);
                    if (g.size() == 1 && a.size() == 1) {
                        k = int(known.size());
                        known.emplace_back(g[0], a[0]);
                    } else {
                        k = -2;
                    }
                }
                if (k == -2) {
                    whole(QString(ch)); // not one glyph for one character: no shortcut for it
                    continue;
                }
                c.глифы.push_back(known[size_t(k)].first);
                c.шаги.push_back(known[size_t(k)].second);
            }
        }
        c.начала.push_back(quint32(c.глифы.size()));
    }
}
