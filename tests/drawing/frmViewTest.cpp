// The view command and the viewer driven in a main window, offscreen.
#include "drawing/frmView.h"
#include "geometry/DrawingRecords.h"
#include "mainwindow/GridFixture.h"
#include "platform/ToolBarEx.h"

#include <QCoreApplication>
#include <QScrollBar>

namespace {

class Viewer : public GridFixture {
  protected:
    void SetUp() override {
        GridFixture::SetUp();
        showSection("Чертеж");
        form->ДобавитьРаздел(QString(), false);
        showSection("Чертеж"); // copy 1
        dlg::script::clear();
        ДокументИзменен = false;
        for (const char* k : {"ViewLeft", "ViewTop", "ViewWidth", "ViewHeight", "ViewState"})
            settings::remove("Settings", k);
    }
    void TearDown() override {
        ТочкиЧертежа.clear();
        ЛинииЧертежа.clear();
        GridFixture::TearDown();
    }
    static void fill(FlexGrid* g, const std::vector<QStringList>& rows) {
        ЗагрузкаТаблицы = true;
        g->setRows(int(rows.size()) + 1);
        for (int r = 0; r < int(rows.size()); ++r)
            for (int c = 1; c < g->Cols(); ++c)
                g->setTextMatrix(r + 1, c,
                                 c - 1 < rows[size_t(r)].size() ? rows[size_t(r)][c - 1] : QString());
        ЗагрузкаТаблицы = false;
    }
    // A square contour 1 of four points and its closing point, and one extra line.
    void fillSquare() {
        fill(grid("ЧУТочки"), {{"1", "1", "0", "0", "окружн.", "черный", "сплошная", "черный"},
                               {"1", "2", "0", "100", "окружн.", "черный", "сплошная", "черный"},
                               {"1", "3", "100", "100", "окружн.", "черный", "сплошная", "черный"},
                               {"1", "4", "100", "0", "окружн.", "черный", "сплошная", "черный"},
                               {"1", "1", "0", "0", "окружн.", "черный", "сплошная", "черный"}});
        fill(grid("ЧУЛинии"), {{"СТРОКА 1", "СТРОКА 3", "пунктирная", "синий", ""}});
    }
    // Runs the view command with the viewer shown offscreen; act works on it.
    bool view(const std::function<void(frmView&)>& act) {
        bool shown = false;
        dlg::script::modal([&](QDialog& d) {
            shown = true;
            auto& v = static_cast<frmView&>(d);
            v.resize(800, 600);
            v.show();
            QCoreApplication::processEvents();
            act(v);
            v.hide();
            return int(QDialog::Rejected);
        });
        ПросмотрЧертежа(*form);
        return shown;
    }
    static QPointF pixelOf(const frmView& v, double X, double Y) {
        return v.Рамка->вКартинку(X, Y, v.Pic1->width(), v.Pic1->height());
    }
    // Pixels of a colour within four pixels of a picture position.
    static int inkAround(const frmView& v, QPointF p, const QColor& colour) {
        int n = 0;
        for (int dx = -4; dx <= 4; ++dx)
            for (int dy = -4; dy <= 4; ++dy)
                n +=
                    v.Картинка.pixelColor(int(std::floor(p.x())) + dx, int(std::floor(p.y())) + dy) == colour;
        return n;
    }
};

// Every button of the viewer's toolbar shows something: a picture or its caption.
TEST_F(Viewer, EveryToolbarButtonShowsAPictureOrACaption) {
    fillSquare();
    QStringList blank, pictured;
    ASSERT_TRUE(view([&](frmView& v) {
        for (int i = 1; i <= v.Toolbar1->ButtonsCount(); ++i) {
            ToolBarButton* b = v.Toolbar1->Buttons(i);
            if (b->ButtonStyle() == ToolBarButton::Separator) continue;
            const QImage picture = b->Image().pixmap(16, 16).toImage();
            int drawn = 0;
            for (int y = 0; y < picture.height(); ++y)
                for (int x = 0; x < picture.width(); ++x)
                    drawn += qAlpha(picture.pixel(x, y)) > 0;
            if (drawn > 30)
                pictured << b->Key();
            else if (b->Caption().trimmed().isEmpty())
                blank << b->Key();
        }
    }));
    EXPECT_TRUE(blank.isEmpty()) << blank.join(u' ').toStdString();
    EXPECT_TRUE(pictured.contains("keyHand") && pictured.contains("keyReg") && pictured.contains("keyPoint"));
}

TEST_F(Viewer, CommandRefusesWhatCannotBeShown) {
    showSection("Декларация"); // not added
    ПросмотрЧертежа(*form);
    showSection("Характеристики"); // added, no coordinate tables
    ПросмотрЧертежа(*form);
    showSection("Чертеж"); // tables without points
    ПросмотрЧертежа(*form);
    EXPECT_EQ(messages(),
              (std::vector<QString>{
                  "Просмотр невозможен, так как этот раздел не добавлен в Техплан строительства. Нажмите "
                  "кнопку \"Добавить раздел\" на панели инструментов, заполните раздел, затем выполните "
                  "просмотр.",
                  "Просмотр невозможен, т.к. в этом разделе нет таблиц с координатами.",
                  "Просмотр невозможен, т.к. в таблицах нет точек с координатами."}));
    EXPECT_EQ(dlg::script::asked()[0].icon, dlg::Icon::Exclamation);
    EXPECT_EQ(dlg::script::asked()[1].icon, dlg::Icon::Information);
}

TEST_F(Viewer, OnePointNeedsARadiusSign) {
    struct Case {
        const char* sign;
        bool opens;
    } cases[] = {{"2,5", true},    {"0.5", true}, {"радиус 0", true},
                 {"точка", false}, {"", false},   {"радиус", false}};
    for (const Case& c : cases) {
        fill(grid("ЧУТочки"), {{"1", "1", "10", "20", c.sign, "черный", "сплошная"}});
        dlg::script::clear();
        QString caption;
        EXPECT_EQ(view([&](frmView& v) { caption = v.windowTitle(); }), c.opens) << c.sign;
        if (c.opens) {
            EXPECT_EQ(caption, "Чертеж - Просмотр чертежа");
        } else {
            EXPECT_EQ(messages().back(),
                      "Просмотр не может быть выполнен, т.к. необходимо минимум 2 точки для расчета "
                      "масштаба, либо наличие зарегистрированного в этом разделе растрового "
                      "изображения.");
        }
        EXPECT_TRUE(ТочкиЧертежа.empty()); // the lists are emptied on every path
    }
}

TEST_F(Viewer, KeysWheelAndDrag) {
    fillSquare();
    EXPECT_TRUE(view([](frmView& v) {
        v.VS1->setValue(950);
        v.Form_KeyDown(Qt::Key_Down, {});
        EXPECT_EQ(v.VS1->value(), 1000);
        v.HS1->setValue(-1000);
        v.Form_KeyDown(Qt::Key_Left, {});
        EXPECT_EQ(v.HS1->value(), -1000);
        v.HS1->setValue(0);
        v.VS1->setValue(0);
        for (int i = 0; i < 3; ++i)
            v.Form_KeyDown(0, "+");
        EXPECT_FLOAT_EQ(v.КоэффициентУвеличения, 1 / 3.375f);
        v.Form_KeyDown(0, "-");
        EXPECT_FLOAT_EQ(v.КоэффициентУвеличения, 1 / 2.25f);
        // A notch towards the user zooms out; with Ctrl held the last direction repeats.
        v.Pic1_Wheel(-120, Qt::NoModifier, Qt::NoButton);
        EXPECT_FLOAT_EQ(v.КоэффициентУвеличения, 1 / 1.5f);
        v.Pic1_Wheel(120, Qt::ControlModifier, Qt::NoButton);
        EXPECT_FLOAT_EQ(v.КоэффициентУвеличения, 1);

        // Dragging by one span east moves the horizontal bar to its west end, and
        // the press point follows the mouse.
        const QPointF press = pixelOf(v, 50, 0);
        v.Pic1_MouseDown(press);
        const double span = v.Рамка->ДиапазонПрокруткиY;
        const QPointF to = pixelOf(v, 50, span / 4);
        v.Pic1_MouseMove(to, true);
        v.Pic1_MouseUp(to);
        EXPECT_EQ(v.HS1->value(), -250);
        const QPointF now = pixelOf(v, 50, 0);
        EXPECT_NEAR(now.x(), to.x(), 1.0);
    }));
    EXPECT_FALSE(settings::get("Settings", "ViewWidth").isEmpty()); // the placement is kept
    EXPECT_EQ(settings::get("Settings", "ViewState"), "0");
    EXPECT_TRUE(messages().empty()); // nothing changed: no question
}

TEST_F(Viewer, PickAndRestyleThenWriteBack) {
    fillSquare();
    EXPECT_TRUE(view([](frmView& v) {
        ToolBarButton* metr = v.Toolbar1->Buttons("keyMetr");
        EXPECT_FALSE(v.ICm1[1]->isEnabled()); // nothing selected
        v.Pic1_MouseDown(pixelOf(v, 100, 100));
        v.Pic1_MouseUp(pixelOf(v, 100, 100));
        EXPECT_EQ(v.Выбор.точка, 2);
        EXPECT_EQ(v.SB2->PanelText(3), "Точка №3: x = 100; y = 100");
        EXPECT_TRUE(v.ICm1[1]->isEnabled());
        EXPECT_FALSE(metr->Enabled());
        EXPECT_FALSE(ЧертежИзменен);
        EXPECT_EQ(inkAround(v, pixelOf(v, 100, 100), QColor(255, 0, 0)), 0);
        v.ICm1[1]->setCurrentIndex(v.ICm1[1]->findText("красный"));
        Q_EMIT v.ICm1[1]->Click();
        EXPECT_TRUE(ЧертежИзменен);
        EXPECT_TRUE(ТочкиЧертежа[2].Изменена);
        EXPECT_EQ(v.windowTitle(), "Чертеж* - Просмотр чертежа");
        // The point is painted red now.
        EXPECT_GT(inkAround(v, pixelOf(v, 100, 100), QColor(255, 0, 0)), 4);

        // The extra line from (0, 0) to (100, 100): picked before the outline under it.
        v.Pic1_MouseDown(pixelOf(v, 50, 50));
        v.Pic1_MouseUp(pixelOf(v, 50, 50));
        EXPECT_EQ(v.Выбор.линия, 5);
        EXPECT_TRUE(metr->Enabled());
        EXPECT_EQ(v.SB2->PanelText(3), "Линия: x1 = 0; y1 = 0; x2 = 100; y2 = 100");
        metr->setValue(1);
        Q_EMIT v.Toolbar1->ButtonClick("keyMetr");
        EXPECT_TRUE(ЛинииЧертежа[0].ДлинуПодписать);
        // A cancelled width answer changes nothing.
        dlg::script::input(std::nullopt);
        v.ICm1[2]->setCurrentIndex(v.ICm1[2]->count() - 1);
        Q_EMIT v.ICm1[2]->Click();
        EXPECT_EQ(ЛинииЧертежа[0].ТипЛинии, "пунктирная");
        // The outline's segment from point 0 (west side): picked when nothing else is near.
        v.Pic1_MouseDown(pixelOf(v, 0, 50));
        v.Pic1_MouseUp(pixelOf(v, 0, 50));
        EXPECT_EQ(v.Выбор.линия, 0);
        // Stepping from the last line number wraps to the first segment.
        v.Выбор = {-1, 5};
        v.SB2_PanelClick(3);
        EXPECT_EQ(v.Выбор.линия, 0);
        dlg::script::answer(dlg::Answer::Yes); // to the write-back question after the viewer
    }));
    EXPECT_EQ(messages().back(),
              "В графическом окне были внесены изменения. Сохранить эти изменения в таблицах?");
    EXPECT_EQ(grid("ЧУТочки")->TextMatrix(3, 6), "красный");
    EXPECT_EQ(grid("ЧУЛинии")->TextMatrix(1, 5), "+");
    EXPECT_TRUE(ДокументИзменен);
    EXPECT_TRUE(ТочкиЧертежа.empty());
}

TEST_F(Viewer, LabelsOnlyWithTheLabelsButton) {
    fillSquare();
    EXPECT_TRUE(view([](frmView& v) {
        ToolBarButton* abc = v.Toolbar1->Buttons("keyABC");
        EXPECT_EQ(abc->Value(), 1); // labels shown from the start
        const QImage with = v.Картинка;
        abc->setValue(0);
        Q_EMIT v.Toolbar1->ButtonClick("keyABC");
        const QImage without = v.Картинка;
        EXPECT_NE(with, without);
        // To the right of point 2 (north-east corner) its name is drawn only with labels.
        const QPointF c = pixelOf(v, 100, 100);
        const QRect nameArea(int(c.x()) + 6, int(c.y()) + 3, 12, 8);
        int inkWith = 0, inkWithout = 0;
        for (int x = nameArea.left(); x <= nameArea.right(); ++x)
            for (int y = nameArea.top(); y <= nameArea.bottom(); ++y) {
                inkWith += with.pixelColor(x, y) != Qt::white;
                inkWithout += without.pixelColor(x, y) != Qt::white;
            }
        EXPECT_GT(inkWith, 0);
        EXPECT_EQ(inkWithout, 0);
    }));
}

} // namespace
