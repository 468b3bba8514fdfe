// "Параметры импорта КПТ": columns and paging of both frames, tick all and
// clear all, the answer, the block box and the limit of 255 tabs.
#include "import/extracts/VibNom.h"
#include "core/DialogState.h"
#include "import/extracts/BoundsChoice.h"
#include "platform/Dialogs.h"
#include "platform/Twips.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <gtest/gtest.h>

namespace {

QString items(int n, const char* prefix = "Зона ") {
    QString r;
    for (int k = 1; k <= n; ++k)
        r += QStringLiteral("/*/") + prefix + QString::number(k);
    return r;
}

// 1-based numbers of the items whose boxes are shown.
std::vector<int> shown(const std::vector<QCheckBox*>& boxes) {
    std::vector<int> r;
    for (size_t i = 0; i < boxes.size(); ++i)
        if (!boxes[i]->isHidden()) r.push_back(int(i) + 1);
    return r;
}

// The range includes both ends; when from is greater than to it is empty.
std::vector<int> range(int from, int to) {
    std::vector<int> r;
    for (int k = from; k <= to; ++k)
        r.push_back(k);
    return r;
}

class BoundsChoiceWindow : public ::testing::Test {
  protected:
    // The fixture resets the shared choice state, the dialog result and the scripted dialog queue.
    // TearDown also fails the test if any scripted answer was never used.
    void SetUp() override {
        ВыборГраницЗон = СостояниеВыбораГраницЗон{};
        РезультатДиалога = 0;
        dlg::script::clear();
    }
    void TearDown() override {
        EXPECT_EQ(dlg::script::pending(), 0u);
        dlg::script::clear();
        ВыборГраницЗон = СостояниеВыбораГраницЗон{};
    }
};

TEST_F(BoundsChoiceWindow, ColumnsAndPaging) {
    struct Case {
        int n;
        bool pager;
        std::vector<std::vector<int>> pages; // after load, ">", ">", "<", "<"
    };
    // Six items fit and keep the pager off. Seven turn the pager on although all seven still show.
    // With twenty, two columns of seven show items 1 to 14, a ">" shifts one column to show 8 to
    // 20, a second ">" stays there, and "<" goes back.
    const Case cases[] = {
        {0, false, {{}, {}, {}, {}, {}}},
        {6, false, {range(1, 6), range(1, 6), range(1, 6), range(1, 6), range(1, 6)}},
        {7, true, {range(1, 7), range(1, 7), range(1, 7), range(1, 7), range(1, 7)}},
        {20, true, {range(1, 14), range(8, 20), range(8, 20), range(1, 14), range(1, 14)}},
    };
    for (const Case& c : cases) {
        // The same list in both frames: each pages on its own.
        ВыборГраницЗон.СписокГраниц = items(c.n, "Граница ");
        ВыборГраницЗон.СписокЗон = items(c.n);
        VibNom w(1);
        EXPECT_EQ(w.windowTitle(), "Параметры импорта КПТ");
        EXPECT_EQ(w.ЧислоГраниц(), c.n);
        // The labels are hidden as soon as the list has items.
        EXPECT_EQ(w.Label1->isHidden(), c.n > 0) << c.n;
        EXPECT_GE(w.Label1->width(), w.Label1->sizeHint().width()); // the whole text shows
        EXPECT_EQ(w.Label2->isHidden(), c.n > 0) << c.n;
        for (QPushButton* b : {w.Cmd1[0], w.Cmd1[1], w.Cmd2[0], w.Cmd2[1]})
            EXPECT_EQ(b->isEnabled(), c.pager) << c.n;
        EXPECT_EQ(shown(w.Ch1), c.pages[0]) << c.n;
        EXPECT_EQ(shown(w.Ch2), c.pages[0]) << c.n;
        int step = 1;
        // Index 1 is ">" and index 0 is "<". Only the zone frame is paged here, and the boundary
        // frame must stay on its first page.
        for (int index : {1, 1, 0, 0}) {
            w.Cmd2_Click(index);
            EXPECT_EQ(shown(w.Ch2), c.pages[size_t(step)]) << c.n << " step " << step;
            EXPECT_EQ(shown(w.Ch1), c.pages[0]) << c.n;
            ++step;
        }
    }
    // Item 8 stands at the top of the second column, and first after one ">".
    ВыборГраницЗон.СписокГраниц = items(20, "Граница ");
    VibNom w(1);
    EXPECT_EQ(w.Ch1[7]->text(), "Граница 8");
    // Positions are in twips: columns start at x 240 and 2880, rows at y 240 plus 360 per row.
    // After one ">" item 20 is the sixth in the second column, which gives y = 240 + 360 * 5.
    EXPECT_EQ(w.Ch1[7]->geometry().topLeft(), QPoint(ТвипыВПиксели(2880), ТвипыВПиксели(240)));
    w.Cmd1_Click(1);
    EXPECT_EQ(w.СтолбецГраниц(), 1);
    EXPECT_EQ(w.Ch1[7]->geometry().topLeft(), QPoint(ТвипыВПиксели(240), ТвипыВПиксели(240)));
    EXPECT_EQ(w.Ch1[19]->geometry().topLeft(), QPoint(ТвипыВПиксели(2880), ТвипыВПиксели(240 + 360 * 5)));
}

// After loading, every box is ticked, including those marked "(ЕЗП)". "+" ticks all except the
// "(ЕЗП)" items; the Latin "(ezp)" item is not treated that way and is ticked.
TEST_F(BoundsChoiceWindow, TickAllLeavesSingleLandUsesOut) {
    ВыборГраницЗон.СписокГраниц = "/*/50:1/*/(ЕЗП) 50:2/*/50:3";
    ВыборГраницЗон.СписокЗон = "/*/(ezp) 1/*/(ЕЗП)";
    VibNom w(1);
    for (QCheckBox* b : w.Ch1)
        EXPECT_TRUE(b->isChecked()); // all ticked after load
    w.Отметить_Click(0);
    w.Отметить1_Click(0);
    for (QCheckBox* b : w.Ch1)
        EXPECT_FALSE(b->isChecked());
    w.Отметить[1]->click();
    w.Отметить1[1]->click();
    EXPECT_EQ(w.Отметить[1]->text(), "+");
    EXPECT_EQ(w.Отметить[1]->toolTip(), "Отметить все");
    std::vector<bool> ticked;
    for (QCheckBox* b : w.Ch1)
        ticked.push_back(b->isChecked());
    for (QCheckBox* b : w.Ch2)
        ticked.push_back(b->isChecked());
    EXPECT_EQ(ticked, std::vector<bool>({true, false, true, true, false}));
}

TEST_F(BoundsChoiceWindow, Answers) {
    struct Case {
        bool block;            // ЕстьГраницаКвартала
        bool untickBlock;      // the user unticks the block box
        QString bounds, zones; // lists in
        std::vector<int> untickZones;
        QString boundsOut, zonesOut;
        bool blockOut;
    };
    const Case cases[] = {
        {false, false, "", "", {}, "", "", false},
        {true, false, "", "", {}, "", "", true},
        {true, true, "/*/a/*/b", "/*/x/*/y/*/z", {1}, "/*/0/*/1", "/*/0/*/2", false},
        {false, false, "", "/*/x/*/y", {0, 1}, "", "", false},
    };
    for (const Case& c : cases) {
        // The aggregate fills the boundaries, the zones, the block flag and a fourth field, set to
        // true here.
        ВыборГраницЗон = {c.bounds, c.zones, c.block, true};
        VibNom w(254);
        EXPECT_EQ(w.Check1->isEnabled(), c.block);
        EXPECT_EQ(w.Check1->isChecked(), c.block);
        if (c.untickBlock) w.Check1->click();
        for (int z : c.untickZones)
            w.Ch2[size_t(z)]->click();
        w.OKButton->click();
        EXPECT_EQ(РезультатДиалога, -1);
        EXPECT_EQ(ВыборГраницЗон.СписокГраниц, c.boundsOut);
        EXPECT_EQ(ВыборГраницЗон.СписокЗон, c.zonesOut);
        EXPECT_EQ(ВыборГраницЗон.ИмпортГраницыКвартала, c.blockOut);
        // None of these answers may raise a message.
        EXPECT_TRUE(dlg::script::asked().empty());
    }
}

TEST_F(BoundsChoiceWindow, TabLimitKeepsTheWindowOpenThenCancel) {
    ВыборГраницЗон.СписокЗон = "/*/x";
    // Inside the modal, OK meets the tab limit, so the scripted Ok answers the warning and the
    // window stays open with result 0. Cancel then closes it.
    dlg::script::modal([](QDialog& d) {
        auto& w = dynamic_cast<VibNom&>(d);
        w.OKButton_Click();
        EXPECT_EQ(РезультатДиалога, 0);
        w.CancelButton_Click();
        return d.result();
    });
    dlg::script::answer(dlg::Answer::Ok); // the warning
    ПоказатьВыборГраницЗон(255);
    EXPECT_EQ(РезультатДиалога, 0);
    // The warning is the second dialog recorded, after the window itself.
    ASSERT_EQ(dlg::script::asked().size(), 2u);
    EXPECT_EQ(dlg::script::asked()[1].text, "Невозможно добавить разделы, т.к. это превысит максимально "
                                            "допустимое количество разделов: 255.");
    EXPECT_EQ(dlg::script::asked()[1].icon, dlg::Icon::Exclamation);
}

} // namespace
