// Editing a loaded editor: the field workers, the in-cell editors of the
// tables and the row commands.
#include "EditorFixture.h"
#include "core/GridHelpers.h"
#include "exchange/ExchangeLog.h"
#include "mainwindow/Form1.h"
#include "mainwindow/GridRules.h"

#include <QDir>
#include <QFile>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>

namespace {
const char* const kLog = R"(<?xml version="1.0" encoding="windows-1251"?>
<root>
  <zvtfiles path="/home/user/Другой.zvt"><send><zip num="900" statuscode="0042"/></send></zvtfiles>
  <zvtfiles path="/home/user/План.zvt">
    <send><zip num="101" statuscode="0042"/><zip num="102" statuscode="0001"/><zip num="103" statuscode="0042"/></send>
  </zvtfiles>
</root>)";
} // namespace

class Editing : public EditorFixture {
  protected:
    // The Person table of a customer, focused, with its cell `row, col` entered.
    FlexGrid* person(frmMDMulti* w, int row = 1, int col = 1) {
        FlexGrid* grid = w->FG.at(id(w, "Clients/Person"));
        EXPECT_TRUE(grid);
        if (!grid) return nullptr;
        grid->setFocus();
        ВыделитьЯчейки(*grid, row, col, row, col);
        w->FG_Click(id(w, "Clients/Person"));
        return grid;
    }
    static QString column(FlexGrid* g, int col) {
        QStringList out;
        for (int r = 1; r < g->Rows(); ++r)
            out << g->TextMatrix(r, col);
        return out.join(u'|');
    }
    static void fill(FlexGrid* g, const QStringList& rows) {
        состояниеMDMulti().ЗагрузкаТаблицыMDMulti = true;
        g->setRows(int(rows.size()) + 1);
        for (int r = 0; r < rows.size(); ++r)
            for (int c = 0; c < rows[r].size(); ++c)
                g->setTextMatrix(r + 1, c + 1, QString(rows[r][c]));
        состояниеMDMulti().ЗагрузкаТаблицыMDMulti = false;
    }
};

TEST_F(Editing, FieldWorkersTidyLimitAndMoveOn) {
    frmMDMulti* w = open(QStringLiteral("Requests_GZK_Realty"));
    ASSERT_TRUE(w);
    // Leaving a text tidies it; a file path keeps its blanks.
    auto* sender = w->Text.at(id(w, "Requests_GZK_Realty/SenderName"));
    sender->setText(QStringLiteral("  ООО   Кадастр "));
    w->Text_LostFocus(id(w, "Requests_GZK_Realty/SenderName"));
    EXPECT_EQ(sender->text(), QStringLiteral("ООО Кадастр"));
    EXPECT_TRUE(w->NoSaveM);
    w->NoSaveM = false;
    w->Text_LostFocus(id(w, "Requests_GZK_Realty/SenderName"));
    EXPECT_FALSE(w->NoSaveM); // already tidy: nothing changes
    auto* image = qobject_cast<QLineEdit*>(w->ЭлементУправления(id(w, "Requests_GZK_Realty/ReqОбраз"), 0));
    ASSERT_TRUE(image);
    image->setText(QStringLiteral(" /tmp/скан.pdf "));
    w->Text_LostFocus(id(w, "Requests_GZK_Realty/ReqОбраз"));
    EXPECT_EQ(image->text(), QStringLiteral(" /tmp/скан.pdf "));

    // A text box stops typing at its length but keeps a longer stored text whole.
    auto* code = w->Text.at(id(w, "Requests_GZK_Realty/SenderKod"));
    code->setText(QStringLiteral("12345678901234"));
    EXPECT_EQ(code->text().size(), 14);
    code->clear();
    code->setFocus();
    QTest::keyClicks(code, "12345678901234");
    EXPECT_EQ(code->text(), QStringLiteral("123456789012"));

    // A free list stops typing at its length; a longer stored text stays whole when it is left.
    w->Ch.at(id(w, "Requests_GZK_Realty/KindPersonal"))->setChecked(true);
    const int kpp = id(w, "Requests_GZK_Realty/Organization_RR/KPP_RR");
    auto* list = w->Cm.at(kpp);
    ASSERT_EQ(list->property("Tag").toInt(), 9);
    ASSERT_TRUE(w->опр.idCSM[kpp].isEmpty()) << w->опр.idCSM[kpp].toStdString();
    ASSERT_TRUE(list->lineEdit()->validator());
    list->setFocus();
    QTest::keyClicks(list, "123456789012");
    EXPECT_EQ(list->currentText(), QStringLiteral("123456789"));
    list->setEditText(QStringLiteral("123456789012"));
    EXPECT_EQ(list->currentText(), QStringLiteral("123456789012"));
    w->Cm_LostFocus(kpp);
    EXPECT_EQ(list->currentText(), QStringLiteral("123456789012"));

    // Enter moves on to the next field that takes the focus.
    const int kind = id(w, "Requests_GZK_Realty/Organization_RR/Code_RR");
    EXPECT_TRUE(w->КлавишаПоля(kind, 13));
    EXPECT_EQ(w->focusWidget(), w->ЭлементУправления(id(w, "Requests_GZK_Realty/Paper"), 0));
    EXPECT_FALSE(w->КлавишаПоля(kind, 65));
    // The same through the keyboard, from a list.
    list->setFocus();
    QTest::keyClick(list, Qt::Key_Return);
    EXPECT_EQ(w->focusWidget(),
              w->ЭлементУправления(id(w, "Requests_GZK_Realty/Organization_RR/OGRN_RR"), 0));
}

TEST_F(Editing, RegistryNumbersOfTheOpenPlanFillTheFolderList) {
    ASSERT_TRUE(ЖурналОбмена.load_string(kLog));
    Form1 form;
    form.TextFile->setText(QStringLiteral("/home/user/План.zvt"));
    frmMDMulti* w = open(QStringLiteral("Requests_GZK_Realty"));
    ASSERT_TRUE(w);
    w->главное = &form;
    const int folder = id(w, "Requests_GZK_Realty/ReqRegFolder");
    auto* list = w->Cm.at(folder);
    list->setEditText(QStringLiteral("свой номер"));
    w->NoSaveM = false;
    w->Cm_GotFocus(folder);
    ASSERT_EQ(list->count(), 2);
    EXPECT_EQ(list->itemText(0), QStringLiteral("101"));
    EXPECT_EQ(list->itemText(1), QStringLiteral("103"));
    EXPECT_EQ(list->currentText(), QStringLiteral("свой номер"));
    EXPECT_FALSE(w->NoSaveM);
    ЖурналОбмена.reset();
}

TEST_F(Editing, ReadOnlyCompoundTextClearsWithItsXmlOrOpensTheNestedEditor) {
    frmMDMulti* w = open(QStringLiteral("GroupSnils"));
    ASSERT_TRUE(w);
    w->Ch.at(id(w, "GroupSnils/XMLTextNode"))->setChecked(false); // the address applies
    const int text = id(w, "GroupSnils/Address/XMLText");
    auto* shown = w->Text.at(text);
    auto* xml = qobject_cast<QLineEdit*>(w->ЭлементУправления(text - 1, 0));
    ASSERT_TRUE(shown && xml);
    shown->setText(QStringLiteral("г. Москва"));
    xml->setText(QStringLiteral("<Address/>"));

    dlg::script::answer(dlg::Answer::No);
    EXPECT_TRUE(w->Text_KeyDown(text, 46, 0));
    EXPECT_EQ(shown->text(), QStringLiteral("г. Москва"));
    dlg::script::answer(dlg::Answer::Yes);
    EXPECT_TRUE(w->Text_KeyDown(text, 8, 0));
    EXPECT_EQ(dlg::script::asked().back().text,
              QStringLiteral("Очистить сведения для печатного и электронного документа в данном поле?"));
    EXPECT_TRUE(shown->text().isEmpty());
    EXPECT_TRUE(xml->text().isEmpty());

    // Ctrl+C and F2 stay the box's; a letter, also with Ctrl+Shift, opens the nested editor.
    shown->setFocus();
    w->Статус(QString());
    EXPECT_FALSE(w->Text_KeyDown(text, 67, 2));
    EXPECT_FALSE(w->Text_KeyDown(text, 113, 0));
    EXPECT_TRUE(status(w).isEmpty());
    int opened = 0;
    dlg::script::modal([&opened](QDialog&) {
        ++opened;
        return int(QDialog::Rejected);
    });
    EXPECT_TRUE(w->Text_KeyDown(text, 67, 3));
    EXPECT_EQ(opened, 1) << "the address window opens";
    // An editable box takes every key itself.
    EXPECT_FALSE(w->Text_KeyDown(id(w, "GroupSnils/SNILS"), 46, 0));
}

TEST_F(Editing, CellEditorsWriteThroughTidyAndWalk) {
    frmMDMulti* w = open(QStringLiteral("Clients"));
    ASSERT_TRUE(w);
    FlexGrid* g = person(w);
    ASSERT_TRUE(g);
    ASSERT_EQ(g->Cols(), 6); // numbers, three names, the compound column and its hidden XML
    EXPECT_FALSE(w->txtEdit->isHidden());
    EXPECT_FALSE(w->txtEdit->isReadOnly());
    w->NoSaveM = false;

    // Typing reaches the cell at once and marks the value; moving does not.
    QTest::keyClicks(w->txtEdit, "  Ivanov   Ivan ");
    EXPECT_EQ(g->TextMatrix(1, 1), QStringLiteral("  Ivanov   Ivan "));
    EXPECT_TRUE(w->NoSaveM);
    w->NoSaveM = false;
    g->setCol(2);
    EXPECT_EQ(g->TextMatrix(1, 1), QStringLiteral("Ivanov Ivan")); // tidied on leaving
    w->NoSaveM = false;
    g->setCol(3);
    g->setCol(2);
    EXPECT_FALSE(w->NoSaveM);
    EXPECT_EQ(w->ИсходныйТекстЯчейкиM, QString());

    // The compound cell: a locked box; Enter in it, the last usable cell, appends a row.
    g->setCol(4);
    EXPECT_TRUE(w->txtEdit->isReadOnly());
    int key = 13;
    w->txtEdit_KeyDown(key, 0);
    EXPECT_EQ(key, 0);
    ASSERT_EQ(g->Rows(), 3);
    EXPECT_EQ(g->TextMatrix(2, 0), QStringLiteral("2"));
    EXPECT_EQ(g->Row(), 2);
    EXPECT_EQ(g->Col(), 1);
    // Left at the first cell of a row wraps to the last usable cell above it.
    key = 37;
    w->txtEdit_KeyDown(key, 0);
    EXPECT_EQ(g->Row(), 1);
    EXPECT_EQ(g->Col(), 4);
    key = 38;
    w->txtEdit_KeyDown(key, 0);
    EXPECT_EQ(key, 38); // Up in the first row is the box's
    EXPECT_EQ(g->Row(), 1);

    // Delete there clears the row's compound text and its XML after the question.
    ВыделитьЯчейки(*g, 1, 4, 1, 4);
    состояниеMDMulti().ЗагрузкаТаблицыMDMulti = true;
    g->setTextMatrix(1, 4, QStringLiteral("123-456-789 01"));
    g->setTextMatrix(1, 5, QStringLiteral("<GroupSnils/>"));
    g->setTextMatrix(2, 4, QStringLiteral("другая строка"));
    состояниеMDMulti().ЗагрузкаТаблицыMDMulti = false;
    dlg::script::answer(dlg::Answer::Yes);
    key = 46;
    w->txtEdit_KeyDown(key, 0);
    EXPECT_EQ(dlg::script::asked().back().text, ВопросОчисткиЗаписи);
    EXPECT_TRUE(g->TextMatrix(1, 4).isEmpty());
    EXPECT_TRUE(g->TextMatrix(1, 5).isEmpty());
    EXPECT_EQ(g->TextMatrix(2, 4), QStringLiteral("другая строка"));
    EXPECT_EQ(g->TextMatrix(1, 1), QStringLiteral("Ivanov Ivan"));

    // A letter opens the nested editor of the row; F2, Esc and Ctrl+C do not.
    w->FG_Click(id(w, "Clients/Person"));
    w->Статус(QString());
    for (int k : {113, 27}) {
        key = k;
        w->txtEdit_KeyDown(key, 0);
    }
    key = 67;
    w->txtEdit_KeyDown(key, 2);
    EXPECT_TRUE(status(w).isEmpty());
    int nested = 0;
    dlg::script::modal([&nested](QDialog& d) {
        if (qobject_cast<frmMDMulti*>(&d)) ++nested;
        return int(QDialog::Rejected);
    });
    key = 65;
    w->txtEdit_KeyDown(key, 0);
    EXPECT_EQ(key, 0);
    EXPECT_EQ(nested, 1) << "the row's nested editor opens";

    // Scrolling the grid takes the editor away; the header row gets none.
    w->FG_Click(id(w, "Clients/Person"));
    w->FG_Scroll(id(w, "Clients/Person"));
    EXPECT_TRUE(w->txtEdit->isHidden());
    g->setRow(0);
    EXPECT_TRUE(w->txtEdit->isHidden());
}

TEST_F(Editing, ListCellsSearchAndChooseFiles) {
    frmMDMulti* w = open(QStringLiteral("Document"));
    ASSERT_TRUE(w);
    const int gid = id(w, "Document/AppliedFiles");
    FlexGrid* g = w->FG.at(gid);
    ASSERT_TRUE(g);
    g->setFocus();
    ВыделитьЯчейки(*g, 1, 2, 1, 2);
    w->FG_Click(gid);
    const int nameColumn = w->НомерНачальныйТаблицы(QStringLiteral("Document/AppliedFiles")) + 1;
    QComboBox* names = w->CmT.value(nameColumn);
    ASSERT_TRUE(names);
    EXPECT_FALSE(names->isHidden());

    QTemporaryDir dir;
    QStringList files;
    for (const char* n : {"a.pdf", "b.pdf", "c.pdf"}) {
        files << QDir(dir.path()).filePath(QString::fromUtf8(n));
        QFile f(files.back());
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    // Cancelled: the cell keeps what it held.
    dlg::script::files({});
    names->setCurrentIndex(names->findText(QStringLiteral("Выбрать файл…")));
    EXPECT_TRUE(g->TextMatrix(1, 2).isEmpty());
    // Three files: the first in the cell, the others in new rows of the same column.
    w->FG_Click(gid);
    names = w->CmT.value(nameColumn);
    names->setCurrentIndex(-1);
    dlg::script::files(files);
    names->setCurrentIndex(names->findText(QStringLiteral("Выбрать файл…")));
    EXPECT_EQ(column(g, 2), files.join(u'|'));
    EXPECT_EQ(g->TextMatrix(3, 0), QStringLiteral("3"));
    EXPECT_TRUE(w->NoSaveM);

    // A search closed without a choice gives the cell back its text.
    frmMDMulti* p = open(QStringLiteral("PositionInObject"));
    ASSERT_TRUE(p);
    const int lid = id(p, "PositionInObject/Levels");
    FlexGrid* levels = p->FG.at(lid);
    ASSERT_TRUE(levels);
    levels->setFocus();
    ВыделитьЯчейки(*levels, 1, 2, 1, 2);
    p->FG_Click(lid);
    QComboBox* kinds = p->CmT.value(p->НомерНачальныйТаблицы(QStringLiteral("PositionInObject/Levels")) + 1);
    ASSERT_TRUE(kinds);
    ASSERT_EQ(kinds->itemText(0), QStringLiteral("Найти..."));
    kinds->setCurrentIndex(1);
    const QString chosen = kinds->itemText(1);
    EXPECT_EQ(levels->TextMatrix(1, 2), chosen);
    ВыделитьЯчейки(*levels, 1, 1, 1, 1);
    ВыделитьЯчейки(*levels, 1, 2, 1, 2);
    EXPECT_EQ(p->ИсходныйТекстЯчейкиM, chosen);
    EXPECT_EQ(kinds->currentText(), chosen); // entering selects the cell's item
    dlg::script::modal([](QDialog&) { return 0; });
    kinds->setCurrentIndex(0);
    EXPECT_EQ(levels->TextMatrix(1, 2), chosen);
    EXPECT_EQ(kinds->currentText(), chosen);
}

TEST_F(Editing, RowCommandsAskTheirQuestionsAndMoveCells) {
    frmMDMulti* w = open(QStringLiteral("Clients"));
    ASSERT_TRUE(w);
    FlexGrid* g = person(w);
    ASSERT_TRUE(g);
    fill(g, {"abc", "def", "ghi"});
    w->NoSaveM = false;

    // One cell: Yes inserts a row, No a cell in its column; Cancel leaves all.
    ВыделитьЯчейки(*g, 2, 1, 2, 1);
    dlg::script::answer(dlg::Answer::Cancel);
    w->ВставитьСтроку();
    EXPECT_EQ(dlg::script::asked().back().text, ВопросВставки(ВидВопросаСтрок::ОднаЯчейка, true));
    EXPECT_EQ(column(g, 1), QStringLiteral("a|d|g"));
    EXPECT_FALSE(w->NoSaveM);
    dlg::script::answer(dlg::Answer::Yes);
    w->ВставитьСтроку();
    EXPECT_EQ(column(g, 1), QStringLiteral("a||d|g"));
    EXPECT_EQ(column(g, 2), QStringLiteral("b||e|h"));
    EXPECT_EQ(column(g, 0), QStringLiteral("1|2|3|4"));
    EXPECT_TRUE(w->NoSaveM);
    ВыделитьЯчейки(*g, 1, 2, 1, 2);
    dlg::script::answer(dlg::Answer::No);
    w->ВставитьСтроку();
    EXPECT_EQ(column(g, 2), QStringLiteral("|b||e|h"));
    EXPECT_EQ(column(g, 1), QStringLiteral("a||d|g|"));

    // A block holding text is offered for clearing; the words of the style columns count as empty.
    ВыделитьЯчейки(*g, 3, 1, 4, 2);
    dlg::script::answer(dlg::Answer::Yes);
    EXPECT_TRUE(w->УдалитьСтроку(true));
    EXPECT_EQ(dlg::script::asked().back().text, ВопросОчистки);
    EXPECT_EQ(column(g, 1), QStringLiteral("a||||"));
    EXPECT_EQ(g->Rows(), 6);
    состояниеMDMulti().ЗагрузкаТаблицыMDMulti = true;
    g->setTextMatrix(1, 1, QStringLiteral("Черный"));
    g->setTextMatrix(2, 1, QStringLiteral(" НЕТ "));
    состояниеMDMulti().ЗагрузкаТаблицыMDMulti = false;
    ВыделитьЯчейки(*g, 1, 1, 2, 1);
    dlg::script::answer(dlg::Answer::Cancel);
    EXPECT_FALSE(w->УдалитьСтроку(true));
    EXPECT_EQ(dlg::script::asked().back().text, ВопросУдаления(ВидВопросаСтрок::Блок, false));

    // Cell mode pulls the column up; the row count stays.
    fill(g, {"abc", "def", "ghi"});
    ВыделитьЯчейки(*g, 1, 2, 1, 2);
    dlg::script::answer(dlg::Answer::No);
    EXPECT_TRUE(w->УдалитьСтроку(false));
    EXPECT_EQ(column(g, 2), QStringLiteral("e|h|"));
    EXPECT_EQ(column(g, 1), QStringLiteral("a|d|g"));

    // Every row deleted: one empty row numbered 1 is left.
    ВыделитьЯчейки(*g, 1, 1, 3, 5);
    dlg::script::answer(dlg::Answer::Ok);
    EXPECT_TRUE(w->УдалитьСтроку(false));
    EXPECT_EQ(dlg::script::asked().back().text, ВопросУдаления(ВидВопросаСтрок::ВсеГрафы, false));
    EXPECT_EQ(g->Rows(), 2);
    EXPECT_EQ(g->TextMatrix(1, 0), QStringLiteral("1"));
    EXPECT_EQ(column(g, 1) + column(g, 2), QString());

    // Without a focused grid the commands do nothing and ask nothing.
    const size_t asked = dlg::script::asked().size();
    w->TS1->setFocus();
    EXPECT_FALSE(w->УдалитьСтроку(false));
    w->ВставитьСтроку();
    EXPECT_EQ(dlg::script::asked().size(), asked);
}

TEST_F(Editing, CancelledSearchInAListFieldKeepsItsValue) {
    frmMDMulti* w = open(QStringLiteral("Declarant03"));
    ASSERT_TRUE(w);
    auto* list = w->Cm.at(id(w, "Declarant/@declarantKind"));
    ASSERT_TRUE(list);
    ASSERT_EQ(list->itemText(0), QStringLiteral("Найти..."));
    list->setCurrentIndex(3);
    const QString value = list->currentText();
    dlg::script::modal([](QDialog& d) {
        EXPECT_TRUE(d.windowTitle().startsWith(QStringLiteral("Найти: ")));
        return 0;
    });
    list->setCurrentIndex(0);
    EXPECT_EQ(dlg::script::asked().size(), 1u);
    EXPECT_EQ(list->currentText(), value);
    EXPECT_TRUE(w->NoSaveM);
    EXPECT_FALSE(состояниеMDMulti().ИдетЗагрузкаMDMulti);
}

TEST_F(Editing, EnterBelowThePageScrollsToTheNextField) {
    frmMDMulti* w = open(QStringLiteral("StatementGKN"));
    ASSERT_TRUE(w);
    w->resize(900, 260);
    QApplication::processEvents();
    ASSERT_GT(w->VS1->maximum(), 0);
    const int last = w->ПоследнееВидимоеПолеM;
    w->ПерейтиКСледующемуПолю(last);
    EXPECT_GT(w->VS1->value(), 0);
    const int focused = w->ЭлементНомер(w->focusWidget());
    EXPECT_GT(focused, last);
    EXPECT_LE(focused, w->ПоследнееВидимоеПолеM);
    // At the end of the page nothing moves.
    w->VS1->setValue(w->VS1->maximum());
    QWidget* before = w->focusWidget();
    w->ПерейтиКСледующемуПолю(w->ПоследнееВидимоеПолеM);
    EXPECT_EQ(w->focusWidget(), before);
}

TEST_F(Editing, GridKeysWalkAndAskOnce) {
    frmMDMulti* w = open(QStringLiteral("Clients"));
    ASSERT_TRUE(w);
    const int gid = id(w, "Clients/Person");
    FlexGrid* g = person(w, 1, 3);
    ASSERT_TRUE(g);
    fill(g, {"abc", "def"});
    // Enter walks right and wraps to column 1 of the next row, passing the hidden XML column.
    int key = 13;
    ВыделитьЯчейки(*g, 1, 3, 1, 3);
    w->FG_KeyDown(gid, key, 0);
    EXPECT_EQ(g->Col(), 4);
    w->FG_KeyDown(gid, key, 0);
    EXPECT_EQ(g->Row(), 2);
    EXPECT_EQ(g->Col(), 1);
    ВыделитьЯчейки(*g, 2, 4, 2, 4);
    g->setFocus();
    QTest::keyClick(g, Qt::Key_Return);
    EXPECT_EQ(g->Rows(), 4);
    EXPECT_EQ(g->Row(), 3);
    EXPECT_EQ(key, 13);

    // Delete on a block: the window's key preview asks; the grid's own handling does not ask again.
    ВыделитьЯчейки(*g, 1, 1, 2, 2);
    g->setFocus();
    dlg::script::answer(dlg::Answer::No);
    EXPECT_FALSE(w->Form_KeyDown(46, 0));
    key = 46;
    w->FG_KeyDown(gid, key, 0);
    EXPECT_EQ(key, 0);
    EXPECT_EQ(dlg::script::asked().size(), 1u);
    EXPECT_EQ(column(g, 1), QStringLiteral("a|d|"));
    // Ctrl+Delete on one cell does nothing; Shift+Delete asks to delete.
    ВыделитьЯчейки(*g, 1, 1, 1, 1);
    key = 46;
    w->FG_KeyDown(gid, key, 2);
    EXPECT_EQ(key, 46);
    dlg::script::answer(dlg::Answer::Cancel);
    key = 46;
    w->FG_KeyDown(gid, key, 1);
    EXPECT_EQ(key, 0);
    EXPECT_EQ(dlg::script::asked().back().text, ВопросУдаления(ВидВопросаСтрок::ОднаЯчейка, true));
}

TEST_F(Editing, PicturesMoveWithTheirCells) {
    frmMDMulti* w = open(QStringLiteral("Clients"));
    ASSERT_TRUE(w);
    FlexGrid* g = person(w);
    ASSERT_TRUE(g);
    fill(g, {"abc", "def"});
    QPixmap mark(8, 8);
    mark.fill(Qt::red);
    состояниеMDMulti().ЗагрузкаТаблицыMDMulti = true;
    g->setRow(1);
    g->setCol(2);
    g->setCellPicture(mark);
    состояниеMDMulti().ЗагрузкаТаблицыMDMulti = false;
    ВыделитьЯчейки(*g, 1, 2, 1, 2);
    dlg::script::answer(dlg::Answer::No); // a cell, shifting its column down
    w->ВставитьСтроку();
    EXPECT_EQ(column(g, 2), QStringLiteral("|b|e"));
    состояниеMDMulti().ЗагрузкаТаблицыMDMulti = true;
    g->setRow(2);
    EXPECT_FALSE(g->CellPicture().isNull());
    EXPECT_EQ(g->CellPictureAlignment(), 7);
    g->setRow(1);
    EXPECT_TRUE(g->CellPicture().isNull());
    состояниеMDMulti().ЗагрузкаТаблицыMDMulti = false;
}

TEST_F(Editing, CellTextStopsAtTheColumnLengthAndKeepsALongerStoredText) {
    frmMDMulti* w = open(QStringLiteral("Clients"));
    ASSERT_TRUE(w);
    const int gid = id(w, "Clients/Organization");
    FlexGrid* g = w->FG.at(gid);
    ASSERT_TRUE(g);
    состояниеMDMulti().ЗагрузкаТаблицыMDMulti = true;
    g->setTextMatrix(1, 2, QStringLiteral("ООО \"Очень длинное наименование\""));
    g->setTextMatrix(1, 3, QStringLiteral("123456789012")); // stored longer than the column takes
    состояниеMDMulti().ЗагрузкаТаблицыMDMulti = false;
    g->setFocus();
    ВыделитьЯчейки(*g, 1, 3, 1, 3);
    w->FG_Click(gid);
    EXPECT_EQ(w->txtEdit->text(), QStringLiteral("123456789012"));
    EXPECT_EQ(g->TextMatrix(1, 3), QStringLiteral("123456789012"));
    w->txtEdit->clear();
    QTest::keyClicks(w->txtEdit, "123456789012");
    EXPECT_EQ(g->TextMatrix(1, 3), QStringLiteral("1234567890"));
    // The name column next to it takes its own, longer length.
    ВыделитьЯчейки(*g, 1, 2, 1, 2);
    w->txtEdit->end(false);
    QTest::keyClicks(w->txtEdit, "abc");
    EXPECT_TRUE(g->TextMatrix(1, 2).endsWith(QStringLiteral("abc")));
}
