/*
 * Tests the jump from a schema binding to its element on a version-6 form built by the shared
 * fixture, and the hint shown for a bound field. It checks three outcomes: a message when the
 * field's section has no added copy, then the tab, scroll and focus for a field of a mandatory
 * section, then a whole-column selection for a table column. The helpers pick rows from the field
 * description by section kind, and bind() runs the same lookup the schema window uses.
 */
#include "../mainwindow/FieldsFixture.h"
#include "schema/SchemaBinding.h"
#include "schema/SchemaCommands.h"

namespace {

class GoToField : public FieldsFixture {
  protected:
    bool mandatory(const QString& section) const {
        const int s = НомерРаздела(section);
        // A section whose number is not found counts as not mandatory.
        return s >= 0 && ОбязательныеРазделы.value(s);
    }
    // The first field row with an XPath, of a mandatory section or not, not a table, at or after `from`.
    int fieldRow(bool inMandatory, int from = 0) const {
        // Rows with a first column (ПерваяГрафа >= 0) belong to tables and are skipped, so only
        // plain fields are returned. The result is -1 when none remain.
        for (int i = from; i < ОписаниеПолей.ЧислоСтрок(); ++i)
            if (!ОписаниеПолей.ПутьXML[i].isEmpty() && ОписаниеПолей.ПерваяГрафа.value(i, -1) < 0 &&
                mandatory(ОписаниеПолей.Раздел[i]) == inMandatory)
                return i;
        return -1;
    }
    schema::Привязка bind(const QString& path) {
        return schema::НайтиПривязку(path, ОписаниеПолей, ОписаниеГраф);
    }
};

TEST_F(GoToField, MessageScrollFocusAndColumn) {
    build(6);
    // A field of a section that has no added copy: the message, nothing selected.
    const int absent = fieldRow(false);
    ASSERT_GE(absent, 0);
    // Only the first of possibly several space-separated paths is bound.
    const schema::Привязка b = bind(ОписаниеПолей.ПутьXML[absent].split(u' ').first());
    ASSERT_EQ(b.вид, schema::Привязка::Вид::Поле);
    const int tab = form->TS1->SelectedItem();
    schema::ПерейтиКПолю(*form, b);
    ASSERT_EQ(messages().size(), 1u);
    EXPECT_EQ(messages()[0], schema::НельзяПерейти(ОписаниеПолей.Наименование[b.строка],
                                                   ОписаниеПолей.Раздел[b.строка], QString(), false));
    EXPECT_TRUE(messages()[0].contains("\" , так как раздел \""));
    EXPECT_EQ(form->TS1->SelectedItem(), tab);

    // The last bound field of a mandatory section, far down its page: the tab is
    // selected, the page scrolled until the field shows, and the field has the focus.
    int last = -1;
    // Walks every bound plain field of mandatory sections and keeps the last one in the same
    // section as the first, the one farthest down that page.
    for (int i = fieldRow(true); i >= 0; i = fieldRow(true, i + 1))
        if (ОписаниеПолей.Раздел[i] == ОписаниеПолей.Раздел[fieldRow(true)]) last = i;
    ASSERT_GE(last, 0);
    dlg::script::clear();
    form->activateWindow();
    // Focus can only be checked on an active window, so the test waits for activation first.
    ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
    schema::ПерейтиКПолю(*form, bind(ОписаниеПолей.ПутьXML[last].split(u' ').last()));
    EXPECT_TRUE(messages().empty());
    EXPECT_EQ(form->TS1->Tag(form->TS1->SelectedItem()), ОписаниеПолей.Раздел[last]);
    QWidget* target = form->Элемент(last, 0).control;
    ASSERT_NE(target, nullptr);
    EXPECT_TRUE(target->isVisibleTo(form.get()));
    EXPECT_GT(form->VS1->value(), form->VS1->minimum()) << "the page was scrolled down to it";
    // Focus changes are applied through events, so they are flushed before the check.
    QCoreApplication::processEvents();
    EXPECT_TRUE(target->hasFocus() || target->isAncestorOf(QApplication::focusWidget()));

    // A column of a table in a mandatory section: its whole column is selected.
    for (int i = 0; i < ОписаниеГраф.ЧислоСтрок(); ++i) {
        if (ОписаниеГраф.ПутьXML[i].isEmpty() || !mandatory(ОписаниеГраф.Раздел[i])) continue;
        const schema::Привязка c = bind(ОписаниеГраф.ПутьXML[i].split(u' ').first());
        // Skips a column whose path binds to another row first, so the column checked is the one
        // bound.
        if (c.вид != schema::Привязка::Вид::Графа || c.строка != i) continue;
        schema::ПерейтиКПолю(*form, c);
        auto* g = qobject_cast<FlexGrid*>(form->Элемент(c.строкаТаблицы, 0).control);
        ASSERT_NE(g, nullptr);
        int column = -1;
        for (int n = 1; n < g->Cols(); ++n)
            if (g->TextMatrix(0, n) == ОписаниеГраф.Наименование[i]) column = n;
        if (column < 0) continue;
        EXPECT_EQ(g->Col(), column);
        EXPECT_EQ(g->ColSel(), column);
        EXPECT_EQ(g->Row(), 0);
        // The selection spans row 0 to the last row, that is, the whole column.
        EXPECT_EQ(g->RowSel(), g->Rows() - 1);
        return;
    }
    ADD_FAILURE() << "no bound column of a mandatory section";
}

TEST_F(GoToField, HintOfTheBoundField) {
    build(6);
    for (int i = 0; i < ОписаниеПолей.ЧислоСтрок(); ++i) {
        if (ОписаниеПолей.ПутьXML[i].isEmpty()) continue;
        const schema::Привязка b = bind(ОписаниеПолей.ПутьXML[i].split(u' ').first());
        // Skips rows whose path first binds another row, so the hint checked belongs to row i.
        if (b.строка != i) continue;
        const QString hint = form->найтиПодсказку(ОписаниеПолей.Закладка[i]);
        const QString text = schema::ПодсказкаПривязки(*form, b);
        if (hint.isEmpty()) {
            EXPECT_EQ(text, "") << "no hint: the legend stays";
            continue;
        }
        auto* label = qobject_cast<QLabel*>(form->Элемент(i, 1).control);
        if (!label) continue;
        // The hint text begins with the label's caption, then CR CR LF and a four-space indent.
        EXPECT_TRUE(text.startsWith(label->text() + "\r\r\n    ")) << text.toStdString();
        EXPECT_FALSE(text.contains(u'\t'));
        return;
    }
    ADD_FAILURE() << "no bound field with a hint";
}

} // namespace
