// Edge cases of the content tools that live in the main window: symbols put
// into fields and cells, the link lists of characteristics copies, and the
// column lists file brought up to date.
#include "FieldsFixture.h"
#include "mainwindow/UserFiles.h"
#include "platform/Cp1251.h"

namespace {

class ContentEdges : public FieldsFixture {
  protected:
    void SetUp() override {
        FieldsFixture::SetUp();
        form->resize(1400, 4000); // every field of a section on the page
    }
    void TearDown() override {
        ЗагрузкаТаблицы = false;
        FieldsFixture::TearDown();
    }
    void select(FlexGrid* g, int r1, int c1, int r2, int c2) {
        ЗагрузкаТаблицы = true;
        ВыделитьЯчейки(*g, r1, c1, r2, c2);
        ЗагрузкаТаблицы = false;
    }
    // A table of the characteristics filled with numbers, its cell (1, 1) entered last.
    FlexGrid* table() {
        FlexGrid* g = grid("ХКадНомераЗУ");
        g->setRows(4);
        for (int r = 1; r < 4; ++r)
            g->setTextMatrix(r, 1, QString::number(r));
        form->АктивнаяТаблица = id("ХКадНомераЗУ");
        form->FGIndex = id("ХКадНомераЗУ");
        return g;
    }
    void setLink(const QString& key, int copy, const QString& text) {
        auto* box = qobject_cast<QComboBox*>(form->Элемент(id(key, copy), 0).control);
        ASSERT_TRUE(box);
        box->setEditText(text);
    }
    QStringList items(const QString& key, int copy) {
        auto* box = qobject_cast<QComboBox*>(form->Элемент(id(key, copy), 0).control);
        QStringList r;
        for (int i = 0; box && i < box->count(); ++i)
            r << box->itemText(i);
        return r;
    }
    void addCopies(const QString& section, int count) {
        for (int i = 0; i < count; ++i)
            form->ДобавитьРаздел(section, true);
    }
};

const QChar kPlusMinus(0xB1);

TEST_F(ContentEdges, ASymbolOverAGridSelectionFillsEveryCellOnYes) {
    build(6, {"Характеристики"});
    showSection("Характеристики");
    FlexGrid* g = table();
    g->setCols(2);
    select(g, 3, 1, 1, 1); // drawn from the bottom up
    focus(g);
    dlg::script::answer(dlg::Answer::Yes);
    form->ВставитьСИМВ(kPlusMinus);
    ASSERT_EQ(messages(), std::vector<QString>({"Вставить символ в выделенные ячейки?"}));
    for (int r = 1; r < 4; ++r)
        EXPECT_EQ(g->TextMatrix(r, 1), QString(kPlusMinus));
    EXPECT_EQ(g->Row(), 1);
    EXPECT_EQ(g->RowSel(), 3);
    EXPECT_TRUE(ДокументИзменен);
    EXPECT_EQ(status(), "Вставка успешно выполнена.");

    // No: the symbol goes before the text of the range's first cell only, also
    // when the cell's text editor had the focus.
    table();
    select(g, 3, 1, 1, 1);
    form->txtEdit->show();
    focus(form->txtEdit);
    dlg::script::clear();
    dlg::script::answer(dlg::Answer::No);
    form->ВставитьСИМВ("<sqrt>");
    EXPECT_EQ(g->TextMatrix(1, 1), "<sqrt>1");
    EXPECT_EQ(g->TextMatrix(2, 1), "2");

    // One cell: no question.
    select(g, 2, 1, 2, 1);
    dlg::script::clear();
    form->ВставитьСИМВ("<sqrt>");
    EXPECT_TRUE(messages().empty());
    EXPECT_EQ(g->TextMatrix(2, 1), "<sqrt>2");
}

TEST_F(ContentEdges, ASymbolInAFieldGoesAtTheCaretOrToTheGridSelectedLast) {
    build(6, {"Характеристики"});
    showSection("Характеристики");
    QLineEdit* name = line("ХНаименованиеЗд");
    name->setText("abcdef");
    focus(name);
    name->setSelection(2, 2);
    form->ВставитьСИМВ(kPlusMinus);
    EXPECT_EQ(name->text(), QString("ab") + kPlusMinus + "ef");
    EXPECT_FALSE(name->hasSelectedText());
    EXPECT_EQ(name->cursorPosition(), 3);
    EXPECT_EQ(status(), "Вставка успешно выполнена.");

    // A grid entered last still holds a block of cells: the question is asked.
    FlexGrid* g = table();
    select(g, 1, 1, 2, 1);
    focus(name);
    dlg::script::answer(dlg::Answer::No);
    form->ВставитьСИМВ("x");
    EXPECT_EQ(messages().size(), 1u);
    EXPECT_TRUE(name->text().contains('x'));
    EXPECT_EQ(g->TextMatrix(1, 1), "1");
    dlg::script::answer(dlg::Answer::Yes);
    const QString before = name->text();
    form->ВставитьСИМВ("y");
    EXPECT_EQ(name->text(), before);
    EXPECT_EQ(g->TextMatrix(2, 1), "y");
}

TEST_F(ContentEdges, ASymbolThatChangesNothingSaysSo) {
    build(6);
    // No focused control: the status line keeps its text.
    form->Статус("прежнее");
    form->ВставитьСИМВ(kPlusMinus);
    EXPECT_EQ(status(), "прежнее");

    auto* date = qobject_cast<DatePicker*>(control("КИДатаРеестра"));
    ASSERT_TRUE(date);
    form->УстановитьЗначениеПоля(id("КИДатаРеестра"), "01.02.2020");
    focus(date);
    form->ВставитьСИМВ("<sqrt>");
    EXPECT_EQ(value("КИДатаРеестра"), "01.02.2020");
    EXPECT_EQ(status(), "Вставка не выполнена.");
    form->ВставитьСИМВ("03.04.2021");
    EXPECT_EQ(value("КИДатаРеестра"), "03.04.2021");
    EXPECT_EQ(status(), "Вставка успешно выполнена.");

    // A field's side button has no text to take the symbol.
    QPushButton* button = form->Cmd.at(id("ТЛЗаказчикXML"));
    ASSERT_TRUE(button);
    focus(button);
    form->ВставитьСИМВ(kPlusMinus);
    EXPECT_EQ(status(), "Вставка не выполнена.");
    EXPECT_EQ(QApplication::focusWidget(), button);
}

TEST_F(ContentEdges, APlanLinkOffersTheCharacteristicsNoOtherPlanNames) {
    build(6, {"Характеристики", "План"});
    addCopies("Характеристики", 2);
    addCopies("План", 2);
    setLink("ПлХАр", 1, "Характеристики (2)");
    setLink("ПлХАр", 2, "Характеристики");
    form->Cm_GotFocus(id("ПлХАр", 3));
    EXPECT_EQ(items("ПлХАр", 3), QStringList({"Характеристики (3)"}));
    form->Cm_GotFocus(id("ПлХАр", 1));
    EXPECT_EQ(items("ПлХАр", 1), QStringList({"Характеристики (2)", "Характеристики (3)"}));
    EXPECT_EQ(value("ПлХАр", 1), "Характеристики (2)");
    // A name typed by hand leaves nothing out.
    setLink("ПлХАр", 2, "мой объект");
    form->Cm_GotFocus(id("ПлХАр", 3));
    EXPECT_EQ(items("ПлХАр", 3), QStringList({"Характеристики", "Характеристики (3)"}));

    // The location link offers every copy, and a deleted copy is no more.
    build(6, {"Характеристики", "Местоположение"});
    addCopies("Характеристики", 3);
    ЭкземплярДобавлен(3, НомерРаздела("Характеристики")) = false;
    addCopies("Местоположение", 1);
    setLink("ХМестополХАр", 2, "Характеристики");
    form->Cm_GotFocus(id("ХМестополХАр", 1));
    EXPECT_EQ(items("ХМестополХАр", 1),
              QStringList({"Характеристики", "Характеристики (2)", "Характеристики (4)"}));
}

TEST_F(ContentEdges, LinkListsStayAsTheyWereWithoutCharacteristicsOrInVersionTwo) {
    build(6, {"Местоположение"});
    ЭкземплярДобавлен(1, НомерРаздела("Характеристики")) = false;
    setLink("ХМестополХАр", 1, "Характеристики (5)");
    form->Cm_GotFocus(id("ХМестополХАр", 1));
    EXPECT_TRUE(items("ХМестополХАр", 1).isEmpty());
    EXPECT_EQ(value("ХМестополХАр", 1), "Характеристики (5)");

    build(2, {"Характеристики"});
    const int row = НомерЗакладки("ХМестополХАр");
    if (row < 0) return; // the version's definitions have no link field
    auto* box = qobject_cast<QComboBox*>(form->Элемент(row, 0).control);
    ASSERT_TRUE(box);
    box->addItem("своё");
    form->ЗаполнитьСписокКопийРаздела(row);
    EXPECT_EQ(items("ХМестополХАр", 1), QStringList({"своё"}));
}

TEST_F(ContentEdges, TheColumnListsFileKeepsItsHeaderAndIsStableOnceUpToDate) {
    build(6);
    const QString missing = testsupport::home() + "/нет_такого.txt";
    EXPECT_TRUE(form->заполнитьList(missing, true).isEmpty());
    EXPECT_FALSE(QFile::exists(missing));

    // A header that names the file-name column stays; an item that names it goes.
    const QString file = testsupport::home() + "/списки.txt";
    const QString header = userListHeader() + "ФЛИмяФайла";
    testsupport::writeBytes(file,
                            cp1251::encode(header + "\r\n\"Р\",\"Т\",\"Г\",\"ФЛИмяФайла в тексте\"\r\n"));
    ВерсияДокумента = 2;
    const QStringList once = form->заполнитьList(file, true);
    EXPECT_EQ(once.value(0), header);
    EXPECT_EQ(once.size(), 1 + 5 + 2);
    EXPECT_TRUE(testsupport::readBytes(file).endsWith("\r\n"));
    EXPECT_EQ(form->заполнитьList(file, true), once);
    ВерсияДокумента = 6;
}

} // namespace
