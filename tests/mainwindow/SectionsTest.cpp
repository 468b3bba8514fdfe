/*
 * Tests how the main window turns the field and column definitions into tabs, per-copy controls,
 * layout and values. The fixture loads the definitions, resets the user setting that controls the
 * offer to add optional sections, clears scripted dialog answers, and shows a fresh Form1. Each
 * test then builds a document of a given version and checks the results through TS1, Элемент,
 * ЭлементНомер and the field-value calls. Shared globals such as ЧислоЭкземпляров,
 * ЭкземплярДобавлен and ПрокруткаЭкземпляра are set or read directly alongside the form.
 */
#include "FormFixture.h"
#include "core/DocumentState.h"
#include "definitions/Definitions.h"
#include "mainwindow/Copies.h"
#include "mainwindow/Form1.h"
#include "mainwindow/TextLimit.h"
#include "platform/DatePicker.h"
#include "platform/Dialogs.h"
#include "platform/FlexGrid.h"
#include "platform/Settings.h"
#include "platform/TabStrip.h"
#include "platform/Twips.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <gtest/gtest.h>
#include <memory>

namespace {

// A main window with a blank document of a version, built the way a new
// document builds it, without the start-up's settings and files.
class Sections : public ::testing::Test {
protected:
    // The form is resized and shown because the layout tests read isVisible, and a Qt widget only
    // reports visible once its window is shown.
    void SetUp() override {
        загрузитьОписанияОдинРаз();
        settings::save("User", "QNewPart", "0"); // no offer to add optional sections
        // Clearing here keeps dialog answers scripted by an earlier test from reaching this one.
        dlg::script::clear();
        form = std::make_unique<Form1>();
        form->resize(1200, 800);
        form->show();
    }
    void build(int version) { построитьДокумент(*form, version); }
    // Tabs are numbered from 1. A caption that no tab has gives -1, which the tests use to assert
    // that a tab is absent.
    int tabOf(const QString& caption) {
        for (int i = 1; i <= form->TS1->Count(); ++i)
            if (form->TS1->Caption(i) == caption) return i;
        return -1;
    }
    std::unique_ptr<Form1> form;
};

} // namespace

// Building version 2 on the same form after version 6 checks that the tab set is rebuilt: 14 tabs
// become 13, and the caption of tab 2 changes.
TEST_F(Sections, TabsOfANewDocument) {
    build(6);
    ASSERT_EQ(form->TS1->Count(), 14);
    EXPECT_EQ(form->TS1->Caption(2), "Настройки");
    EXPECT_EQ(form->TS1->Tag(2), "Содержание");
    EXPECT_EQ(form->TS1->ToolTipText(3), "Исходные данные");
    build(2);
    EXPECT_EQ(form->TS1->Count(), 13);
    EXPECT_EQ(form->TS1->Caption(2), "Содержание");
    // Required sections have copy 1 added.
    EXPECT_TRUE(ЭкземплярДобавлен(1, НомерРаздела("Измерения")));
    EXPECT_FALSE(ЭкземплярДобавлен(1, НомерРаздела("Декларация")));
}

TEST_F(Sections, TabsOfAddedCopiesAndTheirControls) {
    // This sets the version and clears the form by hand instead of calling build, so only the
    // copies flagged below get controls and tabs.
    ВерсияДокумента = 6;
    form->ИзменитьВерсиюXML();
    form->ОчиститьФорму();
    const int d = НомерРаздела("Декларация");
    ЧислоЭкземпляров[d] = 3;
    ЭкземплярДобавлен(1, d) = true;
    ЭкземплярДобавлен(3, d) = true;
    form->СоздатьЭлементыРаздела(false, 0);
    const int t1 = tabOf("Декларация");
    ASSERT_GT(t1, 0);
    // A copy after the first gets a tab captioned with its number in brackets. Copy 3 follows copy
    // 1 directly because copy 2 is not flagged as added.
    EXPECT_EQ(form->TS1->Caption(t1 + 1), "Декларация (3)");
    EXPECT_EQ(tabOf("Декларация (2)"), -1);
    // НомерЭкземпляраВкладки reads the bracketed number, so "(12)" gives 12, and a caption without
    // brackets means copy 1.
    EXPECT_EQ(Form1::НомерЭкземпляраВкладки("Декларация (12)"), 12);
    EXPECT_EQ(Form1::НомерЭкземпляраВкладки("Декларация"), 1);
    // Copy 3 has controls, copy 2 has none.
    const int first = ПерваяСтрокаРаздела[d];
    int row = first;
    while (ОписаниеПолей.ТипПоля[row] == "Разделитель" || ОписаниеПолей.ТипПоля[row].isEmpty()) ++row;
    // Copy n keeps its controls at field id (n-1)*1000 + row. Copy 3 is therefore at 2000+row, and
    // copy 2, which was never added, has nothing at 1000+row.
    EXPECT_TRUE(form->Элемент(2000 + row, 1).control);
    EXPECT_FALSE(form->Элемент(1000 + row, 1).control);

    // Adding copy 4 builds that copy alone and rebuilds the tabs.
    ЧислоЭкземпляров[d] = 4;
    ЭкземплярДобавлен(4, d) = true;
    // Passing true and the section number builds copy 4 alone, at 3000+row, and its tab lands
    // right after copy 3's.
    form->СоздатьЭлементыРаздела(true, d);
    EXPECT_TRUE(form->Элемент(3000 + row, 1).control);
    EXPECT_EQ(form->TS1->Caption(t1 + 2), "Декларация (4)");
}

TEST_F(Sections, EveryFieldHasItsControl) {
    build(6);
    int fields = 0;
    for (int r = 0; r < ОписаниеПолей.ЧислоСтрок(); ++r) {
        const QString t = ОписаниеПолей.ТипПоля[r];
        const ЭлементПоля e = form->Элемент(r, 0);
        SCOPED_TRACE(ОписаниеПолей.Закладка[r].toStdString() + " " + t.toStdString());
        // Rows typed Расчет are marked computed and have no input control. Rows with an empty type
        // or typed Надпись have a caption only.
        if (t == "Расчет") {
            EXPECT_TRUE(e.computed);
            EXPECT_FALSE(e.control);
        } else if (t.isEmpty() || t == "Надпись") {
            EXPECT_FALSE(e.control);
        } else {
            ASSERT_TRUE(e.control);
            ++fields;
            // The control gives its field id back.
            EXPECT_EQ(form->ЭлементНомер(e.control), r);
        }
        EXPECT_TRUE(form->Элемент(r, 1).control) << "every row has its caption label";
        // Column 2 holds a control exactly when the row's Пояснение is non-empty.
        EXPECT_EQ(bool(form->Элемент(r, 2).control), !ОписаниеПолей.Пояснение[r].isEmpty());
        const bool button = t == "Обзор" || t == "Шрифт" || t == "Цвет" || t == "Исправить" || t == "ИсправитьОКАТО";
        // Column 3 holds a push button only for the listed types. The two Исправить types are
        // labelled "Заполнить", and the others use their type name followed by "...".
        EXPECT_EQ(bool(form->Элемент(r, 3).control), button);
        if (button) {
            auto* b = qobject_cast<QPushButton*>(form->Элемент(r, 3).control);
            EXPECT_EQ(b->text(), t.startsWith("Исправить") ? QString("Заполнить") : t + "...");
        }
        if (t == "Исправить" || t == "ТекстН") EXPECT_TRUE(qobject_cast<QLabel*>(form->Элемент(r, 1).control)->text().isEmpty());
    }
    EXPECT_GT(fields, 300);
    // A row below 0 or a column above 3 gives an element that converts to false instead of a
    // control.
    EXPECT_FALSE(form->Элемент(-1, 0));
    EXPECT_FALSE(form->Элемент(0, 4));
}

TEST_F(Sections, FieldIdArithmetic) {
    build(6);
    // A control of set 10 at index 5 is field 270005; any array element's name gives its set.
    QLineEdit probe;
    probe.setObjectName("Text10");
    probe.setProperty("Index", 5);
    // The set number comes from the digits in the object name and the index from the Index
    // property. Text10 at index 5 gives (10-1)*30000 + 5 = 270005.
    EXPECT_EQ(form->ЭлементНомер(&probe), 9 * 30000 + 5);
    probe.setObjectName("TextM3");
    probe.setProperty("Index", 2017);
    // TextM3 at index 2017 gives 2*30000 + 2017 = 62017.
    EXPECT_EQ(form->ЭлементНомер(&probe), 2 * 30000 + 2017);
    probe.setObjectName("CmT");
    probe.setProperty("Index", 0);
    // CmT at index 0 gives 270000, the same set as Text10.
    EXPECT_EQ(form->ЭлементНомер(&probe), 9 * 30000);
    QLineEdit plain;
    // A widget that has neither a known name nor an Index property, and a null pointer, both give
    // -1.
    EXPECT_EQ(form->ЭлементНомер(&plain), -1);
    EXPECT_EQ(form->ЭлементНомер(nullptr), -1);
    // Field 0 lives in Text1 at index 0.
    EXPECT_EQ(form->Элемент(0, 0).control->objectName(), "Text1");
}

TEST_F(Sections, ControlSettingsFromTheDefinitions) {
    build(6);
    const int kad = НомерЗакладки("ТЛКадНомер");
    auto* le = qobject_cast<QLineEdit*>(form->Элемент(kad, 0).control);
    ASSERT_TRUE(le);
    // ПределВвода reads the input limit that the definitions place on this line edit, 40
    // characters here.
    EXPECT_EQ(ПределВвода(le), 40);
    const int podg = НомерЗакладки("ТЛПодготовлен");
    EXPECT_TRUE(qobject_cast<QPlainTextEdit*>(form->Элемент(podg, 0).control));
    const int ver = НомерЗакладки("МПВерсияXML");
    EXPECT_TRUE(qobject_cast<QLineEdit*>(form->Элемент(ver, 0).control));
    // Check boxes start as their type says; dates show today.
    for (int r = 0; r < ОписаниеПолей.ЧислоСтрок(); ++r) {
        // Type ГалочкаДа starts checked ("1") and ГалочкаНет starts unchecked ("0"). Date fields
        // start at today's date in dd.MM.yyyy form.
        if (ОписаниеПолей.ТипПоля[r] == "ГалочкаДа") EXPECT_EQ(form->ЗначениеПоля(r), "1");
        if (ОписаниеПолей.ТипПоля[r] == "ГалочкаНет") EXPECT_EQ(form->ЗначениеПоля(r), "0");
        if (ОписаниеПолей.ТипПоля[r] == "Дата")
            EXPECT_EQ(form->ЗначениеПоля(r), QDate::currentDate().toString("dd.MM.yyyy"));
    }
    // Grids get the columns of their table, without those of width -1.
    const int table = НомерЗакладки("XMLДопФайлы");
    auto* g = qobject_cast<FlexGrid*>(form->Элемент(table, 0).control);
    ASSERT_TRUE(g);
    // The count starts at 1 for the fixed column 0, which numbers the rows: row 1 shows "1". The
    // loop walks this table's consecutive column rows from ПерваяГрафа and skips any of width -1.
    int expected = 1;
    for (int j = ОписаниеПолей.ПерваяГрафа[table]; j < ОписаниеГраф.ЧислоСтрок() && ОписаниеГраф.Таблица[j] == "XMLДопФайлы"; ++j)
        if (ОписаниеГраф.Ширина[j] != "-1") ++expected;
    EXPECT_EQ(g->Cols(), expected);
    EXPECT_EQ(g->TextMatrix(0, 1), ОписаниеГраф.Наименование[ОписаниеПолей.ПерваяГрафа[table]]);
    EXPECT_EQ(g->TextMatrix(1, 0), "1");
    // Values round-trip through the field access, multi-line text with CR LF.
    ASSERT_TRUE(form->УстановитьЗначениеПоля(podg, "строка 1\r\nстрока 2"));
    EXPECT_EQ(form->ЗначениеПоля(podg), "строка 1\r\nстрока 2");
}

TEST_F(Sections, LayoutStacksRowsFromTheScrollPosition) {
    build(6);
    const int s = НомерРаздела("Титульный");
    const int first = ПерваяСтрокаРаздела[s];
    // The first row stands at the top of the page.
    auto* cap0 = form->Элемент(first, 1).control;
    ASSERT_TRUE(cap0);
    EXPECT_TRUE(cap0->isVisible());
    // Rows stack downward from 300 twips below the top of Frame1. VS1 counts rows, not pixels.
    EXPECT_EQ(cap0->y(), ТвипыВПиксели(300));
    EXPECT_EQ(form->РазмещенРаздел, "Титульный");
    EXPECT_GT(form->VS1->maximum(), 0) << "the title page does not fit on one page";
    // Scrolling by 3 hides the first three rows and puts row 3 at the top.
    form->VS1->setValue(3);
    EXPECT_FALSE(cap0->isVisible());
    EXPECT_FALSE(form->Элемент(first + 2, 1).control->isVisible());
    EXPECT_EQ(form->Элемент(first + 3, 1).control->y(), ТвипыВПиксели(300));
    // The last visible row ends within the page.
    const int last = form->ПоследнийВидимыйЭлемент;
    ASSERT_GE(last, 0);
    auto* lastCap = form->Элемент(last, 1).control;
    // ПоследнийВидимыйЭлемент is the last row laid out, and its caption must end inside Frame1.
    EXPECT_LE(lastCap->y() + lastCap->height(), form->Frame1->height());
    // Hidden fields are never shown.
    const int zak = НомерЗакладки("ТЛЗаказчикXML");
    EXPECT_FALSE(form->Элемент(zak, 0).control->isVisible());
}

TEST_F(Sections, SwitchingTabsHidesTheCopyLeftAndKeepsItsScroll) {
    build(6);
    const int title = 1, sources = 3;
    form->VS1->setValue(2);
    // Selecting another tab hides every caption of the title copy and stores its scroll value, 2,
    // in ПрокруткаЭкземпляра for copy 1.
    form->TS1->setSelectedItem(sources);
    EXPECT_EQ(form->РазмещенРаздел, "Исходные");
    EXPECT_EQ(form->Frame1->title(), "Исходные данные");
    const int s = НомерРаздела("Титульный");
    for (int r = ПерваяСтрокаРаздела[s]; r < ПерваяСтрокаРаздела[s + 1]; ++r)
        if (auto* c = form->Элемент(r, 1).control) EXPECT_FALSE(c->isVisible());
    EXPECT_EQ(ПрокруткаЭкземпляра(1, s), 2);
    form->TS1->setSelectedItem(title);
    EXPECT_EQ(form->VS1->value(), 2) << "the title page reopens where it was left";
    // A saved position beyond the page's range lays the page out from the top.
    ПрокруткаЭкземпляра(1, НомерРаздела("Исходные")) = 5000;
    form->TS1->setSelectedItem(sources);
    EXPECT_EQ(form->VS1->value(), 0);
    EXPECT_TRUE(form->Элемент(ПерваяСтрокаРаздела[НомерРаздела("Исходные")], 1).control->isVisible());
}

TEST_F(Sections, NotAddedCopyIsDisabledAndOffered) {
    // The setting is turned on before build so that opening a tab for a copy that was not added
    // asks the question.
    settings::save("User", "QNewPart", "1");
    build(6);
    // Clearing after build ensures that only the question raised by the tab switch is counted.
    dlg::script::clear();
    dlg::script::answer(dlg::Answer::No);
    const int decl = tabOf("Декларация");
    form->TS1->setSelectedItem(decl);
    ASSERT_EQ(dlg::script::asked().size(), 1u);
    EXPECT_TRUE(dlg::script::asked()[0].text.startsWith("Этот раздел не является обязательным"));
    const int s = НомерРаздела("Декларация");
    for (int r = ПерваяСтрокаРаздела[s]; r < ПерваяСтрокаРаздела[s + 1]; ++r) {
        QWidget* cap = form->Элемент(r, 1).control;
        // Answering No leaves the copy unadded, and its visible captions stay disabled.
        if (cap && cap->isVisible()) EXPECT_FALSE(cap->isEnabled());
    }
    // Cancel stops the offer for good.
    dlg::script::answer(dlg::Answer::Cancel);
    form->TS1->setSelectedItem(1);
    form->TS1->setSelectedItem(decl);
    EXPECT_EQ(settings::get("User", "QNewPart"), "0");
}

TEST_F(Sections, ResetAndClearingACopy) {
    build(6);
    const int kad = НомерЗакладки("ТЛКадНомер");
    form->УстановитьЗначениеПоля(kad, "77:01:0001001:1");
    const int chk = НомерЗакладки("МППечататьПрочерки");
    form->УстановитьЗначениеПоля(chk, "0");
    // Clearing copy 1 of a tab empties its text fields, but a check box keeps the value it was set
    // to.
    form->очиститьВкладку("Титульный", 1);
    EXPECT_EQ(form->ЗначениеПоля(kad), "");
    form->очиститьВкладку("Содержание", 1);
    EXPECT_EQ(form->ЗначениеПоля(chk), "0") << "check boxes keep their state";
    // ОчиститьФорму empties the Text and FG control arrays. It keeps all 14 tabs but blanks their
    // tooltips.
    form->ОчиститьФорму();
    EXPECT_EQ(form->Text.count(), 0);
    EXPECT_EQ(form->FG.count(), 0);
    EXPECT_EQ(form->TS1->Count(), 14);
    EXPECT_EQ(form->TS1->ToolTipText(1), "");
}
