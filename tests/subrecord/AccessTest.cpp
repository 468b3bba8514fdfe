// Field access of the sub-record editor: ids, families, lookups and the
// dictionary routines, without a window and on a window.
#include "EditorFixture.h"

#include "core/Combos.h"
#include "windows/frmClsf.h"

#include "mainwindow/ControlFamily.h"
#include <QListWidget>

// СемействоВида picks a family from a kind and a height, both passed as strings. Текст is Text at
// height 1 and TextM at 3, Выбор is TextM at 5, and ТекстН stays Text at 3. Matching is
// case-sensitive: lower-case текст and an empty kind both give Нет.
TEST(SubrecordAccess, KindToFamilyByHeight) {
    using F = СемействоВвода;
    struct Case {
        const char16_t* kind;
        const char* height;
        F family;
    };
    const Case cases[] = {
        {u"Текст", "1", F::Text},    {u"Текст", "3", F::TextM},      {u"Исправить", "1", F::Text},
        {u"Выбор", "5", F::TextM},   {u"ТекстН", "3", F::Text},      {u"Пароль", "1", F::Text},
        {u"Надпись", "1", F::Label}, {u"Разделитель", "1", F::Line}, {u"Таблица", "3", F::FG},
        {u"Комбо", "1", F::Cm},      {u"Дата", "1", F::DT},          {u"ГалочкаНет", "1", F::Ch},
        {u"Расчет", "1", F::Расчет}, {u"текст", "1", F::Нет},        {u"", "1", F::Нет},
    };
    for (const Case& c : cases)
        EXPECT_EQ(СемействоВида(QString::fromUtf16(c.kind), QString::fromUtf8(c.height)), c.family)
            << QString::fromUtf16(c.kind).toStdString() << c.height;
}

TEST(SubrecordAccess, IdsAndMembersAtSetBoundaries) {
    struct Case {
        int id, set, member, copy, row;
    };
    // The cases fit set = id / 30000, member = id % 30000, row = member % 1000 and copy = member /
    // 1000 + 1 + 30 × set. For 30001 that gives set 1, member 1, copy 31 and row 1.
    for (const Case& c : {Case{0, 0, 0, 1, 0}, Case{999, 0, 999, 1, 999}, Case{29999, 0, 29999, 30, 999},
                          Case{30001, 1, 1, 31, 1}, Case{299999, 9, 29999, 300, 999}}) {
        const МестоПоля m = РазобратьНомерПоля(c.id);
        EXPECT_EQ(m.набор, c.set) << c.id;
        EXPECT_EQ(m.член, c.member) << c.id;
        EXPECT_EQ(m.копия, c.copy) << c.id;
        EXPECT_EQ(m.строка, c.row) << c.id;
        // The id is rebuilt from copy and row alone as (copy − 1) × 1000 + row: copy 31 and row 1
        // give 30001.
        EXPECT_EQ(НомерПоля(m.копия, m.строка), c.id);
    }
    // A control's id by the last character of its array's name.
    EXPECT_EQ(НомерЧленаСемейства(QStringLiteral("Text10"), 5), 9 * 30000 + 5);
    EXPECT_EQ(НомерЧленаСемейства(QStringLiteral("Cm1"), 1002), 1002);
    EXPECT_EQ(НомерЧленаСемейства(QStringLiteral("FG2"), 7), 30007);
    EXPECT_EQ(НомерЧленаСемейства(QString(), 7), 0);
}

TEST(SubrecordAccess, LookupsFoundAbsentAndByCase) {
    ЗапросОпределений q;
    q.sRVers = QStringLiteral("Clients");
    const ОпределенияПодзаписи d = *ЗагрузитьОпределения(q);
    // Tab lookup ignores case.
    EXPECT_EQ(d.НомерЗакладки(QStringLiteral("CLIENTS/PERSON")),
              d.НомерЗакладки(QStringLiteral("Clients/Person")));
    EXPECT_EQ(d.НомерЗакладки(QStringLiteral("Clients/Nobody")), -1);
    // НомерГрафы gives 0, not -1, for a miss, as with a column of another table or an unknown
    // table. FamilyName is column 1 of Person.
    EXPECT_EQ(d.НомерГрафы(QStringLiteral("Clients/Person"), QStringLiteral("Clients/Person/FamilyName")), 1);
    // A column of another table, and a table without column rows.
    EXPECT_EQ(
        d.НомерГрафы(QStringLiteral("Clients/Organization"), QStringLiteral("Clients/Person/FamilyName")), 0);
    EXPECT_EQ(d.НомерГрафы(QStringLiteral("Clients/Nothing"), QStringLiteral("Clients/Person/FamilyName")),
              0);
    EXPECT_EQ(
        d.НомерГрафы(QStringLiteral("Clients/Organization"), QStringLiteral("Clients/Organization/Country")),
        5);
    // These lookups also ignore case: Organization starts at 5 and its xmltext column is found at
    // 5, while Name gives -1.
    EXPECT_EQ(d.НомерНачальныйТаблицы(QStringLiteral("clients/organization")), 5);
    EXPECT_EQ(d.НомерНачальныйТаблицы(QStringLiteral("Clients/Nothing")), -1);
    EXPECT_EQ(d.НомерГрафыСоСправочником(QStringLiteral("clients/organization/xmltext")), 5);
    EXPECT_EQ(d.НомерГрафыСоСправочником(QStringLiteral("Clients/Organization/Name")), -1);
    // One section: every lookup of its key gives 0; an unknown key -1.
    EXPECT_EQ(d.НомерРаздела(QStringLiteral("clients")), 0);
    EXPECT_EQ(d.НомерРаздела(QStringLiteral("Нет")), -1);
    // The settings: the cyclic search starts at the last hit.
    q.rejim = -1;
    const ОпределенияПодзаписи s = *ЗагрузитьОпределения(q);
    EXPECT_EQ(s.НомерРаздела(QStringLiteral("ОТПРАВКА")), 1);
    EXPECT_EQ(s.НомерРаздела(QStringLiteral("Нет")), -1);
    EXPECT_EQ(s.НомерРаздела(QStringLiteral("Настройки")), 0);
    // An empty table gives the absent results.
    const ОпределенияПодзаписи empty;
    EXPECT_EQ(empty.НомерЗакладки(QStringLiteral("x")), -1);
    EXPECT_EQ(empty.НомерГрафы(QStringLiteral("x"), QStringLiteral("y")), 0);
    EXPECT_EQ(empty.НомерРаздела(QStringLiteral("x")), -1);
    // With no rows, РазделСтроки also gives -1.
    EXPECT_EQ(empty.РазделСтроки(0), -1);
}

TEST(SubrecordAccess, DictionaryFormsBothWays) {
    ТаблицаСправочников t;
    // Appends one row to four parallel lists, which stay the same length; kind defaults to empty.
    auto add = [&](const char* id, const char* code, const char* text, const char* kind = "") {
        t.Справочник << QString::fromUtf8(id);
        t.Код << QString::fromUtf8(code);
        t.Текст << QString::fromUtf8(text);
        t.Признак << QString::fromUtf8(kind);
    };
    add("dAllDocuments", "558401020100", "Федеральный закон");
    // A second row with the same code; lookups by that code return the first row's text.
    add("dAllDocuments", "558401020100", "Дубль");
    // dOPF and the first dEight row carry the mark 1. Their items below come out as code - text,
    // while dAllDocuments, without the mark, comes out as text (code).
    add("dOPF", "123", "Общество", "1");
    for (int i = 0; i < 7; ++i)
        add("dSeven", QByteArray::number(i).constData(), "т");
    add("dEight", "0", "а", "1");
    for (int i = 1; i < 9; ++i)
        add("dEight", QByteArray::number(i).constData(), "б");

    const QString docs = QStringLiteral("dAllDocuments");
    const QString law = QStringLiteral("Федеральный закон");
    // Each typed form resolves to the code: the text in any case, the text padded with spaces and
    // followed by the code in brackets, code - text, or the bare code.
    for (const QString& typed :
         {law, law.toUpper(), QStringLiteral("  ") + law + QStringLiteral(" (558401020100)  "),
          QStringLiteral("558401020100 - ") + law, QStringLiteral("558401020100")})
        EXPECT_EQ(КодИзСправочника(t, typed, docs), QStringLiteral("558401020100")) << typed.toStdString();
    EXPECT_EQ(ТекстИзСправочника(t, QStringLiteral("558401020100"), docs), law);
    EXPECT_EQ(ТекстИзСправочника(t, law, docs), law);
    // Unlike the code lookup, this matches text case-sensitively, so the upper-case text gives an
    // empty string.
    EXPECT_EQ(ТекстИзСправочника(t, law.toUpper(), docs), QString());
    // The id argument is trimmed here, while ЭлементыСправочникаM compares it exactly.
    EXPECT_EQ(
        НайтиВКлассификатореТекстM(t, QStringLiteral("558401020100"), QStringLiteral(" dAllDocuments ")),
        law + QStringLiteral(" (558401020100)"));
    EXPECT_EQ(НайтиВКлассификатореТекстM(t, QStringLiteral("123"), QStringLiteral("dOPF")),
              QStringLiteral("123 - Общество"));
    EXPECT_EQ(ТекстИзСправочника(t, QStringLiteral("123 - Общество"), QStringLiteral("dOPF")),
              QStringLiteral("Общество"));

    // Fills: 7 plain items have no search item, 8 have; a filter no code begins with leaves nothing.
    EXPECT_FALSE(ЭлементыСправочникаM(t, QStringLiteral("dSeven"), QString()).withSearch);
    const ЭлементыСписка eight = ЭлементыСправочникаM(t, QStringLiteral("dEight"), QString());
    EXPECT_TRUE(eight.withSearch);
    EXPECT_EQ(eight.items.front(), QStringLiteral("0 - а"));
    // A filter that no code begins with leaves no items and no search item, yet dOPF keeps its one
    // item under the same filter.
    EXPECT_TRUE(ЭлементыСправочникаM(t, docs, QStringLiteral("999")).items.isEmpty());
    EXPECT_FALSE(ЭлементыСправочникаM(t, docs, QStringLiteral("999")).withSearch);
    EXPECT_EQ(ЭлементыСправочникаM(t, QStringLiteral("dOPF"), QStringLiteral("999")).items.size(), 1);
    // The fill compares the id exactly.
    EXPECT_TRUE(ЭлементыСправочникаM(t, QStringLiteral(" dOPF"), QString()).items.isEmpty());
}

TEST_F(EditorFixture, ElementsOnTheWindow) {
    frmMDMulti* w = open(QStringLiteral("Documents"));
    ASSERT_TRUE(w);
    const int table = id(w, "Documents");
    // tblM is cleared before each call, so the test sees which call sets it: Элемент with column 1
    // does, ЭлементНомер does not.
    w->tblM = false;
    EXPECT_EQ(w->Элемент(table, 1).control, w->Label.at(table));
    EXPECT_TRUE(w->tblM);
    w->tblM = false;
    EXPECT_EQ(w->ЭлементНомер(w->FG.at(table)), table);
    EXPECT_FALSE(w->tblM);
    EXPECT_EQ(w->ЭлементНомер(w->TS1), -1);
    EXPECT_EQ(w->ЭлементНомер(nullptr), -1);
    // An id of -1 and column 4 both give no element.
    EXPECT_FALSE(w->Элемент(-1, 0));
    EXPECT_FALSE(w->Элемент(table, 4));
    // The caption carries the unsaved mark.
    w->NoSaveM = true;
    w->ЗаголовокОкна();
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Раздел - Documents *"));
    // With formname cleared only the mark remains, so the text before it comes from formname.
    w->formname.clear();
    w->ЗаголовокОкна();
    EXPECT_EQ(w->windowTitle(), QStringLiteral(" *"));
    w->NoSaveM = false;
}

TEST_F(EditorFixture, AListGivesBackItsValueAfterACancelledSearch) {
    frmMDMulti* w = open(QStringLiteral("Declarant"));
    ASSERT_TRUE(w);
    auto* opf = qobject_cast<QComboBox*>(w->ЭлементУправления(id(w, "Declarant/Organization/Code_OPF"), 0));
    ASSERT_TRUE(opf);
    EXPECT_EQ(opf->itemText(0), QStringLiteral("Найти..."));
    // Index 0 holds the Найти... entry, so index 3 is a real value that must come back.
    opf->setCurrentIndex(3);
    const QString chosen = opf->currentText();
    int listed = -1;
    // Answers the modal search dialog: it counts the rows offered and then rejects the dialog.
    dlg::script::modal([&](QDialog& d) {
        // The search lists the editor's own entries.
        listed = int(dynamic_cast<frmClsf&>(d).Строки.Строки.size());
        return int(QDialog::Rejected);
    });
    // Index 0 is the search entry; after the cancelled НайтиВСправочнике the combo must show the
    // value chosen before, not that entry.
    opf->setCurrentIndex(0);
    НайтиВСправочнике(*opf, QStringLiteral("ОПФ"), QStringLiteral("dOPF"), QString(), w);
    EXPECT_EQ(opf->currentText(), chosen);
    EXPECT_EQ(listed, 40);
}
