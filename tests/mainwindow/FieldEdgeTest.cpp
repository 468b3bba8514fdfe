// Edge cases of field editing in the main window: governed ranges on pages
// they do not govern, the purpose group adding its sections, keys in locked
// compound fields and in long texts, the search item of a governing list, and
// clipboard texts that are odd or come from an in-cell editor.
#include "FieldsFixture.h"
#include "core/DialogState.h"
#include "core/DocumentState.h"
#include "core/GridHelpers.h"
#include "definitions/Definitions.h"
#include "mainwindow/Copies.h"
#include "mainwindow/FieldWindows.h"
#include "mainwindow/Form1.h"
#include "platform/Dialogs.h"
#include "platform/FlexGrid.h"
#include "platform/Settings.h"
#include "platform/StatusBarEx.h"
#include "platform/TabStrip.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTextCursor>
#include <QTest>
#include <gtest/gtest.h>
#include <memory>

namespace {

class FieldEdge : public FieldsFixture {
  protected:
    // Part 1 of a field's element, which these tests take as its caption; caption checks go
    // through this part only.
    QWidget* caption(const QString& key) { return form->Элемент(id(key), 1).control; }
    int messageCount() {
        int n = 0;
        // Only records of kind "message" are counted; questions and other kinds are left out.
        for (const dlg::Asked& a : dlg::script::asked())
            n += a.kind == "message";
        return n;
    }
    // Shows the page of a field scrolled to it.
    void reveal(const QString& key) {
        const QString section = ОписаниеПолей.Раздел[id(key)];
        showSection(section);
        // The scroll value is the field's row minus its section's first row: field 120 in a
        // section starting at 100 scrolls to 20.
        form->VS1->setValue(id(key) - ПерваяСтрокаРаздела[НомерРаздела(section)]);
        // Pending events are processed so the scrolled layout is in place before the test goes on.
        QCoreApplication::processEvents();
    }
    // Every input control and caption of the act customer's rows switched one way.
    void switchActRows(bool on) {
        // The loop runs over the rows from АктФизЛицо to АктИЮЛСтрана inclusive and switches both
        // part 0 and part 1 of each.
        for (int r = id("АктФизЛицо"); r <= id("АктИЮЛСтрана"); ++r)
            for (int part : {0, 1})
                if (QWidget* w = form->Элемент(r, part).control) w->setEnabled(on);
    }
    bool actRowsAll(bool on) {
        // Rows without a part 1 are skipped; one mismatch is enough to fail the check.
        for (int r = id("АктФизЛицо"); r <= id("АктИЮЛСтрана"); ++r)
            if (QWidget* w = form->Элемент(r, 1).control; w && w->isEnabled() != on) return false;
        return true;
    }
};

} // namespace

// ---- governed fields ----

TEST_F(FieldEdge, AllFieldsCallChangesOnlyTheShownAddedCopy) {
    // The same steps run for versions 3 and 6.
    for (int version : {3, 6}) {
        SCOPED_TRACE(version);
        build(version);
        ASSERT_FALSE(ЭкземплярДобавлен(1, НомерРаздела("Акт")));
        {
            const bool before = ИдетЗагрузка;
            ИдетЗагрузка = true; // the choice is filled in, as a document being read fills it
            qobject_cast<QComboBox*>(control("АктВидЗак"))->setEditText("Физическое лицо");
            // The flag is put back, so later steps count as user actions again.
            ИдетЗагрузка = before;
        }
        switchActRows(false);
        // The title page shown: the act's rule is no rule of this page.
        form->ДоступностьПолей(0);
        EXPECT_TRUE(actRowsAll(false));
        // The act's tab shown while its copy is not added.
        for (int t = 1; t <= form->TS1->Count(); ++t)
            if (form->TS1->Tag(t) == "Акт") form->TS1->setSelectedItem(t);
        switchActRows(false);
        form->ДоступностьПолей(0);
        EXPECT_TRUE(actRowsAll(false));
        // Added, the same call applies the choice.
        ЭкземплярДобавлен(1, НомерРаздела("Акт")) = true;
        form->ДоступностьПолей(0);
        EXPECT_TRUE(caption("АктФЛФам")->isEnabled());
        EXPECT_FALSE(caption("АктЗакОргНаим")->isEnabled());
    }
}

TEST_F(FieldEdge, SeparatorsOfTheEngineerKindChangeOnlyTheirCaptions) {
    build(2);
    // The rule is checked on separators only; the assertion stops the test if a key is not a
    // separator.
    for (const char* key : {"ТЛКИФиз", "КИОргФиз", "КИОрг"})
        ASSERT_EQ(ОписаниеПолей.ТипПоля[id(key)], "Разделитель") << key;
    // The separators' lines are set apart beforehand; the rule must leave them so.
    for (const char* key : {"ТЛКИФиз", "КИОрг"})
        if (QWidget* line = control(key)) line->setEnabled(false);
    // Choosing a legal entity enables only the КИОрг caption of the three separators, and the
    // КИОрг line that was disabled beforehand stays disabled.
    qobject_cast<QComboBox*>(control("КИТип"))->setEditText("Юридическое лицо");
    EXPECT_TRUE(caption("КИОрг")->isEnabled());
    EXPECT_FALSE(caption("ТЛКИФиз")->isEnabled());
    EXPECT_FALSE(caption("КИОргФиз")->isEnabled());
    EXPECT_TRUE(control("КИОргНаим")->isEnabled());
    EXPECT_FALSE(control("КИФамилия")->isEnabled());
    if (QWidget* line = control("КИОрг")) EXPECT_FALSE(line->isEnabled());
}

// ---- combo boxes ----

TEST_F(FieldEdge, SearchItemOfTheActCustomerAppliesItsRulesAtOnce) {
    build(6, {"Акт"});
    showSection("Акт");
    auto* kind = qobject_cast<QComboBox*>(control("АктВидЗак"));
    ASSERT_TRUE(kind);
    // The list of four entries carries no search item; one is put in front of it.
    kind->insertItem(0, "Найти...");
    // The current index is cleared and the text set directly, so the list starts on the
    // physical-person choice with no selected item.
    kind->setCurrentIndex(-1);
    kind->setEditText("Физическое лицо");
    ASSERT_TRUE(caption("АктФЛФам")->isEnabled());
    ДокументИзменен = false;
    // The scripted dialog reports a choice of "2 Юридическое лицо"; the combo then shows the
    // choice without its leading number.
    dlg::script::modal([](QDialog&) {
        РезультатДиалога = 1;
        ЗначениеВыбора = "2 Юридическое лицо";
        return int(QDialog::Accepted);
    });
    // Selecting the inserted search item at index 0 and then sending the click opens the dialog.
    kind->setCurrentIndex(0);
    form->Cm_Click(id("АктВидЗак"));
    EXPECT_EQ(kind->currentText(), "Юридическое лицо");
    // The choice marks the document as changed, leaves the loading flag off and applies the
    // customer rules at once.
    EXPECT_TRUE(ДокументИзменен);
    EXPECT_FALSE(ИдетЗагрузка);
    EXPECT_FALSE(caption("АктФЛФам")->isEnabled());
    EXPECT_TRUE(control("АктЗакОргНаим")->isEnabled());
    EXPECT_FALSE(control("АктИЮЛСтрана")->isEnabled());
}

TEST_F(FieldEdge, ChoiceInAListWithoutReferenceListGovernsNothing) {
    build(6, {"Акт"});
    qobject_cast<QComboBox*>(control("АктВидЗак"))->setEditText("Физическое лицо");
    switchActRows(true);
    auto* chooser = qobject_cast<QComboBox*>(control("КИВыбрать"));
    chooser->addItem("Петров");
    // The one-name list makes the choice known to the window; the scripted No answers the question
    // the choice raises.
    form->ЗаписиКИ = {"Петров"};
    dlg::script::answer(dlg::Answer::No);
    chooser->setCurrentIndex(0);
    form->Cm_Click(id("КИВыбрать"));
    // The act rows, all enabled just before, remain enabled.
    EXPECT_TRUE(actRowsAll(true));
}

// ---- check boxes ----

TEST_F(FieldEdge, PurposeGroupAddsTheMissingSectionsOnYes) {
    build(2);
    const QStringList needed = {"Титульный", "Содержание",     "Исходные",     "Измерения",
                                "Местоположение", "Характеристики", "Расположение", "Чертеж"};
    auto missing = [&] {
        QStringList m;
        for (const QString& s : needed)
            if (!ЭкземплярДобавлен(1, НомерРаздела(s))) m << s;
        return m;
    };
    ASSERT_FALSE(missing().isEmpty());
    // ТЛУчет is ticked from the start: the click on ТЛИзменение, then back.
    dlg::script::answer(dlg::Answer::No);
    form->Ch.at(id("ТЛИзменение"))->click();
    dlg::script::clear();
    dlg::script::answer(dlg::Answer::Yes);
    form->Ch.at(id("ТЛУчет"))->click();
    // A single question is asked, Yes adds every needed section, and the first tab is selected
    // afterwards.
    EXPECT_EQ(messageCount(), 1);
    EXPECT_TRUE(missing().isEmpty()) << missing().join(", ").toStdString();
    EXPECT_EQ(form->TS1->SelectedItem(), 1);
    EXPECT_EQ(value("ТЛУчет"), "1");
    EXPECT_EQ(value("ТЛИзменение"), "0");

    // Every section present: no question.
    dlg::script::clear();
    // These two clicks untick ТЛУчет and tick it again, with every section now present.
    form->Ch.at(id("ТЛЧасти"))->click();
    form->Ch.at(id("ТЛУчет"))->click();
    EXPECT_EQ(messageCount(), 0);
    // No answer was scripted, and none is left waiting.
    EXPECT_EQ(dlg::script::pending(), 0u);
}

TEST_F(FieldEdge, OneFolderBoxWhileLoadingOnlyRelocksThePaths) {
    build(6);
    QCheckBox* one = form->Ch.at(id("МПВсеФайлыОдинПуть"));
    ASSERT_TRUE(one && !one->isChecked());
    form->TextFile->setText("План 7");
    const QString plan = value("МППутьПлана");
    const bool before = ИдетЗагрузка;
    // The box is ticked as if by a document being read.
    ИдетЗагрузка = true;
    one->setChecked(true);
    ИдетЗагрузка = before;
    // Only the lock of the path fields changes: the plan's name and path stay, and the document is
    // not marked changed.
    EXPECT_TRUE(qobject_cast<QLineEdit*>(control("МППутьФайлМП"))->isReadOnly());
    EXPECT_FALSE(qobject_cast<QLineEdit*>(control("МППутьПлана"))->isReadOnly());
    EXPECT_EQ(form->TextFile->text(), "План 7");
    EXPECT_EQ(value("МППутьПлана"), plan);
    EXPECT_FALSE(ДокументИзменен);
}

// ---- text fields ----

TEST_F(FieldEdge, KeysInALockedCompoundField) {
    build(6);
    auto* text = qobject_cast<QLineEdit*>(control("XMLЗаявление"));
    text->setReadOnly(true);
    reveal("XMLЗаявление");
    int opened = 0;
    // The hook counts each opening and returns false, so nothing is written into the field.
    окнаПолей().подзапись = [&](Form1&, ВызовПодзаписи&) { return ++opened, false; };
    focus(text);
    struct {
        int key, shift;
        bool opens;
    } cases[] = {{20, 0, false}, {123, 0, false}, {113, 0, false}, {86, 2, false}, {65, 0, true}, {65, 1, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.key);
        const int was = opened;
        form->Text_KeyDown(id("XMLЗаявление"), c.key, c.shift);
        EXPECT_EQ(opened - was, c.opens ? 1 : 0);
    }
    // No key, in any of the cases, changes the text of the locked field.
    EXPECT_EQ(text->text(), "");
}

TEST_F(FieldEdge, EnterInALongTextBreaksTheLine) {
    build(6, {"Заключение"});
    auto* memo = qobject_cast<QPlainTextEdit*>(control("ЗИ"));
    ASSERT_TRUE(memo);
    memo->setPlainText("ab");
    reveal("ЗИ");
    focus(memo);
    QTextCursor c = memo->textCursor();
    // The cursor goes between "a" and "b" before Return is pressed.
    c.setPosition(1);
    memo->setTextCursor(c);
    QTest::keyClick(memo, Qt::Key_Return);
    // The line break is stored as CRLF, and focus stays in the text.
    EXPECT_EQ(value("ЗИ"), "a\r\nb");
    EXPECT_EQ(QApplication::focusWidget(), memo);
}

// ---- clipboard ----

TEST_F(FieldEdge, ToolbarPasteOfLinesIntoASingleLineField) {
    build(6);
    auto* name = qobject_cast<QLineEdit*>(control("КИФФам"));
    name->setText("Иванов");
    focus(name);
    // The selection covers "ван", so the pasted text replaces it: "И" plus the pasted text plus
    // "ов".
    name->setSelection(1, 3);
    QGuiApplication::clipboard()->setText("Петров\r\nСидоров");
    EXPECT_TRUE(form->Вставить(true));
    // In a single-line field the CRLF of the clipboard text becomes one space.
    EXPECT_EQ(name->text(), "ИПетров Сидоровов");
    EXPECT_EQ(name->cursorPosition(), 1 + QString("Петров Сидоров").size());
    // The clipboard keeps its original text with CRLF.
    EXPECT_EQ(QGuiApplication::clipboard()->text(), "Петров\r\nСидоров");
    EXPECT_EQ(status(), "Вставка успешно выполнена.");
}

TEST_F(FieldEdge, ClipboardOfRecordSeparatorsOnlyIsNoEmptyClipboard) {
    build(6);
    auto* name = qobject_cast<QLineEdit*>(control("КИФФам"));
    name->setText("Иванов");
    focus(name);
    name->setCursorPosition(2);
    // The clipboard holds three characters of code 30 and nothing else.
    QGuiApplication::clipboard()->setText(QString(3, QChar(30)));
    // A neutral status is set first, so neither expected message can be left over from before.
    form->Статус("—");
    ДокументИзменен = false;
    form->Вставить(true);
    EXPECT_NE(status(), "Буфер обмена пуст. Вставка не выполнена.");
    EXPECT_NE(status(), "Вставка успешно выполнена."); // nothing went in
    EXPECT_EQ(name->text(), "Иванов");
    EXPECT_FALSE(ДокументИзменен);
}

TEST_F(FieldEdge, CopyFromAnInCellEditorOfOneCellTakesItsSelection) {
    build(6);
    showSection("Исходные");
    form->VS1->setValue(НомерЗакладки("ИДСредстваИзмерений") - ПерваяСтрокаРаздела[НомерРаздела("Исходные")]);
    auto* g = qobject_cast<FlexGrid*>(control("ИДСредстваИзмерений"));
    ASSERT_TRUE(g && g->isVisible());
    ASSERT_TRUE(form->txtEdit);
    {
        // The table is made active, given text and selected inside this scope, which ends at the
        // closing brace before the editor is used.
        ПодъемЗагрузкиТаблицы quiet;
        form->АктивнаяТаблица = id("ИДСредстваИзмерений");
        g->setTextMatrix(1, 1, "ячейка");
        ВыделитьЯчейки(*g, 1, 1, 1, 1);
    }
    form->txtEdit->setText("редактор");
    form->txtEdit->show();
    focus(form->txtEdit);
    form->txtEdit->setSelection(0, 4);
    // With the in-cell editor focused, the copy takes the editor's selection, its first four
    // characters, and not the cell's text.
    form->КопироватьВБуфер();
    EXPECT_EQ(QGuiApplication::clipboard()->text(), "реда");
    EXPECT_EQ(status(), "Копирование в буфер обмена выполнено.");
    // A single selected cell asks no question.
    EXPECT_EQ(messageCount(), 0); // one cell: no block question
}
