// The copy command of the main window: between copies of a section and, for
// compound values, from elsewhere in the plan.
#include "content/CopyFrom.h"
#include "content/CopyFromDocument.h"
#include "core/StyleLists.h"
#include "import/coordinates/frmInput.h"
#include "mainwindow/FieldsFixture.h"
#include "windows/frmInsertXml.h"

#include <QComboBox>
#include <QPushButton>

namespace {

class CopyFromTest : public FieldsFixture {
  protected:
    // The document-entry picker answers with its first entry, remembering what it offered.
    void pickFirst(QList<ДокументПлана>& seen) {
        dlg::script::modal([&seen](QDialog& d) {
            auto& p = dynamic_cast<frmInsertXml&>(d);
            seen = ДокументыПлана;
            p.bPrint->click();
            return p.result();
        });
    }
    // A document of the version with two copies of the section; copy 2 on screen.
    void twoCopies(int version, const QString& section) {
        // Tall enough for every field of the section to be on the page.
        form->resize(1400, 4000);
        build(version, {section});
        form->ДобавитьРаздел(section, true);
        ДокументИзменен = false;
        dlg::script::clear();
    }
    // The choice window answers with the copy `copy`, remembering what it offered.
    void chooseCopy(int copy) {
        // Records each choice as "text=data" together with the window title, selects the entry
        // whose data is the requested copy number, and confirms.
        dlg::script::modal([this, copy](QDialog& d) {
            auto& w = static_cast<frmInput&>(d);
            offered.clear();
            for (int i = 0; i < w.Est->count(); ++i)
                offered << w.Est->itemText(i) + "=" + w.Est->itemData(i).toString();
            caption = w.windowTitle();
            w.Est->setCurrentIndex(w.Est->findData(copy));
            w.bPrint_Click();
            return int(d.result());
        });
    }
    // Selects the tab whose tag is the section and whose caption gives the requested copy number.
    void showCopy(const QString& section, int copy) {
        for (int t = 1; t <= form->TS1->Count(); ++t)
            if (form->TS1->Tag(t) == section && Form1::НомерЭкземпляраВкладки(form->TS1->Caption(t)) == copy)
                form->TS1->setSelectedItem(t);
    }
    // Focuses the field of copy 2 and runs CopyFrom. docxml true takes the path that copies from
    // the plan's document entries.
    void copyInto(const QString& key, bool docxml = false) {
        focus(control(key, 2));
        CopyFrom(*form, docxml);
    }
    void setIn(const QString& key, int copy, const QString& v) {
        form->УстановитьЗначениеПоля(id(key, copy), v);
    }
    FlexGrid* gridOf(const QString& key, int copy) {
        return qobject_cast<FlexGrid*>(form->Элемент(id(key, copy), 0).control);
    }
    // Joins cells 0 to lastCol of each row with '|', header row included; callers drop it with
    // mid(1).
    static QStringList rows(FlexGrid* g, int lastCol) {
        QStringList r;
        for (int i = 0; i < g->Rows(); ++i) {
            QStringList cells;
            for (int c = 0; c <= lastCol; ++c)
                cells << g->TextMatrix(i, c);
            r << cells.join('|');
        }
        return r;
    }
    std::vector<dlg::Asked> questions() {
        std::vector<dlg::Asked> r;
        for (const dlg::Asked& a : dlg::script::asked())
            if (a.kind == "message") r.push_back(a);
        return r;
    }
    QStringList offered;
    QString caption;
};

// The three-button question for text fields: Yes clears, No appends, Cancel stops. kReplaceAsked
// is the two-button form for values that can only be replaced.
const QString kFieldAsked = "Поле уже заполнено. \"Да\" - очистить поле, \"Нет\" - дозаписать поле, "
                            "\"Отмена\" - не выполнять копирование.";
const QString kReplaceAsked =
    "Поле уже заполнено. \"Да\" - очистить поле, \"Нет\" - не выполнять копирование.";
const QString kFieldsAsked = "Выберите действие для уже заполненных полей: \"Да\" - очищать поля, \"Нет\" - "
                             "дозаписывать поля, \"Отмена\" - не выполнять копирование полей.";

TEST_F(CopyFromTest, AFilledTextFieldIsReplacedAppendedToOrLeft) {
    struct Case {
        const char* target;
        const char* source;
        dlg::Answer answer; // None: no question is expected
        const char* result;
    };
    // Traced: No trims both sides and joins them with ", ", as in "Иванов, Петров". A target
    // already ending in a comma gets no extra separator, as in "Иванов,Петров". A source of " - "
    // counts as empty, so only the trimmed target remains. Yes puts in the trimmed source, and an
    // empty target is filled without a question.
    const Case cases[] = {
        {"  Иванов ", "Петров", dlg::Answer::No, "Иванов, Петров"},
        {"Иванов,", "Петров", dlg::Answer::No, "Иванов,Петров"},
        {"  Иванов ", " - ", dlg::Answer::No, "Иванов"},
        {"Иванов", "  Петров  ", dlg::Answer::Yes, "Петров"},
        {"Иванов", "Петров", dlg::Answer::Cancel, "Иванов"},
        {"", "Петров", dlg::Answer::None, "Петров"},
    };
    twoCopies(6, "Акт");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.target + std::string(" + ") + c.source);
        dlg::script::clear();
        setIn("АктТитулНаименованиеДокумента", 1, c.source);
        setIn("АктТитулНаименованиеДокумента", 2, c.target);
        ДокументИзменен = false;
        chooseCopy(1);
        if (c.answer != dlg::Answer::None) dlg::script::answer(c.answer);
        copyInto("АктТитулНаименованиеДокумента");
        EXPECT_EQ(value("АктТитулНаименованиеДокумента", 2), c.result);
        const auto asked = questions();
        if (c.answer == dlg::Answer::None) {
            EXPECT_TRUE(asked.empty());
        } else {
            ASSERT_EQ(asked.size(), 1u);
            EXPECT_EQ(asked[0].text, kFieldAsked);
            EXPECT_EQ(asked[0].buttons, dlg::Buttons::YesNoCancel);
            EXPECT_EQ(asked[0].defaultButton, 2);
        }
        // Every answer except Cancel marks the document modified, Append that adds nothing
        // included.
        EXPECT_EQ(ДокументИзменен, c.answer != dlg::Answer::Cancel);
        if (c.answer == dlg::Answer::Cancel) EXPECT_EQ(status(), "Копирование отменено.");
        // Checks that every queued answer was used up, so no question was left unasked.
        EXPECT_EQ(dlg::script::pending(), 0u);
    }
    EXPECT_EQ(offered, QStringList({"Акт=1"}));
    EXPECT_EQ(caption, "Копировать из раздела...");
}

// A filled date gets only Yes or No, with the first button as default, and No keeps the target
// date.
TEST_F(CopyFromTest, ADateAndALockedCompoundTextCanOnlyBeReplaced) {
    twoCopies(6, "Акт");
    setIn("АктКИДатаРеестра", 1, "01.02.2020");
    setIn("АктКИДатаРеестра", 2, "03.04.2021");
    for (dlg::Answer a : {dlg::Answer::No, dlg::Answer::Yes}) {
        dlg::script::clear();
        chooseCopy(1);
        dlg::script::answer(a);
        copyInto("АктКИДатаРеестра");
        ASSERT_EQ(questions().size(), 1u);
        EXPECT_EQ(questions()[0].text, kReplaceAsked);
        EXPECT_EQ(questions()[0].buttons, dlg::Buttons::YesNo);
        EXPECT_EQ(questions()[0].defaultButton, 1);
        EXPECT_EQ(value("АктКИДатаРеестра", 2), a == dlg::Answer::Yes ? "01.02.2020" : "03.04.2021");
    }

    // The address of a characteristics copy: its stored value and the locked
    // text that shows it go together, and a filled one is only replaced.
    twoCopies(3, "Характеристики");
    setIn("ЧАдресXML", 1, "<Address><Region>77</Region></Address>");
    setIn("ХАдресЗд", 1, "г. Москва");
    chooseCopy(1);
    copyInto("ХАдресЗд");
    EXPECT_TRUE(questions().empty());
    EXPECT_EQ(value("ХАдресЗд", 2), "г. Москва");
    EXPECT_EQ(value("ЧАдресXML", 2), "<Address><Region>77</Region></Address>");
    setIn("ЧАдресXML", 1, "<Address><Region>50</Region></Address>");
    setIn("ХАдресЗд", 1, "Московская обл.");
    chooseCopy(1);
    dlg::script::answer(dlg::Answer::Yes);
    copyInto("ХАдресЗд");
    ASSERT_EQ(questions().size(), 1u);
    EXPECT_EQ(questions()[0].text, kReplaceAsked);
    EXPECT_EQ(value("ХАдресЗд", 2), "Московская обл.");
    EXPECT_EQ(value("ЧАдресXML", 2), "<Address><Region>50</Region></Address>");
}

// No keeps target row 1 and appends the three source rows, numbered 2 to 4 in column 0, the empty
// row 3 included. The appended colour cell gets its background from the colour name. Yes replaces
// the table with three rows numbered 1 to 3, and Cancel leaves its four rows as they are.
TEST_F(CopyFromTest, TablesAreReplacedOrAppendedToAndTheirStyleCellsDressed) {
    twoCopies(6, "Построения");
    FlexGrid* source = gridOf("ГПТочки", 1);
    FlexGrid* target = gridOf("ГПТочки", 2);
    const int colour = НомерГрафы("ГПТочки", "ГПЦветТочки");
    source->setRows(4);
    source->setTextMatrix(1, 1, "1");
    source->setTextMatrix(1, 2, "н1");
    source->setTextMatrix(1, colour, "Красный");
    source->setTextMatrix(2, 1, "1");
    source->setTextMatrix(2, 2, "н2");
    // Row 3 stays empty: it is copied too.
    target->setTextMatrix(1, 2, "старая");

    chooseCopy(1);
    dlg::script::answer(dlg::Answer::No);
    copyInto("ГПТочки");
    ASSERT_EQ(questions().size(), 1u);
    EXPECT_EQ(questions()[0].text,
              "Таблица \"" + ОписаниеПолей.Наименование[НомерЗакладки("ГПТочки")] +
                  "\" уже заполнена. \"Да\" - очистить таблицу, \"Нет\" - добавить строки в "
                  "конец таблицы, \"Отмена\" - не выполнять копирование.");
    EXPECT_EQ(questions()[0].defaultButton, 2);
    EXPECT_EQ(rows(target, 2).mid(1), QStringList({"1||старая", "2|1|н1", "3|1|н2", "4||"}));
    ЗагрузкаТаблицы = true;
    target->setRow(2);
    target->setCol(colour);
    EXPECT_EQ(target->CellBackColor(), OleColor(ЦветПоИмени("Красный")));
    ЗагрузкаТаблицы = false;
    EXPECT_TRUE(ДокументИзменен);

    dlg::script::clear();
    chooseCopy(1);
    dlg::script::answer(dlg::Answer::Yes);
    copyInto("ГПТочки");
    EXPECT_EQ(rows(target, 2).mid(1), QStringList({"1|1|н1", "2|1|н2", "3||"}));

    dlg::script::clear();
    chooseCopy(1);
    dlg::script::answer(dlg::Answer::Cancel);
    copyInto("ГПТочки");
    EXPECT_EQ(target->Rows(), 4);
    EXPECT_EQ(status(), "Копирование отменено.");

    // An empty source: nothing to copy.
    form->ОчиститьТаблицу(source);
    source->setTextMatrix(1, 3, "-");
    dlg::script::clear();
    chooseCopy(1);
    copyInto("ГПТочки");
    ASSERT_EQ(questions().size(), 1u);
    EXPECT_EQ(questions()[0].text, "Нет строк для копирования!");
}

// With no field focused all fields are copied and one question covers every filled text field.
// Check boxes and computed fields do not ask. Even on Cancel, empty targets met before the
// question and the empty table are copied, while an empty field after the question stays empty.
TEST_F(CopyFromTest, AllFieldsAskOnceAndACancelSparesTheTables) {
    twoCopies(6, "Акт");
    // Copied before the question: an empty target of an earlier row.
    setIn("АктКадастровый", 1, "Иванов И.И.");
    setIn("АктТитулНаименованиеДокумента", 1, "Петров");
    setIn("АктТитулНаименованиеДокумента", 2, "Иванов");
    setIn("АктТитулДопИнформация", 1, "Пётр"); // empty target after the question
    setIn("АктКИДатаРеестра", 1, "01.02.2020");
    setIn("АктКИДатаРеестра", 2, "03.04.2021");
    gridOf("АктИДДокументы", 1)->setTextMatrix(1, 1, "Договор");

    chooseCopy(1);
    dlg::script::answer(dlg::Answer::Cancel);
    focus(form->TS1);
    CopyFrom(*form, false);
    ASSERT_EQ(questions().size(), 1u); // check boxes and computed fields pass silently
    EXPECT_EQ(questions()[0].text, kFieldsAsked);
    EXPECT_EQ(caption, "Копировать все поля из раздела...");
    EXPECT_EQ(value("АктКадастровый", 2), "Иванов И.И.");
    EXPECT_EQ(value("АктТитулНаименованиеДокумента", 2), "Иванов");
    EXPECT_EQ(value("АктТитулДопИнформация", 2), "");
    EXPECT_EQ(value("АктКИДатаРеестра", 2), "03.04.2021");
    EXPECT_EQ(gridOf("АктИДДокументы", 2)->TextMatrix(1, 1), "Договор");

    // No appends; a date can only be replaced, so it stays as it was.
    dlg::script::clear();
    chooseCopy(1);
    dlg::script::answer(dlg::Answer::No);
    // No appends to the filled text field and copies the empty field reached after the question.
    // The filled table asks its own question, answered here with Cancel.
    dlg::script::answer(dlg::Answer::Cancel); // the filled table
    CopyFrom(*form, false);
    EXPECT_EQ(value("АктТитулНаименованиеДокумента", 2), "Иванов, Петров");
    EXPECT_EQ(value("АктТитулДопИнформация", 2), "Пётр");
    EXPECT_EQ(value("АктКИДатаРеестра", 2), "03.04.2021");
    EXPECT_EQ(dlg::script::pending(), 0u);

    // Yes replaces every filled field, the date too.
    dlg::script::clear();
    chooseCopy(1);
    dlg::script::answer(dlg::Answer::Yes);
    dlg::script::answer(dlg::Answer::Cancel);
    CopyFrom(*form, false);
    EXPECT_EQ(value("АктТитулНаименованиеДокумента", 2), "Петров");
    EXPECT_EQ(value("АктКИДатаРеестра", 2), "01.02.2020");
}

// With one copy the message names the section. A section with only one copy gets its own message
// through the toolbar key. With three copies the choice from copy 1 offers 2 and 3 in that order,
// and a field kind that is not copied gets a fixed message.
TEST_F(CopyFromTest, WhatTheSectionOffersToCopyFrom) {
    build(6, {"Акт"});
    showSection("Акт");
    focus(control("АктЗакКР"));
    CopyFrom(*form, false);
    ASSERT_EQ(questions().size(), 1u);
    EXPECT_EQ(questions()[0].text,
              "Копирование не выполнено, так как не найдены другие вкладки раздела \"Акт\".");

    dlg::script::clear();
    showSection("Титульный");
    focus(control("ТЛПодготовлен"));
    form->Toolbar1_ButtonClick("keyCopyFrom");
    ASSERT_EQ(questions().size(), 1u);
    EXPECT_EQ(questions()[0].text, "Копирование не предусмотрено, так как раздел не является множественным.");
    EXPECT_EQ(dlg::script::pending(), 0u);

    // From the first copy the second is offered, and the other way round.
    form->ДобавитьРаздел("Акт", true);
    form->ДобавитьРаздел("Акт", true);
    dlg::script::clear();
    showCopy("Акт", 3);
    // The choice window is rejected without being touched, which ends in the cancelled status.
    dlg::script::modal([](QDialog&) { return int(QDialog::Rejected); });
    focus(control("АктЗакКР", 3));
    CopyFrom(*form, false);
    EXPECT_EQ(status(), "Копирование отменено.");
    chooseCopy(2);
    showCopy("Акт", 1);
    focus(control("АктЗакКР", 1));
    CopyFrom(*form, false);
    EXPECT_EQ(offered.size(), 2);
    EXPECT_TRUE(offered[0].endsWith("=2"));
    EXPECT_TRUE(offered[1].endsWith("=3"));

    // A kind that is not copied.
    dlg::script::clear();
    showCopy("Акт", 2);
    chooseCopy(1);
    copyInto("АктЗарегистр");
    ASSERT_EQ(questions().size(), 1u);
    EXPECT_EQ(questions()[0].text, "К сожалению, копирование данного реквизита не предусмотрено.");
}

// Without a focused field the command only asks for one. With the address field focused, the
// picker offers copy 1's entry, and its Экземпляр is a tab number whose tag and caption are
// checked. The stubbed address window starts from the source XML, and its result lands in copy 2's
// pair, after which both pair numbers are back at -1.
TEST_F(CopyFromTest, FromTheDocumentEntriesOfThePlan) {
    twoCopies(3, "Характеристики");
    // No field focused.
    focus(form->TS1);
    form->Toolbar1_ButtonClick("keyCopyXML");
    ASSERT_EQ(questions().size(), 1u);
    EXPECT_EQ(questions()[0].text, "Сначала выберите показатель для копирования.");

    setIn("ЧАдресXML", 1, "<Address><Region>77</Region></Address>");
    setIn("ХАдресЗд", 1, "г. Москва");
    QList<ДокументПлана> seen;
    QString started;
    // Stands in for the address window: it records the value it was started with and hands that
    // value back unchanged with a fixed text.
    окнаПолей().адрес = [&](Form1&, ВызовОкнаАдреса& call) {
        started = call.исходный;
        call.новоеЗначение = call.исходный;
        call.новыйТекст = "г. Москва";
        return true;
    };
    dlg::script::clear();
    pickFirst(seen);
    copyInto("ХАдресЗд", true);
    ASSERT_EQ(seen.size(), 1);
    EXPECT_EQ(form->TS1->Tag(seen[0].Экземпляр), "Характеристики");
    EXPECT_EQ(Form1::НомерЭкземпляраВкладки(form->TS1->Caption(seen[0].Экземпляр)), 1);
    EXPECT_EQ(seen[0].Текст, "г. Москва");
    EXPECT_EQ(started, "<Address><Region>77</Region></Address>");
    EXPECT_EQ(value("ЧАдресXML", 2), "<Address><Region>77</Region></Address>");
    EXPECT_EQ(value("ХАдресЗд", 2), "г. Москва");
    EXPECT_EQ(form->НомерПоляXML, -1);
    EXPECT_EQ(form->НомерПоляТекста, -1);

    // A cancelled picker changes nothing; only the text was emptied: no question.
    setIn("ХАдресЗд", 2, "");
    dlg::script::clear();
    dlg::script::modal([](QDialog& d) {
        dynamic_cast<frmInsertXml&>(d).bCancel->click();
        return d.result();
    });
    started.clear();
    copyInto("ХАдресЗд", true);
    EXPECT_EQ(dlg::script::pending(), 0u);
    EXPECT_TRUE(started.isEmpty());
    EXPECT_EQ(value("ХАдресЗд", 2), "");
}

// Row 1 of copy 1's address table is offered with СтрокаТаблицы 1, and both its XML and text
// columns are written into row 1 of copy 2's table.
TEST_F(CopyFromTest, ATableRowFromTheRowsOfTheOtherCopies) {
    twoCopies(6, "Характеристики");
    const int textCol = НомерГрафы("ХАдресЗдТабл", "ХАдресЗдТаблТекст");
    const int xmlCol = НомерГрафы("ХАдресЗдТабл", "ХАдресЗдТаблXML");
    FlexGrid* source = gridOf("ХАдресЗдТабл", 1);
    source->setTextMatrix(1, textCol, "г. Москва");
    source->setTextMatrix(1, xmlCol, "<Address><Region>77</Region></Address>");
    FlexGrid* target = gridOf("ХАдресЗдТабл", 2);
    QList<ДокументПлана> seen;
    QString started;
    окнаПолей().адрес = [&](Form1&, ВызовОкнаАдреса& call) {
        started = call.исходный;
        call.новоеЗначение = call.исходный;
        call.новыйТекст = "г. Москва";
        return true;
    };
    pickFirst(seen);
    copyInto("ХАдресЗдТабл", true);
    ASSERT_EQ(seen.size(), 1);
    EXPECT_EQ(seen[0].СтрокаТаблицы, 1);
    EXPECT_EQ(seen[0].Текст, "г. Москва");
    EXPECT_EQ(started, "<Address><Region>77</Region></Address>");
    EXPECT_EQ(target->TextMatrix(1, xmlCol), "<Address><Region>77</Region></Address>");
    EXPECT_EQ(target->TextMatrix(1, textCol), "г. Москва");
    EXPECT_TRUE(ДокументИзменен);
}

} // namespace
