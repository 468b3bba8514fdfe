// The main window's caption, hint panel, tab tooltips, Undo and mouse wheel,
// driven on a window built offscreen over a small definition fixture.
#include "core/Globals.h"
#include "core/Wheel.h"
#include "definitions/Definitions.h"
#include "mainwindow/Copies.h"
#include "mainwindow/Form1.h"
#include "platform/FlexGrid.h"
#include "platform/ImageCombo.h"
#include "platform/TabStrip.h"
#include "platform/ToolBarEx.h"

#include <QApplication>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QScrollBar>
#include <QWheelEvent>
#include <gtest/gtest.h>
#include <memory>
#include <ostream>


namespace {

// Every not-found panel starts with this text. The whole panel is four lines: this part gives the
// first three, and a sales line follows.
const QString kNotFoundStart = QStringLiteral("Подсказка не найдена.\n\nТехническая поддержка: ");

// Ids of the fixture's fields (first copy unless said otherwise).
constexpr int kCadNumber = 0, kNote = 1, kPoints = 2, kKind = 3, kNoHint = 4;
// Copy 2 of field kCadNumber: later copies of a field have ids offset by 1000 per copy.
constexpr int kCadNumberCopy2 = 1000;

// A window whose field controls are put in place by hand over a definition
// fixture of one section ("Титульный"): a text field, a multi-line field, a
// table of three columns, a combo with a side button and a field without a
// hint. The real tables are put back afterwards.
class HintsFixture : public ::testing::Test {
  protected:
    void SetUp() override {
        // The globals the fixture replaces or the tests change are copied here and written back in
        // TearDown, so no test leaks its tables, direction or modified flag into the next one.
        savedFields = ОписаниеПолей;
        savedGrids = ОписаниеГраф;
        savedHints = ТаблицаПодсказок;
        savedKeys = КлючиРазделов;
        savedNames = НазванияРазделов;
        savedModified = ДокументИзменен;
        savedDirection = НаправлениеКолеса;

        ОписаниеПолей = {};
        // Appends one row across the parallel lists of ОписаниеПолей; ПерваяГрафа starts at -1, so
        // the field has no grid columns.
        auto field = [](const QString& key, const QString& name, const QString& type, const QString& height) {
            ОписаниеПолей.Раздел << QStringLiteral("Титульный");
            ОписаниеПолей.Закладка << key;
            ОписаниеПолей.Наименование << name;
            ОписаниеПолей.ТипПоля << type;
            ОписаниеПолей.Высота << height;
            ОписаниеПолей.ПерваяГрафа << -1;
        };
        field(QStringLiteral("ТЛКадНомер"), QStringLiteral("Кадастровый номер"), QStringLiteral("Текст"),
              "1");
        field(QStringLiteral("ТЛПримечание"), QStringLiteral("Примечание"), QStringLiteral("Текст"), "3");
        field(QStringLiteral("ТЛКоординаты"), QStringLiteral("Координаты точек"), QStringLiteral("Таблица"),
              "5");
        field(QStringLiteral("ТЛВид"), QStringLiteral("Вид работ"), QStringLiteral("Комбо"), "1");
        field(QStringLiteral("ТЛБезПодсказки"), QStringLiteral("Поле без подсказки"), QStringLiteral("Текст"),
              "1");
        // Only the table field gets a first column. It is index 1 of ОписаниеГраф, because index 0
        // belongs to ТЛДругая. The expectations below match grid column c to row 1 + c - 1, so
        // column 3 is КРY and column 2 is КРX.
        ОписаниеПолей.ПерваяГрафа[kPoints] = 1;

        ОписаниеГраф = {};
        auto column = [](const QString& table, const QString& key, const QString& name) {
            ОписаниеГраф.Раздел << QStringLiteral("Титульный");
            ОписаниеГраф.Таблица << table;
            ОписаниеГраф.Графа << key;
            ОписаниеГраф.Наименование << name;
        };
        column(QStringLiteral("ТЛДругая"), QStringLiteral("ДРГ1"), QStringLiteral("Другая графа"));
        column(QStringLiteral("ТЛКоординаты"), QStringLiteral("КРНомер"), QStringLiteral("Номер точки"));
        column(QStringLiteral("ТЛКоординаты"), QStringLiteral("КРX"), QStringLiteral("X, м"));
        column(QStringLiteral("ТЛКоординаты"), QStringLiteral("КРY"), QStringLiteral("Y, м"));
        // Called with an empty key and true once ОписаниеГраф is replaced, and again in TearDown
        // once the real tables are back.
        НомерНачальныйТаблицы(QString(), true);

        ТаблицаПодсказок = {};
        auto hint = [](const QString& section, const QString& key, const QString& text,
                       const QString& table) {
            ТаблицаПодсказок.Раздел << section;
            ТаблицаПодсказок.Закладка << key;
            ТаблицаПодсказок.Текст << text;
            ТаблицаПодсказок.Таблица << table;
        };
        // The first row of a key wins whatever its section.
        hint(QStringLiteral("Чертеж"), QStringLiteral("КРX"), QStringLiteral("Абсцисса, из чертежа."),
             QStringLiteral("Точки чертежа"));
        // Empty key: the section-wide entry. The Титульный overview opens with it, without a "#"
        // heading.
        hint(QStringLiteral("Титульный"), QString(), QStringLiteral("Титульный лист плана."), QString());
        hint(QStringLiteral("Титульный"), QStringLiteral("ТЛКадНомер"),
             QStringLiteral("Номер объекта.\nПишется\tполностью."), QString());
        hint(QStringLiteral("Титульный"), QStringLiteral("КРY"), QStringLiteral("Ордината точки."),
             QStringLiteral("Координаты точек"));
        hint(QStringLiteral("Титульный"), QStringLiteral("КРX"), QStringLiteral("Абсцисса точки."),
             QStringLiteral("Координаты точек"));
        // A column entry under a key that is a field key is shown as that field.
        hint(QStringLiteral("Титульный"), QStringLiteral("ТЛПримечание"), QStringLiteral("Свободный текст."),
             QStringLiteral("Примечания"));
        // A Чертеж row for a key that Титульный already has. Lookup never reaches it, but the
        // Чертеж overview lists it under the field's caption.
        hint(QStringLiteral("Чертеж"), QStringLiteral("ТЛКадНомер"), QStringLiteral("Не эта."), QString());

        КлючиРазделов = {QStringLiteral("Титульный"), QStringLiteral("Чертеж")};
        НазванияРазделов = {QStringLiteral("Титульный лист"), QStringLiteral("Чертеж объекта")};

        // The controls are made by hand below rather than by a builder; they are parented to
        // Frame1 and so are destroyed with the window.
        f = std::make_unique<Form1>();
        QWidget* page = f->Frame1;
        // Registers a widget in a control family under a field id and returns it with its own
        // type, so the pointers below need no casts.
        auto put = [&](auto& family, int id, auto* w) {
            family.put(id, w);
            return w;
        };
        put(f->Label, kCadNumber, new QLabel(QStringLiteral("Кадастровый номер:"), page));
        // A copy-2 label with different text. The copy-2 hint test expects the first copy's
        // caption, so this text must never appear in the panel.
        put(f->Label, kCadNumberCopy2, new QLabel(QStringLiteral("Номер второй копии:"), page));
        put(f->Label, kNoHint, new QLabel(QStringLiteral("Без подсказки:"), page));
        text = put(f->Text, kCadNumber, new QLineEdit(page));
        textCopy2 = put(f->Text, kCadNumberCopy2, new QLineEdit(page));
        noHint = put(f->Text, kNoHint, new QLineEdit(page));
        note = put(f->TextM, kNote, new QPlainTextEdit(page));
        grid = put(f->FG, kPoints, new FlexGrid(page));
        grid->setRows(10);
        grid->setCols(4);
        combo = put(f->Cm, kKind, new QComboBox(page));
        combo->addItems({QStringLiteral("создание"), QStringLiteral("раздел"), QStringLiteral("выдел")});
        combo->setCurrentIndex(1);
        sideButton = put(f->Cmd, kKind, new QPushButton(QStringLiteral("..."), page));

        // Tabs are counted from 1. The second argument is the tag that names the section; tab 2
        // shows "Чертеж (2)" but its tag is Чертеж.
        f->TS1->Add(QStringLiteral("Титульный"), QStringLiteral("Титульный"));
        f->TS1->Add(QStringLiteral("Чертеж (2)"), QStringLiteral("Чертеж"));
        // The tag Прочее is no section key. The third argument is a tooltip, which
        // ПодсказкиВкладок leaves as it is.
        f->TS1->Add(QStringLiteral("Прочее"), QStringLiteral("Прочее"), QStringLiteral("как было"));
        // Подсказка writes the panel only while keyPod is pressed and ОкноЗагружено is set; the
        // panel-keeping test clears each in turn.
        f->Toolbar1->Buttons(QStringLiteral("keyPod"))->setValue(1);
        f->ОкноЗагружено = true;
        // A known text, so a test can tell whether Подсказка rewrote the panel.
        f->Text11->setPlainText(QStringLiteral("прежний текст"));
    }
    void TearDown() override {
        // The window is destroyed before the global tables it was built over are put back.
        f.reset();
        ОписаниеПолей = savedFields;
        ОписаниеГраф = savedGrids;
        ТаблицаПодсказок = savedHints;
        КлючиРазделов = savedKeys;
        НазванияРазделов = savedNames;
        ДокументИзменен = savedModified;
        НаправлениеКолеса = savedDirection;
        НомерНачальныйТаблицы(QString(), true);
    }

    QString panel() const { return f->Text11->toPlainText(); }
    void focus(QWidget* w) {
        w->setFocus();
        // ASSERT only ends this helper, not the calling test; the message names the widget that
        // did not take focus.
        ASSERT_EQ(f->focusWidget(), w) << w->objectName().toStdString();
    }
    // Selects a tab without the tab strip's Click, which would lay the page out.
    void selectTab(int index) {
        const QSignalBlocker quiet(f->TS1);
        // TS1 is counted from 1 and its current index from 0, so tab 3 is index 2.
        f->TS1->setCurrentIndex(index - 1);
    }
    // A wheel turn that goes through the window's own event filter, as the system
    // delivers it; true when the window took it.
    bool wheelEvent(QWidget* target, int delta, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        // Rises with each call, so no two synthetic events share a timestamp.
        static ulong timestamp = 1000;
        // A vertical angle delta only: 120 is one notch and 30 a fine turn. The pixel delta is
        // zero and the event is not inverted.
        QWheelEvent e(QPointF(5, 5), QPointF(5, 5), QPoint(), QPoint(0, delta), Qt::NoButton, modifiers,
                      Qt::NoScrollPhase, false);
        e.setTimestamp(++timestamp);
        // Returns true when the window's filter or the target accepted the event, which is how the
        // tests tell a swallowed turn.
        return QApplication::sendEvent(target, &e);
    }

    std::unique_ptr<Form1> f;
    QLineEdit* text = nullptr;
    QLineEdit* textCopy2 = nullptr;
    QLineEdit* noHint = nullptr;
    QPlainTextEdit* note = nullptr;
    FlexGrid* grid = nullptr;
    QComboBox* combo = nullptr;
    QPushButton* sideButton = nullptr;

  private:
    НаборОписанияПолей savedFields;
    НаборОписанияГраф savedGrids;
    НаборПодсказок savedHints;
    QStringList savedKeys, savedNames;
    bool savedModified = false;
    short savedDirection = 0;
};

// ---- caption ----

TEST_F(HintsFixture, CaptionShowsLastPathComponentAndModifiedMark) {
    // The expected title always ends with the program caption, a space and the version.
    const QString tail = ЗаголовокПрограммы + u' ' + ВерсияПрограммы();
    // The version is three dot-separated numbers, each 0 or without a leading zero: 1.12.0
    // matches, 1.02.0 does not.
    ASSERT_TRUE(QRegularExpression(QStringLiteral("^(0|[1-9][0-9]*)(\\.(0|[1-9][0-9]*)){2}$"))
                    .match(ВерсияПрограммы())
                    .hasMatch());
    const struct {
        const char* file;
        bool modified;
        QString expected;
    } cases[] = {
        {"", true, tail},
        {"    ", true, tail},
        {"План 1", false, QStringLiteral("План 1 - ") + tail},
        {"  План 1  ", true, QStringLiteral("План 1* - ") + tail},
        {"/home/инженер/Планы ЗВТ/План 2.zvt", false, QStringLiteral("План 2.zvt - ") + tail},
        {"C:\\Планы ЗВТ\\План 3.zvt", true, QStringLiteral("План 3.zvt* - ") + tail},
    };
    for (const auto& c : cases) {
        f->TextFile->setText(QString::fromUtf8(c.file));
        ДокументИзменен = c.modified;
        f->ЗаголовокОкна();
        EXPECT_EQ(f->windowTitle(), c.expected) << c.file;
    }
}

// ---- hint lookup and panel ----

TEST_F(HintsFixture, LookupTakesFirstRowOfKeyInAnySectionExactly) {
    // КРX has a Чертеж row first, so its text wins over the Титульный one.
    EXPECT_EQ(f->найтиПодсказку(QStringLiteral("КРX")), QStringLiteral("Абсцисса, из чертежа."));
    EXPECT_EQ(f->найтиПодсказку(QStringLiteral("ТЛКадНомер")),
              QStringLiteral("Номер объекта.\nПишется\tполностью."));
    // Keys match case-sensitively: the lower-case key finds nothing.
    EXPECT_EQ(f->найтиПодсказку(QStringLiteral("тлкадномер")), QString());
    EXPECT_EQ(f->найтиПодсказку(QStringLiteral("НетТакого")), QString());
    ТаблицаПодсказок = {};
    EXPECT_EQ(f->найтиПодсказку(QStringLiteral("КРX")), QString());
}

TEST_F(HintsFixture, FieldHintIsCaptionOverIndentedTextWithoutTabs) {
    focus(text);
    f->Подсказка(kCadNumber);
    // Caption label text, then the hint's first line after eight spaces and each later line after
    // four. Tabs are dropped, so "Пишется\tполностью." becomes "Пишетсяполностью.".
    EXPECT_EQ(panel(), QStringLiteral("Кадастровый номер:\n        Номер объекта.\n    Пишетсяполностью."));
    EXPECT_EQ(f->Text11->font().pointSize(), 10);
    // The frame caption is the НазванияРазделов entry for the current tab's section.
    EXPECT_EQ(f->Frm2->title(), QStringLiteral("Титульный лист"));

    // A later copy of the field shows the caption of the first copy.
    focus(textCopy2);
    f->Подсказка(kCadNumberCopy2);
    // Copy 2 has its own label, yet the panel shows the first copy's caption.
    EXPECT_TRUE(panel().startsWith(QStringLiteral("Кадастровый номер:\n"))) << panel().toStdString();
}

TEST_F(HintsFixture, NotFoundTextForMissingHintsAndForNoParticularField) {
    focus(noHint);
    f->Подсказка(kNoHint);
    EXPECT_TRUE(panel().startsWith(kNotFoundStart)) << panel().toStdString();
    const QStringList lines = panel().split(u'\n');
    ASSERT_EQ(lines.size(), 4);
    EXPECT_TRUE(lines[3].startsWith(QStringLiteral("Отдел продаж: ")));
    EXPECT_EQ(f->Text11->font().pointSize(), 10);

    f->Text11->clear();
    focus(text);
    // -2 stands for the keyPod press; a plain field with its own id still gets no hint this way.
    f->Подсказка(-2); // keyPod pressed with a plain field focused
    EXPECT_TRUE(panel().startsWith(kNotFoundStart));

    // A tab of no known section has no hint rows.
    selectTab(3);
    f->Text11->clear();
    f->Подсказка(-3);
    EXPECT_TRUE(panel().startsWith(kNotFoundStart));
}

TEST_F(HintsFixture, InCellEditorShowsHintOfTheGridColumn) {
    // Both the active table and FGIndex point at kPoints, so any of the in-cell editors resolves
    // to this grid.
    f->АктивнаяТаблица = kPoints;
    f->FGIndex = kPoints;
    grid->setCol(3);
    for (QWidget* editor : {static_cast<QWidget*>(f->txtEdit), static_cast<QWidget*>(f->CmU2),
                            static_cast<QWidget*>(f->CmT[0]), static_cast<QWidget*>(f->ICm1[2])}) {
        f->Text11->clear();
        editor->show(); // placed over the cell on entry
        focus(editor);
        f->Подсказка(-2);
        // Column 3 reads ОписаниеГраф row 3, КРY. The heading is "Таблица: " with the field's
        // caption, then " - " with the column name.
        EXPECT_EQ(panel(), QStringLiteral("Таблица: Координаты точек - Y, м\n        Ордината точки."))
            << editor->objectName().toStdString();
    }
    grid->setCol(2); // "КРX": the first row of that key, from another section
    f->Подсказка(kPoints);
    EXPECT_EQ(panel(), QStringLiteral("Таблица: Координаты точек - X, м\n        Абсцисса, из чертежа."));
    grid->setCol(1); // a column without a hint
    f->Подсказка(kPoints);
    // Column 1 is КРНомер, which has no hint row.
    EXPECT_TRUE(panel().startsWith(kNotFoundStart));
}

TEST_F(HintsFixture, SectionOverviewListsEntriesSeparatedByEmptyLines) {
    focus(f->TS1);
    f->Подсказка(-3);
    // Every entry is indented four spaces and entries are separated by a line of four spaces.
    // Column entries are headed by the table field's caption. The ТЛПримечание row is headed by
    // the field caption even though its Таблица says Примечания.
    EXPECT_EQ(panel(), QStringLiteral("    Титульный лист плана.\n"
                                      "    \n"
                                      "    # Кадастровый номер\n"
                                      "        Номер объекта.\n"
                                      "    Пишетсяполностью.\n"
                                      "    \n"
                                      "    # Таблица: Координаты точек\n"
                                      "        Ордината точки.\n"
                                      "    \n"
                                      "    # Таблица: Координаты точек\n"
                                      "        Абсцисса точки.\n"
                                      "    \n"
                                      "    # Примечание\n"
                                      "        Свободный текст."));

    // Another section lists only its own rows, in table order.
    selectTab(2);
    f->Подсказка(-3);
    // Without a section-wide entry the first heading has no indent. КРX under Чертеж is headed by
    // its own Таблица value, "Точки чертежа", because no field of this section carries that table.
    EXPECT_EQ(panel(), QStringLiteral("# Таблица: Точки чертежа\n"
                                      "        Абсцисса, из чертежа.\n"
                                      "    \n"
                                      "    # Кадастровый номер\n"
                                      "        Не эта."));
    EXPECT_EQ(f->Frm2->title(), QStringLiteral("Чертеж объекта"));
}

TEST_F(HintsFixture, PanelKeepsItsTextWhileHiddenOrBeforeLoadOrWithoutFocus) {
    f->Frm2->setTitle(QStringLiteral("Панель информации:"));
    // Button value 0: the panel is hidden, so the panel and the frame title keep what they had.
    f->Toolbar1->Buttons(QStringLiteral("keyPod"))->setValue(0);
    focus(text);
    f->Подсказка(kCadNumber);
    EXPECT_EQ(panel(), QStringLiteral("прежний текст"));
    EXPECT_EQ(f->Frm2->title(), QStringLiteral("Панель информации:"));

    f->Toolbar1->Buttons(QStringLiteral("keyPod"))->setValue(1);
    // The window counts as not loaded: the panel again keeps its text.
    f->ОкноЗагружено = false;
    f->Подсказка(kCadNumber);
    EXPECT_EQ(panel(), QStringLiteral("прежний текст"));

    // A tab whose tag names no section leaves the frame caption alone.
    f->ОкноЗагружено = true;
    selectTab(3);
    f->Подсказка(kCadNumber);
    EXPECT_EQ(f->Frm2->title(), QStringLiteral("Панель информации:"));
    // The field hint is still written; only the frame caption is left alone.
    EXPECT_TRUE(panel().startsWith(QStringLiteral("Кадастровый номер:")));
}

TEST_F(HintsFixture, TabTooltipsAreSectionTitlesAndUnknownTagsKeepTheirs) {
    f->ПодсказкиВкладок();
    EXPECT_EQ(f->TS1->ToolTipText(1), QStringLiteral("Титульный лист"));
    // Tab 2's caption has a copy suffix, but the lookup goes by its tag, Чертеж.
    EXPECT_EQ(f->TS1->ToolTipText(2), QStringLiteral("Чертеж объекта"));
    EXPECT_EQ(f->TS1->ToolTipText(3), QStringLiteral("как было"));
}

// ---- undo ----

TEST_F(HintsFixture, UndoRevertsTheLastEditOfTheFocusedControl) {
    // setText clears the line edit's undo history, so the undo below takes back only the inserted
    // ":0001".
    text->setText(QStringLiteral("77:01"));
    text->insert(QStringLiteral(":0001"));
    focus(text);
    f->ОтменитьВвод();
    EXPECT_EQ(text->text(), QStringLiteral("77:01"));

    // setPlainText likewise clears the history, so only " вторая" is undone.
    note->setPlainText(QStringLiteral("первая"));
    note->moveCursor(QTextCursor::End);
    note->insertPlainText(QStringLiteral(" вторая"));
    focus(note);
    f->ОтменитьВвод();
    EXPECT_EQ(note->toPlainText(), QStringLiteral("первая"));

    // An editable combo's text lives in its line edit; the undo reverts the inserted " здания".
    combo->setEditable(true);
    combo->setEditText(QStringLiteral("снос"));
    combo->lineEdit()->insert(QStringLiteral(" здания"));
    combo->setFocus();
    f->ОтменитьВвод();
    EXPECT_EQ(combo->currentText(), QStringLiteral("снос"));

    // A grid has nothing to undo and keeps its cells.
    grid->setTextMatrix(1, 1, QStringLiteral("н1"));
    focus(grid);
    f->ОтменитьВвод();
    EXPECT_EQ(grid->TextMatrix(1, 1), QStringLiteral("н1"));
}

// ---- mouse wheel ----

TEST(WheelDirection, OnlyPlainWholeNotchesSetTheDirection) {
    const short saved = НаправлениеКолеса;
    НаправлениеКолеса = 0;
    // wheelTowardsUser is false while the direction is 0.
    EXPECT_FALSE(wheelTowardsUser()); // before any notch: away from the user
    const struct {
        int delta;
        Qt::KeyboardModifiers modifiers;
        Qt::MouseButtons buttons;
        short expected;
    } steps[] = {
        {30, Qt::NoModifier, Qt::NoButton, 0},        {-30, Qt::NoModifier, Qt::NoButton, 0},
        {-120, Qt::ControlModifier, Qt::NoButton, 0}, {-120, Qt::NoModifier, Qt::NoButton, -1},
        {30, Qt::NoModifier, Qt::NoButton, -1},       {120, Qt::ControlModifier, Qt::NoButton, -1},
        {120, Qt::ShiftModifier, Qt::NoButton, -1},   {240, Qt::NoModifier, Qt::LeftButton, -1},
        {480, Qt::NoModifier, Qt::NoButton, -1},      {360, Qt::NoModifier, Qt::NoButton, 1},
        {-90, Qt::NoModifier, Qt::NoButton, 1},       {-240, Qt::NoModifier, Qt::NoButton, -1},
        {240, Qt::NoModifier, Qt::NoButton, 1},       {-360, Qt::NoModifier, Qt::NoButton, -1},
        {120, Qt::NoModifier, Qt::NoButton, 1},
    };
    for (const auto& s : steps) {
        ОбновитьНаправлениеКолеса(s.delta, s.modifiers, s.buttons);
        EXPECT_EQ(НаправлениеКолеса, s.expected) << s.delta;
    }
    // The global is restored by hand because this test has no fixture.
    НаправлениеКолеса = saved;
}

TEST_F(HintsFixture, WheelMovesTheCurrentRowOfTheFocusedGrid) {
    focus(grid);
    const struct {
        int rows, row, delta, expected;
    } cases[] = {
        {10, 4, -120, 5}, {10, 9, -120, 9}, {10, 5, 120, 4}, {10, 1, 120, 1},
        {2, 1, -120, 1},  {3, 1, -120, 2},  {3, 2, -360, 2},
    };
    for (const auto& c : cases) {
        grid->setRows(c.rows);
        grid->setRow(c.row);
        EXPECT_TRUE(f->КолесоГлавного(c.delta, Qt::NoModifier, Qt::NoButton));
        EXPECT_EQ(grid->Row(), c.expected) << c.rows << " rows, row " << c.row << ", delta " << c.delta;
    }
    // A fine turn follows the last notch; before any notch it scrolls away.
    grid->setRows(10);
    grid->setRow(4);
    // The notch moves row 4 to 5 and sets the direction to -1. The fine turn and the Ctrl turn
    // then move two rows further down, to 7, although both deltas are positive.
    f->КолесоГлавного(-120, Qt::NoModifier, Qt::NoButton);
    f->КолесоГлавного(30, Qt::NoModifier, Qt::NoButton);
    f->КолесоГлавного(120, Qt::ControlModifier, Qt::NoButton);
    EXPECT_EQ(grid->Row(), 7);
    // With no notch recorded, a fine turn moves away from the user: row 7 goes up to 6.
    НаправлениеКолеса = 0;
    f->КолесоГлавного(-30, Qt::NoModifier, Qt::NoButton);
    EXPECT_EQ(grid->Row(), 6);
    EXPECT_EQ(f->focusWidget(), grid);
}

TEST_F(HintsFixture, WheelOverAnInCellEditorMovesTheGridItServes) {
    // FGIndex alone picks the grid the editors serve; АктивнаяТаблица is not set in this test.
    f->FGIndex = kPoints;
    for (QWidget* editor : {static_cast<QWidget*>(f->txtEdit), static_cast<QWidget*>(f->CmU2),
                            static_cast<QWidget*>(f->CmT[0]), static_cast<QWidget*>(f->ICm1[1])}) {
        grid->setRow(4);
        editor->show();
        focus(editor);
        f->КолесоГлавного(-120, Qt::NoModifier, Qt::NoButton);
        EXPECT_EQ(grid->Row(), 5) << editor->objectName().toStdString();
        // The row moves but focus stays in the editor.
        EXPECT_EQ(f->focusWidget(), editor);
    }
    // An editor that serves no grid does nothing.
    f->FGIndex = -1;
    f->VS1->setRange(0, 5);
    f->VS1->setValue(2);
    f->КолесоГлавного(-120, Qt::NoModifier, Qt::NoButton);
    EXPECT_EQ(grid->Row(), 5);
    EXPECT_EQ(f->VS1->value(), 2);
}

TEST_F(HintsFixture, WheelOverAPlainFieldScrollsThePageByOneAndFocusesTheTabs) {
    f->VS1->setRange(0, 5);
    f->VS1->setValue(2);
    const struct {
        int delta, expected;
    } steps[] = {{-120, 3}, {-240, 4}, {-120, 5}, {-120, 5}, {120, 4}, {30, 3}};
    for (const auto& s : steps) {
        focus(text);
        EXPECT_TRUE(wheelEvent(text, s.delta));
        EXPECT_EQ(f->VS1->value(), s.expected) << s.delta;
        // After each turn focus is on the tab strip; the loop focuses the field again before the
        // next turn.
        EXPECT_EQ(f->focusWidget(), f->TS1);
    }
    f->VS1->setValue(0);
    focus(note);
    // Over the multi-line field an up notch at value 0 leaves the page at 0.
    f->КолесоГлавного(120, Qt::NoModifier, Qt::NoButton);
    EXPECT_EQ(f->VS1->value(), 0);
}

TEST_F(HintsFixture, WheelOverAComboOrSideButtonDoesNothingAndIsSwallowed) {
    f->VS1->setRange(0, 5);
    f->VS1->setValue(2);
    focus(combo);
    // The turn is taken but neither changes the combo's item nor scrolls the page.
    EXPECT_TRUE(wheelEvent(combo, -120));
    EXPECT_TRUE(wheelEvent(combo, 120));
    EXPECT_EQ(combo->currentIndex(), 1);
    EXPECT_EQ(f->VS1->value(), 2);
    EXPECT_EQ(f->focusWidget(), combo);

    focus(sideButton);
    // The side button swallows the turn too; it is called directly here rather than through the
    // event filter.
    EXPECT_TRUE(f->КолесоГлавного(-120, Qt::NoModifier, Qt::NoButton));
    EXPECT_EQ(f->VS1->value(), 2);
    EXPECT_EQ(f->focusWidget(), sideButton);
}

} // namespace
