// The viewer's picture probed: pens of line types, double lines, signs, and
// the raster that cannot be read.
#include "definitions/Definitions.h"
#include "drawing/GlyphBands.h"
#include "drawing/frmView.h"
#include "geometry/DrawingRecords.h"
#include "geometry/FakeWindow.h"
#include "mainwindow/Copies.h"
#include "platform/Dialogs.h"
#include "platform/ImageCombo.h"
#include "platform/StatusBarEx.h"
#include "platform/ToolBarEx.h"

#include <QCoreApplication>
#include <QLineEdit>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>
#include <cmath>
#include <gtest/gtest.h>

namespace {

ТочкаЧертежа pt(double x, double y, const QString& sign, const QString& label) {
    ТочкаЧертежа p;
    p.X = x;
    p.Y = y;
    p.Знак = sign;
    p.Контур = label;
    p.Цвет = "черный";
    p.ТипЛинии = "нет";
    return p;
}

ЛинияЧертежа line(double x1, double y1, double x2, double y2, const QString& type) {
    ЛинияЧертежа l;
    l.X1 = x1;
    l.Y1 = y1;
    l.X2 = x2;
    l.Y2 = y2;
    l.ТипЛинии = type;
    l.ЦветЛинии = "синий";
    return l;
}

class ViewerPicture : public ::testing::Test {
  protected:
    void SetUp() override {
        dlg::script::clear();
        РазделЧертежа = 0;
        ЭкземплярЧертежа = 1;
        РастрыРазделов(1, 0) = РастрРаздела{};
        window.tabs = {{"Чертеж", "Чертеж"}};
        window.selected = 1;
    }
    void TearDown() override {
        ТочкиЧертежа.clear();
        ЛинииЧертежа.clear();
        РастрыРазделов(1, 0) = РастрРаздела{};
        dlg::script::clear();
    }
    // Ink (not white) in the column x over rows y0 … y1.
    static int inkInColumn(const QImage& image, int x, int y0, int y1) {
        int n = 0;
        for (int y = y0; y <= y1; ++y)
            n += image.pixelColor(x, y) != Qt::white;
        return n;
    }
    static int inkInRow(const QImage& image, int y, int x0, int x1) {
        int n = 0;
        for (int x = x0; x <= x1; ++x)
            n += image.pixelColor(x, y) != Qt::white;
        return n;
    }
    FakeWindow window;
};

TEST_F(ViewerPicture, LineTypesAndSigns) {
    // One run without a designation and without segments ("нет"): no outline, an empty label.
    ТочкиЧертежа = {pt(0, 0, "кв.зал. 2 мм", ""), pt(0, 100, "квадрат 2 мм", ""), pt(100, 0, "", ""),
                    pt(100, 100, "окружн. зал.", "")};
    ЛинииЧертежа = {line(50, 10, 50, 90, "1,5"), line(30, 10, 30, 90, "двойная"),
                    line(70, 10, 70, 90, "пунктирная"), line(85, 10, 85, 90, "сплошная")};
    frmView v(window);
    ASSERT_TRUE(v.Загрузить());
    v.resize(900, 700);
    v.show();
    QCoreApplication::processEvents();
    v.ОбновитьЧертеж();
    const QImage& image = v.Картинка;
    const auto px = [&](double X, double Y) {
        const QPointF p = v.Рамка->вКартинку(X, Y, v.Pic1->width(), v.Pic1->height());
        return QPoint(int(std::floor(p.x())), int(std::floor(p.y())));
    };
    // A width of 1,5 mm is a pen of 4 pixels; a plain solid line one pixel.
    const QPoint wide = px(50, 50), thin = px(85, 50);
    EXPECT_EQ(inkInColumn(image, wide.x(), wide.y() - 8, wide.y() + 8), 4);
    EXPECT_EQ(inkInColumn(image, thin.x(), thin.y() - 8, thin.y() + 8), 1);
    EXPECT_EQ(image.pixelColor(thin), QColor(0, 0, 127)); // "синий" is 8323072: blue 127
    // Double: two lines 0.7 U (about 2 pixels) either side, nothing on the segment itself.
    const QPoint dbl = px(30, 50);
    EXPECT_EQ(image.pixelColor(dbl), Qt::white);
    EXPECT_EQ(inkInColumn(image, dbl.x(), dbl.y() - 6, dbl.y() + 6), 2);
    // Dotted: gaps along the line.
    const QPoint dots = px(70, 50);
    const int ink = inkInRow(image, dots.y(), dots.x() - 40, dots.x() + 40);
    EXPECT_GT(ink, 10);
    EXPECT_LT(ink, 70);
    // A filled square and an outlined one of the same size.
    const QPoint filled = px(0, 0), outline = px(0, 100);
    EXPECT_NE(image.pixelColor(filled + QPoint(1, 1)), Qt::white);
    EXPECT_EQ(image.pixelColor(outline + QPoint(1, 1)), Qt::white);
    EXPECT_NE(image.pixelColor(outline), Qt::white); // its dot
    EXPECT_NE(image.pixelColor(outline + QPoint(3, 0)), Qt::white);
    EXPECT_NE(image.pixelColor(px(100, 100) + QPoint(1, 1)), Qt::white); // the filled circle
    // A point without a sign is one dot.
    const QPoint dot = px(100, 0);
    EXPECT_EQ(inkInRow(image, dot.y(), dot.x() - 5, dot.x() + 5), 1);
    v.ЗакрытьОкно();
}

TEST_F(ViewerPicture, ARegisteredRasterThatCannotBeRead) {
    ТочкиЧертежа = {pt(0, 0, "", "a"), pt(10, 10, "", "a")};
    РастрРаздела& r = РастрыРазделов(1, 0);
    r.Зарегистрирован = true;
    r.ИмяФайла = "нет такого файла.png";
    {
        frmView v(window);
        dlg::script::answer(dlg::Answer::No);
        EXPECT_FALSE(v.Загрузить());
        ASSERT_EQ(dlg::script::asked().size(), 1u);
        const dlg::Asked& asked = dlg::script::asked()[0];
        EXPECT_TRUE(asked.text.startsWith("Произошла ошибка при открытии растра: "))
            << asked.text.toStdString();
        EXPECT_TRUE(asked.text.endsWith(" Удалить растр из раздела?"));
        EXPECT_EQ(asked.defaultButton, 2);
        EXPECT_TRUE(r.Зарегистрирован);
    }
    ДокументИзменен = false;
    frmView v(window);
    dlg::script::answer(dlg::Answer::Yes);
    EXPECT_TRUE(v.Загрузить());
    EXPECT_FALSE(РастрыРазделов(1, 0).Зарегистрирован);
    EXPECT_TRUE(ДокументИзменен);
    EXPECT_EQ(window.captions, 1);
    EXPECT_EQ(v.SB2->PanelText(3), "Готово.");
    ДокументИзменен = false;
}

} // namespace

namespace {

TEST_F(ViewerPicture, EditsTypedOrCancelledAndTheRasterButton) {
    const QList<bool> savedGraphic = ГрафическиеРазделы;
    ТочкиЧертежа = {pt(0, 0, "окружн.", "1"), pt(0, 100, "окружн.", "1")};
    ЛинииЧертежа = {line(50, 10, 50, 90, "сплошная")};
    for (const bool graphic : {false, true}) {
        ГрафическиеРазделы = {graphic};
        frmView v(window);
        ASSERT_TRUE(v.Загрузить());
        v.resize(600, 400);
        v.show();
        QCoreApplication::processEvents();
        v.Выбор = {0, -1};
        v.ПоказатьСвойстваВыбранного();
        // Outside the drawing sections the pickers stay disabled; the label toggles follow the sheet alone.
        EXPECT_EQ(v.ICm1[0]->isEnabled(), graphic);
        EXPECT_TRUE(v.Toolbar1->Buttons("keyItalic")->Enabled());
        EXPECT_FALSE(v.Toolbar1->Buttons("keyMetr")->Enabled());
        if (!graphic) continue;

        // "радиус..." answered with nothing: the point keeps its sign, nothing is marked.
        dlg::script::input(QString());
        v.ICm1[0]->setCurrentIndex(v.ICm1[0]->count() - 1);
        Q_EMIT v.ICm1[0]->Click();
        EXPECT_EQ(ТочкиЧертежа[0].Знак, "окружн.");
        EXPECT_FALSE(ЧертежИзменен);
        // Typing the stored colour changes nothing; another colour is written.
        v.ICm1[1]->setEditText("черный");
        Q_EMIT v.ICm1[1]->Change();
        EXPECT_FALSE(ЧертежИзменен);
        v.ICm1[1]->setEditText("255");
        Q_EMIT v.ICm1[1]->Change();
        EXPECT_EQ(ТочкиЧертежа[0].Цвет, "255");
        EXPECT_TRUE(ЧертежИзменен);
        // Underline from the toolbar.
        v.Toolbar1->Buttons("keyUnder")->setValue(1);
        Q_EMIT v.Toolbar1->ButtonClick("keyUnder");
        EXPECT_TRUE(ТочкиЧертежа[0].Подчеркнутый);
        // A width typed for the extra line; a word typed there is no width.
        v.Выбор = {-1, 2};
        v.ICm1[2]->setEditText("слово");
        Q_EMIT v.ICm1[2]->Change();
        EXPECT_EQ(ЛинииЧертежа[0].ТипЛинии, "сплошная");
        v.ICm1[2]->setEditText("1,5");
        Q_EMIT v.ICm1[2]->Change();
        EXPECT_EQ(ЛинииЧертежа[0].ТипЛинии, "1,5");
        EXPECT_TRUE(ЛинииЧертежа[0].Изменена);

        // Deleting a raster the section does not have.
        dlg::script::clear();
        Q_EMIT v.Toolbar1->ButtonClick("keyClose");
        ASSERT_EQ(dlg::script::asked().size(), 1u);
        EXPECT_EQ(dlg::script::asked()[0].text,
                  "В этот раздел растр не был вставлен, поэтому функция удаления растра не выполнима.");
        // A registered one: asked, then cleared without touching the drawing's changed flag.
        РастрыРазделов(1, 0).Зарегистрирован = true;
        ЧертежИзменен = false;
        dlg::script::clear();
        dlg::script::answer(dlg::Answer::Yes);
        Q_EMIT v.Toolbar1->ButtonClick("keyClose");
        EXPECT_EQ(dlg::script::asked()[0].text, "Удалить растр из данного раздела?");
        EXPECT_FALSE(РастрыРазделов(1, 0).Зарегистрирован);
        EXPECT_FALSE(ЧертежИзменен);
        ДокументИзменен = false;
        v.ЗакрытьОкно();
    }
    ГрафическиеРазделы = savedGraphic;
}

} // namespace

namespace {

TEST_F(ViewerPicture, RasterModeLoadsThePictureToRegister) {
    РежимВставкиРастра = true;
    РастрРаздела& r = РастрыРазделов(1, 0);
    r.ИмяФайла = "нет такого файла.png";
    {
        frmView v(window);
        EXPECT_FALSE(v.Загрузить());
        ASSERT_EQ(dlg::script::asked().size(), 1u);
        EXPECT_TRUE(dlg::script::asked()[0].text.startsWith(
            "Произошла ошибка при вставке растра. Возможно файл растра не соответствует формату. Ошибка: "));
    }
    QTemporaryDir dir;
    QImage picture(40, 30, QImage::Format_RGB32);
    picture.fill(Qt::gray);
    ASSERT_TRUE(picture.save(dir.filePath("растр.png")));
    r.ИмяФайла = dir.filePath("растр.png");
    frmView v(window);
    EXPECT_TRUE(v.Загрузить()); // no points needed
    EXPECT_EQ(v.windowTitle(), "Чертеж - Вставка растра");
    EXPECT_EQ(std::pair(r.ШиринаРастра, r.ВысотаРастра), std::pair(40.0, 30.0));
    EXPECT_FALSE(v.Toolbar1->Buttons("keyABC")->Enabled());
    EXPECT_TRUE(v.Toolbar1->Buttons("keyClose")->Enabled());
    EXPECT_EQ(v.SB2->PanelText(3), "Выделите 2 точки на растре и укажите их координаты.");
    РежимВставкиРастра = false;
}

} // namespace

namespace {

TEST_F(ViewerPicture, KeysReachTheWindowFirstButStayInAPicker) {
    ТочкиЧертежа = {pt(0, 0, "", ""), pt(10, 10, "", "")};
    frmView v(window);
    ASSERT_TRUE(v.Загрузить());
    v.show();
    QCoreApplication::processEvents();
    QTest::keyClick(v.HS1, Qt::Key_Right);
    EXPECT_EQ(v.HS1->value(), 100); // one step of the window, not the bar's own
    QTest::keyClick(&v, '+');
    EXPECT_FLOAT_EQ(v.КоэффициентУвеличения, 1 / 1.5f);
    // Typed into a picker, "-" is text there.
    const QList<bool> savedGraphic = ГрафическиеРазделы;
    ГрафическиеРазделы = {true};
    v.Выбор = {0, -1};
    v.ПоказатьСвойстваВыбранного();
    QTest::keyClick(v.ICm1[1]->lineEdit(), '-');
    EXPECT_FLOAT_EQ(v.КоэффициентУвеличения, 1 / 1.5f);
    EXPECT_TRUE(v.ICm1[1]->currentText().endsWith('-'));
    ГрафическиеРазделы = savedGraphic;
    v.ЗакрытьОкно();
}

// Point names are laid out once and only placed at each zoom step: zoomed in
// and back the picture is the first one, zoomed it is the one a new viewer
// draws at that zoom (names past the edge left out), and names changed under
// the same number of points are drawn as they now read.
TEST_F(ViewerPicture, NamesLaidOutOnceDrawTheSamePictureAtEveryZoom) {
    const auto scene = [](const QString& prefix) {
        СписокТочек points;
        for (int i = 0; i < 40; ++i) {
            ТочкаЧертежа p = pt((i % 8) * 20, (i / 8) * 25, i % 3 ? "окружн." : "", QString::number(i / 10));
            p.Имя = prefix + QString::number(i + 1);
            p.Цвет = i % 2 ? "красный" : "черный";
            p.Курсив = i == 7;
            points.push_back(p);
        }
        return points;
    };
    const auto viewer = [&](frmView& v, float zoom) {
        EXPECT_TRUE(v.Загрузить());
        v.КоэффициентУвеличения = zoom;
        v.resize(700, 500);
        v.show();
        QCoreApplication::processEvents();
        v.ОбновитьЧертеж();
    };
    ТочкиЧертежа = scene("т");
    frmView v(window);
    viewer(v, 1);
    const QImage whole = v.Картинка.copy();
    QTest::keyClick(&v, '+');
    QTest::keyClick(&v, '+');
    const float zoom = v.КоэффициентУвеличения;
    const QImage zoomed = v.Картинка.copy();
    EXPECT_NE(zoomed, whole);
    QTest::keyClick(&v, '-');
    QTest::keyClick(&v, '-');
    EXPECT_EQ(v.Картинка, whole);
    {
        frmView fresh(window);
        viewer(fresh, zoom);
        EXPECT_EQ(fresh.Картинка, zoomed);
        fresh.ЗакрытьОкно();
    }
    // The same number of points under other names, loaded into the same viewer.
    ТочкиЧертежа = scene("п");
    viewer(v, 1);
    frmView fresh(window);
    viewer(fresh, 1);
    EXPECT_NE(v.Картинка, whole);
    EXPECT_EQ(v.Картинка, fresh.Картинка);
    fresh.ЗакрытьОкно();
    v.ЗакрытьОкно();
}

} // namespace

namespace {

TEST_F(ViewerPicture, TheRegisteredRasterLiesUnderTheDrawing) {
    QTemporaryDir dir;
    QImage picture(200, 100, QImage::Format_RGB32);
    picture.fill(QColor(0, 200, 0));
    ASSERT_TRUE(picture.save(dir.filePath("план.png")));
    РастрРаздела& r = РастрыРазделов(1, 0);
    r.ИмяФайла = dir.filePath("план.png");
    r.Зарегистрирован = true;
    r.XНижнегоКрая = 0;
    r.XВерхнегоКрая = 50;
    r.YЛевогоКрая = 0;
    r.YПравогоКрая = 100;
    // No point at all: the raster alone is shown.
    frmView v(window);
    ASSERT_TRUE(v.Загрузить());
    v.resize(700, 500);
    v.show();
    QCoreApplication::processEvents();
    const auto px = [&](double X, double Y) {
        const QPointF p = v.Рамка->вКартинку(X, Y, v.Pic1->width(), v.Pic1->height());
        return QPoint(int(std::floor(p.x())), int(std::floor(p.y())));
    };
    EXPECT_EQ(v.Картинка.pixelColor(px(25, 50)), QColor(0, 200, 0));
    ASSERT_GT(v.Рамка->Верхний, 52);
    EXPECT_EQ(v.Картинка.pixelColor(px(52, 50)), Qt::white); // north of the raster
    v.ЗакрытьОкно();
}

} // namespace

namespace {

// Signs, dots, names and contour segments of several colours, drawn in bands
// side by side or by one painter, give one picture, at the first zoom and
// zoomed in past the edges; so do the points when one
// of them has a slanted name, which sends the picture to one painter, as long
// as names are not shown.
TEST_F(ViewerPicture, BandsDrawThePictureOfOnePainter) {
    СписокТочек points;
    for (int i = 0; i < 400; ++i) {
        ТочкаЧертежа p = pt((i % 20) * 7.3, (i / 20) * 5.1, i % 3 ? "окружн." : "", QString::number(i / 10));
        p.Имя = QString::number(i * 13);
        p.Цвет = i % 2 ? "красный" : "черный";
        p.ТипЛинии = i % 4 ? "сплошная" : "нет";
        p.ЦветЛинии = i % 3 ? "синий" : "черный";
        points.push_back(p);
    }
    // Zoomed in and scrolled, many points lie past the picture's edges, their
    // signs and names across them.
    const auto picture = [&](int bands, bool labels, bool slanted, bool zoomed = false) {
        ТочкиЧертежа = points;
        ТочкиЧертежа[57].Курсив = slanted;
        ЗадатьЧислоПолос(bands);
        frmView v(window);
        EXPECT_TRUE(v.Загрузить());
        v.resize(640, 480);
        v.show();
        QCoreApplication::processEvents();
        if (zoomed) {
            QTest::keyClick(&v, '+');
            QTest::keyClick(&v, '+');
            v.HS1->setValue(130);
            v.VS1->setValue(-90);
        }
        ToolBarButton* abc = v.Toolbar1->Buttons("keyABC");
        abc->setValue(labels ? 1 : 0);
        Q_EMIT v.Toolbar1->ButtonClick("keyABC");
        const QImage image = v.Картинка.copy();
        v.ЗакрытьОкно();
        ЗадатьЧислоПолос(0);
        return image;
    };
    const QImage one = picture(1, true, false);
    for (int bands : {2, 5, 13})
        EXPECT_EQ(picture(bands, true, false), one) << bands << " bands";
    EXPECT_NE(picture(5, false, false), one);
    EXPECT_EQ(picture(5, false, false), picture(1, false, true));
    const QImage zoomed = picture(1, true, false, true);
    EXPECT_NE(zoomed, one);
    for (int bands : {3, 7, 40, 120})
        EXPECT_EQ(picture(bands, true, false, true), zoomed) << bands << " bands, zoomed in";
    EXPECT_EQ(picture(7, false, false, true), picture(1, false, true, true));
}

// The viewer opens and closes on the lists themselves: no second list of
// the points or lines is made (the drawing is one sheet, never left).
TEST_F(ViewerPicture, LoadingAndClosingMakeNoSecondListOfThePoints) {
    ТочкиЧертежа = {pt(0, 0, "окружн.", "1"), pt(0, 100, "окружн.", "1"), pt(100, 0, "", "2")};
    ЛинииЧертежа = {line(0, 0, 100, 100, "сплошная")};
    КопияТочекЧертежа = {pt(5, 5, "", "старый")};
    frmView v(window);
    ASSERT_TRUE(v.Загрузить());
    EXPECT_TRUE(КопияТочекЧертежа.empty());
    EXPECT_TRUE(КопияЛинийЧертежа.empty());
    v.resize(400, 300);
    v.show();
    QCoreApplication::processEvents();
    EXPECT_NE(v.Картинка, QImage());
    v.ЗакрытьОкно();
    EXPECT_TRUE(КопияТочекЧертежа.empty());
    EXPECT_TRUE(КопияЛинийЧертежа.empty());
    EXPECT_EQ(ТочкиЧертежа.size(), 3u);
    EXPECT_EQ(ЛинииЧертежа.size(), 1u);
}

} // namespace

namespace {

// The extent the frame fits is measured with the styles, so a radius typed
// for a point in the viewer refits the frame at once as a viewer opened on
// the changed points fits it, and a zoom step after it keeps that extent.
TEST_F(ViewerPicture, ARadiusTypedInTheViewerRefitsTheFrame) {
    ТочкиЧертежа = {pt(0, 0, "окружн.", "1"), pt(0, 100, "окружн.", "1")};
    const auto opened = [&](frmView& v) {
        EXPECT_TRUE(v.Загрузить());
        v.resize(600, 400);
        v.show();
        QCoreApplication::processEvents();
        return v.Рамка.value_or(РамкаЧертежа{});
    };
    const auto extent = [](const РамкаЧертежа& f) {
        return std::array<double, 4>{f.МинимумX, f.МаксимумX, f.МинимумY, f.МаксимумY};
    };
    frmView v(window);
    const РамкаЧертежа before = opened(v);
    v.Выбор = {0, -1};
    v.ПоказатьСвойстваВыбранного();
    v.ICm1[0]->setEditText("80");
    Q_EMIT v.ICm1[0]->Change();
    ASSERT_EQ(ТочкиЧертежа[0].Знак, "80");
    ASSERT_TRUE(v.Рамка);
    const РамкаЧертежа changed = *v.Рамка;
    EXPECT_NE(extent(changed), extent(before));
    {
        frmView fresh(window);
        EXPECT_EQ(extent(opened(fresh)), extent(changed));
        fresh.ЗакрытьОкно();
    }
    QTest::keyClick(&v, '+');
    EXPECT_EQ(extent(*v.Рамка), extent(changed));
    v.ЗакрытьОкно();
}

} // namespace
