// Names drawn in bands side by side give the pixels of one painter drawing
// them one after another, whatever the number of bands and wherever a name
// crosses the edge of a band.
#include "drawing/GlyphBands.h"

#include <QGlyphRun>
#include <QImage>
#include <QPainter>
#include <QRandomGenerator>
#include <QRawFont>
#include <gtest/gtest.h>

namespace {

struct Надпись {
    QVector<quint32> глифы;
    QVector<QPointF> места;
};

QImage чистая() {
    QImage image(301, 157, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    return image;
}

} // namespace

TEST(GlyphBands, ThePictureIsThatOfOnePainterWhateverTheBands) {
    QImage reference = чистая();
    QPainter p(&reference);
    p.setRenderHint(QPainter::TextAntialiasing);
    QFont font = p.font();
    font.setPointSizeF(9.5);
    p.setFont(font);
    font = p.font();
    const QRawFont raw = QRawFont::fromFont(font);
    ASSERT_TRUE(raw.isValid());

    // Three colours of names at fractional places, many across band edges,
    // some overlapping, some partly outside the picture.
    QRandomGenerator random(7);
    const QRgb colours[] = {qRgb(0, 0, 0), qRgb(255, 0, 0), qRgb(0, 128, 255)};
    std::vector<Надпись> names(3);
    for (int i = 0; i < 600; ++i) {
        Надпись& n = names[size_t(i % 3)];
        QPointF at(random.bounded(330.0) - 20, random.bounded(180.0) - 10);
        const QList<quint32> g = raw.glyphIndexesForString(QString::number(i * 37) + QStringLiteral("Щу"));
        const QList<QPointF> steps = raw.advancesForGlyphIndexes(g);
        for (qsizetype k = 0; k < g.size(); ++k) {
            n.глифы.append(g[k]);
            n.места.append(at);
            at += steps[k];
        }
    }
    std::vector<ПрогонГлифов> runs;
    for (size_t c = 0; c < names.size(); ++c) {
        runs.push_back({colours[c], &names[c].глифы, &names[c].места});
        QGlyphRun run;
        run.setRawFont(raw);
        run.setGlyphIndexes(names[c].глифы);
        run.setPositions(names[c].места);
        p.setPen(QColor::fromRgb(colours[c]));
        p.drawGlyphRun(QPointF(0, 0), run);
    }
    p.end();

    for (int bands : {1, 2, 3, 7, 40, 157, 400}) {
        QImage image = чистая();
        НарисоватьГлифыПолосами(image, font, runs, bands);
        EXPECT_TRUE(image == reference) << bands << " bands";
    }
    QImage image = чистая();
    НарисоватьГлифыПолосами(image, font, runs);
    EXPECT_TRUE(image == reference) << "bands by the cores";
    EXPECT_NE(image, чистая()) << "the names were drawn";
}

// Texts laid out a character at a time give the glyphs and advances the font
// gives each whole text: digits, Cyrillic, signs, a combining accent, a
// character outside the basic plane, an empty name.
TEST(GlyphBands, TextsLaidOutAsTheFontLaysOutEachWholeText) {
    QImage image = чистая();
    QPainter p(&image);
    const QFont font = p.font();
    const QRawFont raw = QRawFont::fromFont(font);
    ASSERT_TRUE(raw.isValid());
    const QStringList texts = {
        QStringLiteral("12"),           QStringLiteral("н12а"), QString(),
        QStringLiteral("Щу-5/7"),       QStringLiteral("21"),   QStringLiteral("е\u0301ж"),
        QStringLiteral("1\U0001D538б"), QStringLiteral("ёЁ 1")};
    ГлифыИмен laid;
    РазложитьТексты(laid, font, raw, size_t(texts.size()),
                    [&](size_t i) -> const QString& { return texts[qsizetype(i)]; });
    ASSERT_EQ(laid.начала.size(), size_t(texts.size()) + 1);
    for (qsizetype i = 0; i < texts.size(); ++i) {
        const QList<quint32> glyphs = raw.glyphIndexesForString(texts[i]);
        const QList<QPointF> advances = raw.advancesForGlyphIndexes(glyphs);
        const std::vector<quint32> got(laid.глифы.begin() + laid.начала[size_t(i)],
                                       laid.глифы.begin() + laid.начала[size_t(i) + 1]);
        const std::vector<QPointF> steps(laid.шаги.begin() + laid.начала[size_t(i)],
                                         laid.шаги.begin() + laid.начала[size_t(i) + 1]);
        EXPECT_EQ(got, std::vector<quint32>(glyphs.cbegin(), glyphs.cend())) << texts[i].toStdString();
        EXPECT_EQ(steps, std::vector<QPointF>(advances.cbegin(), advances.cend())) << texts[i].toStdString();
    }
}
