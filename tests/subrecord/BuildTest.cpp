// Building the controls of the sub-record editor's section copies.
#include "EditorFixture.h"

#include "core/GridHelpers.h"
#include "mainwindow/Form1.h"
#include "mainwindow/TextLimit.h"
#include "platform/DatePicker.h"

#include <QDate>
#include <functional>

namespace {

// The reset, what the test changes in the copies, then the whole build.
void rebuild(frmMDMulti* w, const std::function<void()>& copies = {}) {
    w->ОчиститьФорму();
    if (copies) copies();
    w->СоздатьЭлементыРаздела(false, 0);
}

int tabIndex(QWidget* w) {
    return w ? w->property("TabIndex").toInt() : -1;
}

} // namespace

TEST_F(EditorFixture, ControlsByKind) {
    frmMDMulti* w = open(QStringLiteral("Document"));
    ASSERT_TRUE(w);
    ОпределенияПодзаписи& d = w->опр;
    const int series = id(w, "Document/Series"), number = id(w, "Document/Number");
    const int date = id(w, "Document/Date"), reg = id(w, "Document/NumberReg");
    const int desc = id(w, "Document/Desc"), code = id(w, "Document/IssueOrgan_Code");
    const int started = id(w, "Document/Duration/Started"), stopped = id(w, "Document/Duration/Stopped");
    // Lengths: empty cell none, "9=" nine, "0" none.
    d.kolSimvM[series] = QString();
    d.kolSimvM[number] = QStringLiteral("9=");
    d.kolSimvM[date] = QStringLiteral("0");
    // Side-button kinds, with the field disabled.
    d.sEM[reg] = QStringLiteral("Выбор");
    d.redM[reg] = QStringLiteral("1");
    d.sEM[desc] = QStringLiteral("Обзор");
    d.redM[desc] = QStringLiteral("1");
    d.sEM[code] = QStringLiteral("Исправить");
    d.sEM[started] = QStringLiteral("Дата");
    d.sEM[stopped] = QStringLiteral("Надпись");
    d.shm[stopped].clear();
    rebuild(w);

    auto box = [&](int r) { return qobject_cast<QLineEdit*>(w->ЭлементУправления(r, 0)); };
    EXPECT_EQ(ПределВвода(box(series)), 32767);
    EXPECT_EQ(ПределВвода(box(number)), 9);
    EXPECT_EQ(ПределВвода(box(date)), 32767);

    EXPECT_TRUE(w->Cmd.at(reg)->isEnabled());
    EXPECT_EQ(w->Cmd.at(reg)->text(), QStringLiteral("Выбрать..."));
    EXPECT_FALSE(w->Cmd.at(desc)->isEnabled());
    EXPECT_EQ(w->Cmd.at(desc)->text(), QStringLiteral("Обзор..."));
    EXPECT_TRUE(box(reg)->isEnabled());
    EXPECT_TRUE(box(desc)->isEnabled());

    // A compound field: hidden box, no caption, the button "Заполнить".
    EXPECT_EQ(w->Cmd.at(code)->text(), QStringLiteral("Заполнить"));
    EXPECT_EQ(w->Label.at(code)->text(), QString());
    w->resize(900, 2400); // every row on the page
    w->TS1_Click();
    EXPECT_TRUE(box(code)->isHidden());
    EXPECT_FALSE(w->Cmd.at(code)->isHidden());

    auto* picker = qobject_cast<DatePicker*>(w->ЭлементУправления(started, 0));
    ASSERT_TRUE(picker);
    EXPECT_EQ(picker->Value().date(), QDate::currentDate());
    // A caption row: only its centred label, no hint label.
    EXPECT_EQ(w->ЭлементУправления(stopped, 0), w->Label.at(stopped));
    EXPECT_TRUE(w->Label.at(stopped)->alignment() & Qt::AlignHCenter);
    EXPECT_EQ(w->LabelH.at(stopped), nullptr);
    EXPECT_NE(w->LabelH.at(number), nullptr);

    // Tab positions in creation order; a box and its button are consecutive, labels take none.
    EXPECT_EQ(tabIndex(w->Cmd.at(reg)), tabIndex(box(reg)) + 1);
    EXPECT_EQ(tabIndex(box(number)), tabIndex(box(series)) + 1);
    EXPECT_FALSE(w->Label.at(number)->property("TabIndex").isValid());
    // The first field of the kind is its list of document codes, with the search item.
    auto* list = qobject_cast<QComboBox*>(w->ЭлементУправления(id(w, "Document/Code_Document"), 0));
    ASSERT_TRUE(list);
    EXPECT_EQ(list->itemText(0), QStringLiteral("Найти..."));
    EXPECT_EQ(list->count(), 299);
    EXPECT_EQ(list->property("Tag").toInt(), -1);
    EXPECT_EQ(w->ЭлементНомер(list), id(w, "Document/Code_Document"));
}

TEST_F(EditorFixture, CheckBoxesStartByKind) {
    frmMDMulti* w = open(QStringLiteral("Uncompleted"));
    ASSERT_TRUE(w);
    w->опр.sEM[id(w, "Uncompleted/chParts")] = QStringLiteral("ГалочкаНет");
    rebuild(w);
    EXPECT_TRUE(
        qobject_cast<QCheckBox*>(w->ЭлементУправления(id(w, "Uncompleted/chAddress"), 0))->isChecked());
    EXPECT_FALSE(
        qobject_cast<QCheckBox*>(w->ЭлементУправления(id(w, "Uncompleted/chParts"), 0))->isChecked());
}

TEST_F(EditorFixture, CopiesTabsAndColumns) {
    frmMDMulti* w = open(QStringLiteral("Clients"));
    ASSERT_TRUE(w);
    const int person = id(w, "Clients/Person"), org = id(w, "Clients/Organization");
    // Grid columns: the number column and one per column row, widths from the working width.
    FlexGrid* g = w->FG.at(person);
    ASSERT_TRUE(g);
    ASSERT_EQ(g->Cols(), 6);
    EXPECT_EQ(g->TextMatrix(0, 1), QStringLiteral("! Фамилия"));
    const double W = float(w->width() * 15.0 - 975);
    // Widths are kept in whole pixels: within one pixel (15 twips) of the twips asked.
    EXPECT_NEAR(g->ColWidth(1), std::nearbyint(20 * W / 100), 15);
    EXPECT_NEAR(g->ColWidth(0), std::nearbyint(W / 10), 15);
    EXPECT_EQ(g->ColWidth(5), 0);
    EXPECT_EQ(g->ForeColorFixed(), 0x80000012u);
    // The compound column of the person table is painted when the rows are numbered.
    EXPECT_EQ(g->TextMatrix(1, 0), QStringLiteral("1"));
    // The list column of the kind of organisation has its in-cell list.
    const int kindColumn = w->НомерНачальныйТаблицы(QStringLiteral("Clients/Organization"));
    ASSERT_TRUE(w->CmT.contains(kindColumn));
    EXPECT_EQ(w->CmT[kindColumn]->count(), 3);

    // A column of width -1 gets neither a column nor a list; the others keep their order.
    w->опр.iWtM[kindColumn] = QStringLiteral("-1");
    // Copies 1 and 3 added, copy 2 not.
    rebuild(w, [&] {
        w->ЧислоЭкземпляровM[0] = 3;
        w->ЭкземплярДобавленM(3, 0) = true;
    });
    EXPECT_FALSE(w->CmT.contains(kindColumn));
    ASSERT_TRUE(w->FG.at(org));
    EXPECT_EQ(w->FG.at(org)->Cols(), 5);
    EXPECT_EQ(w->FG.at(org)->TextMatrix(0, 1), QStringLiteral("! Полное наименование"));
    EXPECT_NE(w->FG.at(2000 + person), nullptr);
    EXPECT_EQ(w->FG.at(1000 + person), nullptr);
    EXPECT_EQ(w->ЭлементУправления(1000 + person, 1), nullptr);
    ASSERT_EQ(w->TS1->Count(), 2);
    EXPECT_EQ(w->TS1->Caption(1), QStringLiteral("Заказчики"));
    EXPECT_EQ(w->TS1->Caption(2), QStringLiteral("Заказчики (3)"));
    EXPECT_EQ(w->TS1->ToolTipText(2), QStringLiteral("Сведения о заказчиках кадастровых работ"));

    // No copy added: one placeholder set, grey fixed cells, one tab with the bare name.
    rebuild(w, [&] {
        w->ЭкземплярДобавленM.reset();
        w->ЧислоЭкземпляровM[0] = 0;
    });
    ASSERT_EQ(w->TS1->Count(), 1);
    EXPECT_EQ(w->TS1->Caption(1), QStringLiteral("Заказчики"));
    ASSERT_TRUE(w->FG.at(person));
    EXPECT_EQ(w->FG.at(person)->ForeColorFixed(), 0x80000010u);

    // Only the tabs: nothing is built.
    const int before = w->FG.count() + w->Label.count();
    w->TS1->Clear();
    w->СоздатьЭлементыРаздела(true, -1);
    EXPECT_EQ(w->FG.count() + w->Label.count(), before);
    EXPECT_EQ(w->TS1->Count(), 1);
    EXPECT_EQ(w->TS1->ToolTipText(1), QStringLiteral("Сведения о заказчиках кадастровых работ"));
}

TEST_F(EditorFixture, CompoundCellsPaintedWhenRowsAreMarked) {
    frmMDMulti* w = open(QStringLiteral("Documents"));
    ASSERT_TRUE(w);
    FlexGrid* g = w->FG.at(id(w, "Documents"));
    ASSERT_TRUE(g);
    ASSERT_EQ(g->Cols(), 3);
    // Moved quietly: entering the hidden column would move on to the one before it.
    состояниеMDMulti().ЗагрузкаТаблицыMDMulti = true;
    g->setRow(1);
    g->setCol(1);
    EXPECT_EQ(g->CellBackColor(), ЦветСоставнойЯчейки);
    g->setCol(2);
    EXPECT_NE(g->CellBackColor(), ЦветСоставнойЯчейки);
    состояниеMDMulti().ЗагрузкаТаблицыMDMulti = false;
}

TEST_F(EditorFixture, NewCopyTakesOverEarlierProportions) {
    frmMDMulti* w = open(QStringLiteral("Clients"));
    ASSERT_TRUE(w);
    const int person = id(w, "Clients/Person");
    const int first = w->НомерНачальныйТаблицы(QStringLiteral("Clients/Person"));
    auto addCopy = [&](int copy) {
        w->ЧислоЭкземпляровM[0] = copy;
        w->ЭкземплярДобавленM(copy, 0) = true;
        w->СоздатьЭлементыРаздела(true, 0);
    };
    // Without a main window that keeps the widths, the defined widths hold.
    w->FG.at(person)->setColWidth(1, 600);
    addCopy(2);
    ASSERT_TRUE(w->FG.at(1000 + person));
    EXPECT_EQ(w->опр.iWtM[first], QStringLiteral("20"));
    EXPECT_EQ(w->FG.at(1000 + person)->Cols(), 6);
    EXPECT_EQ(w->TS1->Count(), 2);
}
