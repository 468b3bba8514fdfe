// Names drawn in bands side by side give the pixels of one painter drawing
// them one after another, whatever the number of bands and wherever a name
// crosses the edge of a band; so do glyphs handed to a painter a portion at a
// time. Things are sorted into the bands they reach.
#include "drawing/GlyphBands.h"

#include <QGlyphRun>
#include <QImage>
#include <QPainter>
#include <QRandomGenerator>
#include <QRawFont>
#include <gtest/gtest.h>
#include <sched.h>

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
        std::vector<QPointF> steps;
        for (const quint32 g : got)
            steps.push_back(laid.шаги.at(g));
        EXPECT_EQ(got, std::vector<quint32>(glyphs.cbegin(), glyphs.cend())) << texts[i].toStdString();
        EXPECT_EQ(steps, std::vector<QPointF>(advances.cbegin(), advances.cend())) << texts[i].toStdString();
    }
}

// More glyphs than one portion holds, drawn through portions, give the pixels
// of one run of them all.
TEST(GlyphBands, GlyphsDrawnInPortionsAreThoseOfOneRun) {
    QImage reference = чистая();
    QPainter p(&reference);
    p.setRenderHint(QPainter::TextAntialiasing);
    const QRawFont raw = QRawFont::fromFont(p.font());
    ASSERT_TRUE(raw.isValid());
    const QList<quint32> digits = raw.glyphIndexesForString(QStringLiteral("0123456789н"));
    QRandomGenerator random(3);
    Надпись all;
    for (int i = 0; i < 10000; ++i) {
        all.глифы.append(digits[i % digits.size()]);
        all.места.append(QPointF(random.bounded(310.0) - 5, random.bounded(170.0) - 5));
    }
    QGlyphRun run;
    run.setRawFont(raw);
    run.setGlyphIndexes(all.глифы);
    run.setPositions(all.места);
    p.setPen(QColor(200, 30, 90));
    p.drawGlyphRun(QPointF(0, 0), run);
    p.end();

    QImage image = чистая();
    QPainter q(&image);
    q.setRenderHint(QPainter::TextAntialiasing);
    {
        ПрогонПорциями portions(q, raw, QColor(200, 30, 90).rgb());
        for (qsizetype i = 0; i < all.глифы.size(); ++i)
            portions.добавить(all.глифы[i], all.места[i]);
    }
    q.end();
    EXPECT_TRUE(image == reference);
}

// A picture's rows cut into bands as the bands are drawn; things sorted into
// the bands their rows reach, each band's in their order, those off the
// picture into its first or last band, those that reach nothing into none.
TEST(GlyphBands, ThingsSortedIntoTheBandsTheyReach) {
    const РазбивкаНаПолосы cut(10, 3);
    EXPECT_EQ(cut.верх(0), 0);
    EXPECT_EQ(cut.верх(1), 3);
    EXPECT_EQ(cut.верх(2), 6);
    EXPECT_EQ(cut.верх(3), 10);
    const struct {
        double y;
        int band;
    } rows[] = {{-50, 0}, {0, 0},   {2.9, 0}, {3, 1},   {5.99, 1},
                {6, 2},   {9.5, 2}, {10, 2},  {1e9, 2}, {qQNaN(), 0}};
    for (const auto& r : rows)
        EXPECT_EQ(cut.полоса(r.y), r.band) << r.y;
    EXPECT_EQ(РазбивкаНаПолосы(5, 40).полос, 5) << "no more bands than rows";
    EXPECT_EQ(РазбивкаНаПолосы(5, 0).полос, 1);

    // (top, bottom) of each thing; thing 3 reaches nothing.
    const std::vector<std::pair<double, double>> things = {{0, 1},   {2, 4},    {7, 8},
                                                           {-1, -1}, {-20, 30}, {4, 5}};
    ВещиПоПолосам sorted;
    sorted.разложить(cut, things.size(), [&](size_t i, double& top, double& bottom) {
        top = things[i].first;
        bottom = things[i].second;
        return i != 3;
    });
    const auto band = [&](int b) {
        return std::vector<quint32>(sorted.вещи.begin() + sorted.начала[size_t(b)],
                                    sorted.вещи.begin() + sorted.начала[size_t(b) + 1]);
    };
    EXPECT_EQ(band(0), (std::vector<quint32>{0, 1, 4}));
    EXPECT_EQ(band(1), (std::vector<quint32>{1, 4, 5}));
    EXPECT_EQ(band(2), (std::vector<quint32>{2, 4}));
}

// The bands follow the cores the process may run on, not all the machine has.
TEST(GlyphBands, NoMoreBandsThanTheCoresAllowed) {
    cpu_set_t allowed, one;
    ASSERT_EQ(sched_getaffinity(0, sizeof allowed, &allowed), 0);
    CPU_ZERO(&one);
    for (int c = 0; c < CPU_SETSIZE; ++c)
        if (CPU_ISSET(c, &allowed)) {
            CPU_SET(c, &one);
            break;
        }
    ASSERT_EQ(sched_setaffinity(0, sizeof one, &one), 0);
    const int bands = ЧислоПолос(100000000);
    sched_setaffinity(0, sizeof allowed, &allowed);
    EXPECT_EQ(bands, 1);
}
