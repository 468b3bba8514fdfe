// The viewer's picture probed: pens of line types, double lines, signs, and
// the raster that cannot be read.
#include "drawing/frmView.h"
#include "geometry/DrawingRecords.h"
#include "geometry/FakeWindow.h"
#include "mainwindow/Copies.h"
#include "platform/Dialogs.h"
#include "platform/StatusBarEx.h"

#include <QCoreApplication>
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
    r.Файл = "нет такого файла.png";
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
