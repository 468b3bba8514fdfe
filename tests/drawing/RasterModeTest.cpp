// Registering a raster in the viewer, offscreen: clicks with typed
// coordinates, the refusals, No to restart, Yes to see the plan over it.
#include "drawing/RasterCommands.h"
#include "drawing/frmView.h"
#include "geometry/DrawingRecords.h"
#include "mainwindow/GridFixture.h"
#include "platform/Settings.h"
#include "testsupport.h"

#include <QCoreApplication>
#include <QImage>

namespace {

// Each test opens the real viewer through the insert command and drives it with clicks and
// scripted answers.
class RasterMode : public GridFixture {
  protected:
    void SetUp() override {
        GridFixture::SetUp();
        showSection("Чертеж");
        form->ДобавитьРаздел(QString(), false);
        showSection("Чертеж");
        // The viewer's stored position and state are removed, so that each test opens it without
        // saved geometry.
        for (const char* k : {"ViewLeft", "ViewTop", "ViewWidth", "ViewHeight", "ViewState"})
            settings::remove("Settings", k);
        picture = testsupport::freshDir("скан") + "/скан.png";
        // The picture is 1000 by 500 and all green, so any pixel that is not green comes from the
        // viewer's own drawing.
        QImage image(1000, 500, QImage::Format_RGB32);
        image.fill(Qt::green);
        ASSERT_TRUE(image.save(picture));
        FlexGrid* g = grid("ЧУТочки");
        ЗагрузкаТаблицы = true;
        // Row 0 and column 0 are not filled, so three rows hold the two points that the plan is
        // drawn from after registration.
        g->setRows(3);
        const QStringList rows[] = {{"1", "1", "6000010", "2000010"}, {"1", "2", "6000040", "2000080"}};
        for (int r = 0; r < 2; ++r)
            for (int c = 0; c < 4; ++c)
                g->setTextMatrix(r + 1, c + 1, rows[r][c]);
        ЗагрузкаТаблицы = false;
        dlg::script::clear();
        ДокументИзменен = false;
    }
    void TearDown() override {
        РастрыРазделов.reset();
        РежимВставкиРастра = false;
        ТочкиЧертежа.clear();
        ЛинииЧертежа.clear();
        GridFixture::TearDown();
    }
    РастрРаздела& record() { return РастрыРазделов(1, НомерРаздела("Чертеж")); }
    // The insert command with the viewer shown offscreen; act works on it.
    void insert(const std::function<void(frmView&)>& act) {
        dlg::script::files({picture});
        dlg::script::modal([&](QDialog& d) {
            auto& v = static_cast<frmView&>(d);
            v.resize(800, 600);
            v.show();
            QCoreApplication::processEvents();
            act(v);
            v.hide();
            return v.result();
        });
        ВставитьРастр(*form);
    }
    // A click at a picture position (vertical from the bottom, horizontal from the left).
    static void click(frmView& v, double vertical, double horizontal) {
        ASSERT_TRUE(v.Рамка);
        const QPointF p = v.Рамка->вКартинку(vertical, horizontal, v.Pic1->width(), v.Pic1->height());
        v.Pic1_MouseDown(p);
        v.Pic1_MouseUp(p);
    }
    // The two answers are taken by the X prompt and then the Y prompt of the next point.
    static void typed(const QString& x, const QString& y) {
        dlg::script::input(x);
        dlg::script::input(y);
    }
    // These are the texts of the input prompts, in the order they were asked.
    std::vector<QString> inputs() const {
        std::vector<QString> r;
        for (const dlg::Asked& a : dlg::script::asked())
            if (a.kind == "input") r.push_back(a.text);
        return r;
    }
    QString picture;
};

TEST_F(RasterMode, TwoClicksAndYesShowThePlanOverTheRaster) {
    insert([&](frmView& v) {
        EXPECT_TRUE(v.windowTitle().endsWith("Вставка растра"));
        EXPECT_EQ(record().ВысотаРастра, 500);
        EXPECT_EQ(record().ШиринаРастра, 1000);
        const QPointF at = v.Рамка->вКартинку(100, 100, v.Pic1->width(), v.Pic1->height());
        EXPECT_EQ(v.Картинка.pixelColor(at.toPoint()), QColor(Qt::green)); // the raster fills the box
        typed("6000000", "2000000");
        click(v, 100, 100);
        EXPECT_EQ(v.ЧислоТочекРегистрации, 1);
        EXPECT_EQ(v.Картинка.pixelColor(at.toPoint()), QColor(Qt::red)); // its cross
        // A decimal comma, spaces and a trailing unit are accepted: the checks below use 80.5 and
        // 180.
        typed("6000080,5", " 2000180 м");
        dlg::script::answer(dlg::Answer::Yes);
        click(v, 400, 600);
        EXPECT_FALSE(РежимВставкиРастра);
        EXPECT_TRUE(v.windowTitle().endsWith("Просмотр чертежа"));
        // Now the frame is in metres, the points over the raster.
        const QPointF p = v.Рамка->вКартинку(6000010, 2000010, v.Pic1->width(), v.Pic1->height());
        EXPECT_GE(p.x(), 0);
        EXPECT_LE(p.x(), v.Pic1->width());
        // A further click takes nothing.
        const size_t asked = dlg::script::asked().size();
        click(v, 200, 200);
        EXPECT_EQ(dlg::script::asked().size(), asked);
    });
    EXPECT_EQ(inputs(), (std::vector<QString>{"Введите координату X точки:", "Введите координату Y точки:",
                                              "Введите координату X точки:", "Введите координату Y точки:"}));
    EXPECT_EQ(messages().at(0), "Завершить регистрацию растра (\"Да\"), повторить регистрацию растра - "
                                "ответьте \"Нет\", отменить вставку растра - \"Отмена\"?");
    EXPECT_TRUE(record().Зарегистрирован);
    EXPECT_EQ(record().ИмяФайла, picture);
    // The marks are 300 pixels apart vertically and 80.5 apart in X. The bottom edge lies 100
    // pixels below the first mark, at X 6000000 - 26.83.
    EXPECT_NEAR(record().XНижнегоКрая, 6000000 - 80.5 / 300 * 100, 1e-6);
    // The marks are 500 pixels apart horizontally and 180 apart in Y, which is 0.36 per pixel. The
    // right edge lies 900 pixels past the first mark, at Y 2000000 + 324.
    EXPECT_NEAR(record().YПравогоКрая, 2000000 + 180.0 / 500 * 900, 1e-6);
    EXPECT_TRUE(ДокументИзменен);
    EXPECT_EQ(status(), "Готово.");
    EXPECT_EQ(dlg::script::pending(), 0u);
}

TEST_F(RasterMode, DragAndCancelledPromptsTakeNoPoint) {
    insert([&](frmView& v) {
        const QPointF a = v.Рамка->вКартинку(100, 100, v.Pic1->width(), v.Pic1->height());
        v.Pic1_MouseDown(a);
        // Moving with the button held makes this a drag, which asks for nothing.
        v.Pic1_MouseMove(a + QPointF(30, 10), true);
        v.Pic1_MouseUp(a + QPointF(30, 10));
        EXPECT_EQ(v.ЧислоТочекРегистрации, 0);
        EXPECT_TRUE(inputs().empty());

        // Cancelling the X prompt takes no point, and so does cancelling the Y prompt after an X
        // was given.
        dlg::script::input(std::nullopt);
        click(v, 100, 100);
        EXPECT_EQ(v.ЧислоТочекРегистрации, 0);
        dlg::script::input("1");
        dlg::script::input(std::nullopt);
        click(v, 100, 100);
        EXPECT_EQ(v.ЧислоТочекРегистрации, 0);
        typed("1", "1");
        click(v, 100, 100);
        typed("2", "2");
        dlg::script::answer(dlg::Answer::Cancel); // cancel the insert
        click(v, 400, 800);
    });
    // Seven prompts were asked: one for the cancelled X, two for the cancelled Y, then two for
    // each of the two points.
    EXPECT_EQ(inputs().size(), 7u);
    // The viewer closed without a registration: the record is as before the command.
    EXPECT_FALSE(record().Зарегистрирован);
    EXPECT_TRUE(record().ИмяФайла.isEmpty());
    EXPECT_EQ(status(), "Растр не был вставлен.");
}

TEST_F(RasterMode, RefusalsAndNoStartAgain) {
    insert([&](frmView& v) {
        // Same height: refused as one line, whatever else.
        typed("1", "1");
        click(v, 100, 100);
        typed("2", "2");
        dlg::script::answer(dlg::Answer::Yes);
        click(v, 100, 800);
        EXPECT_EQ(messages().back(), "Регистрация растра не выполнена, т.к. эти две точки находятся на одной "
                                     "прямой. Выполните регистрацию растра заново.");
        EXPECT_EQ(v.ЧислоТочекРегистрации, 0);
        EXPECT_TRUE(РежимВставкиРастра);
        // Equal typed X.
        typed("1", "1");
        click(v, 100, 100);
        typed("1", "2");
        dlg::script::answer(dlg::Answer::Yes);
        click(v, 400, 800);
        EXPECT_TRUE(messages().back().contains("совпадают координаты X или Y"));
        // No: both crosses go, the next clicks are points 1 and 2 again.
        typed("1", "1");
        click(v, 100, 100);
        typed("2", "2");
        dlg::script::answer(dlg::Answer::No);
        click(v, 400, 800);
        EXPECT_EQ(v.ЧислоТочекРегистрации, 0);
        const QPointF cross = v.Рамка->вКартинку(100, 100, v.Pic1->width(), v.Pic1->height());
        // The first cross is gone: the pixel under it is green again.
        EXPECT_EQ(v.Картинка.pixelColor(cross.toPoint()), QColor(Qt::green));
        typed("10", "10");
        click(v, 50, 50);
        typed("20", "30");
        dlg::script::answer(dlg::Answer::Yes);
        click(v, 450, 950);
        EXPECT_FALSE(РежимВставкиРастра);
    });
    EXPECT_TRUE(record().Зарегистрирован);
    EXPECT_DOUBLE_EQ(record().ПоложениеПоВертикали[0], 50);
    // X changes by 10 over the 400 pixels between the marks at 50 and 450. The top edge at 500
    // lies 450 pixels above the first mark, so its X is 10 + 11.25.
    EXPECT_NEAR(record().XВерхнегоКрая, 10 + 10.0 / 400 * 450, 1e-6);
}

} // namespace
