// "Параметры импорта": columns and paging, the single land use rule, the
// answers of the three modes and the limit of 255 tabs.
#include "import/extracts/VibUch.h"
#include "core/DialogState.h"
#include "import/extracts/ImportState.h"
#include "import/extracts/ParcelChoice.h"
#include "platform/Dialogs.h"
#include "platform/Twips.h"

#include <QApplication>
#include <QCheckBox>
#include <QGroupBox>
#include <QPushButton>
#include <QRadioButton>
#include <gtest/gtest.h>

namespace {

QString list(int n, int ezp = -1) {
    QString r;
    for (int k = 0; k < n; ++k)
        r += QStringLiteral("/*/") + (k == ezp ? "(ЕЗП) " : "") + "50:01:" + QString::number(k) + "--" +
             QString::number(10 + k);
    return r;
}

class Choice : public ::testing::Test {
  protected:
    // ЗапускИмпорта is reset on set-up only, because the tests change the import state but do not
    // rely on it afterwards.
    void SetUp() override {
        ВыборИмпорта = СостояниеВыбораУчастков{};
        ЗапускИмпорта = СостояниеИмпорта{};
        РезультатДиалога = 0;
        dlg::script::clear();
    }
    void TearDown() override {
        EXPECT_EQ(dlg::script::pending(), 0u);
        dlg::script::clear();
        ВыборИмпорта = СостояниеВыбораУчастков{};
    }
    // Entries whose boxes are shown, from 0.
    static std::vector<int> shown(const VibUch& w) {
        std::vector<int> r;
        for (int e = 0; e < w.ЧислоПунктов(); ++e)
            if (w.Флажок(e)) r.push_back(e);
        return r;
    }
    // Отмечен reads the stored tick, which also covers entries whose boxes are not shown.
    static std::vector<int> ticked(const VibUch& w) {
        std::vector<int> r;
        for (int e = 0; e < w.ЧислоПунктов(); ++e)
            if (w.Отмечен(e)) r.push_back(e);
        return r;
    }
    static std::vector<int> range(int from, int to) {
        std::vector<int> r;
        for (int e = from; e <= to; ++e)
            r.push_back(e);
        return r;
    }
};

TEST_F(Choice, ColumnsAndPaging) {
    struct Case {
        int n;
        bool wide;
        std::vector<std::vector<int>> pages; // shown after load, ">", ">", "<", "<"
    };
    // Columns hold 15 entries. Fourteen fit and keep ">" disabled, while fifteen make the frame
    // wide and enable it. With 31 entries, two columns show 0 to 29, and ">" shifts one column to
    // show 15 to 30.
    const Case cases[] = {
        {14, false, {range(0, 13), range(0, 13), range(0, 13), range(0, 13), range(0, 13)}},
        {15, true, {range(0, 14), range(0, 14), range(0, 14), range(0, 14), range(0, 14)}},
        {31, true, {range(0, 29), range(15, 30), range(15, 30), range(0, 29), range(0, 29)}},
    };
    for (const Case& c : cases) {
        ВыборИмпорта.ВыборУчастков = list(c.n);
        VibUch w(1);
        EXPECT_EQ(w.windowTitle(), "Параметры импорта");
        EXPECT_EQ(w.ЧислоПунктов(), c.n);
        EXPECT_EQ(w.Cmd1[1]->isEnabled(), c.wide) << c.n;
        // At least the width of its column count; wider where the part options need it.
        EXPECT_GE(w.Frame1->width(), ТвипыВПиксели(c.wide ? 5460 : 3975)) << c.n;
        EXPECT_EQ(w.Frame1->title(), "Выбор ЗУ");
        EXPECT_EQ(shown(w), c.pages[0]) << c.n;
        EXPECT_EQ(w.Флажок(0)->text(), "50:01:0");
        w.Cmd1_Click(1);
        EXPECT_EQ(shown(w), c.pages[1]) << c.n;
        w.Cmd1_Click(1);
        EXPECT_EQ(shown(w), c.pages[2]) << c.n;
        w.Cmd1_Click(0);
        EXPECT_EQ(shown(w), c.pages[3]) << c.n;
        w.Cmd1_Click(0);
        EXPECT_EQ(shown(w), c.pages[4]) << c.n;
    }
    // A tick on the second page is kept when the page turns back.
    ВыборИмпорта.ВыборУчастков = list(31);
    VibUch w(1);
    w.Cmd1_Click(1);
    w.Флажок(30)->click();
    w.Cmd1_Click(0);
    w.Cmd1_Click(1);
    EXPECT_FALSE(w.Флажок(30)->isChecked());
    EXPECT_FALSE(w.Отмечен(30));
    // After one ">" entry 15 heads the left column, at x 240 twips.
    EXPECT_EQ(w.Флажок(15)->geometry().left(), ТвипыВПиксели(240));
}

TEST_F(Choice, SingleLandUseIsTickedAlone) {
    ВыборИмпорта.ВыборУчастков = list(4, 1);
    VibUch w(1);
    EXPECT_EQ(w.Подпись(1), "(ЕЗП) 50:01:1");
    // The "(ЕЗП)" entry starts unticked, and tick-all leaves it out.
    EXPECT_EQ(ticked(w), std::vector<int>({0, 2, 3}));
    w.Отметить_Click(0);
    EXPECT_EQ(ticked(w), std::vector<int>());
    w.Отметить_Click(1);
    EXPECT_EQ(ticked(w), std::vector<int>({0, 2, 3}));
    // Ticking the "(ЕЗП)" entry unticks every other one. Ticking any other entry then unticks the
    // "(ЕЗП)" entry, but not the ordinary entries already ticked.
    w.Флажок(1)->click();
    EXPECT_EQ(ticked(w), std::vector<int>({1}));
    EXPECT_FALSE(w.Флажок(0)->isChecked());
    w.Флажок(1)->click(); // a click on the ticked land use leaves it ticked
    EXPECT_EQ(ticked(w), std::vector<int>({1}));
    w.Флажок(3)->click();
    EXPECT_EQ(ticked(w), std::vector<int>({3}));
    w.Флажок(0)->click();
    EXPECT_EQ(ticked(w), std::vector<int>({0, 3}));
}

TEST_F(Choice, ParcelModeAnswersAndOptions) {
    // Without parts only "Импорт без частей ЗУ" can be chosen; a drawing
    // section proposes one tab for all.
    ВыборИмпорта.ВыборУчастков = list(3);
    ЗапускИмпорта.ИмпортВГрафическийРаздел = true;
    {
        VibUch w(1);
        // Without parts, option 2 is preselected and option 0 is disabled. With the drawing
        // section set, Check2 starts ticked.
        EXPECT_TRUE(w.Option1[2]->isChecked());
        EXPECT_FALSE(w.Option1[0]->isEnabled());
        EXPECT_FALSE(w.Check1->isChecked());
        EXPECT_TRUE(w.Check2->isChecked());
        w.Флажок(1)->click();
        w.Check2->click();
        w.OKButton->click();
        EXPECT_EQ(РезультатДиалога, -1);
        // Entry 1 is unticked, so OK returns the numbers after "--" of entries 0 and 2.
        // РежимЧастей is the index of the chosen option.
        EXPECT_EQ(ВыборИмпорта.ВыборУчастков, "/*/10/*/12");
        EXPECT_EQ(ВыборИмпорта.РежимЧастей, 2);
        EXPECT_FALSE(ВыборИмпорта.ИмпортКоординатУчастка);
        EXPECT_FALSE(ВыборИмпорта.УчасткиНаРазныеВкладки);
    }
    ВыборИмпорта.ВыборУчастков = list(3);
    ВыборИмпорта.ЕстьЧасти = true;
    ЗапускИмпорта.ИмпортВГрафическийРаздел = false;
    {
        VibUch w(1);
        EXPECT_TRUE(w.Option1[0]->isChecked());
        EXPECT_TRUE(w.Check1->isChecked());
        w.Option1[1]->click();
        // Even with every entry unticked, OK still accepts and stores an empty list.
        w.Отметить_Click(0);
        w.OKButton_Click();
        EXPECT_EQ(РезультатДиалога, -1);
        EXPECT_EQ(ВыборИмпорта.ВыборУчастков, "");
        EXPECT_EQ(ВыборИмпорта.РежимЧастей, 1);
        EXPECT_TRUE(ВыборИмпорта.УчасткиНаРазныеВкладки);
        EXPECT_TRUE(ВыборИмпорта.ИмпортКоординатУчастка);
    }
    // A number that ends with "-" keeps it; the position follows the last "--".
    ВыборИмпорта.ВыборУчастков = "/*/:ЗУ1---7/*/a--b--8";
    {
        VibUch w(1);
        EXPECT_EQ(w.Подпись(0), ":ЗУ1-");
        EXPECT_EQ(w.Подпись(1), "a--b");
        w.OKButton_Click();
        // The values are taken after the last "--", so ":ЗУ1---7" gives 7 and "a--b--8" gives 8.
        EXPECT_EQ(ВыборИмпорта.ВыборУчастков, "/*/7/*/8");
    }
    // Cancel leaves the list as it came.
    ВыборИмпорта.ВыборУчастков = list(2);
    VibUch w(1);
    w.Отметить_Click(0);
    w.CancelButton->click();
    // Cancel gives result 0 and leaves the list unchanged, even though every entry was unticked.
    EXPECT_EQ(РезультатДиалога, 0);
    EXPECT_EQ(ВыборИмпорта.ВыборУчастков, list(2));
}

// With a font wider than the one the layout was drawn for, the options of
// "Импорт частей ЗУ" keep whole inside their frame, side by side, and the
// frame inside the window.
TEST_F(Choice, PartOptionsStayInsideTheirFrame) {
    const QFont saved = QApplication::font();
    // The dialog is rebuilt at the application font and at 13 and 16 points. The saved font is
    // restored at the end so later tests keep their layout.
    for (double points : {saved.pointSizeF(), 13.0, 16.0}) {
        SCOPED_TRACE(points);
        QFont wide = saved;
        wide.setPointSizeF(points);
        QApplication::setFont(wide);
        ВыборИмпорта.ВыборУчастков = list(3);
        ВыборИмпорта.ЕстьЧасти = true;
        VibUch w(1);
        const auto* frame = qobject_cast<QGroupBox*>(w.Option1[0]->parentWidget());
        ASSERT_TRUE(frame);
        for (QRadioButton* o : w.Option1) {
            EXPECT_GE(o->width(), o->sizeHint().width()) << o->text().toStdString();
            EXPECT_TRUE(frame->contentsRect().contains(o->geometry())) << o->text().toStdString();
        }
        // The first option must end before the second begins, so they sit side by side without
        // overlap.
        EXPECT_LE(w.Option1[0]->geometry().right(), w.Option1[1]->geometry().left());
        EXPECT_LE(frame->geometry().right(), w.width());
        w.CancelButton->click();
    }
    QApplication::setFont(saved);
}

TEST_F(Choice, PartsAndObjectModes) {
    ВыборИмпорта.ВыборЧастейРежим = true;
    ВыборИмпорта.ВыборЧастей = "/*/1 (50:01/1)/*/2 (50:01/2)/*/3 (50:01/чзу3)";
    ВыборИмпорта.ВыборЗаголовок = "50:01";
    ВыборИмпорта.РежимЧастей = 1;
    {
        VibUch w(1);
        EXPECT_EQ(w.Frame1->title(), "Выбор ЧЗУ (50:01):");
        EXPECT_TRUE(w.Frame2->isHidden());
        EXPECT_TRUE(w.Check1->isHidden());
        EXPECT_EQ(w.Флажок(2)->text(), "3 (50:01/чзу3)");
        w.Флажок(1)->click();
        w.OKButton->click();
        EXPECT_EQ(ВыборИмпорта.ВыборЧастей, "/*/0/*/2");
        EXPECT_EQ(ВыборИмпорта.РежимЧастей, 1);
    }
    // ВыборВходящихЗУ changes only the title text.
    ВыборИмпорта.ВыборВходящихЗУ = true;
    {
        VibUch w(1);
        EXPECT_EQ(w.Frame1->title(), "Выбор ЗУ, входящих в состав 50:01:");
    }

    ВыборИмпорта = СостояниеВыбораУчастков{};
    ВыборИмпорта.ВыборОбъектовРежим = true;
    // In object mode the entries carry values after "--", and OK returns those values (0 and 2).
    // The coordinate import comes out true with all other settings left at their defaults.
    ВыборИмпорта.ВыборУчастков = "/*/1--0/*/2--2";
    VibUch w(1);
    EXPECT_EQ(w.Frame1->title(), "Выбор");
    EXPECT_TRUE(w.Frame2->isHidden());
    EXPECT_TRUE(w.Check2->isHidden());
    EXPECT_EQ(w.Check1->text(), "Импорт частей на разные вкладки");
    EXPECT_LT(w.Check1->geometry().bottom(), w.OKButton->geometry().top());
    EXPECT_LE(w.OKButton->geometry().bottom(), w.height());
    w.OKButton_Click();
    EXPECT_EQ(ВыборИмпорта.ВыборУчастков, "/*/0/*/2");
    EXPECT_TRUE(ВыборИмпорта.ИмпортКоординатУчастка);
}

TEST_F(Choice, SeparateTabsStayWithin255) {
    const QString limit = "Невозможно добавить разделы, т.к. это превысит максимально допустимое количество "
                          "разделов: 255.";
    struct Case {
        bool parts;
        int entries;
        bool accepted;
    };
    // With 250 tabs in use, four separate parcels pass and five raise the limit warning. In parts
    // mode five pass and six do not.
    const Case cases[] = {{false, 4, true}, {false, 5, false}, {true, 5, true}, {true, 6, false}};
    for (const Case& c : cases) {
        // SetUp is called again for each case so that the shared state and the recorded dialogs
        // start empty each time.
        SetUp();
        ВыборИмпорта.ВыборЧастейРежим = c.parts;
        ВыборИмпорта.УчасткиНаРазныеВкладки = c.parts;
        ЗапускИмпорта.УчастокЕЗП = c.parts;
        (c.parts ? ВыборИмпорта.ВыборЧастей : ВыборИмпорта.ВыборУчастков) = list(c.entries);
        VibUch w(250);
        if (!c.parts) w.Check1->setChecked(true);
        if (!c.accepted) dlg::script::answer(dlg::Answer::Ok);
        w.OKButton_Click();
        EXPECT_EQ(РезультатДиалога, c.accepted ? -1 : 0) << c.parts << c.entries;
        EXPECT_EQ(dlg::script::asked().empty(), c.accepted);
        if (!c.accepted) {
            EXPECT_EQ(dlg::script::asked().back().text, limit);
            // Unticking the separate tabs lets the same choice through.
            if (!c.parts) {
                // No answer is scripted for this second OK, so it must pass without asking
                // anything.
                w.Check1->setChecked(false);
                w.OKButton_Click();
                EXPECT_EQ(РезультатДиалога, -1);
            }
        }
    }
}

} // namespace
