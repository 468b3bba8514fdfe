/*
 * Tests the entry of the calculate command. Расчет finds the field that the focus stands for or
 * reports none, and РасчетПоля sends each key to its branch or to the refusal message. The tests
 * also pin the questions asked before a filled table or field is overwritten, and the copying of
 * one declaration copy into another when the tab strip has the focus. Answers and dialog choices
 * come from dlg::script and are queued before the call that uses them.
 */
#include "CalcFixture.h"

#include "import/coordinates/frmInput.h"

namespace {

QString u(const char* s) {
    return QString::fromUtf8(s);
}
// The message shown when the focus stands on no calculable field.
const QString НетПоля = u("Сначала выберите показатель для расчета.");

TEST_F(CalcTest, FindsTheFocusedFieldOrSaysThereIsNone) {
    buildCopies(6, {{u("Характеристики"), {1}}});
    // The focus is on a control that is no field, so the command stops with a not-done status and
    // this message.
    focus(form->TextFile);
    Расчет(*form);
    EXPECT_EQ(status(), u("Расчет не выполнен."));
    EXPECT_EQ(lastMessage(), НетПоля);

    // The tab strip on a tab that is no declaration.
    dlg::script::clear();
    focus(form->TS1);
    Расчет(*form);
    EXPECT_EQ(lastMessage(), НетПоля);

    // An in-cell editor stands for the grid whose cell was entered last.
    fill(u("ИДЗдание"), {{u("16:50:1:1")}});
    // The in-cell editor stands for the grid named in АктивнаяТаблица, so that id is set before
    // the editor takes the focus.
    form->АктивнаяТаблица = id(u("ХИДЗдание"));
    form->txtEdit->show();
    focus(form->txtEdit);
    dlg::script::clear();
    Расчет(*form);
    // The grid is calculated, its content stays the same, and the status reports success.
    EXPECT_EQ(column(u("ХИДЗдание")), QStringList{u("16:50:1:1")});
    EXPECT_EQ(status(), u("Готово."));
    EXPECT_TRUE(form->txtEdit->isHidden()) << "the command hides the in-cell editors";
}

TEST_F(CalcTest, DispatchesEveryKeyToItsBranchOrRefusal) {
    struct Случай {
        int code;
        const char* key;
        const char* message; // the last message, "" for none
        const char* status;  // the beginning of the status text, "" for any
    };
    const Случай cases[] = {
        {6, "ЗакНаим", "К сожалению, расчет для данного реквизита не предусмотрен.", ""},
        {3, "АктЗИСРО", "К сожалению, расчет для данного реквизита не предусмотрен.", ""},
        {3, "ЗИСРО", "К сожалению, расчет для данного реквизита не предусмотрен.", ""},
        {6, "ТЛКадНомер", "К сожалению, расчет для данного реквизита не предусмотрен.", ""},
        {63, "ХКадНомер", "К сожалению, расчет для данного реквизита не предусмотрен.", ""},
        {63, "АктИДДокументы", "К сожалению, расчет для данного реквизита не предусмотрен.", ""},
        {6, "ПутьККладр", "Адресный классификатор (КЛАДР) не найден.", ""},
        {6, "ГПЛинии", "", "Добавить дополнительные соединения"},
        {2, "ЧУМасштаб", "", "Расчет масштаба"},
        {6, "ДАдресДом", "", "Заполнение декларации"},
        {3, "ДОКНВид", "", "Заполнение декларации"},
        {2, "ИРМетод", "", "Метод определения координат"},
        {2, "ЧастиИное", "", "Описание местоположения частей"},
        {6, "ГПТочки", "", "Нумерация и копирование точек"},
        {2, "КСАкт",
         "Количество страниц вписывается в это поле автоматически после формирования документа в Word "
         "или Writer. Нажмите кнопку \"Печать\", после чего будет сформирован документ и вписано "
         "количество страниц в это поле. В разделе \"Содержание\" при выполнении расчета номеров "
         "страниц кнопкой \"Рассчитать / заполнить\" это количество страниц будет учтено.",
         "Готово."},
    };
    // Every case gets one copy of each section these keys live in, so each key's control exists.
    const std::map<QString, QList<int>> sections = {{u("Акт"), {1}},          {u("Декларация"), {1}},
                                                    {u("Построения"), {1}},   {u("Чертеж"), {1}},
                                                    {u("Расположение"), {1}}, {u("Характеристики"), {1}}};
    for (const Случай& c : cases) {
        SCOPED_TRACE(c.key);
        buildCopies(c.code, sections);
        // The status is preset to '-' so the prefix check sees only what this calc wrote; an empty
        // prefix matches any status.
        form->Статус(u("-"));
        calc(u(c.key));
        EXPECT_EQ(lastMessage(), u(c.message));
        EXPECT_TRUE(status().startsWith(u(c.status))) << status().toStdString();
        // A refused key must leave the document unchanged.
        if (QString(c.message) == Отказ) EXPECT_FALSE(ДокументИзменен);
    }
}

TEST_F(CalcTest, OverwriteQuestionsAndTheAppendRule) {
    buildCopies(6, {{u("Характеристики"), {1, 2}}, {u("Акт"), {1}}});
    // The question names the table by its tab caption, taken from the field descriptions.
    const QString caption = ОписаниеПолей.Наименование[НомерЗакладки(u("ИДЗдание"))];
    const QString question = u("Таблица \"") + caption +
                             u("\" не пуста. Очистить таблицу? - \"Да\", добавить новые строки - \"Нет\", "
                               "отменить расчет - \"Отмена\".");
    // Copy 1 gives 16:1 and 16:2. Copy 2 repeats 16:2 and adds a '-' and two values that differ
    // only in case.
    fill(u("ХИДЗдание"), {{u("16:1")}, {u("16:2")}}, 1);
    fill(u("ХИДЗдание"), {{u("16:2")}, {u("-")}, {u("a1")}, {u("A1")}}, 2);
    struct Случай {
        dlg::Answer answer;
        QStringList expected;
    } cases[] = {
        {dlg::Answer::Cancel, {u("16:1"), u("")}},
        {dlg::Answer::No, {u("16:1"), u("16:2"), u("a1"), u("A1")}},
        {dlg::Answer::Yes, {u("16:1"), u("16:2"), u("a1"), u("A1")}},
    };
    // With No, 16:1, the repeated 16:2 and the '-' row are skipped, while both a1 and A1 are
    // appended. Yes clears the table and refills it from the same sources, so here both answers
    // give one list. Cancel keeps the table with its blank row.
    for (const Случай& c : cases) {
        fill(u("ИДЗдание"), {{u("16:1")}, {QString()}});
        ДокументИзменен = false;
        dlg::script::clear();
        dlg::script::answer(c.answer);
        calc(u("ИДЗдание"));
        EXPECT_EQ(column(u("ИДЗдание")), c.expected);
        ASSERT_FALSE(messages().empty());
        EXPECT_EQ(messages().front(), question);
        EXPECT_EQ(ДокументИзменен, c.answer != dlg::Answer::Cancel);
    }

    // A filled field: OK empties and refills it, Cancel keeps it; an empty one is not asked about.
    setIn(u("КИСРО"), u("СРО-1"), 1);
    const QString field = u("Поле \"") + ОписаниеПолей.Наименование[НомерЗакладки(u("ЗИСРО"))] +
                          u("\" уже заполнено. Очистить поле?");
    // A '-' counts as filled and is asked about. The empty field is filled without a question, so
    // no answer is queued for it.
    for (const auto& [before, answer, after] : {std::tuple{u("-"), dlg::Answer::Cancel, u("-")},
                                                std::tuple{u("старое"), dlg::Answer::Ok, u("СРО-1")},
                                                std::tuple{QString(), dlg::Answer::None, u("СРО-1")}}) {
        set(u("ЗИСРО"), before);
        ДокументИзменен = false;
        dlg::script::clear();
        if (answer != dlg::Answer::None) dlg::script::answer(answer);
        calc(u("ЗИСРО"));
        EXPECT_EQ(value(u("ЗИСРО")), after);
        EXPECT_EQ(messages().size(), answer == dlg::Answer::None ? 0u : 1u);
        if (!messages().empty()) EXPECT_EQ(messages().front(), field);
        EXPECT_EQ(ДокументИзменен, answer != dlg::Answer::Cancel);
    }
}

TEST_F(CalcTest, DeclarationCopiedFromAnotherCopy) {
    buildCopies(6, {{u("Декларация"), {1, 2, 3}}});
    // Copy 2 holds the data to copy, and copy 1 has an old row that must disappear.
    setIn(u("ДРФИмя"), u("Татарстан"), 2);
    fill(u("ФизЛицо"), {{u("Иванов")}, {u("Петров")}, {u("Сидоров")}}, 2);
    fill(u("ФизЛицо"), {{u("Старый")}}, 1);
    // With the tab strip focused on copy 1's tab, Расчет offers copying into that copy.
    form->TS1->setSelectedItem(tabOf(u("Декларация")));
    focus(form->TS1);
    QStringList offered;
    dlg::script::answer(dlg::Answer::Yes);
    // The chooser lists only the other copies and, with more than one, preselects none; index 0
    // picks copy 2.
    dlg::script::modal([&](QDialog& d) {
        auto& w = dynamic_cast<frmInput&>(d);
        for (int i = 0; i < w.Cm1->count(); ++i)
            offered << w.Cm1->itemText(i);
        EXPECT_EQ(w.windowTitle(), u("Декларация: копирование"));
        EXPECT_EQ(w.Cm1->currentIndex(), -1) << "several copies: none chosen in advance";
        w.Cm1->setCurrentIndex(0);
        w.bPrint_Click();
        return int(QDialog::Accepted);
    });
    Расчет(*form);
    EXPECT_EQ(offered, (QStringList{u("Декларация (2)"), u("Декларация (3)")}));
    ASSERT_FALSE(messages().empty());
    EXPECT_EQ(messages().front(),
              u("Скопировать в раздел \"Декларация\" данные из другого раздела? Внимание: уже "
                "введенные данные не сохранятся."));
    EXPECT_EQ(value(u("ДРФИмя")), u("Татарстан"));
    // The table is replaced, not appended to, so Старый is gone.
    EXPECT_EQ(column(u("ФизЛицо")), (QStringList{u("Иванов"), u("Петров"), u("Сидоров")}));
    EXPECT_TRUE(ДокументИзменен);

    // No: nothing changes and nothing is said.
    setIn(u("ДРФИмя"), u("Другое"), 3);
    form->Статус(u("-"));
    dlg::script::clear();
    dlg::script::answer(dlg::Answer::No);
    Расчет(*form);
    EXPECT_EQ(value(u("ДРФИмя")), u("Татарстан"));
    // Answer No stops before the status is written.
    EXPECT_EQ(status(), u("-"));
}

TEST_F(CalcTest, DeclarationCopyWithOneOrTwoCopies) {
    buildCopies(6, {{u("Декларация"), {1}}});
    form->TS1->setSelectedItem(tabOf(u("Декларация")));
    focus(form->TS1);
    dlg::script::answer(dlg::Answer::Yes);
    // With a single copy there is nothing to copy from: the command gives a message and a not-done
    // status.
    Расчет(*form);
    EXPECT_EQ(lastMessage(), u("Не найдены разделы \"Декларация\" для копирования."));
    EXPECT_EQ(status(), u("Расчет не выполнен."));

    buildCopies(6, {{u("Декларация"), {1, 2}}});
    setIn(u("ДРФИмя"), u("из первой"), 1);
    // The focus is on copy 2's tab, and copy 1 is the only other copy, so it comes preselected.
    form->TS1->setSelectedItem(tabOf(u("Декларация (2)")));
    focus(form->TS1);
    int preselected = -2;
    dlg::script::answer(dlg::Answer::Yes);
    dlg::script::modal([&](QDialog& d) {
        auto& w = dynamic_cast<frmInput&>(d);
        preselected = w.Cm1->currentIndex();
        w.bPrint_Click();
        return int(QDialog::Accepted);
    });
    Расчет(*form);
    EXPECT_EQ(preselected, 0);
    EXPECT_EQ(value(u("ДРФИмя"), 2), u("из первой"));
}

} // namespace
