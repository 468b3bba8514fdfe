// F9 on a coordinate table: numbering the selected unnamed points, or copying
// the points of another table chosen in "Копирование координат".
#include "CalcFixture.h"

#include "calc/PointCopy.h"
#include "import/coordinates/ImportParameters.h"
#include "import/coordinates/frmImDial.h"
#include "platform/ImageCombo.h"

#include <QCheckBox>
#include <QComboBox>
#include <QTest>
#include <QTimer>

namespace {

QString u(const char* s) {
    return QString::fromUtf8(s);
}

// Adds to the calculation fixture the saving and resetting of the import styles and of the
// remembered source table, which the dialog reads and writes.
class PointCopyTest : public CalcTest {
  protected:
    void SetUp() override {
        CalcTest::SetUp();
        saved = СтилиИмпорта;
        // The remembered source section, its copy and the "from source" box start empty, so one
        // test's choice does not preselect the dialog in the next.
        ИсточникРаздел.clear();
        ИсточникЭкземпляр = 1;
        ТипыИзИсходнойТаблицы = false;
    }
    void TearDown() override {
        СтилиИмпорта = saved;
        ИсточникРаздел.clear();
        ИсточникЭкземпляр = 1;
        ТипыИзИсходнойТаблицы = false;
        CalcTest::TearDown();
    }
    // Answers the dialog: the item of that text, the box "из исходной таблицы", OK.
    void choose(const QString& item, bool fromSource = false, QStringList* items = nullptr) {
        // The scripted reply runs when the dialog opens modally. It can list the offered tables,
        // then picks one, sets the box and presses OK, and returns the dialog's result.
        dlg::script::modal([=](QDialog& d) {
            auto& w = static_cast<frmImDial&>(d);
            if (items)
                for (int i = 0; i < w.Cm1->count(); ++i)
                    *items << w.Cm1->itemText(i);
            w.Cm1->setCurrentIndex(w.Cm1->findText(item));
            w.Ch1[0]->setChecked(fromSource);
            w.OKButton_Click();
            return int(d.result());
        });
    }
    // Returns one string per data row, made of columns 1 to lastColumn joined with '|'.
    QStringList rowsOf(const QString& key, int lastColumn, int copy = 1) {
        QStringList out;
        FlexGrid* g = gridIn(key, copy);
        for (int r = 1; r < g->Rows(); ++r) {
            QStringList cells;
            for (int c = 1; c <= lastColumn; ++c)
                cells << g->TextMatrix(r, c);
            out << cells.join(u'|');
        }
        return out;
    }
    НастройкиСтилейИмпорта saved;
};

TEST_F(PointCopyTest, SelectedUnnamedPointsAreNumberedInstead) {
    buildCopies(2, {{u("Расположение"), {1}}, {u("Исходные"), {1}}});
    const QString numbering = u("Пронумеровать точки? (отмена будет невозможна)");
    // The second row has no point name, which makes the selection a numbering case.
    fill(u("РУТочки"), {{u("1"), u("1"), u("10"), u("20")},
                        {u("1"), u(""), u("11"), u("21")},
                        {u("1"), u("3"), u("12"), u("22")}});
    FlexGrid* g = gridIn(u("РУТочки"));
    g->setRow(3);
    g->setCol(2);
    // Selects rows 1 to 3 of the name column, with the cursor on row 3.
    g->setRowSel(1);
    ДокументИзменен = false;
    // Declining the numbering question leaves the table and the changed flag as they were.
    dlg::script::answer(dlg::Answer::No);
    calc(u("РУТочки"));
    ASSERT_FALSE(messages().empty());
    EXPECT_EQ(messages().front(), numbering);
    EXPECT_FALSE(ДокументИзменен);

    // The same selection in the geodetic base opens the copy dialog.
    fill(u("ИДГеоОснова"), {{u(""), u(""), u(""), u("1"), u("2")}, {u("a")}, {u("b")}});
    g = gridIn(u("ИДГеоОснова"));
    g->setRow(1);
    g->setCol(2);
    g->setRowSel(3);
    dlg::script::clear();
    // Pressing cancel shows that in the geodetic base the same selection opens the copy dialog,
    // and no question is asked.
    dlg::script::modal([](QDialog& d) {
        static_cast<frmImDial&>(d).CancelButton->click();
        return int(d.result());
    });
    calc(u("ИДГеоОснова"));
    ASSERT_EQ(dlg::script::asked().size(), 1u);
    EXPECT_EQ(dlg::script::asked().front().kind, u("modal"));
}

TEST_F(PointCopyTest, CopiesBetweenTableLayouts) {
    // Import styles that the drawing targets are expected to apply to every copied point.
    СтилиИмпорта.ЗнакТочки = u("точка");
    СтилиИмпорта.ЦветТочки = u("синий");
    СтилиИмпорта.ТипЛинии = u("пунктирная");
    СтилиИмпорта.ЦветЛинии = u("красный");
    struct Случай {
        const char* name;
        int code;
        std::map<QString, QList<int>> sections;
        const char* sourceKey;
        QList<QStringList> source;
        const char* item;
        bool fromSource;
        const char* targetKey;
        QList<QStringList> target;
        int lastColumn;
        QStringList expected;
    } cases[] = {
        {"headings of the geodetic base become contour labels",
         6,
         {{u("Исходные"), {1}}, {u("Построения"), {1}}},
         "ИДГеоОснова",
         {{u("К1")},
          {u("п1"), u(""), u(""), u("10.00"), u("20.00")},
          {u("п2"), u(""), u(""), u("11.00"), u("21.00")},
          {u("К2")},
          {u("п3"), u(""), u(""), u("12.00"), u("22.00")}},
         "Геодезическая основа",
         false,
         "ГПТочки",
         {{}},
         8,
         {u("К1|п1|10.00|20.00|точка|синий|пунктирная|красный"),
          u("К1|п2|11.00|21.00|точка|синий|пунктирная|красный"),
          u("К2|п3|12.00|22.00|точка|синий|пунктирная|красный")}},
        {"into the parts: no contour, no styles, the note kept",
         2,
         {{u("Построения"), {1}}, {u("Характеристики"), {1}}},
         "ГПТочки",
         {{u("1"), u("н1"), u("10.00"), u("20.00"), u("окружн."), u("черный"), u("сплошная"), u("черный"),
           u(""), u(""), u("прим")}},
         "Геодезические построения",
         false,
         "ЧастиА",
         {{}},
         5,
         {u("н1|10.00|20.00||прим")}},
        {"a radius into the sign cell after the rows already there",
         2,
         {{u("Местоположение"), {1, 2}}, {u("Расположение"), {1}}},
         "МЗТочкиС",
         {{u("1"), u("1"), u("10.00"), u("20.00"), u("2,5")}, {}, {u("-"), u("-"), u("-"), u("-")}},
         "Местоположение (2)",
         false,
         "РУТочки",
         {{u("0"), u("0"), u("1.00"), u("1.00")}},
         5,
         {u("0|0|1.00|1.00|"), u("1|1|10.00|20.00| 2.5"), u("||||"), u("-|-|-|-|точка")}},
        {"a sign without size leaves the radius empty",
         2,
         {{u("Местоположение"), {1}}, {u("Расположение"), {1}}},
         "РУТочки",
         {{u("1"), u("1"), u("10.00"), u("20.00"), u("окружн."), u("черный")},
          {u("1"), u("2"), u("11.00"), u("21.00"), u("2.75")}},
         "Схема расположения",
         false,
         "МЗТочкиС",
         {{}},
         5,
         {u("1|1|10.00|20.00|"), u("1|2|11.00|21.00|2.75")}},
        {"styles taken from the source rows, trimmed",
         6,
         {{u("Построения"), {1}}, {u("Чертеж"), {1}}},
         "ГПТочки",
         {{u("1"), u("1"), u("10.00"), u("20.00"), u(" треуг. "), u("зеленый "), u("пунктир"), u("синий")}},
         "Геодезические построения",
         true,
         "ЧУТочки",
         {{}},
         8,
         {u("1|1|10.00|20.00|треуг.|зеленый|пунктир|синий")}},
        {"linear objects copy the parts' table by its version-2 layout",
         63,
         {{u("Характеристики"), {1}}, {u("Местоположение"), {1}}},
         "ЧастиА",
         {{u("ч1 (часть)")}, {u("1"), u("10.00"), u("20.00"), u(""), u("прим")}},
         "Части",
         false,
         "МЗТочкиС",
         {{}},
         7,
         {u("ч1 (часть)|1|10.00|20.00|||прим")}},
    };
    for (const Случай& c : cases) {
        SCOPED_TRACE(c.name);
        buildCopies(c.code, c.sections);
        // Only the case that picks "Местоположение (2)" fills the second copy of its source.
        fill(u(c.sourceKey), c.source, c.item == QString(u("Местоположение (2)")) ? 2 : 1);
        fill(u(c.targetKey), c.target);
        choose(u(c.item), c.fromSource);
        // A stale status text that the copy is expected to replace.
        form->Статус(u("Файл успешно открыт."));
        calc(u(c.targetKey));
        // In the radius case, "2,5" arrives as " 2.5" in the sign cell after the existing row
        // 0|0|1.00|1.00. The empty source row stays empty, and the "-" row gets the sign "точка".
        EXPECT_EQ(rowsOf(u(c.targetKey), c.lastColumn), c.expected);
        EXPECT_TRUE(ДокументИзменен);
        EXPECT_EQ(status(), u("Готово.")) << "no text of an earlier command stays";
        EXPECT_EQ(dlg::script::pending(), 0u);
    }
}

TEST_F(PointCopyTest, SameTableDoublesOnce) {
    buildCopies(3, {{u("Местоположение"), {1}}});
    fill(u("МЗТочкиС"), {{u("1"), u("1"), u("10"), u("20")}, {u("1"), u("2"), u("11"), u("21")}});
    const QString question =
        u("Исходная и конечная таблицы совпадают. При выполнении этой операции получится "
          "копирование строк в таблице. Продолжить?");
    choose(u("Местоположение"));
    dlg::script::answer(dlg::Answer::No);
    calc(u("МЗТочкиС"));
    EXPECT_EQ(lastMessage(), question);
    // When the user declines, the table still has its two rows.
    EXPECT_EQ(column(u("МЗТочкиС"), 2).size(), 2);
    EXPECT_FALSE(ДокументИзменен);

    choose(u("Местоположение"));
    dlg::script::answer(dlg::Answer::Yes);
    calc(u("МЗТочкиС"));
    // When the user agrees, the rows are appended once: 1, 2, 1, 2.
    EXPECT_EQ(column(u("МЗТочкиС"), 2), (QStringList{u("1"), u("2"), u("1"), u("2")}));
    // The row header of the appended fourth row is renumbered as "4".
    EXPECT_EQ(gridIn(u("МЗТочкиС"))->TextMatrix(4, 0), u("4"));
    // Redrawing is switched back on after the copy.
    EXPECT_TRUE(gridIn(u("МЗТочкиС"))->Redraw());
}

TEST_F(PointCopyTest, AfterTheDialogKeysGoBackToTheTable) {
    buildCopies(6, {{u("Исходные"), {1}}, {u("Местоположение"), {1}}});
    fill(u("ИДГеоОснова"), {{u("п1"), u(""), u(""), u("10.00"), u("20.00")}});
    form->TS1->setSelectedItem(tabOf(u("Местоположение")));
    FlexGrid* target = gridIn(u("МЗТочкиС"));
    focus(target);
    // The user clicks the X cell: its editor opens and takes the keys.
    QTest::mouseClick(target->viewport(), Qt::LeftButton, {},
                      target->visualRect(target->model()->index(0, 2)).center());
    ASSERT_EQ(QApplication::focusWidget(), form->txtEdit);

    // The dialog runs modally, as it does for the user, who picks a table and presses OK.
    dlg::script::modal([](QDialog& d) {
        auto& w = static_cast<frmImDial&>(d);
        // The zero timer fires only once exec has started its event loop, so the clicks reach a
        // shown, active dialog.
        QTimer::singleShot(0, &d, [&w] {
            EXPECT_TRUE(QTest::qWaitForWindowActive(&w));
            w.Cm1->setCurrentIndex(w.Cm1->findText(u("Геодезическая основа")));
            QTest::mouseClick(w.OKButton, Qt::LeftButton);
        });
        // A dialog the click did not close ends, and fails the test.
        QTimer::singleShot(testsupport::kHangBound, &d, [&d] {
            ADD_FAILURE() << testsupport::hangMessage("the dialog to close");
            d.reject();
        });
        return d.exec();
    });
    // F9 goes to the cell editor, as it would for a user.
    QTest::keyClick(form->txtEdit, Qt::Key_F9);
    ASSERT_EQ(column(u("МЗТочкиС"), 3), (QStringList{u("10.00")}));
    // The window system hands the activation back to the main window.
    QCoreApplication::processEvents();
    form->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));

    QWidget* focused = QApplication::focusWidget();
    // The focus has to come back to the table or its editor, not stay on a closed dialog.
    EXPECT_TRUE(focused == target || focused == form->txtEdit)
        << (focused ? focused->objectName().toStdString() : "nothing");
    QTest::keyClicks(focused ? focused : form.get(), "7");
    // The typed key has to reach the table side: the file caption is expected to stay "План 1".
    EXPECT_EQ(form->TextFile->text(), u("План 1"));
}

TEST_F(PointCopyTest, DialogListsTablesAndKeepsTheChoice) {
    buildCopies(2, {{u("Местоположение"), {1, 2}},
                    {u("Характеристики"), {1}},
                    {u("Построения"), {1}},
                    {u("Чертеж"), {1}}});
    fill(u("МЗТочкиС"), {{u("1"), u("1"), u("1"), u("1")}}, 2);
    fill(u("ЧастиА"), {{u("ч1")}});
    fill(u("ГПТочки"), {{u("1"), u("1"), u("1"), u("1")}});
    // A choice remembered from an earlier run, which the dialog is expected to preselect.
    ИсточникРаздел = u("МЗТочкиС");
    ИсточникЭкземпляр = 2;
    ТипыИзИсходнойТаблицы = true;
    // true opens the dialog for a drawing section, where the point and line look is shown.
    frmImDial dialog(*form, true, form.get());
    ASSERT_TRUE(dialog.Загрузить());
    QStringList items;
    for (int i = 0; i < dialog.Cm1->count(); ++i)
        items << dialog.Cm1->itemText(i);
    // Empty tables are not listed, and no entry offers every section: OK
    // always names the one table it copies from.
    EXPECT_EQ(items, (QStringList{u("Местоположение (2)"), u("Части"), u("Геодезические построения")}));
    EXPECT_EQ(dialog.Cm1->currentText(), u("Местоположение (2)"));
    EXPECT_TRUE(dialog.Ch1[0]->isChecked());
    // With "from source" checked, the look shows the default sign and cannot be edited.
    EXPECT_EQ(dialog.ICm1[0]->Text(), u("окружн. зал.")) << "from the source: the default look, locked";
    EXPECT_FALSE(dialog.ICm1[0]->isEnabled());
    dialog.Ch1[0]->setChecked(false);
    // After the box is unchecked, refreshing the types unlocks the look.
    dialog.ОбновитьТипы(0);
    EXPECT_TRUE(dialog.ICm1[0]->isEnabled());
    dialog.Cm1->setCurrentIndex(1);
    dialog.OKButton_Click();
    // OK sets the dialog result to -1 and stores the chosen table, copy and box state together
    // with the look.
    EXPECT_EQ(РезультатДиалога, -1);
    EXPECT_EQ(ИсточникРаздел, u("ЧастиА"));
    EXPECT_EQ(ИсточникЭкземпляр, 1);
    EXPECT_FALSE(ТипыИзИсходнойТаблицы);
    EXPECT_EQ(СтилиИмпорта.ЗнакТочки, u("окружн. зал."));

    // Outside a drawing section the look is neither shown nor changed.
    const НастройкиСтилейИмпорта before = СтилиИмпорта;
    frmImDial plain(*form, false, form.get());
    ASSERT_TRUE(plain.Загрузить());
    // The table chosen by the previous OK is preselected.
    EXPECT_EQ(plain.Cm1->currentText(), u("Части"));
    plain.OKButton_Click();
    EXPECT_EQ(СтилиИмпорта.ЗнакТочки, before.ЗнакТочки);
    EXPECT_EQ(СтилиИмпорта.ЦветЛинии, before.ЦветЛинии);

    // No coordinates anywhere.
    buildCopies(6, {{u("Построения"), {1}}});
    frmImDial none(*form, true, form.get());
    // Loading fails when no section has coordinates; the user is told with an information message
    // and a status line.
    EXPECT_FALSE(none.Загрузить());
    EXPECT_EQ(lastMessage(), u("В текстовых и графических разделах не найдены координаты для переноса!"));
    EXPECT_EQ(dlg::script::asked().back().icon, dlg::Icon::Information);
    EXPECT_EQ(status(), u("Перенос координат не выполнен."));
    EXPECT_EQ(РезультатДиалога, 0);
}

} // namespace
