// "Импорт координат из MapInfo" in a main window over a scripted MapInfo: the
// refusals in their order, the dialogs it fills, what reaches the grid.
#include "import/coordinates/MapInfoImport.h"
#include "FakeMapInfo.h"
#include "FocusedWindow.h"
#include "core/DialogState.h"
#include "geometry/DrawingRecords.h"
#include "import/coordinates/ImportParameters.h"
#include "import/coordinates/frmImKoor.h"
#include "import/coordinates/frmMIF.h"
#include "mainwindow/GridFixture.h"

#include <QCheckBox>
#include <QComboBox>

namespace {

using Focused = FocusedWindow;

using Obj = QMap<QString, QString>;

// Fixture state: section "Расположение" added, focus on the grid "РУТочки", and a fake MapInfo
// whose selection has the columns "ID" and "Номер", with "Номер" as the layer's label column.
class MapInfoImport : public GridFixture {
  protected:
    // The import settings are reset before the section is shown, and target is looked up only
    // after the section copy exists. The document is marked unchanged and the status set to
    // "Готово." so each test can see what the import changed; scripted dialogs are cleared last.
    void SetUp() override {
        GridFixture::SetUp();
        ИмпортКоординат = {};
        НачальныеЗначенияИмпорта();
        showSection("Расположение");
        form->ДобавитьРаздел(QString(), false);
        target = НомерЗакладки("РУТочки");
        focused = std::make_unique<Focused>(*form);
        focused->active = {true, "FG", true, target};
        mi.install();
        mi.global["NumCols(\"Selection\")"] = "2";
        mi.global["ColumnInfo(\"Selection\", \"col1\", 1)"] = "ID";
        mi.global["ColumnInfo(\"Selection\", \"col2\", 1)"] = "Номер";
        mi.global["LayerInfo(FrontWindow(),1,15)"] = "Номер";
        ДокументИзменен = false;
        form->Статус("Готово.");
        dlg::script::clear();
    }
    // Drawing points and contours are global state shared between tests, so they are emptied here
    // together with the installed fake MapInfo.
    void TearDown() override {
        FakeMapInfo::uninstall();
        ТочкиЧертежа.clear();
        КонтурыЧертежа.clear();
        GridFixture::TearDown();
    }
    // Yes to the question, OK in "Параметры вставки", then `mif` acts in the column dialog.
    void answers(std::function<int(frmMIF&)> mif) {
        // The script is consumed in this order: the Yes answer to the question, then the first
        // modal dialog (frmImKoor, where OK is pressed), then the second (frmMIF, handed to mif).
        // Each handler returns the dialog's result as an int.
        dlg::script::answer(dlg::Answer::Yes);
        dlg::script::modal([](QDialog& d) {
            dynamic_cast<frmImKoor&>(d).OKButton_Click();
            return int(d.result());
        });
        dlg::script::modal([mif](QDialog& d) { return mif(dynamic_cast<frmMIF&>(d)); });
    }
    // Presses OK and returns the result, so it can be passed straight to answers as the mif
    // callback.
    static int ok(frmMIF& w) {
        w.OKButton_Click();
        return int(w.result());
    }
    // Reads column c from row 1 to the last row and skips row 0.
    QStringList column(int c) const {
        QStringList out;
        FlexGrid* g = form->таблицаПоля(target);
        for (int r = 1; r < g->Rows(); ++r)
            out << g->TextMatrix(r, c);
        return out;
    }
    std::unique_ptr<Focused> focused;
    FakeMapInfo mi;
    int target = -1;
};

TEST_F(MapInfoImport, RefusalsInTheirOrder) {
    const int section = НомерРаздела("Расположение");
    int textField = -1;
    // Finds the first field of the section that is not a table and has a control in column 0; the
    // "text field" case focuses it.
    for (int r = 0; r < ОписаниеПолей.ЧислоСтрок() && textField < 0; ++r)
        if (РазделСтроки(r) == section && ОписаниеПолей.ТипПоля.value(r) != "Таблица" &&
            form->ЭлементУправления(r, 0))
            textField = r;
    ASSERT_GE(textField, 0);
    const QString notTable = "Импорт можно выполнить только в таблицу, в текстовые и иные поля импорт не "
                             "производится. Установите курсор в нужную таблицу.";
    const QString chooseTable = "Сначала выберите таблицу для импорта координат.";
    // what labels the failure, active is the focused element, lastGrid is the grid last entered,
    // and message is the one refusal expected.
    struct Case {
        const char* what;
        MainWindowGrids::АктивныйЭлемент active;
        int lastGrid;
        QString message;
    } cases[] = {
        {"tab strip", {true, "TS1", false, -1}, target, chooseTable},
        {"nothing to read, no grid entered", {}, -1, chooseTable},
        {"cell editor over a grid of another section",
         {true, "txtEdit", false, -1},
         НомерЗакладки("ХКадНомераЗУ"),
         chooseTable},
        {"cell editor over a grid of the second copy", {true, "CmU2", false, -1}, 1000 + target, chooseTable},
        {"text field", {true, "Text1", true, textField}, -1, notTable},
        {"line table",
         {true, "FG", true, НомерЗакладки("РУЛинии")},
         -1,
         "В выбранную Вами таблицу невозможно импортировать координаты точек, т.к. в ней нет соответствующих "
         "граф. "
         "Установите курсор в таблицу, где имеются графы: \"Обозначение характерных точек\", \"X\", \"Y\"."},
    };
    // Dialogs and status are reset for each case, so messages() and status() reflect only that
    // call. mi.attaches stays 0 because every refusal comes before MapInfo is asked.
    for (const Case& c : cases) {
        dlg::script::clear();
        form->Статус("Готово.");
        focused->active = c.active;
        focused->lastGrid = c.lastGrid;
        ИмпортИзMapInfo(*focused);
        const auto said = messages();
        ASSERT_EQ(said.size(), 1u) << c.what;
        EXPECT_EQ(said[0], c.message) << c.what;
        EXPECT_EQ(status(), "Импорт не выполнен.") << c.what;
        EXPECT_EQ(mi.attaches, 0) << c.what;
    }

    // A section copy not added: its own message, the status left as it was.
    dlg::script::clear();
    form->Статус("Готово.");
    showSection("Построения");
    ASSERT_FALSE(ЭкземплярДобавлен.at(1, НомерРаздела("Построения")));
    ИмпортИзMapInfo(*focused);
    ASSERT_EQ(messages().size(), 1u);
    EXPECT_TRUE(messages()[0].startsWith("Этот раздел не был добавлен.")) << messages()[0].toStdString();
    EXPECT_EQ(status(), "Готово.");
}

// The point object sits on the region's node (0, 10), and its "Номер" value "12" is expected in
// grid column 2.
TEST_F(MapInfoImport, ARegionWithALabelledVertexGoesIntoTheEditedGrid) {
    focused->active = {true, "txtEdit", false, -1};
    focused->lastGrid = target;
    Obj region = FakeMapInfo::figure(7, {{{0, 0}, {0, 10}, {5, 12}, {10, 10}, {10, 0}, {0, 0}}});
    Obj label = FakeMapInfo::object(5, 0, 10, 0, 10);
    label["Selection.Номер"] = "12";
    mi.select({region, label});
    answers([](frmMIF& w) {
        EXPECT_EQ(w.Combo1->count(), 3);
        EXPECT_EQ(w.Combo1->currentText(), "Номер"); // the label column preselected
        EXPECT_TRUE(w.Combo3->isEnabled());
        EXPECT_FALSE(frmMIF::koordIm);
        return ok(w);
    });
    // The dialog callback expects koordIm to be false, so the command clears it before the column
    // dialog opens.
    frmMIF::koordIm = true; // a MIF/MID import earlier in the run
    ИмпортИзMapInfo(*focused);
    // Zero pending answers means the question and both dialogs were all shown.
    EXPECT_EQ(dlg::script::pending(), 0u);
    EXPECT_EQ(status(), "Импортировано точек: 6, найдено наименований точек (взятых из подписей точек): 1.");
    EXPECT_TRUE(ДокументИзменен);
    EXPECT_EQ(mi.afterRestore(), QStringList{}) << "the coordinate system is set back after the reading";
    EXPECT_EQ(ИмпортКоординат.ПараметрыMapInfo.СтолбецОбозначений, "Номер");
    const QStringList names = column(2);
    EXPECT_EQ(names.size(), 6);
    EXPECT_TRUE(names.contains("12")) << names.join(',').toStdString();
    EXPECT_EQ(column(0).first(), "1");
}

// With НумероватьКонтуры set, the column dialog opens with Check1 ticked and Combo2 disabled.
// Three rectangles get "1/3", "2/3" and "3/3" once empty and repeated labels are dropped.
TEST_F(MapInfoImport, AutomaticNumberingDesignatesEveryContour) {
    ИмпортКоординат.ПараметрыMapInfo.НумероватьКонтуры = true;
    mi.select({FakeMapInfo::object(8, 0, 0, 1, 1), FakeMapInfo::object(8, 10, 10, 11, 11),
               FakeMapInfo::object(8, 20, 20, 21, 21)});
    answers([](frmMIF& w) {
        EXPECT_TRUE(w.Check1->isChecked());
        EXPECT_FALSE(w.Combo2->isEnabled());
        return ok(w);
    });
    ИмпортИзMapInfo(*focused);
    QStringList labels = column(1);
    labels.removeAll("");
    labels.removeDuplicates();
    EXPECT_EQ(labels, (QStringList{"1/3", "2/3", "3/3"}));

    // One contour: "-" on every point.
    dlg::script::clear();
    // The grid is emptied so that the second run's column holds only the one rectangle.
    form->ОчиститьТаблицу(form->таблицаПоля(target));
    mi.select({FakeMapInfo::object(8, 0, 0, 1, 1)});
    answers(ok);
    ИмпортИзMapInfo(*focused);
    labels = column(1);
    labels.removeDuplicates();
    EXPECT_EQ(labels, QStringList{"-"});
}

// In "МЗТочкиС" the notes combo is disabled and shows "(нет)"; the rectangle still gives 4 points.
TEST_F(MapInfoImport, NotesOfferedOnlyWhereTheTableHasThem) {
    showSection("Местоположение");
    form->ДобавитьРаздел(QString(), false);
    target = НомерЗакладки("МЗТочкиС");
    focused->active = {true, "FG", true, target};
    mi.select({FakeMapInfo::object(8, 0, 0, 1, 1)});
    answers([](frmMIF& w) {
        EXPECT_FALSE(w.Combo3->isEnabled());
        EXPECT_EQ(w.Combo3->currentText(), "(нет)");
        return ok(w);
    });
    ИмпортИзMapInfo(*focused);
    EXPECT_EQ(status(), "Импортировано точек: 4, найдено наименований точек (взятых из подписей точек): 0.");
}

TEST_F(MapInfoImport, TheGeodeticBaseKeepsContourLabelsAsRowsOfTheirOwn) {
    // The table has no contour column (its first one holds the point names): a
    // contour label is a row of its own above the contour's points, as the file
    // import writes it, and no point name is written over it.
    showSection("Исходные");
    if (!ЭкземплярДобавлен.at(1, НомерРаздела("Исходные"))) form->ДобавитьРаздел(QString(), false);
    target = НомерЗакладки("ИДГеоОснова");
    focused->active = {true, "FG", true, target};
    Obj rect = FakeMapInfo::object(8, 0, 0, 1, 1);
    rect["Selection.ID"] = "K7";
    mi.select({rect});
    answers([](frmMIF& w) {
        // "ID" is chosen as the contour column, so the rectangle's "K7" becomes the label row.
        w.Combo2->setCurrentIndex(w.Combo2->findText("ID"));
        return ok(w);
    });
    ИмпортИзMapInfo(*focused);
    EXPECT_EQ(status(), "Импортировано точек: 4, найдено наименований точек (взятых из подписей точек): 0.");
    // The label row "K7" comes first, then the four corners, then the closing point repeating "1".
    // The status above still counts four points.
    EXPECT_EQ(column(1), (QStringList{"K7", "1", "2", "3", "4", "1"}));
    // The label row leaves column 4 empty.
    EXPECT_EQ(column(4).first(), "");
}

TEST_F(MapInfoImport, NothingChangesWithoutPoints) {
    // Snapshot compared after each case: neither the unchanged-object kind nor a cancel may touch
    // the grid.
    const QStringList before = column(2);
    struct Case {
        const char* what;
        std::vector<Obj> selection;
        bool cancelColumns;
        QString status;
    } cases[] = {
        {"kinds not imported",
         {FakeMapInfo::object(1, 0, 0, 1, 1)},
         false,
         "Нет ни одной точки для импорта."},
        {"column dialog cancelled", {FakeMapInfo::object(8, 0, 0, 1, 1)}, true, "Импорт не выполнен."},
    };
    for (const Case& c : cases) {
        dlg::script::clear();
        mi.select(c.selection);
        const bool cancel = c.cancelColumns;
        answers([cancel](frmMIF& w) {
            if (!cancel) return ok(w);
            w.CancelButton_Click();
            return int(w.result());
        });
        // The statement log is cleared so afterRestore looks only at this run.
        mi.statements.clear();
        ИмпортИзMapInfo(*focused);
        EXPECT_EQ(status(), c.status) << c.what;
        EXPECT_FALSE(ДокументИзменен) << c.what;
        EXPECT_EQ(column(2), before) << c.what;
        // MapInfo's coordinate system is set back as it was before the import.
        EXPECT_EQ(mi.afterRestore(), QStringList{}) << c.what;
    }
}

TEST_F(MapInfoImport, WithoutMapInfoItSaysSo) {
    // With no MapInfo, two messages are expected, the second being the "not open" text. The status
    // keeps the in-progress text rather than "Импорт не выполнен.".
    FakeMapInfo::uninstall();
    dlg::script::answer(dlg::Answer::Yes);
    dlg::script::modal([](QDialog& d) {
        dynamic_cast<frmImKoor&>(d).OKButton_Click();
        return int(d.result());
    });
    ИмпортИзMapInfo(*focused);
    ASSERT_EQ(messages().size(), 2u);
    EXPECT_EQ(
        messages()[1],
        "Программа MapInfo не открыта. Откройте программу, выделите нужную область и повторите попытку.");
    EXPECT_EQ(status(), "Идет импорт координат...");

    // Cancelling the insert parameters ends before MapInfo is asked.
    dlg::script::clear();
    dlg::script::answer(dlg::Answer::Yes);
    dlg::script::modal([](QDialog& d) {
        dynamic_cast<frmImKoor&>(d).CancelButton_Click();
        return int(d.result());
    });
    ИмпортИзMapInfo(*focused);
    EXPECT_EQ(status(), "Импорт не выполнен.");
}

} // namespace
