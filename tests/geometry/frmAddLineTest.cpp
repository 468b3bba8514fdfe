// The extra connection lines dialog driven offscreen over the "Чертеж" tables.
#include "geometry/frmAddLine.h"
#include "FakeWindow.h"
#include "core/DialogState.h"
#include "import/coordinates/ImportParameters.h"
#include "mainwindow/GridFixture.h"

#include <QCheckBox>
#include <QColorDialog>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>

namespace {

// Every test starts from a freshly added drawing section with an empty line table. The import
// styles are copied here because a test changes СтилиИмпорта, and TearDown puts them back.
class AddLine : public GridFixture {
  protected:
    void SetUp() override {
        GridFixture::SetUp();
        showSection("Чертеж");
        form->ДобавитьРаздел(QString(), false);
        // The script is cleared after the section is added, so asked() holds only what the test
        // itself triggers. ДокументИзменен is reset so that a test sees it set only by the
        // dialog's OK.
        dlg::script::clear();
        ДокументИзменен = false;
        points = grid("ЧУТочки");
        lines = grid("ЧУЛинии");
        savedStyles = СтилиИмпорта;
    }
    void TearDown() override {
        СтилиИмпорта = savedStyles;
        GridFixture::TearDown();
    }
    // Rows 1 … n named 1 … n in contour 1, the last without a name; one more row without Y.
    void fillPoints(int n) {
        ЗагрузкаТаблицы = true;
        // Row 0 is the header, rows 1…n are points, and row n+1 has a name and X but "-" for Y.
        // For n = 23 that is 25 rows. The start list then offers 23 entries, and the unnamed row
        // 23 shows as "Строка 23".
        points->setRows(n + 2);
        for (int r = 1; r <= n; ++r) {
            points->setTextMatrix(r, 0, QString::number(r));
            points->setTextMatrix(r, 1, "1");
            points->setTextMatrix(r, 2, r == n ? QString() : QString::number(r));
            points->setTextMatrix(r, 3, QString::number(r));
            points->setTextMatrix(r, 4, "100,5");
        }
        points->setTextMatrix(n + 1, 2, "без Y");
        points->setTextMatrix(n + 1, 3, "5");
        points->setTextMatrix(n + 1, 4, "-");
        ЗагрузкаТаблицы = false;
    }
    // Opens the dialog as the calculate command does and acts on it.
    void run(const std::function<void(frmAddLine&)>& act) {
        // The scripted modal runs `act` while the dialog is open, so OK clicks write to the table
        // before the dialog closes as Rejected. `shown` proves the dialog was reached at all
        // rather than refused.
        bool shown = false;
        dlg::script::modal([act, &shown](QDialog& d) {
            shown = true;
            act(static_cast<frmAddLine&>(d));
            return int(QDialog::Rejected);
        });
        frmAddLine::openFor(*form, НомерЗакладки("ЧУЛинии"), form.get());
        EXPECT_TRUE(shown);
    }
    // Counts the check boxes the current page shows: 10 on a full page, fewer on the last one.
    static int visibleBoxes(const frmAddLine& f) {
        int n = 0;
        for (QCheckBox* b : f.Ch1)
            n += !b->isHidden();
        return n;
    }
    std::vector<QStringList> lineRows() const { return gridRows(*lines, 6); }
    FlexGrid* points = nullptr;
    FlexGrid* lines = nullptr;
    НастройкиСтилейИмпорта savedStyles;
};

// Row 1 has a name and X but no Y, and row 2 has "-" for Y. No point has both coordinates, so only
// the exclamation box is asked and no dialog opens.
TEST_F(AddLine, RefusesWithoutAPointHavingBothCoordinates) {
    ЗагрузкаТаблицы = true;
    points->setRows(3);
    points->setTextMatrix(1, 2, "1");
    points->setTextMatrix(1, 3, "10");
    points->setTextMatrix(2, 3, "11");
    points->setTextMatrix(2, 4, "-");
    ЗагрузкаТаблицы = false;
    frmAddLine::openFor(*form, НомерЗакладки("ЧУЛинии"), form.get());
    ASSERT_EQ(dlg::script::asked().size(), 1u); // no dialog shown
    EXPECT_EQ(messages(),
              std::vector<QString>{"Невозможно добавить дополнительные соединения, так как не заполнен "
                                   "каталог координат точек в выбранном разделе!"});
    EXPECT_EQ(dlg::script::asked()[0].icon, dlg::Icon::Exclamation);
}

TEST_F(AddLine, TwentyThreePointsOnThreePages) {
    fillPoints(23);
    run([&](frmAddLine& f) {
        EXPECT_EQ(f.windowTitle(), "Добавить дополнительные соединения");
        EXPECT_EQ(f.cmbStart->count(), 23);
        EXPECT_EQ(f.cmbStart->currentText(), "1 | 1");
        EXPECT_EQ(f.cmbStart->itemText(22), "Строка 23");
        EXPECT_EQ(f.ICm1[2]->Text(), "сплошная");
        EXPECT_EQ(f.ICm1[3]->Text(), "черный");
        struct Page {
            int boxes;
            bool back, forward;
            QString first;
        } pages[] = {{10, false, true, "1 | 1"}, {10, true, true, "1 | 11"}, {3, true, false, "1 | 21"}};
        // Index 2 on page 0 is the fourth point by value… more exactly, the box labelled "1 | 3".
        f.Ch1[2]->click(); // 1 | 3
        for (int p = 0; p < 3; ++p) {
            SCOPED_TRACE(p);
            EXPECT_EQ(f.НомерСтраницы, p);
            EXPECT_EQ(visibleBoxes(f), pages[p].boxes);
            EXPECT_EQ(f.Cmd1[0]->isEnabled(), pages[p].back);
            EXPECT_EQ(f.Cmd1[1]->isEnabled(), pages[p].forward);
            EXPECT_EQ(f.Ch1[0]->text(), pages[p].first);
            f.Cmd1[1]->click();
        }
        EXPECT_EQ(f.НомерСтраницы, 2); // ">" on the last page does nothing
        EXPECT_EQ(f.Ch1[2]->text(), "Строка 23");
        // On page 2 the boxes hold points 21, 22 and 23, so index 2 is the unnamed "Строка 23". Of
        // the three "<" clicks that follow, the third changes nothing because the dialog is
        // already on page 0.
        f.Ch1[2]->click();
        f.Cmd1[0]->click();
        f.Cmd1[0]->click();
        f.Cmd1[0]->click();
        EXPECT_EQ(f.НомерСтраницы, 0);
        EXPECT_TRUE(f.Ch1[2]->isChecked()); // ticks survive paging
        EXPECT_FALSE(f.Ch1[3]->isChecked());

        // One row is written per ticked end point, in point order, with the default type and
        // colour. The length and note columns stay empty. The grid cursor is left on the last
        // written row, which is numbered 2.
        f.OKButton->click();
        EXPECT_EQ(lineRows(),
                  (std::vector<QStringList>{{"1 | 1", "1 | 3", "сплошная", "черный", "", ""},
                                            {"1 | 1", "Строка 23", "сплошная", "черный", "", ""}}));
        EXPECT_EQ(messages().back(), "Добавлено соединений: 2.");
        EXPECT_EQ(dlg::script::asked().back().icon, dlg::Icon::Information);
        EXPECT_TRUE(ДокументИзменен);
        EXPECT_EQ(lines->Row(), 2);
        EXPECT_EQ(lines->TextMatrix(2, 0), "2");
    });
}

TEST_F(AddLine, StartPointIsSkippedAndClearingHappensOnce) {
    fillPoints(5);
    ЗагрузкаТаблицы = true;
    lines->setRows(3);
    lines->setTextMatrix(1, 1, "старая");
    ЗагрузкаТаблицы = false;
    run([&](frmAddLine& f) {
        // Box 0 is the start point "1 | 1" itself. An end equal to the start is skipped, so
        // nothing is written and the old row stays.
        f.Ch1[0]->click(); // only the start point
        f.OKButton->click();
        EXPECT_EQ(messages().back(), "Не выбрана ни одна конечная точка!");
        EXPECT_EQ(lines->TextMatrix(1, 1), "старая");

        // Without clearing, the trailing empty row is filled first.
        f.cmbStart->setCurrentIndex(4);
        f.chkDlina->setChecked(true);
        f.txtNote->setText("забор");
        f.OKButton->click();
        EXPECT_EQ(lineRows(),
                  (std::vector<QStringList>{{"старая", "", "", "", "", ""},
                                            {"Строка 5", "1 | 1", "сплошная", "черный", "+", "забор"}}));

        // "+" ticks all five boxes, including Ch1[4] for the start itself. That box is passed
        // over, so 5 ticked points give 4 rows.
        f.Отметить[1]->click(); // "+": every point, the start point passed over
        EXPECT_TRUE(f.Ch1[4]->isChecked());
        f.chkClear->setChecked(true);
        f.chkDlina->setChecked(false);
        f.txtNote->clear();
        f.OKButton->click();
        EXPECT_EQ(lineRows(),
                  (std::vector<QStringList>{{"Строка 5", "1 | 1", "сплошная", "черный", "", ""},
                                            {"Строка 5", "1 | 2", "сплошная", "черный", "", ""},
                                            {"Строка 5", "1 | 3", "сплошная", "черный", "", ""},
                                            {"Строка 5", "1 | 4", "сплошная", "черный", "", ""}}));
        EXPECT_EQ(messages().back(), "Добавлено соединений: 4.");
        // With chkClear set, each OK empties the table first. A second press therefore gives
        // header plus 4 rows, 5 in all, not 9.
        f.OKButton->click(); // pressed again: cleared again, the same rows
        EXPECT_EQ(lines->Rows(), 5);
        for (int r = 1; r <= 4; ++r)
            EXPECT_EQ(lines->TextMatrix(r, 0), QString::number(r));

        f.Отметить[0]->click(); // "-"
        EXPECT_FALSE(f.Ch1[1]->isChecked());
        f.OKButton->click();
        EXPECT_EQ(messages().back(), "Не выбрана ни одна конечная точка!");
    });
}

TEST_F(AddLine, OtherLineWidthAndPaletteColour) {
    fillPoints(3);
    СтилиИмпорта.ТипЛинии = "пунктирная";
    // An unknown colour name falls back to the first colour of the list, while a known line type
    // is kept.
    СтилиИмпорта.ЦветЛинии = "бирюзовый"; // not in the list: the first colour
    sTxtLineW = "0,5";
    run([&](frmAddLine& f) {
        EXPECT_EQ(f.ICm1[2]->Text(), "пунктирная");
        EXPECT_EQ(f.ICm1[3]->Text(), "черный");
        // Picks the last entry of the combo, the one that asks for a custom value, and emits Click
        // as a user's choice does.
        const auto choose = [](ImageCombo* ic) {
            ic->setCurrentIndex(ic->count() - 1);
            Q_EMIT ic->Click();
        };
        // Cancelled and blank widths keep the previous type and the last width.
        dlg::script::input(std::nullopt);
        choose(f.ICm1[2]);
        EXPECT_EQ(f.ICm1[2]->Text(), "пунктирная");
        dlg::script::input(QString("  "));
        choose(f.ICm1[2]);
        EXPECT_EQ(f.ICm1[2]->Text(), "пунктирная");
        EXPECT_EQ(sTxtLineW, "0,5");
        dlg::script::input(QString("0,3"));
        choose(f.ICm1[2]);
        EXPECT_EQ(f.ICm1[2]->Text(), "0,3");
        EXPECT_EQ(sTxtLineW, "0,3");
        EXPECT_EQ(dlg::script::asked().back().text, "Введите толщину линии в миллиметрах:");

        // An accepted colour is stored as the integer red + 256·green + 65536·blue. Here that is
        // 255 + 192·256 + 128·65536 = 8438015.
        dlg::script::modal([](QDialog& d) {
            static_cast<QColorDialog&>(d).setCurrentColor(QColor(255, 192, 128));
            return int(QDialog::Accepted);
        });
        choose(f.ICm1[3]);
        EXPECT_EQ(f.ICm1[3]->Text(), "8438015");
        // A rejected colour dialog leaves the last chosen colour shown.
        dlg::script::modal([](QDialog&) { return int(QDialog::Rejected); });
        choose(f.ICm1[3]);
        EXPECT_EQ(f.ICm1[3]->Text(), "8438015");

        f.Ch1[1]->click();
        f.OKButton->click();
        EXPECT_EQ(lineRows()[0], QStringList({"1 | 1", "1 | 2", "0,3", "8438015", "", ""}));
        // The written width cell carries no line picture. The colour cell's background takes the
        // chosen colour value.
        EXPECT_FALSE(picture(lines, 1, 3)); // a width has no picture
        EXPECT_EQ(look(lines, 1, 4).back, 8438015u);
    });
}

} // namespace
