/*
 * Tests the address window frmAdres and its helpers: the twip layout of each mode, the search for
 * the classifier file, and the window's filling, code building, questions and saving against an
 * in-memory fixture classifier. The fixture loads field descriptions once per suite. For each test
 * it takes a fresh classifier, resets the document version to 6 and wires the window's link to a
 * settings map, a fixed title and a recorder of written fields. open() builds the call and the
 * window; a test then drives handlers or real key and mouse events and reads the outcome from
 * call, written and РезультатДиалога. Scripted dialog answers must all be used by TearDown.
 */
#include "address/frmAdres.h"
#include "ClassifierFixture.h"
#include "address/AddressCommands.h"
#include "address/AddressLayout.h"
#include "core/DialogState.h"
#include "core/DocumentState.h"
#include "core/Text.h"
#include "definitions/AddressTypes.h"
#include "definitions/Definitions.h"
#include "platform/Dialogs.h"
#include "platform/Twips.h"
#include "testsupport.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>
#include <map>

namespace {

using dlg::Answer;

class AddressWindow : public ::testing::Test {
  protected:
    // Descriptions and address element types are loaded once for the suite; the version is set
    // again in SetUp because some tests change it.
    static void SetUpTestSuite() {
        ВерсияДокумента = 6;
        ЗагрузитьОписаниеПолей();
        ПрименитьВерсиюОписаний();
        ЗаполнитьТипыАдресныхЭлементов();
    }
    void SetUp() override {
        dlg::script::clear();
        ВерсияДокумента = 6;
        store = fixtureClassifier();
        // A missing key reads as an empty text, since map's operator[] inserts a default value.
        link.настройка = [this](const QString& key) { return settings[key]; };
        link.заголовок = [] { return QStringLiteral("План * "); };
        // Records each field the window writes through the link, in order. In these tests only
        // mode 0 with owner "План" writes; other cases leave it empty.
        link.записатьПоле = [this](int id, const QString& v) { written.emplace_back(id, v); };
        // Reset so that the -1 which OK sets is seen only when this test's OK accepted.
        РезультатДиалога = 0;
    }
    void TearDown() override { EXPECT_EQ(dlg::script::pending(), 0u); }

    std::unique_ptr<frmAdres> open(int mode, const QString& stored = QString(),
                                   const QString& owner = "План") {
        // A fresh call each time, so a result from a previous window cannot leak into the next. 7
        // and 8 are the field ids the window writes its value and its text to.
        call = ВызовОкнаАдреса();
        call.режим = mode;
        call.исходный = stored;
        call.isOwner = owner;
        call.полеЗначения = 7;
        call.полеТекста = 8;
        return std::make_unique<frmAdres>(call, link, store, nullptr);
    }
    // Converts layout twips into pixels to compare with real widget sizes.
    static int px(int twips) { return ТвипыВПиксели(twips); }

    MemoryClassifierStore store;
    СвязьОкнаАдреса link;
    std::map<QString, QString> settings;
    std::vector<std::pair<int, QString>> written;
    // Kept as a member because tests read the window's outcome from it after OK, such as
    // новоеЗначение and записаноОкном.
    ВызовОкнаАдреса call;
};

// Sizes are in twips. Mode 4 with the flag is exactly 360 taller than mode 2 without it (4395
// against 4035 for the frame, 5210 against 4850 for the window), and Txt1 moves down the same 360.
TEST(AddressLayout, SizesOfTheModes) {
    РаскладкаОкнаАдреса w = раскладкаОкнаАдреса(0, false);
    EXPECT_EQ(w.windowWidth - РамкаОкнаШирина, 10650);
    EXPECT_EQ(w.windowHeight - РамкаОкнаВысота, 4680);
    EXPECT_FALSE(w.txt3.visible);
    EXPECT_FALSE(w.Label1[17].visible);
    EXPECT_EQ(w.captions[9], "Регион:");

    w = раскладкаОкнаАдреса(2, false);
    EXPECT_EQ(w.Frame1.width, 5205);
    EXPECT_EQ(w.Frame1.height, 4035);
    EXPECT_EQ(w.windowWidth, 5340);
    EXPECT_EQ(w.windowHeight, 4850);
    EXPECT_EQ(w.Frame1.left, 50);
    // In the compact mode the buttons are right-aligned to the frame: Cancel ends at the frame's
    // width and OK sits 50 twips to its left.
    EXPECT_EQ(w.Command2.left + w.Command2.width, w.Frame1.width);
    EXPECT_EQ(w.Command1.left, w.Command2.left - 50 - w.Command1.width);
    EXPECT_EQ(w.Command1.top, 4085);
    EXPECT_FALSE(w.PasteOther.visible);
    EXPECT_FALSE(w.Com[6].visible);
    EXPECT_EQ(w.captions[1], "ОКАТО:");
    EXPECT_EQ(w.captions[12], "! КЛАДР:");
    EXPECT_EQ(w.captions[5], "ОКТМО:");
    EXPECT_EQ(w.Txt2.top, 3240);
    EXPECT_EQ(w.Label1[12].top, w.Txt2.top);

    w = раскладкаОкнаАдреса(4, true);
    EXPECT_EQ(w.Frame1.height, 4395);
    EXPECT_EQ(w.windowHeight, 5210);
    EXPECT_EQ(w.Txt1.top, 2880 + 360);
    EXPECT_EQ(w.Com[0].top, 1080);
    EXPECT_TRUE(w.chkRF.visible);

    w = раскладкаОкнаАдреса(6, true);
    EXPECT_FALSE(w.Note.visible);
    EXPECT_EQ(w.Txt1.top, 1320);
    EXPECT_EQ(w.txt3.top, 2040);
    EXPECT_EQ(w.Label1[17].top, 2040) << "the right column does not move";
    EXPECT_EQ(w.captions[3], "! Код КЛАДР:");
    EXPECT_EQ(w.captions[9], "! Регион:");
    EXPECT_EQ(w.captions[0], "МО:");
    EXPECT_EQ(w.windowHeight - РамкаОкнаВысота, 4680 + 360);

    w = раскладкаОкнаАдреса(3, false);
    EXPECT_EQ(w.captions[2], "ОКАТО:");
    EXPECT_EQ(w.captions[3], "! КЛАДР:");
    EXPECT_TRUE(w.txt3.visible && w.txt3.enabled);

    // показатьФлажокРФ takes the document version and the mode. Of these cases, version 6 shows
    // the flag in mode 4, version 63 only in mode 1, and version 3 in mode 1 does not show it.
    EXPECT_TRUE(показатьФлажокРФ(6, 4));
    EXPECT_FALSE(показатьФлажокРФ(63, 4));
    EXPECT_TRUE(показатьФлажокРФ(63, 1));
    EXPECT_FALSE(показатьФлажокРФ(3, 1));
}

// The order traced here: a given path that exists wins, with backslashes and a path relative to
// the program folder accepted. A given path that is missing, or no path, falls to kladr.mdb in the
// subfolder of the program folder before that of the documents folder. With no folders, a file
// named kladr in home is used if present, else home/kladr.mdb.
TEST(AddressWindowPath, ClassifierFileCandidates) {
    const QString home = testsupport::freshDir("kladr");
    const QString own = home + "/own.mdb", program = home + "/pf", docs = home + "/docs";
    QDir().mkpath(program + "/Тирлант ФИАС");
    QDir().mkpath(docs + "/Тирлант ФИАС");
    testsupport::writeBytes(docs + "/Тирлант ФИАС/kladr.mdb", "x");
    EXPECT_EQ(ПутьККлассификатору(own, program, docs, home), docs + "/Тирлант ФИАС/kladr.mdb");
    testsupport::writeBytes(own, "x");
    QString windowsPath = own;
    windowsPath.replace('/', '\\');
    EXPECT_EQ(ПутьККлассификатору(windowsPath, program, docs, home), own);
    EXPECT_EQ(ПутьККлассификатору("own.mdb", program, docs, home), own) << "relative to the program folder";
    testsupport::writeBytes(program + "/Тирлант ФИАС/kladr.mdb", "x");
    EXPECT_EQ(ПутьККлассификатору("", program, docs, home), program + "/Тирлант ФИАС/kladr.mdb");
    EXPECT_EQ(ПутьККлассификатору("", "", "", home), home + "/kladr.mdb");
    testsupport::writeBytes(home + "/kladr", "x");
    EXPECT_EQ(ПутьККлассификатору("", "", "", home), home + "/kladr");
}

TEST_F(AddressWindow, PlainFormWithoutClassifier) {
    // A failed open with code 3024 leaves the form usable without a classifier: the title says so,
    // the region list is empty and no message is shown.
    store.result = {3024, "нет файла"};
    auto w = open(0);
    EXPECT_EQ(w->windowTitle(), "Адрес (классификатор не найден)");
    EXPECT_FALSE(w->КлассификаторОткрыт);
    EXPECT_EQ(w->Com[0]->count(), 0);
    EXPECT_FALSE(w->Name_Cons->isHidden()) << "mode 0 from the main window shows the association";
    EXPECT_TRUE(w->txt3->isHidden());
    EXPECT_EQ(w->Com[9]->findText("_ литера"), -1);
    // Without a classifier the house list still has its 8 items, and the letter item is absent in
    // mode 0.
    EXPECT_EQ(w->Com[7]->count(), 8);

    w->Com[0]->setEditText("Москва г");
    w->Com[6]->setEditText("Тверская ул");
    w->Com[7]->setEditText("12 д");
    w->Com_Validate(0);
    w->Command1_Click();
    EXPECT_EQ(РезультатДиалога, -1);
    ASSERT_EQ(written.size(), 2u);
    // The value is an apostrophe-separated list of 17 slots in the same order as the stored list
    // of the next test. Slot 3 holds the region, 7 the street and 8 the house; the rest stay
    // empty.
    EXPECT_EQ(written[0], std::make_pair(7, QString("'''Москва г''''Тверская ул'12 д''''''''")));
    // The text joins the non-empty parts with ", " after the country name.
    EXPECT_EQ(written[1], std::make_pair(8, QString("Российская Федерация, Москва г, Тверская ул, 12 д")));
    EXPECT_TRUE(call.записаноОкном);
    EXPECT_TRUE(dlg::script::asked().empty());
}

TEST_F(AddressWindow, AnotherDatabaseErrorIsShownAndTheStoredAddressStays) {
    // Any other error code is reported as its message followed by the code, with the exclamation
    // icon, and the stored address still fills the boxes.
    store.result = {3051, "Файл повреждён. "};
    auto w = open(1, "<Address><KLADR>7700000000000</KLADR><Region>77!Москва г</Region></Address>");
    ASSERT_EQ(dlg::script::asked().size(), 1u);
    EXPECT_EQ(dlg::script::asked()[0].text, "Файл повреждён. 3051");
    EXPECT_EQ(dlg::script::asked()[0].icon, dlg::Icon::Exclamation);
    EXPECT_EQ(w->Com[0]->currentText(), "Москва г");
    EXPECT_EQ(w->Txt2->text(), "7700000000000");
    EXPECT_FALSE(w->chkRF->isChecked()) << "the stored XML says where the address lies";
}

TEST_F(AddressWindow, StoredValuesFillTheBoxesOfTheMode) {
    // A stored list of 17 apostrophe-separated parts read by position. For example part 10 "5 кв"
    // goes to Com[10] and part 11 "3 строен" to Com[9].
    const QString list =
        "77000000000000100020'45286585000'125009'Москва г'Центральный р-н'Зеленоград г'Малино "
        "д'Тверская ул'12 д'2 корп'5 кв'3 строен'Северный р-н'Заречный с/с'описание'иное'СНТ";
    auto w = open(0, list, "Заявление");
    EXPECT_EQ(w->Txt2->text(), "77000000000000100020");
    EXPECT_EQ(w->Com[10]->currentText(), "5 кв");
    EXPECT_EQ(w->Com[9]->currentText(), "3 строен");
    EXPECT_EQ(w->Note->toPlainText(), "описание");
    EXPECT_TRUE(w->Name_Cons->isHidden()) << "another window's address has no association";
    EXPECT_TRUE(w->Name_Cons->toPlainText().isEmpty());
    // The codes keep 19 of the stored 20 digits.
    EXPECT_EQ(w->коды.all(), "7700000000000010002");
    EXPECT_EQ(w->Com[9]->findText("_ литера"), -1);

    const QString xml =
        "<Address><KLADR>77000000000000100020</KLADR><OKTMO>45380000</OKTMO><Region>77!Москва "
        "г</Region><Street Name=\"Тверская\" Type=\"ул\"/><Level1 Type=\"д\" Value=\"12\"/><Note>"
        "описание</Note><NumberRoom>4</NumberRoom></Address>";
    // The same XML read in different modes. Mode 4 drops the street and note and shows OKTMO in
    // txt3. Mode 6 keeps the house but not the note, and mode 5 shows the room and the note.
    w = open(4, xml);
    EXPECT_EQ(w->Com[6]->currentText(), "") << "no street in a locality address";
    EXPECT_EQ(w->коды.КодУлицы, "0000");
    EXPECT_EQ(w->txt3->text(), "45380000");
    EXPECT_TRUE(w->Note->toPlainText().isEmpty());
    w = open(6, xml);
    EXPECT_TRUE(w->Note->toPlainText().isEmpty());
    EXPECT_EQ(w->Com[7]->currentText(), "12 д");
    EXPECT_GE(w->Com[9]->findText("_ литера"), 0);
    w = open(5, xml);
    EXPECT_EQ(w->txtNumberRoom->text(), "4");
    EXPECT_EQ(w->Note->toPlainText(), "описание");
    // A "- -" value leaves the region empty and checks the RF flag; with version 63 the flag is
    // hidden in mode 4.
    w = open(1, "- -");
    EXPECT_TRUE(w->Com[0]->currentText().isEmpty());
    EXPECT_TRUE(w->chkRF->isChecked());
    EXPECT_FALSE(w->chkRF->isHidden());
    ВерсияДокумента = 63;
    w = open(4);
    EXPECT_TRUE(w->chkRF->isHidden());
}

// The fixture classifier has three regions. Typing "мос" completes to "Москва г" with the added
// tail selected, and validation then sets region 77, the 13-digit code and the index. Picking a
// street extends the code to 17 digits. A house extends it to 19 and shows the house ranges in
// Label2, which makes the window taller.
TEST_F(AddressWindow, LevelsFromTheClassifierGiveTheCodes) {
    auto w = open(1);
    ASSERT_TRUE(w->КлассификаторОткрыт);
    EXPECT_EQ(w->Com[0]->count(), 3);

    w->Com[0]->setEditText("мос");
    w->Com_Change(0);
    EXPECT_EQ(w->Com[0]->currentText(), "Москва г");
    EXPECT_EQ(w->Com[0]->lineEdit()->selectedText(), "ква г");
    w->Com_Validate(0);
    EXPECT_EQ(w->коды.КодРегиона, "77");
    EXPECT_EQ(w->Txt2->text(), "7700000000000");
    EXPECT_EQ(w->Index1->text(), "101000");

    w->Com_GotFocus(6);
    EXPECT_EQ(w->Com[6]->count(), 3);
    w->Com[6]->setCurrentIndex(w->Com[6]->findText("Тверская ул"));
    w->Com_Click(6);
    EXPECT_EQ(w->Txt2->text(), "77000000000000100");
    w->Com_Validate(6);
    EXPECT_EQ(w->коды.КодУлицы, "0001");
    EXPECT_TRUE(w->Label2->isHidden());
    const int before = w->height();

    w->Com[7]->setEditText("12 д");
    w->Com_Validate(7);
    EXPECT_FALSE(w->Label2->isHidden());
    EXPECT_EQ(w->Label2->text(), "Дом в кладр (для сведения): Ч(2-20),Н(21-99),Ч");
    EXPECT_EQ(w->Txt2->text(), "7700000000000010002");
    EXPECT_GT(w->height(), before);

    w->Command1_Click();
    EXPECT_EQ(РезультатДиалога, -1);
    // Mode 1 saves XML to the call, OKATO before KLADR, and writes no field through the link.
    EXPECT_TRUE(call.новоеЗначение.startsWith(
        "<Address><OKATO>45286585002</OKATO><KLADR>7700000000000010002</KLADR>"))
        << call.новоеЗначение.toStdString();
    EXPECT_TRUE(written.empty());
}

// Lists are filled when a level gets focus and follow the levels above. The Moscow region offers
// two cities. After district 001 is chosen, the city list starts with Звенигород г without
// replacing the typed Одинцово г.
TEST_F(AddressWindow, LowerListsFollowTheLevelsAbove) {
    auto w = open(1);
    w->Com[0]->setEditText("Московская обл");
    w->Com_Validate(0);
    w->Com_GotFocus(2);
    EXPECT_EQ(w->Com[2]->count(), 2) << "the region's own cities";
    w->Com_GotFocus(1);
    w->Com[1]->setEditText("Одинцовский р-н");
    w->Com_Validate(1);
    EXPECT_EQ(w->коды.КодРайона, "001");
    w->Com[2]->setEditText("Одинцово г");
    w->Com_GotFocus(2);
    EXPECT_EQ(w->Com[2]->itemText(0), "Звенигород г");
    EXPECT_EQ(w->Com[2]->currentText(), "Одинцово г") << "the typed text stays";

    // A new region: the district text stays, its code falls back on leaving.
    w->Com[0]->setEditText("Москва г");
    w->Com_Validate(0);
    w->Com_GotFocus(1);
    // The new region has no districts in the fixture, so the list is empty while the typed text
    // stays.
    EXPECT_EQ(w->Com[1]->count(), 0);
    EXPECT_EQ(w->Com[1]->currentText(), "Одинцовский р-н");
    w->Com_Validate(1);
    EXPECT_EQ(w->коды.КодРайона, "000");
}

// ZapCombo stops at МаксимумЭлементовСписка items even when given four more, and it keeps the
// typed text.
TEST_F(AddressWindow, AListEndsAtItsLimitKeepingTheTypedText) {
    auto w = open(1);
    w->Com[1]->setEditText("Мой р-н");
    LevelFill fill{LevelFill::Fill, {}};
    for (int i = 0; i < МаксимумЭлементовСписка + 4; ++i)
        fill.rows.push_back(
            {QString::number(i), "р-н", "77" + QString::number(i).rightJustified(3, u'0'), "", ""});
    w->коды.КодРегиона = "77";
    w->ZapCombo(1, fill);
    EXPECT_EQ(w->Com[1]->count(), МаксимумЭлементовСписка);
    EXPECT_EQ(w->Com[1]->currentText(), "Мой р-н");
    w->Com_GotFocus(1);
    EXPECT_EQ(w->Com[1]->count(), МаксимумЭлементовСписка) << "the list was kept: its key was stored";
}

// Mode 3 reads and writes a Location element with the adrInp4 prefix; on save KLADR comes before
// Region whatever the stored order.
TEST_F(AddressWindow, ApplicantLocationAndCompactModes) {
    auto w = open(3, "<Location xmlns:adrInp4=\"adrInp4\"><adrInp4:Region>77!Москва г</adrInp4:Region>"
                     "<adrInp4:KLADR>7700000000000</adrInp4:KLADR></Location>");
    EXPECT_EQ(w->Com[0]->currentText(), "Москва г");
    EXPECT_EQ(w->Label1[3]->text(), "! КЛАДР:");
    w->Command1_Click();
    EXPECT_EQ(call.новоеЗначение,
              "<Location xmlns:adrInp4=\"adrInp4\"><adrInp4:KLADR>7700000000000</adrInp4:KLADR>"
              "<adrInp4:Region>77!Москва г</adrInp4:Region></Location>");

    w = open(2);
    EXPECT_TRUE(w->Com[6]->isHidden());
    EXPECT_TRUE(w->PasteOther->isHidden());
    // Mode 2 hides the street and PasteOther; its window is 360 twips taller than
    // раскладкаОкнаАдреса(2, false) gives.
    EXPECT_EQ(w->width(), px(5340 - РамкаОкнаШирина));
    EXPECT_EQ(w->height(), px(4850 + 360 - РамкаОкнаВысота));
    EXPECT_EQ(w->Label1[1]->text(), "ОКАТО:");
}

// Across versions 5 and 6 and all seven modes, each visible caption must fit its label when
// word-wrapped. It must also not overlap any visible non-label control directly inside Frame1.
TEST_F(AddressWindow, EveryCaptionIsReadWholeBesideItsControl) {
    for (int version : {5, 6})
        for (int mode = 0; mode <= 6; ++mode) {
            ВерсияДокумента = version;
            auto w = open(mode);
            const auto controls = w->Frame1->findChildren<QWidget*>(Qt::FindDirectChildrenOnly);
            for (QLabel* label : w->Label1) {
                if (label->isHidden()) continue;
                SCOPED_TRACE(QStringLiteral("version %1, mode %2: %3")
                                 .arg(version)
                                 .arg(mode)
                                 .arg(label->text())
                                 .toStdString());
                const QRect r = label->geometry();
                const QFontMetrics fm(label->font());
                // A very tall rectangle lets the text wrap freely, so the bounding box is the
                // width and height the wrapped caption really needs.
                const QRect needed =
                    fm.boundingRect(QRect(0, 0, r.width(), 100000), Qt::TextWordWrap, label->text());
                EXPECT_LE(needed.width(), r.width()) << "a word is cut";
                EXPECT_LE(needed.height(), r.height()) << "a line is cut";
                for (QWidget* c : controls)
                    if (!c->isHidden() && !qobject_cast<QLabel*>(c))
                        EXPECT_FALSE(c->geometry().intersects(r)) << c->objectName().toStdString();
            }
        }
}

// Here OK asks questions. The first, answered No, keeps the window open with result 0 and
// "Error!". Answering Yes to both saves a Location with region 99 and the house typed "д", and
// nothing goes through the link.
TEST_F(AddressWindow, QuestionsKeepTheWindowOpenAndOtherWindowsGetTheLocation) {
    auto w = open(0, QString(), "Сведения о заявителе");
    w->Com[7]->setEditText("12");
    dlg::script::answer(Answer::No);
    w->Command1_Click();
    EXPECT_EQ(РезультатДиалога, 0);
    EXPECT_EQ(call.новоеЗначение, "Error!");
    dlg::script::answer(Answer::Yes);
    dlg::script::answer(Answer::Yes);
    w->Command1_Click();
    EXPECT_EQ(РезультатДиалога, -1);
    EXPECT_EQ(call.новоеЗначение,
              "<Location><Region>99</Region><Level1 Type=\"д\" Value=\"12\"/></Location>");
    EXPECT_TRUE(written.empty());
}

// Clear empties the boxes. Cancel, and Escape in a level's line edit, set РезультатДиалога to 0
// and reject the window.
TEST_F(AddressWindow, ClearCancelEscapeAndOther) {
    auto w = open(1, "<Address><Region>77!Москва г</Region><Note>x</Note></Address>");
    w->clear_Click();
    EXPECT_TRUE(w->Com[0]->currentText().isEmpty());
    EXPECT_TRUE(w->Note->toPlainText().isEmpty());

    РезультатДиалога = 5;
    w->Command2_Click();
    EXPECT_EQ(РезультатДиалога, 0);
    EXPECT_EQ(w->result(), QDialog::Rejected);

    w = open(1);
    РезультатДиалога = 5;
    QTest::keyClick(w->Com[3]->lineEdit(), Qt::Key_Escape);
    EXPECT_EQ(РезультатДиалога, 0);

    // PasteOther asks first, and No leaves the boxes alone. Yes joins the non-empty address parts
    // with ", " into Other, skipping the "-" city, and clears the moved boxes and Txt1. The index
    // stays and is not moved, and the window shrinks to 5400 twips.
    settings["МПАдресБезПреф"] = "1";
    w = open(1);
    w->Com[0]->setEditText("Московская обл");
    w->Com[2]->setEditText("-");
    w->Com[6]->setEditText("Ленина ул");
    w->Txt1->setText("1");
    w->Index1->setText("101000");
    dlg::script::answer(Answer::No);
    w->PasteOther_Click();
    EXPECT_EQ(w->Com[0]->currentText(), "Московская обл");
    dlg::script::answer(Answer::Yes);
    w->PasteOther_Click();
    EXPECT_EQ(w->Other->toPlainText(), "Московская обл, Ленина ул");
    EXPECT_TRUE(w->Com[0]->currentText().isEmpty());
    EXPECT_TRUE(w->Com[6]->currentText().isEmpty());
    EXPECT_TRUE(w->Txt1->text().isEmpty());
    EXPECT_EQ(w->Index1->text(), "101000");
    EXPECT_EQ(w->height(), px(5400 - РамкаОкнаВысота));
    EXPECT_TRUE(dlg::script::asked()[0].text.startsWith("Перенести введенный адрес в реквизит \"Иное\"?\n"));

    // Without the type words printed, they are dropped.
    settings["МПАдресБезПреф"] = "0";
    w = open(1);
    w->Com[0]->setEditText("Московская обл");
    w->Com[6]->setEditText("Ленина");
    dlg::script::answer(Answer::Yes);
    w->PasteOther_Click();
    EXPECT_EQ(w->Other->toPlainText(), "Московская, Ленина");
}

// Typing Cyrillic letters as the keyboard sends them.
void type(QWidget* w, const QString& text) {
    // Sends each character as a press and release whose key code is Key_unknown and whose text is
    // the character.
    for (QChar c : text) {
        QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(c));
        QApplication::sendEvent(w, &press);
        QKeyEvent release(QEvent::KeyRelease, Qt::Key_unknown, Qt::NoModifier, QString(c));
        QApplication::sendEvent(w, &release);
    }
}

// With the window shown and active, typing completes the region and Backspace removes the selected
// completion. Return validates the level and moves focus to the next, whose list is filled on
// entry. Return in Txt2 moves focus to txt3.
TEST_F(AddressWindow, EnterMovesOnAndBackspaceTakesTheSuggestion) {
    auto w = open(1);
    w->show();
    QApplication::setActiveWindow(w.get());
    w->Com[0]->setFocus();
    type(w->Com[0]->lineEdit(), "мо");
    EXPECT_EQ(w->Com[0]->currentText(), "Москва г");
    QTest::keyClick(w->Com[0]->lineEdit(), Qt::Key_Backspace);
    EXPECT_EQ(w->Com[0]->lineEdit()->text().left(1), "М");
    type(w->Com[0]->lineEdit(), "осковская");
    EXPECT_EQ(w->Com[0]->currentText(), "Московская обл");
    QTest::keyClick(w->Com[0]->lineEdit(), Qt::Key_Return);
    EXPECT_EQ(w->коды.КодРегиона, "50") << "leaving the level validated it";
    EXPECT_TRUE(w->Com[1]->hasFocus() || w->Com[1]->lineEdit()->hasFocus());
    EXPECT_EQ(w->Com[1]->count(), 2) << "entering the district listed the region's districts";
    w->Txt2->setFocus();
    QTest::keyClick(w->Txt2, Qt::Key_Return);
    EXPECT_TRUE(w->txt3->hasFocus());
    w->close();
}

// For each stored address, clicking into the region and street boxes and tabbing out without
// change keeps the stored KLADR, OKATO and index. OK then saves them at the front of the XML and
// asks nothing.
TEST_F(AddressWindow, TabbingThroughUnchangedLevelsKeepsTheStoredCodes) {
    // A street the classifier does not know, and known streets stored with codes typed by hand
    // (the last in another letter case than its list item).
    struct Case {
        const char* street;
        const char* kladr;
        const char* okato;
        const char* index;
    } cases[] = {{"Name=\"Новая\" Type=\"ул\"", "77000000000000700", "45286599000", "125999"},
                 {"Name=\"Тверская\" Type=\"ул\"", "77000000000000900", "45286500001", "125099"},
                 {"Name=\"Арбатский\" Type=\"пер\"", "77000000000000800", "45286500002", "119088"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kladr);
        const QString stored =
            QStringLiteral("<Address><OKATO>%1</OKATO><KLADR>%2</KLADR><PostalCode>%3"
                           "</PostalCode><Region>77!Москва г</Region><Street %4/></Address>")
                .arg(c.okato, c.kladr, c.index, c.street);
        auto w = open(1, stored);
        ASSERT_TRUE(w->КлассификаторОткрыт);
        w->show();
        QApplication::setActiveWindow(w.get());
        for (int level : {0, 6}) {
            QTest::mouseClick(w->Com[size_t(level)]->lineEdit(), Qt::LeftButton);
            ASSERT_TRUE(w->Com[size_t(level)]->lineEdit()->hasFocus());
            QTest::keyClick(w->Com[size_t(level)]->lineEdit(), Qt::Key_Tab);
        }
        EXPECT_EQ(w->Txt2->text(), c.kladr);
        EXPECT_EQ(w->Txt1->text(), c.okato);
        EXPECT_EQ(w->Index1->text(), c.index);
        w->Command1_Click();
        EXPECT_EQ(РезультатДиалога, -1);
        EXPECT_TRUE(call.новоеЗначение.startsWith(
            QStringLiteral("<Address><OKATO>%1</OKATO><KLADR>%2</KLADR><PostalCode>%3</PostalCode>")
                .arg(c.okato, c.kladr, c.index)))
            << call.новоеЗначение.toStdString();
        EXPECT_TRUE(dlg::script::asked().empty());

        // A street the user picks does give its codes.
        w = open(1, stored);
        // Choosing another street from the list replaces the stored codes with that street's code
        // and index.
        w->Com_GotFocus(6);
        w->Com[6]->setCurrentIndex(w->Com[6]->findText("Арбат ул"));
        w->Com_Validate(6);
        EXPECT_EQ(w->Txt2->text(), "77000000000000200");
        EXPECT_EQ(w->Index1->text(), "119002");
    }
}

// Parts of a stored address longer than their boxes are shown and stored back
// whole; the limits hold only what the user types.
TEST_F(AddressWindow, StoredPartsLongerThanTheirBoxesStayWhole) {
    // 22 digits of code, 7 of index, 5000 note letters and 40000 room digits, all longer than
    // their boxes allow for typing.
    const QString kladr = QStringLiteral("7700000000000010002099"), index = QStringLiteral("1250091"),
                  note = QString(5000, QChar(u'з')), room = QString(40000, QChar(u'4'));
    const QString stored =
        QStringLiteral("<Address><KLADR>%1</KLADR><PostalCode>%2</PostalCode><Region>77!Москва "
                       "г</Region><Note>%3</Note><NumberRoom>%4</NumberRoom></Address>")
            .arg(kladr, index, note, room);
    auto w = open(5, stored);
    EXPECT_EQ(w->Txt2->text(), kladr);
    EXPECT_EQ(w->Index1->text(), index);
    EXPECT_EQ(w->Note->toPlainText(), note);
    EXPECT_EQ(w->txtNumberRoom->text(), room);
    w->show();
    QApplication::setActiveWindow(w.get());
    w->Index1->setFocus();
    w->Index1->end(false);
    QTest::keyClicks(w->Index1, "5");
    EXPECT_EQ(w->Index1->text(), index) << "typing is held to the box's limit";
    w->Note->setFocus();
    w->Note->moveCursor(QTextCursor::End);
    // Typing into the full note is refused, as with the index.
    QTest::keyClicks(w->Note, "x");
    EXPECT_EQ(w->Note->toPlainText(), note);
    w->Command1_Click();
    EXPECT_EQ(РезультатДиалога, -1);
    // Each part must appear whole between tags in the saved XML.
    for (const QString& part : {kladr, index, note, room})
        EXPECT_TRUE(call.новоеЗначение.contains(u'>' + part + u'<'))
            << call.новоеЗначение.left(300).toStdString();
    // Clears the dialog script before TearDown checks it for unused answers.
    dlg::script::clear();
}

// A note of megabytes is shown cut, with a line that says so: the box lays out
// its start in no time, cannot be typed into, and OK stores the note whole.
TEST_F(AddressWindow, AHugeStoredNoteIsShownCutAndStoredWhole) {
    QString note;
    // Builds a note of about two million characters from numbered pieces.
    note.reserve(2000000);
    while (note.size() < 2000000)
        note += QStringLiteral("примечание ") + QString::number(note.size()) + u' ';
    note = note.trimmed(); // the window trims the stored parts
    const QString stored =
        QStringLiteral(
            "<Address><KLADR>7700000000000010002099</KLADR><Region>77!Москва г</Region><Note>%1</Note>"
            "<Other>иное</Other></Address>")
            .arg(note);
    auto w = open(5, stored);
    const QString shown = w->Note->toPlainText();
    // The box shows kПоказыватьЗнаков characters plus a notice. The notice spells out 20000 and
    // the full length, so this expected text must agree with kПоказыватьЗнаков.
    EXPECT_TRUE(shown.startsWith(note.left(kПоказыватьЗнаков))) << shown.left(100).toStdString();
    EXPECT_LT(shown.size(), kПоказыватьЗнаков + 300);
    EXPECT_TRUE(shown.endsWith(QStringLiteral("… [текст сокращен для показа: показаны первые 20000 из ") +
                               QString::number(note.size()) +
                               QStringLiteral(" знаков; в окне он не изменяется и хранится целиком]")));
    // Only the cut note is read-only; Other stays editable.
    EXPECT_TRUE(w->Note->isReadOnly());
    EXPECT_EQ(w->Other->toPlainText(), "иное");
    EXPECT_FALSE(w->Other->isReadOnly());
    w->show();
    QApplication::setActiveWindow(w.get());
    w->Note->setFocus();
    QTest::keyClicks(w->Note, "x");
    EXPECT_EQ(w->Note->toPlainText(), shown);
    // OK through a real click stores the note whole, not the shown text.
    QTest::mouseClick(w->Command1, Qt::LeftButton);
    EXPECT_EQ(РезультатДиалога, -1);
    EXPECT_TRUE(call.новоеЗначение.contains(u'>' + note + u'<'));

    // Cleared, the box is an ordinary empty box again.
    w = open(5, stored);
    w->show();
    QApplication::setActiveWindow(w.get());
    QTest::mouseClick(w->clear, Qt::LeftButton);
    EXPECT_FALSE(w->Note->isReadOnly());
    w->Note->setFocus();
    QTest::keyClicks(w->Note, "new");
    // поля() reads the typed text back, so the edit reaches the saved fields.
    EXPECT_EQ(w->поля().Note, "new");
    dlg::script::clear();
}

// открытьОкноAдреса opens the window on the session store set by заменитьХранилищеКлассификатора.
// The scripted modal step stands in for the user: it fills the region and code, clicks OK and
// returns the dialog result. The saved XML includes RussianFederation, and the store is reset to
// null afterwards so later tests do not use it.
TEST_F(AddressWindow, TheOpenerShowsTheWindowOfTheSession) {
    auto own = std::make_unique<MemoryClassifierStore>(fixtureClassifier());
    заменитьХранилищеКлассификатора(std::move(own));
    dlg::script::modal([](QDialog& d) {
        auto& w = dynamic_cast<frmAdres&>(d);
        EXPECT_EQ(w.Com[0]->count(), 3);
        w.Com[0]->setEditText("Москва г");
        w.Txt2->setText("7700000000000");
        w.Command1_Click();
        return int(w.result());
    });
    call = ВызовОкнаАдреса();
    call.режим = 1;
    EXPECT_TRUE(открытьОкноАдреса(link, call, nullptr));
    EXPECT_EQ(call.новоеЗначение,
              "<Address><KLADR>7700000000000</KLADR><RussianFederation>Российская Федерация"
              "</RussianFederation><Region>77!Москва г</Region></Address>");
    заменитьХранилищеКлассификатора(nullptr);
}

} // namespace
