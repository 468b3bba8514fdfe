// The text, spreadsheet and MapInfo parameter windows and the drive choice,
// driven offscreen: what they open with, what OK stores, what Cancel keeps.
#include "core/DialogState.h"
#include "import/coordinates/ImportParameters.h"
#include "import/coordinates/MifColumns.h"
#include "import/coordinates/frmDrive.h"
#include "import/coordinates/frmEx.h"
#include "import/coordinates/frmImTxt.h"
#include "import/coordinates/frmMIF.h"
#include "platform/Dialogs.h"
#include "platform/Settings.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStorageInfo>
#include <QTest>
#include <QToolButton>
#include <gtest/gtest.h>

namespace {

// The seven keys the text window writes under "User": a separator, three flags and three column
// numbers. stored() reads them back in this same order.
const char* const textKeys[] = {"sImT0", "bImTp00", "bImTp10", "bImTp20", "iImT00", "iImT10", "iImT20"};

class TextWindow : public ::testing::Test {
  protected:
    // SetUp clears every key, sets ПараметрДиалога back to 0 and empties the dialog script. Each
    // test then opens on defaults with no recorded messages, and the indexed expectations below
    // read slot 0.
    void SetUp() override {
        for (const char* k : textKeys)
            settings::remove("User", k);
        ПараметрДиалога = 0;
        dlg::script::clear();
    }
    // A key that was never written reads back as the "?" fallback, so a window that stored nothing
    // gives seven "?".
    QStringList stored() const {
        QStringList out;
        for (const char* k : textKeys)
            out << settings::get("User", k, "?");
        return out;
    }
};

TEST_F(TextWindow, OpensWithTheDefaultsAndOkStoresWhatItShows) {
    {
        frmImTxt w;
        // РезультатДиалога stays 0 while the window is open. OK sets it to -1, as the checks after
        // the block show.
        EXPECT_EQ(РезультатДиалога, 0);
        EXPECT_TRUE(w.Option1[0]->isChecked());
        EXPECT_TRUE(w.Check1[0]->isEnabled() && w.Check1[0]->isChecked());
        EXPECT_TRUE(w.Check1[1]->isEnabled() && w.Check1[1]->isChecked());
        EXPECT_FALSE(w.Text1->isEnabled());
        EXPECT_EQ(w.Text1->text(), ";");
        EXPECT_TRUE(w.Check2->isChecked());
        EXPECT_EQ(w.Text2[0]->text(), "0");
        EXPECT_EQ(w.Text2[1]->text(), "1");
        EXPECT_EQ(w.Text2[2]->text(), "2");
        // Tab disables the blank options; their shown states are still stored.
        w.Option1[1]->setChecked(true);
        EXPECT_FALSE(w.Check1[0]->isEnabled());
        w.Check2->click();
        EXPECT_FALSE(w.Text2[0]->isEnabled());
        EXPECT_FALSE(w.UpDn1[0]->isEnabled());
        // The fractional entry comes back stored as 2: see the fifth stored value and Столбцы[0].
        w.Text2[0]->setText("2.5");
        w.Text2[2]->setText("7");
        w.OKButton_Click();
    }
    EXPECT_EQ(РезультатДиалога, -1);
    // The order follows textKeys: the tab separator, the three flags written as "0" or "-1", then
    // the columns 2, 1 and 7 from Text2.
    EXPECT_EQ(stored(), (QStringList{"\t", "0", "-1", "-1", "2", "1", "7"}));
    // Besides the settings, OK fills the in-memory record at index 0, the slot chosen in SetUp.
    const ПараметрыТекста& t = ИмпортКоординат.ПараметрыТекста;
    EXPECT_EQ(t.Разделитель[0], u'\t');
    EXPECT_FALSE(t.СОбозначениями[0]);
    EXPECT_EQ(t.Столбцы[0], 2);

    // A character of one's own comes back selected; an empty one is a blank.
    for (const char* typed : {";", ""}) {
        {
            frmImTxt w;
            w.Option1[2]->setChecked(true);
            w.Text1->setText(typed);
            w.OKButton_Click();
        }
        // A fresh window reads back what the last one stored. ";" reopens on the own-character
        // option, while an empty character falls back to the first option and enables Check1[0]
        // again.
        frmImTxt again;
        EXPECT_EQ(again.Option1[2]->isChecked(), *typed != 0) << typed;
        EXPECT_EQ(again.Option1[0]->isChecked(), *typed == 0) << typed;
        EXPECT_EQ(again.Check1[0]->isEnabled(), *typed == 0) << typed;
    }
}

TEST_F(TextWindow, CancelKeepsTheSettingsAndArrowsStayWithinBounds) {
    frmImTxt w;
    w.Option1[2]->setChecked(true);
    w.Text2[1]->setText("998");
    // Each call steps Text2[1] up by one: 998 becomes 999, and the second call leaves 999, the
    // upper bound.
    w.UpDn1_Change(1, 1);
    w.UpDn1_Change(1, 1);
    EXPECT_EQ(w.Text2[1]->text(), "999");
    w.Text2[2]->setText("0");
    w.UpDn1[5]->click(); // the down arrow of Y
    // At 0 the down arrow changes nothing, so 0 is the lower bound of the arrows.
    EXPECT_EQ(w.Text2[2]->text(), "0");
    w.show();
    QTest::keyClick(&w, Qt::Key_Escape); // Esc does nothing here
    EXPECT_TRUE(w.isVisible());
    w.CancelButton_Click();
    EXPECT_EQ(РезультатДиалога, 0);
    // Cancel writes none of the seven keys.
    EXPECT_EQ(stored(), (QStringList{"?", "?", "?", "?", "?", "?", "?"}));

    ПараметрДиалога = 9; // a mode outside 0..2 is 0
    frmImTxt nine;
    // The first option stands for a space, so OK on an untouched window stores " " as the
    // separator.
    nine.OKButton_Click();
    EXPECT_EQ(settings::get("User", "sImT0", "?"), " ");
}

// The captions say how the columns count; OK refuses a column that cannot be
// read from the file's lines, with a message, and the window stays open.
TEST_F(TextWindow, OkRefusesColumnsTheLinesDoNotHaveAndStaysOpen) {
    // Two lines with three and four fields. The messages report 4, so columns are checked against
    // the longest line.
    const QString text = "1;100;200\r\n2;110;210;x\r\n";
    const QString tooFew = " больше количества столбцов в строках файла \"/d/p.txt\" (4).";
    struct Case {
        bool semicolon, names;
        const char *name, *x, *y;
        QString message;
    } cases[] = {
        {true, true, "1", "0", "3", "Номер столбца X должен быть не меньше 1: столбцы считаются с 1."},
        {true, true, "1", "2", "0", "Номер столбца Y должен быть не меньше 1: столбцы считаются с 1."},
        {true, true, "-1", "2", "3",
         "Номер столбца обозначений точек не может быть меньше 0 (0 - без обозначений)."},
        {true, true, "5", "2", "3", "Номер столбца обозначений точек (5)" + tooFew},
        {true, true, "1", "5", "3", "Номер столбца X (5)" + tooFew},
        {true, true, "1", "2", "5", "Номер столбца Y (5)" + tooFew},
        {false, true, "1", "2", "3",
         "В строках файла \"/d/p.txt\" нет выбранного разделителя. Выберите другой разделитель."},
        {true, false, "9", "2", "3", ""}, // names off: their column is not read
        {true, true, "0", "2", "4", ""},  // 0: no names; the longest line has a fourth field
    };
    // type() imitates a user (focus, select all, Delete, then key by key), so the boxes' key
    // handling sees real input.
    const auto type = [](QLineEdit* box, const char* text) {
        box->setFocus();
        box->selectAll();
        QTest::keyClick(box, Qt::Key_Delete);
        QTest::keyClicks(box, text);
    };
    // Each case starts with no messages and no stored keys, so what is seen belongs to that case
    // alone.
    for (const Case& c : cases) {
        dlg::script::clear();
        for (const char* k : textKeys)
            settings::remove("User", k);
        frmImTxt w;
        // The window gets the file text to check the columns against. The path appears only inside
        // the quoted messages.
        w.ПроверятьПоФайлу(text, "/d/p.txt");
        w.show();
        // Mouse and key clicks need a shown, exposed window so the real widget handlers run.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
        if (c.semicolon)
            QTest::mouseClick(w.Option1[2], Qt::LeftButton, {}, QPoint(5, w.Option1[2]->height() / 2));
        type(w.Text2[0], c.name);
        if (!c.names) QTest::mouseClick(w.Check2, Qt::LeftButton, {}, QPoint(5, w.Check2->height() / 2));
        type(w.Text2[1], c.x);
        type(w.Text2[2], c.y);
        QTest::mouseClick(w.findChild<QPushButton*>("OKButton"), Qt::LeftButton);
        // Gathers the text of every message the window raised through dlg. An accepted OK must
        // raise none.
        const QStringList asked = [] {
            QStringList out;
            for (const dlg::Asked& a : dlg::script::asked())
                out << a.text;
            return out;
        }();
        if (c.message.isEmpty()) {
            EXPECT_TRUE(asked.isEmpty()) << asked.join('|').toStdString();
            EXPECT_EQ(РезультатДиалога, -1);
            EXPECT_FALSE(w.isVisible());
        } else {
            EXPECT_EQ(asked, QStringList{c.message}) << c.x << c.y;
            EXPECT_EQ(РезультатДиалога, 0);
            EXPECT_TRUE(w.isVisible()) << "the window stays open";
            EXPECT_EQ(stored(), (QStringList{"?", "?", "?", "?", "?", "?", "?"})) << "nothing is stored";
        }
    }
}

// Group titles are gathered in findChildren order, so the test fixes both their wording and their
// order.
TEST_F(TextWindow, CaptionsSayHowColumnsCount) {
    frmImTxt w;
    QStringList captions;
    for (const QGroupBox* g : w.findChildren<QGroupBox*>())
        captions << g->title();
    captions << w.Check2->text();
    EXPECT_EQ(captions,
              (QStringList{"Разделитель", "Столбцы (считая с 1)", "Обозначения точек, столбец (0 - нет):"}));
}

TEST_F(TextWindow, CleaningFollowsTheCaptions) {
    ПараметрыТекста& t = ИмпортКоординат.ПараметрыТекста;
    struct Case {
        bool join, dropLeading;
        const char* expected;
    } cases[] = {{true, false, " 1 2 3"},
                 {false, true, "1   2  3"},
                 {true, true, "1 2 3"},
                 {false, false, "  1   2  3"}};
    // Slot 1's flags drive ОчиститьСтрокуТекста(s, 1). Joining alone keeps one leading space (" 1
    // 2 3"). Dropping alone keeps the inner runs ("1   2  3"). Neither flag returns the line
    // unchanged.
    for (const Case& c : cases) {
        t.МногоПробеловКакОдин[1] = c.join;
        t.УдалитьНачальныеПробелы[1] = c.dropLeading;
        EXPECT_EQ(ОчиститьСтрокуТекста("  1   2  3", 1), c.expected);
    }
}

class SpreadsheetWindow : public ::testing::Test {
  protected:
    // The whole import record is reset and then given its starting values, which are the letters B
    // and A and start row 4 that the window opens with.
    void SetUp() override {
        ИмпортКоординат = {};
        НачальныеЗначенияИмпорта();
        dlg::script::clear();
    }
    // p refers into the global record, so it sees what a test sets before opening and what OK
    // writes.
    ПараметрыExcel& p = ИмпортКоординат.ПараметрыExcel;
    // Collects each status text the window passes to its callback.
    QStringList statuses;
};

TEST_F(SpreadsheetWindow, ExcelAndWordFacesOpenFromTheRecord) {
    {
        frmEx w;
        EXPECT_EQ(w.windowTitle(), "Импорт из Microsoft Excel");
        EXPECT_FALSE(w.C1[0]->isHidden());
        EXPECT_TRUE(w.T2[0]->isHidden());
        EXPECT_TRUE(w.Frame3->isHidden());
        EXPECT_EQ(w.C1[0]->currentText(), "B");
        EXPECT_EQ(w.C1[2]->currentText(), "A");
        EXPECT_EQ(w.Text1[0]->text(), "4");
        EXPECT_EQ(w.O1[0]->text(), "до пустой строки");
        EXPECT_TRUE(w.O1[0]->isChecked());
        EXPECT_FALSE(w.Text1[1]->isEnabled());
        // Choosing the second row option enables the end-row box.
        w.O1[1]->setChecked(true);
        EXPECT_TRUE(w.Text1[1]->isEnabled());
    }
    // In Word mode the columns are numbers in T2: the letters B and A show as 2 and 1.
    p.РежимWord = true;
    frmEx w;
    EXPECT_EQ(w.windowTitle(), "Импорт из Microsoft Word");
    EXPECT_EQ(w.O1[0]->text(), "до конца таблицы");
    EXPECT_EQ(w.T2[0]->text(), "2");
    EXPECT_EQ(w.T2[2]->text(), "1");
}

TEST_F(SpreadsheetWindow, KeysAreFilteredAndChecksKeepTheWindowOpen) {
    frmEx w([this](const QString& s) { statuses << s; });
    w.show();
    QLineEdit* x = w.C1[0]->lineEdit();
    x->clear();
    // Typed lowercase letters become capitals: "a" then "b" gives "AB".
    QTest::keyClicks(x, "a");
    QTest::keyClicks(x, "b");
    EXPECT_EQ(x->text(), "AB");
    // A Cyrillic letter and a digit arrive as raw key events carrying only text. Both are dropped,
    // and each one posts the same status message.
    for (const QString& typed : {QString("ж"), QString("1")}) {
        QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, typed);
        QApplication::sendEvent(x, &press);
    }
    EXPECT_EQ(x->text(), "AB");
    EXPECT_EQ(statuses, (QStringList{"Нужно ввести английскую букву", "Нужно ввести английскую букву"}));
    w.Text1[0]->clear();
    // The letter is dropped from a number box: "1x0" leaves "10".
    QTest::keyClicks(w.Text1[0], "1x0");
    EXPECT_EQ(w.Text1[0]->text(), "10");
    EXPECT_EQ(statuses.last(), "Нужно ввести число");

    // X and Y set to the same letter are refused with an exclamation message. The record still
    // holds "B", so a refusal writes nothing.
    w.C1[1]->setEditText("AB");
    w.OKButton_Click();
    ASSERT_EQ(dlg::script::asked().size(), 1u);
    EXPECT_EQ(dlg::script::asked()[0].text, "Столбцы для ввода координат X и Y совпадают.");
    EXPECT_EQ(dlg::script::asked()[0].icon, dlg::Icon::Exclamation);
    EXPECT_TRUE(w.isVisible());
    EXPECT_EQ(p.Буквы[0], "B");

    w.C1[1]->setEditText("C");
    w.O1[1]->setChecked(true);
    w.Text1[1]->setText("5");
    w.OKButton_Click();
    // An end row of 5 lies below the start row of 10 and is refused.
    EXPECT_EQ(dlg::script::asked().back().text, "Номер конечной строки меньше, чем номер начальной строки.");
    w.Text1[1]->setText("50");
    w.OKButton_Click();
    // After acceptance the letters, the rows 10 and 50, and the off "to empty row" flag from the
    // second option are all in the record.
    EXPECT_EQ(РезультатДиалога, -1);
    EXPECT_EQ(p.Буквы[0], "AB");
    EXPECT_EQ(p.Строки, (std::array<int, 2>{10, 50}));
    EXPECT_FALSE(p.ДоПустойСтроки);
}

TEST_F(SpreadsheetWindow, PlotModeHandsBackTheChosenPlot) {
    // Plot mode hides the column frame and shows the plot list Cm1. OK stores the chosen item's
    // data, here 2.
    p.РежимУчастка = true;
    frmEx w;
    EXPECT_EQ(w.windowTitle(), "Импорт из \"Тирлант\"");
    EXPECT_TRUE(w.Frame1->isHidden());
    EXPECT_FALSE(w.Frame3->isHidden());
    w.Cm1->addItem("Участок 1", 1);
    w.Cm1->addItem("Участок 2", 2);
    w.Cm1->setCurrentIndex(1);
    w.OKButton_Click();
    EXPECT_EQ(p.Участок, 2);
    frmEx typed;
    typed.Cm1->addItem("Участок 1", 1);
    typed.Cm1->setEditText("свой");
    typed.OKButton_Click();
    // Text typed in place of a listed item gives plot 0, and it is still accepted.
    EXPECT_EQ(p.Участок, 0);
    EXPECT_EQ(РезультатДиалога, -1);
}

TEST(MifColumns, NamesFromTheMif) {
    const QString mif = "Version 300\r\nCharset \"WindowsCyrillic\"\r\nDelimiter \";\"\r\n  Columns 3\r\n"
                        "    Номер Char(10)\r\n\tКонтур Char(10)\r\n  Прим Char(254)\r\nData\r\n";
    struct Case {
        QString mif, mid;
        QStringList expected;
    } cases[] = {
        {mif, "1;2;3", {"Номер", "Контур", "Прим"}},
        {mif, "1;2;3;4;5", {"Номер", "Контур", "Прим", "4", "5"}},
        {mif, "1;2", {"Номер", "Контур"}},
        {"Version 300\nData\n", "1\t2", {"1", "2"}},
        {"Version 300\nColumns 2\nID Integer\n\nData\n", "1\t2", {"ID", "2"}},
    };
    // Names come from the Columns block with leading spaces and tabs dropped. Mid fields beyond
    // the declared names are named by their 1-based position ("4", "5"). Extra names beyond the
    // fields are cut off. Without a Columns block every field gets its position.
    for (const Case& c : cases)
        EXPECT_EQ(ИменаСтолбцовMIF(c.mif, c.mid), c.expected) << c.mid.toStdString();
    // The keyword is matched in any case. Without it, tab is the separator.
    EXPECT_EQ(РазделительMID("x\ndelimiter \",\"\n"), ",");
    EXPECT_EQ(РазделительMID("x\n"), "\t");
}

TEST(MifWindow, PositionsOrNamesAndTheNumberingBox) {
    ИмпортКоординат.ПараметрыMapInfo = {};
    for (bool positions : {true, false}) {
        // koordIm decides what OK stores. When it is set, it stores combo positions: "2" for Номер
        // and "0" for "(нет)", with notes left at "-1". Otherwise it stores the item texts, with
        // notes left "".
        frmMIF::koordIm = positions;
        frmMIF w;
        w.Заполнить({"ID", "Номер"});
        EXPECT_EQ(w.Combo2->itemText(0), "(нет)");
        w.Combo1->setCurrentIndex(2);
        w.Combo2->setCurrentIndex(0);
        w.Check1->setChecked(true);
        w.Check1_Click();
        // Turning on numbering disables the contour combo, yet its choice is still stored.
        EXPECT_FALSE(w.Combo2->isEnabled());
        w.OKButton_Click();
        const ПараметрыMapInfo& p = ИмпортКоординат.ПараметрыMapInfo;
        EXPECT_EQ(p.СтолбецОбозначений, positions ? "2" : "Номер");
        EXPECT_EQ(p.СтолбецКонтуров, positions ? "0" : "(нет)");
        EXPECT_EQ(p.СтолбецПримечаний, positions ? "-1" : "");
        EXPECT_TRUE(p.НумероватьКонтуры);
        // OK leaves koordIm as the test set it.
        EXPECT_EQ(frmMIF::koordIm, positions);
    }
    ИмпортКоординат.ПараметрыMapInfo.СтолбецОбозначений = "было";
    frmMIF w;
    w.Заполнить({"ID"});
    w.Combo1->setCurrentIndex(1);
    // Closing without OK leaves the stored name as it was.
    w.close();
    EXPECT_EQ(ИмпортКоординат.ПараметрыMapInfo.СтолбецОбозначений, "было");
}

TEST(DriveWindow, ExistingDrivesOnly) {
    dlg::script::clear();
    const QString root = QStorageInfo::root().rootPath();
    // A stored drive that does not exist opens on the root instead.
    ВыбранныйДиск = "/нет такого диска";
    {
        frmDrive w;
        EXPECT_EQ(w.Drive1->currentText(), root);
        EXPECT_EQ(РезультатДиалога, 0);
        w.Drive1->addItem("/нет такого диска");
        w.Drive1->setCurrentIndex(w.Drive1->count() - 1);
        w.show();
        w.OKButton_Click();
        ASSERT_EQ(dlg::script::asked().size(), 1u);
        EXPECT_EQ(
            dlg::script::asked()[0].text,
            "Выбранный диск не существует, либо не готов носитель. Выберите другой диск или нажмите Отмена.");
        // Choosing a missing drive raises the message and keeps the window open. Cancel then
        // clears ВыбранныйДиск to "".
        EXPECT_TRUE(w.isVisible());
        w.CancelButton_Click();
        EXPECT_EQ(РезультатДиалога, 0);
        EXPECT_EQ(ВыбранныйДиск, "");
    }
    ВыбранныйДиск = root;
    {
        frmDrive w;
        EXPECT_EQ(w.Drive1->currentText(), root);
        w.OKButton_Click();
        EXPECT_EQ(РезультатДиалога, -1);
        EXPECT_EQ(ВыбранныйДиск, root);
    }
    {
        frmDrive w;
        w.show();
        w.close(); // the close box keeps the drive
        EXPECT_EQ(РезультатДиалога, 0);
        EXPECT_EQ(ВыбранныйДиск, root);
    }
}

} // namespace
