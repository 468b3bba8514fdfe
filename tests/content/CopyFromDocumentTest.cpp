// Copying a compound value from the plan's document entries, on windows made
// by hand: what is offered for which target, in which order, and what the
// run asks and hands to the editor.
#include "content/CopyFromDocument.h"
#include "core/DialogState.h"
#include "mainwindow/CompoundValueWindow.h"
#include "platform/Dialogs.h"
#include "platform/FlexGrid.h"
#include "windows/frmInsertXml.h"

#include <QComboBox>
#include <QPushButton>

#include <gtest/gtest.h>
#include <map>
#include <memory>
#include <vector>

namespace {

// A window of compound values made of plain tables.
class FakeWindow : public ОкноСоставныхЗначений {
  public:
    // One row of the window: section, key, type, reference (the value kind, or the partner key for
    // a text field), the compound-table flag and the caption.
    struct Field {
        QString section, key, type, ref, compound, caption;
    };
    // One grid column: the table key it belongs to, its own key, its editor, and its reference,
    // which for the XML column is the list of kind column keys.
    struct Column {
        QString table, key, editor, ref;
    };
    bool main = true;
    bool several = true;
    QString caption = "Окно";
    std::vector<Field> fields;
    std::vector<Column> columns;
    // Values are keyed by field id. Tests use the row for copy 1 and the row plus 1000 per further
    // copy; grid() undoes this with id % 1000.
    std::map<int, QString> values;
    std::map<int, std::unique_ptr<FlexGrid>> grids;
    // Tabs are numbered from 1 in тегВкладки and подписьВкладки; a tag repeated across tabs makes
    // those tabs copies of one section.
    std::vector<std::pair<QString, QString>> tabs; // tag, caption
    // Copy and section pairs that копияДобавлена reports as absent; all other pairs count as
    // added.
    std::vector<std::pair<int, QString>> notAdded;
    // The last pair passed to задатьПаруПолей; it stays -1 until a call sets it.
    int xml = -1, text = -1;
    // Records the pair set at the moment each edit runs, so tests can see it even after the pair
    // is cleared again.
    std::vector<std::pair<int, int>> edited; // the pair at each editing call

    // Appends a row and returns its index, which is both the row number and the copy-1 field id.
    int field(const Field& f) {
        fields.push_back(f);
        return int(fields.size()) - 1;
    }
    // A compound field and its text field.
    int pair(const QString& section, const QString& key, const QString& kind) {
        const int r = field({section, key, "Исправить", kind, "", key + " подпись"});
        field({section, key + "Текст", "Текст", key, "", ""});
        return r;
    }
    // A compound table of `kinds` columns and its XML column.
    int table(const QString& section, const QString& key, const QStringList& kinds) {
        const int r = field({section, key, "Таблица", "", "1", key + " подпись"});
        QStringList keys;
        for (int i = 0; i < kinds.size(); ++i) {
            keys << key + "К" + QString::number(i);
            columns.push_back({key, keys.last(), "20", kinds[i]});
        }
        columns.push_back({key, key + "XML", "", keys.join(' ')});
        return r;
    }
    // Creates the grid on first use and sizes it to one fixed column plus the columns of the
    // field's table. Three kinds give 3 + 1 XML = 4 columns, so 5 in all, with the XML column at
    // index 4.
    FlexGrid* grid(int id, int rows) {
        auto& g = grids[id];
        if (!g) g = std::make_unique<FlexGrid>();
        const int r = id % 1000;
        int cols = 1;
        for (const Column& c : columns)
            cols += c.table == fields[size_t(r)].key ? 1 : 0;
        g->setCols(cols);
        g->setRows(rows);
        return g.get();
    }

    bool главное() const override { return main; }
    int числоСтрок() const override { return int(fields.size()); }
    QString типПоля(int r) const override { return f(r).type; }
    QString ключПоля(int r) const override { return f(r).key; }
    QString справочник(int r) const override { return f(r).ref; }
    QString составнаяТаблица(int r) const override { return f(r).compound; }
    QString раздел(int r) const override { return f(r).section; }
    QString наименование(int r) const override { return f(r).caption; }
    int числоГраф() const override { return int(columns.size()); }
    QString таблицаГрафы(int c) const override { return col(c).table; }
    QString графа(int c) const override { return col(c).key; }
    QString редактор(int c) const override { return col(c).editor; }
    QString справочникГрафы(int c) const override { return col(c).ref; }
    int перваяГрафа(const QString& t) const override {
        for (size_t c = 0; c < columns.size(); ++c)
            if (columns[c].table == t) return int(c);
        return -1;
    }
    // Gives the 1-based position of the key within its table's columns, or 0 when the table has no
    // such key.
    int номерГрафы(const QString& t, const QString& k) const override {
        int n = 0;
        for (const Column& c : columns)
            if (c.table == t) {
                ++n;
                if (c.key == k) return n;
            }
        return 0;
    }
    QString значение(int id) const override {
        auto it = values.find(id);
        return it == values.end() ? QString() : it->second;
    }
    FlexGrid* таблица(int id) const override {
        auto it = grids.find(id);
        return it == grids.end() ? nullptr : it->second.get();
    }
    int числоВкладок() const override { return int(tabs.size()); }
    QString тегВкладки(int t) const override {
        return t >= 1 && t <= числоВкладок() ? tabs[size_t(t - 1)].first : "";
    }
    QString подписьВкладки(int t) const override {
        return t >= 1 && t <= числоВкладок() ? tabs[size_t(t - 1)].second : "";
    }
    bool копияДобавлена(int copy, const QString& section) const override {
        for (const auto& n : notAdded)
            if (n.first == copy && n.second == section) return false;
        return true;
    }
    bool разделНаЭкранеМножественный() const override { return several; }
    QString заголовок() const override { return caption; }
    void задатьПаруПолей(int x, int t) override {
        xml = x;
        text = t;
    }
    void редактироватьКопию() override { edited.push_back({xml, text}); }

  private:
    // Out-of-range rows and columns read as a static empty entry instead of failing.
    const Field& f(int r) const {
        static const Field none;
        return r >= 0 && r < int(fields.size()) ? fields[size_t(r)] : none;
    }
    const Column& col(int c) const {
        static const Column none;
        return c >= 0 && c < int(columns.size()) ? columns[size_t(c)] : none;
    }
};

class CopyFromDocument : public ::testing::Test {
  protected:
    // Every test starts with no queued dialog answers and an empty global ДокументыПлана list.
    void SetUp() override {
        dlg::script::clear();
        ДокументыПлана.clear();
    }
    void TearDown() override { dlg::script::clear(); }
    // The picker's answer, queued for its next opening: it remembers what it
    // offered and chooses the entry `choose` (-1: cancels).
    void pick() {
        // Runs when the picker next opens modally. It keeps a copy of ДокументыПлана as it was at
        // opening, then either cancels or selects the entry whose item data equals choose and
        // confirms.
        dlg::script::modal([this](QDialog& d) {
            auto& p = dynamic_cast<frmInsertXml&>(d);
            offered = ДокументыПлана;
            ++pickerShown;
            if (choose < 0) {
                p.bCancel->click();
            } else {
                // findData matches the item data, not the position; with choose left at 0 it looks
                // for the entry whose data is 0.
                p.doc->setCurrentIndex(p.doc->findData(choose));
                p.bPrint->click();
            }
            return p.result();
        });
    }
    QStringList texts() const {
        QStringList r;
        for (const ДокументПлана& d : offered)
            r << d.Текст;
        return r;
    }
    QStringList messages() const {
        QStringList r;
        for (const dlg::Asked& a : dlg::script::asked())
            if (a.kind == "message") r << a.text;
        return r;
    }
    QList<ДокументПлана> offered;
    int pickerShown = 0;
    int choose = 0; // -1: the picker is cancelled
};

// Each pair takes two rows, so target 2*2 is the compound field of kinds[2]. The document kinds
// listed before InputData form one family and offer each other, the target excluded.
// "InputData/..." and "Clients" have no other match, so they end with the not-found message and no
// picker.
TEST_F(CopyFromDocument, DocumentKindsMatchAsOneFamilyAndOtherKindsOnlyThemselves) {
    const QStringList kinds = {"Input_Data/Documents/Document",
                               "DocumentD",
                               "DocumentAct",
                               "DocumentP",
                               "DocumentSimple",
                               "Document",
                               "InputData/Documents/Document",
                               "Clients"};
    FakeWindow w;
    w.tabs = {{"Р", "Р"}};
    // Field i sits at row 2i with its text at 2i + 1, and the text is set to the kind, so the
    // offered texts name the matching kinds.
    for (int i = 0; i < kinds.size(); ++i) {
        const int r = w.pair("Р", "Поле" + QString::number(i), kinds[i]);
        w.values[r] = "<x/>";
        w.values[r + 1] = kinds[i];
    }
    struct Case {
        int target;
        QStringList expected;
    };
    const Case cases[] = {
        {2 * 2, {"Input_Data/Documents/Document", "DocumentD", "DocumentP", "DocumentSimple", "Document"}},
        {6 * 2, {}},
        {7 * 2, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(kinds[c.target / 2].toStdString());
        offered.clear();
        dlg::script::clear();
        // The target is emptied so that no replace question is asked, and it is restored after
        // each case so it can be offered to the next target.
        w.values[c.target] = "";
        w.values[c.target + 1] = "";
        if (!c.expected.isEmpty()) pick();
        КопироватьИзДокумента(w, c.target, -1, nullptr);
        EXPECT_EQ(texts(), c.expected);
        if (c.expected.isEmpty())
            EXPECT_EQ(messages(), QStringList({"Не найдены документы, подходящие для копирования!"}));
        w.values[c.target] = "<x/>";
        w.values[c.target + 1] = kinds[c.target / 2];
    }
}

// Tags give copy 1 on tab 1, copy 2 on tab 3 and copy 3 on tab 4. Copy 3 is listed as not added,
// so "Решение 3" is never offered. Экземпляр in an entry holds the tab number, which is why copy
// 2's field reports 3.
TEST_F(CopyFromDocument, ATableRowIsOfferedEveryOtherFilledRowInTabOrder) {
    FakeWindow w;
    w.tabs = {{"Р", "Р"}, {"Д", "Д"}, {"Р", "Р2"}, {"Р", "Р3"}};
    w.notAdded = {{3, "Р"}};
    // The kinds DocumentD, Clients and DocumentP fill grid columns 1 to 3, and the XML column is
    // column 4.
    const int t = w.table("Р", "Табл", {"DocumentD", "Clients", "DocumentP"});
    const int f = w.pair("Р", "Поле", "DocumentAct");
    // Copy 1: the target table.
    FlexGrid* g = w.grid(t, 5);
    g->setTextMatrix(1, 1, "Договор");
    g->setTextMatrix(1, 4, "<d1/>");
    // Only the document-kind cells of a row make up its text, joined by ", ", so the Clients cell
    // is left out and the offered text is "Акт, № 5". The stored XML is offered as "<d2/>",
    // without the trailing "<ENTER>".
    g->setTextMatrix(2, 1, "Акт");
    g->setTextMatrix(2, 2, "не документ");
    g->setTextMatrix(2, 3, "№ 5");
    g->setTextMatrix(2, 4, "<d2/><ENTER>");
    g->setTextMatrix(3, 1, "-");
    g->setTextMatrix(3, 4, "<d3/>"); // dashes only in its document cells: nothing to offer
    g->setTextMatrix(4, 1, "Справка");
    g->setTextMatrix(4, 4, " - "); // no stored value
    // Copy 2: a field; copy 3 is not part of the document.
    w.values[1000 + f] = "<f2/>";
    w.values[1000 + f + 1] = "Решение";
    w.values[2000 + f] = "<f3/>";
    w.values[2000 + f + 1] = "Решение 3";
    FlexGrid* empty = w.grid(1000 + t, 2);
    Q_UNUSED(empty);

    // The target row 1 holds "<d1/>", so the replace question comes first and Ok lets the picker
    // open.
    dlg::script::answer(dlg::Answer::Ok);
    pick();
    КопироватьИзДокумента(w, t, 1, nullptr);
    ASSERT_EQ(texts(), QStringList({"Акт, № 5", "Решение"}));
    EXPECT_EQ(offered[0].Строка, t);
    EXPECT_EQ(offered[0].Экземпляр, 1);
    EXPECT_EQ(offered[0].СтрокаТаблицы, 2);
    EXPECT_EQ(offered[0].XML, "<d2/>");
    EXPECT_EQ(offered[1].Экземпляр, 3);
    EXPECT_EQ(offered[1].СтрокаТаблицы, -1);
    EXPECT_EQ(offered[1].XML, "<f2/>");
    EXPECT_TRUE(offered[1].Окно.isEmpty());
    // The target row was filled: asked first; a table target edits the focused row.
    EXPECT_EQ(messages(), QStringList({"Заменять сведения электронного документа в данной строке?"}));
    ASSERT_EQ(w.edited.size(), 1u);
    // A table target edits its focused row without setting a field pair, so the recorded pair is
    // (-1, -1).
    EXPECT_EQ(w.edited[0], std::make_pair(-1, -1));

    // Cancelled questions and pickers open nothing.
    dlg::script::clear();
    // Cancel at the question stops before the picker, so the count of pickers shown stays at 1.
    dlg::script::answer(dlg::Answer::Cancel);
    КопироватьИзДокумента(w, t, 1, nullptr);
    EXPECT_EQ(pickerShown, 1);
    choose = -1;
    dlg::script::answer(dlg::Answer::Ok);
    pick();
    // Row 3 has only dashes in its document cells but does hold "<d3/>", which still counts as
    // filled. The picker is then cancelled, so nothing is edited.
    КопироватьИзДокумента(w, t, 3, nullptr); // dashes and a stored value: asked too
    EXPECT_EQ(pickerShown, 2);
    EXPECT_EQ(messages().size(), 2);
    EXPECT_EQ(w.edited.size(), 1u);
}

// Focusing the text field of copy 2 makes the pair 1000 + f and 1000 + f + 1 the target. Only copy
// 1 is offered. The pair is set while editing runs and reset to -1 afterwards.
TEST_F(CopyFromDocument, AFieldTargetIsFoundFromItsTextAndNeverOffersItself) {
    FakeWindow w;
    w.tabs = {{"Р", "Р"}, {"Р", "Р2"}};
    const int f = w.pair("Р", "Поле", "Clients");
    w.values[f] = "<c1/>";
    w.values[f + 1] = "Иванов";
    w.values[1000 + f] = "<c2/>";
    w.values[1000 + f + 1] = "Петров";
    // Focused on the text of copy 2: the pair of copy 2 is the target.
    dlg::script::answer(dlg::Answer::Ok);
    pick();
    КопироватьИзДокумента(w, 1000 + f + 1, -1, nullptr);
    EXPECT_EQ(messages(), QStringList({"Поле уже заполнено! Заменять сведения?"}));
    EXPECT_EQ(texts(), QStringList({"Иванов"}));
    ASSERT_EQ(w.edited.size(), 1u);
    EXPECT_EQ(w.edited[0], std::make_pair(1000 + f, 1000 + f + 1));
    EXPECT_EQ(w.xml, -1);
    EXPECT_EQ(w.text, -1);

    // Only one of the pair filled: no question.
    dlg::script::clear();
    // With only the XML of the pair filled, the target is not asked about before the picker.
    w.values[1000 + f + 1] = "";
    pick();
    КопироватьИзДокумента(w, 1000 + f, -1, nullptr);
    EXPECT_TRUE(messages().isEmpty());
    EXPECT_EQ(w.edited.size(), 2u);
}

// The three cases are a plain text field, a compound field with no text partner, and a table
// without the compound flag; each gets its own message. The hint about the other tab is appended
// only while the section on screen has several copies.
TEST_F(CopyFromDocument, FieldsAndTablesWithoutACompoundValueSaySo) {
    FakeWindow w;
    w.tabs = {{"Р", "Р"}};
    const int plain = w.field({"Р", "Простое", "Текст", "", "", ""});
    const int lone = w.field({"Р", "Одинокое", "Исправить", "Clients", "", ""}); // no text field
    const int t = w.field({"Р", "Табл", "Таблица", "", "", ""});                 // no compound flag
    w.grid(t, 2);
    const QString more =
        "\nЕсли Вы хотите скопировать сведения, содержащиеся на другой вкладке данного раздела, "
        "нажмите кнопку \"Копировать из другой вкладки...\".";
    КопироватьИзДокумента(w, plain, -1, nullptr);
    КопироватьИзДокумента(w, lone, -1, nullptr);
    КопироватьИзДокумента(w, t, 1, nullptr);
    w.several = false;
    КопироватьИзДокумента(w, plain, -1, nullptr);
    EXPECT_EQ(messages(), QStringList({"Поле не содержит сведений электронного документа!" + more,
                                       "Поле не содержит сведений электронного документа!" + more,
                                       "В таблице не содержится сведений электронного документа!" + more,
                                       "Поле не содержит сведений электронного документа!"}));
    // From the sub-record editor the first sentence stands alone.
    dlg::script::clear();
    FakeWindow editor;
    editor.main = false;
    editor.field({"Р", "Простое", "Текст", "", "", ""});
    // With an editor passed, the field row is looked up in the editor, and because the editor is
    // not the main window the message is the bare sentence.
    КопироватьИзДокумента(w, 0, -1, &editor);
    EXPECT_EQ(messages(), QStringList({"Поле не содержит сведений электронного документа!"}));
    EXPECT_EQ(pickerShown, 0);
}

// Entries from the main window come first. The editor's own entries follow with Строка and
// Экземпляр negated: row -ef, and tab -2 for the second tab. They carry the editor's caption in
// Окно and the field caption in Таблица. The editor's copy 2 is offered even though it is listed
// as not added, and the editor's own target field is not offered.
TEST_F(CopyFromDocument, TheEditorsOwnEntriesFollowTheMainWindowsNegated) {
    FakeWindow main;
    main.tabs = {{"Р", "Р"}};
    const int mf = main.pair("Р", "Заявитель", "DocumentD");
    main.values[mf] = "<m/>";
    main.values[mf + 1] = "Из главного";

    FakeWindow editor;
    editor.main = false;
    editor.caption = "Заявление";
    editor.tabs = {{"Общие", "Общие"}, {"Общие", "Общие2"}};
    const int ef = editor.pair("Общие", "Док", "DocumentP");
    editor.values[ef] = "<e1/>";
    editor.values[ef + 1] = "Цель";
    editor.values[1000 + ef] = "<e2/>";
    editor.values[1000 + ef + 1] = "Из редактора";
    editor.notAdded = {{2, "Общие"}}; // an editor's copies always count

    dlg::script::answer(dlg::Answer::Ok); // the target is filled: asked first
    pick();
    КопироватьИзДокумента(main, ef, -1, &editor);
    ASSERT_EQ(texts(), QStringList({"Из главного", "Из редактора"}));
    EXPECT_EQ(offered[0].Строка, mf);
    EXPECT_EQ(offered[0].Экземпляр, 1);
    EXPECT_EQ(offered[1].Строка, -ef);
    EXPECT_EQ(offered[1].Экземпляр, -2);
    EXPECT_EQ(offered[1].Окно, "Заявление");
    EXPECT_EQ(offered[1].Таблица, "Док подпись");
    // The editor that called edits; the main window is not touched.
    EXPECT_EQ(editor.edited.size(), 1u);
    EXPECT_TRUE(main.edited.empty());
}

// Columns are [Другая/Ложная], [ИДок/ИДокК0], [ИДок/ИДокXML]. With true the search looks through
// column references for the key as a whole space-separated word, so "ИДокК0Полный" does not match
// and index 2 does. With false it searches field references, where extra spaces around words still
// give row 2. An empty or absent key gives -1.
TEST_F(CopyFromDocument, CompanionsAreWholeKeysOfTheReferenceCell) {
    FakeWindow w;
    w.table("Р", "ИДок", {"DocumentD"});
    w.columns.insert(w.columns.begin(), {"Другая", "Ложная", "", "ИДокК0Полный"});
    w.field({"Р", "Текст1", "Текст", "ПолеXMLДругое", "", ""});
    w.field({"Р", "Текст2", "Текст", "  ПолеXML  ИДок", "", ""});
    EXPECT_EQ(НайтиРазделМульти("ИДокК0", true, w), 2);
    EXPECT_EQ(НайтиРазделМульти("ПолеXML", false, w), 2);
    EXPECT_EQ(НайтиРазделМульти("", false, w), -1);
    EXPECT_EQ(НайтиРазделМульти("Нет", true, w), -1);
}

} // namespace
