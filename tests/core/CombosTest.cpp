/*
 * Tests filling combo boxes from reference lists and the search window behind their "Найти..."
 * entry. SetUp swaps the global Справочники for small lists built with add, so each rule of
 * ЗаполнитьКомбоСправочником shows with known counts; TearDown puts the loaded lists back.
 * answerSearch queues a scripted reaction for the modal frmClsf window that НайтиВСправочнике
 * opens. Each search test then checks the combo's current text and РезультатДиалога. Two tests
 * outside the fixture cover ComboEditHwnd and full names of address types.
 */
#include "core/Combos.h"
#include "core/DialogState.h"
#include "core/DocumentState.h"
#include "definitions/AddressTypes.h"
#include "definitions/Definitions.h"
#include "platform/Dialogs.h"
#include "windows/frmClsf.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>
#include <functional>
#include <gtest/gtest.h>

namespace {

// Collects all item texts in order, so a whole list can be compared at once.
QStringList itemsOf(const QComboBox& c) {
    QStringList r;
    for (int i = 0; i < c.count(); ++i)
        r << c.itemText(i);
    return r;
}

// Reference lists of known shape, put in place of the loaded ones for one test.
class CombosTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // saved holds the loaded lists, and every test starts from empty ones.
        saved = Справочники;
        Справочники = {};
        // dLong has eight unflagged entries and dShort has seven plus three flagged ones. This
        // puts the two lists on either side of the count at which the search entry appears.
        for (int i = 1; i <= 8; ++i)
            add(QStringLiteral("dLong"), QStringLiteral("0%1").arg(i), QStringLiteral("Текст %1").arg(i));
        for (int i = 1; i <= 7; ++i)
            add(QStringLiteral("dShort"), QString::number(i), QStringLiteral("Вид %1").arg(i));
        for (int i = 1; i <= 3; ++i)
            add(QStringLiteral("dShort"), QStringLiteral("9%1").arg(i), QStringLiteral("Особый %1").arg(i),
                QStringLiteral("1"));
        add(QStringLiteral("dAllDocuments06"), QStringLiteral("558101010000"),
            QStringLiteral("Разрешение на строительство"));
        add(QStringLiteral("dAllDocuments06"), QStringLiteral("558102000000"), QStringLiteral("Договор"),
            QStringLiteral("1"));
        // The two dWall codes differ in length, 13 and 12 characters; only the longer one is
        // expected to lose its first character.
        add(QStringLiteral("dWall"), QStringLiteral("0610010010011"), QStringLiteral("Кирпичные"),
            QStringLiteral("1"));
        add(QStringLiteral("dWall"), QStringLiteral("061001002000"), QStringLiteral("Деревянные"),
            QStringLiteral("1"));
        add(QStringLiteral("dConstructions"), QStringLiteral("52"), QStringLiteral("иное сооружение"));
        dlg::script::clear();
        combo.setEditable(true);
    }
    void TearDown() override {
        Справочники = saved;
        dlg::script::clear();
    }
    // Keeps the four parallel lists in step, with one entry at the same index in each per call.
    void add(const QString& list, const QString& code, const QString& text, const QString& flag = QString()) {
        Справочники.Справочник << list;
        Справочники.Код << code;
        Справочники.Текст << text;
        Справочники.Признак << flag;
    }
    // The search window as the user meets it: optionally types a filter, picks
    // the row with the given text (none: cancels) and presses the button.
    static void answerSearch(const QString& filter, const QString& row) {
        // The lambda copies filter and row because it runs later, when the dialog is opened. The
        // filter is applied by calling the timer handler directly rather than waiting for the
        // timer.
        dlg::script::modal([=](QDialog& d) {
            auto& w = dynamic_cast<frmClsf&>(d);
            if (!filter.isEmpty()) {
                w.cmFind->setEditText(filter);
                w.Timer1_Timer();
            }
            if (row.isEmpty()) {
                w.bCancel->click();
            } else {
                const auto found = w.trV->findItems(row, Qt::MatchExactly | Qt::MatchRecursive);
                // If the row is not found, the current item stays as it was and the print button
                // is still clicked.
                if (!found.isEmpty()) w.trV->setCurrentItem(found.front());
                w.bPrint->click();
            }
            // Returning the dialog's own result lets НайтиВСправочнике see accept or cancel as the
            // buttons set it.
            return d.result();
        });
    }

    ТаблицаСправочников saved;
    QComboBox combo;
};

TEST_F(CombosTest, FillingFollowsTheListRules) {
    struct Case {
        QString list, prefix;
        QStringList items;
    } cases[] = {
        // Eight plain entries keep the search entry first.
        {QStringLiteral("dLong"),
         {},
         {QStringLiteral("Найти..."), QStringLiteral("Текст 1"), QStringLiteral("Текст 2"),
          QStringLiteral("Текст 3"), QStringLiteral("Текст 4"), QStringLiteral("Текст 5"),
          QStringLiteral("Текст 6"), QStringLiteral("Текст 7"), QStringLiteral("Текст 8")}},
        // Seven plain ones do not, however many flagged entries follow; those show their code.
        {QStringLiteral("dShort"),
         {},
         {QStringLiteral("Вид 1"), QStringLiteral("Вид 2"), QStringLiteral("Вид 3"), QStringLiteral("Вид 4"),
          QStringLiteral("Вид 5"), QStringLiteral("Вид 6"), QStringLiteral("Вид 7"),
          QStringLiteral("91 - Особый 1"), QStringLiteral("92 - Особый 2"), QStringLiteral("93 - Особый 3")}},
        // The prefix limits the entries and with them the count.
        {QStringLiteral("dLong"), QStringLiteral("01"), {QStringLiteral("Текст 1")}},
        {QStringLiteral("dShort"),
         QStringLiteral("9"),
         {QStringLiteral("91 - Особый 1"), QStringLiteral("92 - Особый 2"), QStringLiteral("93 - Особый 3")}},
        // Documents show the code in brackets after the text, flag or no flag.
        {QStringLiteral("dAllDocuments06"),
         {},
         {QStringLiteral("Разрешение на строительство (558101010000)"),
          QStringLiteral("Договор (558102000000)")}},
        // A long wall code loses its first character.
        {QStringLiteral("dWall"),
         {},
         {QStringLiteral("610010010011 - Кирпичные"), QStringLiteral("061001002000 - Деревянные")}},
        {QStringLiteral("dNone"), {}, {}},
    };
    for (const Case& c : cases) {
        // A leftover item before each fill shows that filling clears the box and leaves no current
        // item or text.
        combo.addItem(QStringLiteral("старый пункт"));
        ЗаполнитьКомбоСправочником(combo, c.list, c.prefix);
        EXPECT_EQ(itemsOf(combo), c.items) << c.list.toStdString() << " / " << c.prefix.toStdString();
        EXPECT_EQ(combo.currentIndex(), -1);
        EXPECT_EQ(combo.currentText(), QString());
    }
    Справочники = {};
    // With no lists at all, nothing is added, not even the search entry.
    ЗаполнитьКомбоСправочником(combo, QStringLiteral("dLong"));
    EXPECT_EQ(combo.count(), 0);
}

TEST_F(CombosTest, FillingWithTheLoadedLists) {
    // The real lists come back and the descriptions are applied for version 6; the wall list is
    // then long enough to get the search entry.
    Справочники = saved;
    ЗагрузитьОписаниеПолей();
    ВерсияДокумента = 6;
    ПрименитьВерсиюОписаний();
    ЗаполнитьКомбоСправочником(combo, QStringLiteral("dWall"));
    ASSERT_GT(combo.count(), 9);
    EXPECT_EQ(combo.itemText(0), QStringLiteral("Найти..."));
    EXPECT_EQ(combo.itemText(1), QStringLiteral("Стены"));
    // Storey kinds are all flagged: shown with their codes, and no search however many.
    ЗаполнитьКомбоСправочником(combo, QStringLiteral("dType_Storey"));
    ASSERT_GT(combo.count(), 8);
    EXPECT_EQ(combo.itemText(0), QStringLiteral("01 - Этаж"));
}

TEST_F(CombosTest, ChosenEntrySelectsItsItem) {
    struct Case {
        QString list, row, expected;
    } cases[] = {
        {QStringLiteral("dLong"), QStringLiteral("05 Текст 5"), QStringLiteral("Текст 5")},
        {QStringLiteral("dAllDocuments06"), QStringLiteral("558102000000 Договор"),
         QStringLiteral("Договор (558102000000)")},
        {QStringLiteral("dShort"), QStringLiteral("92 Особый 2"), QStringLiteral("92 - Особый 2")},
        {QStringLiteral("dWall"), QStringLiteral("0610010010011 Кирпичные"),
         QStringLiteral("610010010011 - Кирпичные")},
        {QStringLiteral("dConstructions"), QStringLiteral("иное сооружение"),
         QStringLiteral("иное сооружение")},
    };
    for (const Case& c : cases) {
        ЗаполнитьКомбоСправочником(combo, c.list);
        // Search rows read code, a space, then text. The pick must select the combo item in that
        // list's display form, and a pick sets РезультатДиалога to -1.
        answerSearch({}, c.row);
        НайтиВСправочнике(combo, QStringLiteral("Материал стен"), c.list);
        EXPECT_EQ(combo.currentText(), c.expected) << c.list.toStdString();
        EXPECT_EQ(РезультатДиалога, -1);
    }
    ASSERT_FALSE(dlg::script::asked().empty());
    EXPECT_EQ(dlg::script::asked().back().kind, QStringLiteral("modal"));
    // The window title is "Найти: " plus the field name passed in. Afterwards the multi-select
    // form pointer is null.
    EXPECT_EQ(dlg::script::asked().back().title, QStringLiteral("Найти: Материал стен"));
    EXPECT_EQ(ФормаСправочникаMDMulti, nullptr);
}

TEST_F(CombosTest, CancelledSearchKeepsThePreviousValue) {
    for (bool editable : {true, false}) {
        combo.setEditable(editable);
        ЗаполнитьКомбоСправочником(combo, QStringLiteral("dLong"));
        combo.setCurrentIndex(combo.findText(QStringLiteral("Текст 3")));
        // Choosing "Найти..." replaces the current item. After a cancelled search, the item chosen
        // before it must come back, whether or not the box is editable.
        combo.setCurrentIndex(0); // the user picks "Найти..."
        answerSearch({}, {});
        НайтиВСправочнике(combo, QStringLiteral("Поле"), QStringLiteral("dLong"));
        EXPECT_EQ(РезультатДиалога, 0);
        EXPECT_EQ(combo.currentText(), QStringLiteral("Текст 3")) << editable;
    }
    // A free value typed into the edit part comes back as typed.
    combo.setEditable(true);
    combo.setEditText(QStringLiteral("своё значение"));
    combo.setCurrentIndex(0);
    // No reaction is queued, so the window closes at once and the typed free text must be
    // restored.
    НайтиВСправочнике(combo, QStringLiteral("Поле"), QStringLiteral("dLong")); // no answer queued: closed
    EXPECT_EQ(combo.currentText(), QStringLiteral("своё значение"));
    // An empty list name opens nothing.
    dlg::script::clear();
    НайтиВСправочнике(combo, QStringLiteral("Поле"), QString());
    EXPECT_TRUE(dlg::script::asked().empty());
}

TEST(ComboEdit, EditPartOfEditableBoxesOnly) {
    QComboBox editable, plain;
    editable.setEditable(true);
    // Only an editable box has an edit part. A plain box or a null pointer gives null.
    EXPECT_EQ(ComboEditHwnd(&editable), editable.lineEdit());
    EXPECT_NE(ComboEditHwnd(&editable), nullptr);
    EXPECT_EQ(ComboEditHwnd(&plain), nullptr);
    EXPECT_EQ(ComboEditHwnd(nullptr), nullptr);
}

TEST(AddressTypeNames, FullNameByAbbreviation) {
    ЗаполнитьТипыАдресныхЭлементов();
    EXPECT_EQ(ПолноеНазваниеТипаАдреса(QStringLiteral("р-н"), 1), QStringLiteral("Район"));
    // The abbreviation lookup ignores case, and a full name such as "Кожуун" maps to itself.
    // Empty, "-" and unknown values give "-".
    EXPECT_EQ(ПолноеНазваниеТипаАдреса(QStringLiteral("Р-Н"), 1), QStringLiteral("Район"));
    EXPECT_EQ(ПолноеНазваниеТипаАдреса(QStringLiteral("Кожуун"), 1), QStringLiteral("Кожуун"));
    for (const QString& a : {QString(), QStringLiteral("-"), QStringLiteral("нет такого")})
        EXPECT_EQ(ПолноеНазваниеТипаАдреса(a, 1), QStringLiteral("-"));
    // Even a known abbreviation gives "-" for the second arguments 11 and -1.
    EXPECT_EQ(ПолноеНазваниеТипаАдреса(QStringLiteral("р-н"), 11), QStringLiteral("-"));
    EXPECT_EQ(ПолноеНазваниеТипаАдреса(QStringLiteral("р-н"), -1), QStringLiteral("-"));
}

} // namespace
