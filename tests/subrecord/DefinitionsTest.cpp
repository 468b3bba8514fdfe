// The sub-record editor's tables and the loading of one kind's definitions.
#include "subrecord/SubrecordDefinitions.h"

#include <gtest/gtest.h>

#include <QMap>

namespace {

// Counts the rows whose first cell equals the kind exactly, with case significant. Every row needs
// at least one cell, because the first cell is read without a size check.
int rowsOfKind(const QList<QStringList>& table, const QString& kind) {
    int n = 0;
    for (const QStringList& c : table)
        if (c[0] == kind) ++n;
    return n;
}

// Builds a request from the arguments, loads it and reports a non-fatal failure that names the
// kind when nothing comes back. In that case it returns empty definitions, so the checks after it
// fail instead of reading through an empty optional. By default there are no print fields, the
// dialog parameter is 0, there are no layout lines and the document version is 6.
ОпределенияПодзаписи load(const QString& kind, QList<ПолеПечати> print = {}, int parameter = 0,
                          QStringList sizes = {}, int version = 6) {
    ЗапросОпределений q;
    q.sRVers = kind;
    q.печать = std::move(print);
    q.параметрДиалога = parameter;
    // The layout lines are read back for user grid heights, as UserHeightsFromTheLayoutFile shows.
    q.строкиРазмеров = std::move(sizes);
    // The document version changes which rows are chosen; RowSelectionAndReKeying compares
    // versions 2 and 3.
    q.версияДокумента = version;
    auto d = ЗагрузитьОпределения(q);
    EXPECT_TRUE(d.has_value()) << kind.toStdString();
    return d.value_or(ОпределенияПодзаписи{});
}

} // namespace

// Lists each kind in the order of ВидыПодзаписей, with its number of field rows and column rows.
// The field counts add up to 352 and the column counts to 51.
TEST(SubrecordTables, FieldAndColumnRowsOfEveryKind) {
    struct Count {
        const char16_t* kind;
        int fields, columns;
    };
    const Count counts[] = {
        {u"Encumbrance", 0, 0},
        {u"Document", 16, 2},
        {u"ParcelNeighbours", 0, 0},
        {u"OwnerNeighbours", 0, 0},
        {u"Documents", 1, 2},
        {u"Input_Data/Documents/Document", 0, 0},
        {u"Declarant", 51, 0},
        {u"DocumentD", 14, 0},
        {u"Requests_GZK_Realty", 32, 6},
        {u"Applied_Document", 23, 4},
        {u"DocumentAct", 10, 0},
        {u"InputData/Documents/Document", 13, 0},
        {u"Clients", 4, 10},
        {u"GroupSnils", 6, 0},
        {u"pDocument", 7, 0},
        {u"PositionInObject", 7, 6},
        {u"Position", 3, 2},
        {u"StatementGKN", 25, 4},
        {u"Declarant03", 42, 0},
        {u"Agent", 14, 0},
        {u"DocumentD03", 6, 0},
        {u"AttorneyDocument", 14, 0},
        {u"Notary", 5, 0},
        {u"AppliedDocument", 14, 0},
        {u"Uncompleted", 7, 0},
        {u"Clients2017", 4, 15},
        {u"GroupSnils06", 6, 0},
        {u"pDocument06", 7, 0},
        {u"PositionInObjectCar", 0, 0},
        {u"InputData/Documents/Document06", 13, 0},
        {u"DocumentAct02", 8, 0},
    };
    const ТаблицыПодзаписей& t = таблицыПодзаписей();
    // The sizes must match before the loop indexes ВидыПодзаписей by the position in this list.
    ASSERT_EQ(std::size(counts), ВидыПодзаписей.size());
    int fields = 0;
    for (size_t i = 0; i < std::size(counts); ++i) {
        const QString kind = QString::fromUtf16(counts[i].kind);
        // Each kind must sit at the same position in the kind table, not just be present
        // somewhere.
        EXPECT_EQ(QString::fromUtf16(ВидыПодзаписей[i].ключ), kind);
        EXPECT_EQ(rowsOfKind(t.поля, kind), counts[i].fields) << kind.toStdString();
        EXPECT_EQ(rowsOfKind(t.графы, kind), counts[i].columns) << kind.toStdString();
        fields += counts[i].fields;
    }
    // Настройки and Отправка are field groups that are not kinds, and they are counted apart from
    // the loop.
    EXPECT_EQ(rowsOfKind(t.поля, QStringLiteral("Настройки")), 11);
    EXPECT_EQ(rowsOfKind(t.поля, QStringLiteral("Отправка")), 15);
    // 352 field rows from the kinds plus 11 + 15 = 26 from the two groups. An equal total means no
    // field row carries any other key.
    EXPECT_EQ(t.поля.size(), fields + 26);
    // Only nine kinds have column rows: 2 + 2 + 6 + 4 + 10 + 6 + 2 + 4 + 15 = 51. So every column
    // row belongs to a listed kind.
    EXPECT_EQ(t.графы.size(), 51);
}

TEST(SubrecordTables, DictionariesInTableOrderWithTheirCounts) {
    // The act's classifier is the 298-entry edition (no source holds the 277 one).
    const std::pair<const char16_t*, int> expected[] = {
        {u"dApplied_file_kind", 2},
        {u"dVibrat", 1},
        {u"dAllDocuments", 298},
        {u"dEncumbrances", 14},
        {u"sFamilyStatus", 2},
        {u"sIsUnderAge", 2},
        {u"sSex", 2},
        {u"dOPF", 40},
        {u"dApplied_file_kindReq", 4},
        {u"dCurrentChanges", 37},
        {u"Sdostavka", 3},
        {u"sRecipient", 2},
        {u"dMethodAccordance", 2},
        {u"dAllDocumentsAct", 298},
        {u"dRegionsRF", 87},
        {u"dClient", 3},
        {u"dType_Storey", 17},
        {u"dAllDocuments05", 422},
        {u"dVibratJPG", 1},
        {u"dTypeGKN", 4},
        {u"dBasic", 5},
        {u"dTypeDelivery", 5},
        {u"dTypeCopy", 4},
        {u"dDeclarantKind", 32},
        {u"dGovernanceCode", 19},
        {u"dAgentKind", 6},
        {u"dAllDocuments06", 546},
    };
    const ТаблицаСправочников& d = таблицыПодзаписей().справочники;
    // Records a name only when it differs from the previous row's name, so each block of equal
    // names adds one entry.
    QStringList order;
    QMap<QString, int> counts;
    // counts adds up the rows of each name wherever they appear, so a split block would still show
    // the full count here.
    for (int i = 0; i < d.ЧислоСтрок(); ++i) {
        if (order.isEmpty() || order.back() != d.Справочник[i]) order << d.Справочник[i];
        ++counts[d.Справочник[i]];
    }
    // 27 blocks for 27 expected names checked in order means each dictionary's rows are contiguous
    // and each name forms one block.
    ASSERT_EQ(order.size(), 27);
    for (size_t i = 0; i < std::size(expected); ++i) {
        EXPECT_EQ(order[qsizetype(i)], QString::fromUtf16(expected[i].first));
        EXPECT_EQ(counts.value(QString::fromUtf16(expected[i].first)), expected[i].second)
            << QString::fromUtf16(expected[i].first).toStdString();
    }
    // The editor's region list keeps its own texts.
    EXPECT_EQ(НайтиВКлассификатореТекстM(d, QStringLiteral("98"), QStringLiteral("dRegionsRF")),
              QStringLiteral("Неопределено"));
    // No row of the table holds "1" in the Признак column.
    EXPECT_EQ(d.Признак.count(QStringLiteral("1")), 0);
}

TEST(SubrecordLoading, KindChosenIgnoringCaseOrNone) {
    // The lower-case key still selects the DocumentD definitions.
    const ОпределенияПодзаписи d = load(QStringLiteral("documentd"));
    // Rows chosen by DocumentD, then shown under the key Document.
    EXPECT_EQ(d.ЧислоСтрок(), 14 + 2);
    EXPECT_EQ(d.КлючиРазделовM, QStringList{QStringLiteral("Document")});
    // Every row, including the two added ones, is keyed under Document in sRM.
    EXPECT_EQ(d.sRM.count(QStringLiteral("Document")), d.ЧислоСтрок());

    ЗапросОпределений q;
    q.sRVers = QStringLiteral("Building");
    // A key that names no kind in the table gives no definitions at all, rather than an empty set.
    EXPECT_FALSE(ЗагрузитьОпределения(q).has_value());
}

TEST(SubrecordLoading, PrintRowsByParent) {
    // One print field from the main document, with a name, a caption and a height of "3".
    ПолеПечати fromMain{QStringLiteral("ЗакКР"), QStringLiteral("Обременение части")};
    fromMain.высота = QStringLiteral("3");
    const ОпределенияПодзаписи e = load(QStringLiteral("Encumbrance"), {fromMain});
    // Encumbrance has no field rows of its own, so its three rows are: the print header at 0, the
    // print field at 1 and the XML header at 2.
    ASSERT_EQ(e.ЧислоСтрок(), 3);
    EXPECT_EQ(e.sCM[0], QStringLiteral("Поля для печатного документа"));
    EXPECT_EQ(e.sEM[0], QStringLiteral("Разделитель"));
    // A print field's identifier is its name with NotXML_ put in front, which keeps it apart from
    // XML rows.
    EXPECT_EQ(e.sIM[1], QStringLiteral("NotXML_ЗакКР"));
    EXPECT_EQ(e.iHM[1], QStringLiteral("3"));
    EXPECT_EQ(e.shm[1], QStringLiteral("(обязательно заполняется, только для печатного документа)"));
    EXPECT_EQ(e.iCcM[1], QStringLiteral("1"));
    EXPECT_EQ(e.sXMLOM[1], QStringLiteral("1"));
    EXPECT_EQ(e.sCM[2], QStringLiteral("Поля для электронного документа (XML-документа)"));
    // Section 0 starts at row 0, and the entry after it holds 3, one past the last row.
    EXPECT_EQ(e.ПерваяСтрокаРазделаM[0], 0);
    EXPECT_EQ(e.ПерваяСтрокаРазделаM[1], 3);

    // Two compound columns of a grid row give two print fields, in column order.
    const ОпределенияПодзаписи two =
        load(QStringLiteral("DocumentAct02"),
             {{QStringLiteral("АктИДокНаим"), QStringLiteral("Наименование")},
              {QStringLiteral("АктИДДРеквДокумента"), QStringLiteral("Реквизиты")}});
    // 8 field rows, the two headers and one row for each of the two print fields.
    EXPECT_EQ(two.ЧислоСтрок(), 8 + 4);
    EXPECT_EQ(two.sIM.mid(1, 2), (QStringList{QStringLiteral("NotXML_АктИДокНаим"),
                                              QStringLiteral("NotXML_АктИДДРеквДокумента")}));

    // The kinds written straight into the plan get no print rows; Declarant03 does.
    for (const char16_t* kind : {u"Declarant", u"Requests_GZK_Realty", u"StatementGKN"}) {
        // None of these three kinds gets a print row, and none starts with a separator.
        const ОпределенияПодзаписи d = load(QString::fromUtf16(kind), {fromMain});
        EXPECT_FALSE(d.sIM.contains(QStringLiteral("NotXML_ЗакКР")));
        EXPECT_NE(d.sEM.value(0), QStringLiteral("Разделитель"));
    }
    const ОпределенияПодзаписи d03 = load(QStringLiteral("Declarant03"), {fromMain});
    // Declarant03 gets 42 field rows plus the header, print-field and header rows: 3 in total.
    EXPECT_EQ(d03.ЧислоСтрок(), 42 + 3);
    EXPECT_TRUE(d03.НовыйЗаявительM);
    EXPECT_TRUE(d03.кнопкиЗаявителя);
    // Declarant03 is shown under the section key Declarant.
    EXPECT_EQ(d03.КлючиРазделовM[0], QStringLiteral("Declarant"));
}

TEST(SubrecordLoading, RowSelectionAndReKeying) {
    // Uncompleted opened for a statement that corrects no error has no owner address.
    EXPECT_EQ(load(QStringLiteral("Uncompleted"), {}, 35).sEM.count(QStringLiteral("ГалочкаДа")), 6);
    EXPECT_EQ(load(QStringLiteral("Uncompleted"), {}, 0).sEM.count(QStringLiteral("ГалочкаДа")), 7);

    const ОпределенияПодзаписи c = load(QStringLiteral("Clients2017"));
    // Four field rows plus the two added rows. All 15 column rows are re-keyed from Clients2017 to
    // Clients.
    EXPECT_EQ(c.ЧислоСтрок(), 4 + 2);
    EXPECT_EQ(c.ЧислоГраф(), 15);
    EXPECT_EQ(c.sZtM.count(QStringLiteral("Clients")), 15);
    EXPECT_EQ(c.КлючиРазделовM[0], QStringLiteral("Clients"));
    // On load, the starting widths equal the current widths.
    EXPECT_EQ(c.iWtStartM, c.iWtM);
    // Table rows point at their first column row; other rows -1.
    const int org = c.НомерЗакладки(QStringLiteral("clients/organization"));
    ASSERT_GE(org, 0);
    // "5" is the index of this table's first column row; the first row is no table and holds "-1".
    EXPECT_EQ(c.iItM[org], QStringLiteral("5"));
    EXPECT_EQ(c.iItM[0], QStringLiteral("-1"));
    // Column numbers count within the named table: Location is its 10th column row.
    EXPECT_EQ(
        c.НомерГрафы(QStringLiteral("Clients/Organization"), QStringLiteral("Clients/Organization/Location")),
        10);
    // A column of a different table gives 0, not -1.
    EXPECT_EQ(
        c.НомерГрафы(QStringLiteral("Clients/Organization"), QStringLiteral("Clients/Person/FirstName")), 0);

    // A request of the newer versions counts no pages by the calculate command.
    const auto pages = [](const ОпределенияПодзаписи& d) {
        // Looks up the page-count row by name and returns its calculate-command flag.
        return d.iCcM[d.НомерЗакладки(QStringLiteral("Requests_GZK_Realty/ReqКолМеж"))];
    };
    // The fifth argument of load is the document version: version 2 keeps the flag "1", version 3
    // leaves it empty.
    EXPECT_EQ(pages(load(QStringLiteral("Requests_GZK_Realty"), {}, 0, {}, 2)), QStringLiteral("1"));
    EXPECT_EQ(pages(load(QStringLiteral("Requests_GZK_Realty"), {}, 0, {}, 3)), QString());
}

TEST(SubrecordLoading, SettingsModeAndEditButton) {
    ЗапросОпределений q;
    // Mode -1 together with the Настройки key loads the settings rows instead of a sub-record
    // kind.
    q.rejim = -1;
    q.sRVers = QStringLiteral("Настройки");
    // A print field is supplied, but the settings get no print rows: 26 is exactly 11 + 15.
    q.печать = {{QStringLiteral("X"), QStringLiteral("Y")}};
    const auto s = ЗагрузитьОпределения(q);
    ASSERT_TRUE(s);
    EXPECT_EQ(s->ЧислоСтрок(), 26);
    EXPECT_EQ(s->sIM.value(0), QStringLiteral("МПАрхивЗипВЗип"));
    EXPECT_EQ(s->ЧислоРазделов(), 2);
    // Two sections: Настройки covers rows 0 to 10 and Отправка rows 11 to 25. The entry after the
    // last section holds the row count, 26.
    EXPECT_EQ(s->ПерваяСтрокаРазделаM[1], 11);
    EXPECT_EQ(s->ПерваяСтрокаРазделаM[2], 26);
    // The settings carry the editor's dictionaries.
    EXPECT_EQ(НайтиВКлассификатореТекстM(s->справочники, QStringLiteral("3"), QStringLiteral("dTypeGKN")),
              QStringLiteral("Представление дополнительных документов"));
    EXPECT_TRUE(s->кнопкаРедактировать); // МПЗаявительСведXML is "Исправить"

    // Documents gets the edit button and Document does not.
    EXPECT_TRUE(load(QStringLiteral("Documents")).кнопкаРедактировать);
    EXPECT_FALSE(load(QStringLiteral("Document")).кнопкаРедактировать);
}

TEST(SubrecordLoading, UserHeightsFromTheLayoutFile) {
    // Only grid heights are read back, within the rows the grid-height control allows.
    const QString grid = QStringLiteral("Document/AppliedFiles");
    // The height that Document's own definition gives the grid, used for every case where the line
    // must be ignored.
    const QString defined =
        load(QStringLiteral("Document")).iHM[load(QStringLiteral("Document")).НомерЗакладки(grid)];
    struct Case {
        const char* line;
        QString height;
    };
    // Heights of 40 and 1 come back as 25 and 3, so the accepted range is 3 to 25. A non-number, a
    // missing value or a key other than Размер keeps the defined height.
    const Case cases[] = {
        {"\"Размер\",\"Document/AppliedFiles\",\"7\"", "7"},
        {"\"Размер\",\"document/appliedfiles\",\"12,5\"", "12"}, // name case ignored, halves to even
        {"\"Размер\",\"Document/AppliedFiles\",\"40\"", "25"},
        {"\"Размер\",\"Document/AppliedFiles\",\"1\"", "3"},
        {"\"Размер\",\"Document/AppliedFiles\",\"много\"", defined},
        {"\"Размер\",\"Document/AppliedFiles\"", defined},
        {"\"Ширина\",\"Document/AppliedFiles\",\"9\"", defined},
    };
    for (const Case& c : cases) {
        // Each case loads Document with that single layout line.
        const ОпределенияПодзаписи d = load(QStringLiteral("Document"), {}, 0, {QString::fromUtf8(c.line)});
        EXPECT_EQ(d.iHM[d.НомерЗакладки(grid)], c.height) << c.line;
    }
    // A text field keeps its definition's height; an empty line hides nothing after it.
    const ОпределенияПодзаписи d = load(QStringLiteral("Document"), {}, 0,
                                        {QStringLiteral("\"Размер\",\"Document/Desc\",\"3\""), QString(),
                                         QStringLiteral("\"Размер\",\"Document/AppliedFiles\",\"9\"")});
    // Document/Desc is a text field and keeps its defined height of "1" despite the line asking
    // for 3.
    EXPECT_EQ(d.iHM[d.НомерЗакладки(QStringLiteral("Document/Desc"))], QStringLiteral("1"));
    // The grid line after the empty line still applies.
    EXPECT_EQ(d.iHM[d.НомерЗакладки(grid)], QStringLiteral("9"));
}

TEST(SubrecordDictionaries, ListItemsAndLookups) {
    const ТаблицаСправочников& t = таблицыПодзаписей().справочники;
    // 7 or fewer plain entries: no search item.
    const ЭлементыСписка delivery = ЭлементыСправочникаM(t, QStringLiteral("dTypeDelivery"), QString());
    // dTypeDelivery has five entries and gets no search item.
    EXPECT_EQ(delivery.items.size(), 5);
    EXPECT_FALSE(delivery.withSearch);
    // dType_Storey has 17 entries, more than seven, so its list gets the search item.
    EXPECT_TRUE(ЭлементыСправочникаM(t, QStringLiteral("dType_Storey"), QString()).withSearch);
    // The filter keeps identity documents only, and the search item stays.
    const ЭлементыСписка ids =
        ЭлементыСправочникаM(t, QStringLiteral("dAllDocuments"), QStringLiteral("008001"));
    EXPECT_EQ(ids.items.size(), 22);
    EXPECT_TRUE(ids.withSearch);
    // Each item shows its code in parentheses after the text.
    EXPECT_TRUE(ids.items.front().endsWith(QStringLiteral(" (008001000000)")));
    // A filter applies to the document classifiers only.
    EXPECT_EQ(ЭлементыСправочникаM(t, QStringLiteral("dOPF"), QStringLiteral("008001")).items.size(), 40);
    ТаблицаСправочников empty;
    // An empty dictionary table gives an empty list, with no search item to be checked.
    EXPECT_TRUE(ЭлементыСправочникаM(empty, QStringLiteral("dOPF"), QString()).items.isEmpty());

    const QString passport = QStringLiteral("Паспорт гражданина Российской Федерации");
    // The code is padded with blanks, and the lookup still finds the entry.
    const QString shown =
        НайтиВКлассификатореТекстM(t, QStringLiteral(" 008001001000 "), QStringLiteral("dAllDocuments"));
    EXPECT_EQ(shown, passport + QStringLiteral(" (008001001000)"));
    // A lower-cased display text with a trailing blank still maps back to the code.
    EXPECT_EQ(КодИзСправочника(t, shown.toLower() + u' ', QStringLiteral("dAllDocuments")),
              QStringLiteral("008001001000"));
    EXPECT_EQ(КодИзСправочника(t, QStringLiteral("мужской"), QStringLiteral("sSex")), QStringLiteral("M"));
    // A text that no entry has gives an empty code.
    EXPECT_EQ(КодИзСправочника(t, QStringLiteral("никакой"), QStringLiteral("sSex")), QString());
    EXPECT_EQ(ТекстИзСправочника(t, QStringLiteral("F"), QStringLiteral("sSex")), QStringLiteral("Женский"));
    // Given the display form "name (code)", ТекстИзСправочника returns the bare name.
    EXPECT_EQ(ТекстИзСправочника(t, shown, QStringLiteral("dAllDocuments")), passport);
    const QString heritage =
        НайтиВКлассификатореТекстM(t, QStringLiteral("558246000000"), QStringLiteral("dAllDocuments06"));
    EXPECT_TRUE(heritage.startsWith(QStringLiteral("Решение Правительства Российской Федерации")));
    // The long text of a dAllDocuments06 entry maps back to its own code.
    EXPECT_EQ(КодИзСправочника(t, heritage, QStringLiteral("dAllDocuments06")),
              QStringLiteral("558246000000"));
}
