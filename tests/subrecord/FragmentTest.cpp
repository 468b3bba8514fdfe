// The fragment of a compound value: building it from the fields, reading it
// back, its readable text, the declarant fit, the data-present test, the
// default rows of tables and the statement defaults.
#include "FragmentFakes.h"

#include "core/XmlFragment.h"
#include "testsupport.h"

#include <gtest/gtest.h>

namespace {

// Converts the stored text to its open form under the kind's first section key, with the
// copy-buffer flag off, then reads it into the fields. It returns a word rather than a bool, so a
// failed ASSERT prints which outcome came back.
QString readBack(FakeFields& into, const QString& stored) {
    const QString key = into.d.КлючиРазделовM.value(0);
    return ПрочитатьФрагмент(into, ТекстДляОткрытия(stored, key, false), false).загружен
               ? QStringLiteral("ok")
               : QStringLiteral("failed");
}

} // namespace

TEST(Fragment, DocumentFieldsBothWays) {
    FakeFields f(QStringLiteral("Document"));
    // The blanks inside and around the number are expected to be tidied to single spaces.
    f.set("Document/Number", QStringLiteral("  12   А "));
    f.set("Document/Date", QStringLiteral("05.03.2020"));
    // A lone dash counts as no value.
    f.set("Document/Series", QStringLiteral("-"));
    f.set("Document/Register", QStringLiteral("Иванов\r\nИ. И."));
    // 300 characters, checked against the definition's length after reading back.
    f.set("Document/Desc", QString(300, u'x'));
    f.set("Document/IssueOrgan", QStringLiteral("ОВД района")); // a list without a dictionary keeps its text
    const QString text = built(f);
    // Required code written empty, the dash left out, the date in its stored form,
    // in the order of the definition rows.
    EXPECT_TRUE(
        text.startsWith(QStringLiteral("<Document><Code_Document/><Number>12 А</Number>"
                                       "<Date>2020-03-05</Date><IssueOrgan>ОВД "
                                       "района</IssueOrgan><Register>Иванов\r\nИ. И.</Register><Desc>")))
        << text.toStdString();
    EXPECT_FALSE(text.contains(QStringLiteral("Series")));
    // Only passes when the built text contains no line break after a closing angle bracket, so the
    // elements are not laid out on separate lines.
    EXPECT_FALSE(text.contains(u'\n') && text.contains(QStringLiteral("><\n")));

    // A one-line record keeps the break as "<ENTER>"; the open reads it back as CR LF.
    FakeFields g(QStringLiteral("Document"));
    // СМеткамиСтрок puts the line mark in place of CR LF first, the way a one-line record holds
    // the text.
    ASSERT_EQ(readBack(g, СМеткамиСтрок(text)), QStringLiteral("ok"));
    EXPECT_EQ(g.get("Document/Number"), QStringLiteral("12 А"));
    EXPECT_EQ(g.get("Document/Date"), QStringLiteral("05.03.2020"));
    EXPECT_EQ(g.get("Document/Register"), QStringLiteral("Иванов\r\nИ. И."));
    // The 300-character text comes back cut to the length kolSimvM gives for the field.
    EXPECT_EQ(g.get("Document/Desc").size(), f.d.kolSimvM.value(f.row("Document/Desc")).toInt());
    // Building from the read-back fields gives the same text, so read and build agree.
    EXPECT_EQ(built(g), text);
}

TEST(Fragment, StoredTextPerFieldKind) {
    FakeFields f(QStringLiteral("Declarant03"));
    // The combo is set by its shown text, and the build is expected to write its dictionary code
    // instead.
    f.set("Declarant/@declarantKind", QStringLiteral("Правообладатель или его законный представитель"));
    f.set("Declarant/GKN1:Person/tns:FamilyName", QStringLiteral("Петров"));
    // A text that is no date, in a required date field.
    f.set("Declarant/GKN1:IncomingDate", QStringLiteral("не дата"));
    const QString text = built(f, 0);
    // The combo writes its code, the attribute stands on the root, a date that
    // is no date is written empty because the field is required.
    EXPECT_TRUE(text.startsWith(QStringLiteral("<Declarant declarantKind=\"357001000000\"><GKN1:Person>"
                                               "<tns:FamilyName>Петров</tns:FamilyName><tns:FirstName/>")))
        << text.toStdString();
    EXPECT_TRUE(text.endsWith(QStringLiteral("<GKN1:IncomingDate/></Declarant>")));
    // A code its dictionary does not list shows empty.
    FakeFields g(QStringLiteral("Declarant03"));
    // The same fields are used for two reads in turn; the second read replaces the empty value
    // left by the first.
    readBack(g, QStringLiteral("<Declarant declarantKind=\"999\"/>"));
    EXPECT_EQ(g.get("Declarant/@declarantKind"), QString());
    readBack(g, text);
    EXPECT_EQ(g.get("Declarant/@declarantKind"),
              QStringLiteral("Правообладатель или его законный представитель"));
    EXPECT_EQ(g.get("Declarant/GKN1:Person/tns:FamilyName"), QStringLiteral("Петров"));
}

TEST(Fragment, CheckBoxesAlwaysWriteAndReadAnySpelling) {
    FakeFields f(QStringLiteral("PositionInObject"));
    // The untouched box still writes its element, with "Нет".
    EXPECT_EQ(built(f),
              QStringLiteral("<PositionInObject><XMLTextNode>Нет</XMLTextNode></PositionInObject>"));
    // Every spelling here means yes and must read as "1".
    for (const char* stored : {"Да", "TRUE", "yes", "-1", "1"}) {
        FakeFields g(QStringLiteral("PositionInObject"));
        readBack(g, QStringLiteral("<PositionInObject><XMLTextNode>%1</XMLTextNode></PositionInObject>")
                        .arg(QString::fromUtf8(stored)));
        EXPECT_EQ(g.get("PositionInObject/XMLTextNode"), QStringLiteral("1")) << stored;
    }
    for (const char* stored : {"0", "нет", "false"}) {
        FakeFields g(QStringLiteral("PositionInObject"));
        // The box is set to "1" first, so each no-spelling has to change it to "0".
        g.set("PositionInObject/XMLTextNode", QStringLiteral("1"));
        readBack(g, QStringLiteral("<PositionInObject><XMLTextNode>%1</XMLTextNode></PositionInObject>")
                        .arg(QString::fromUtf8(stored)));
        EXPECT_EQ(g.get("PositionInObject/XMLTextNode"), QStringLiteral("0")) << stored;
    }
}

TEST(Fragment, TablesWithRowElementsAndCompoundColumns) {
    FakeFields f(QStringLiteral("PositionInObject"));
    f.set("PositionInObject/Position/@NumberOnPlan", QStringLiteral("7"));
    // Two filled rows with an empty one between; a compound column with its readable text.
    f.grid("PositionInObject/Levels")
        .fill(
            {{QStringLiteral("1"), QStringLiteral("Антресоль"), QStringLiteral("План 1"),
              QStringLiteral("<Position NumberOnPlan=\"3\"/>")},
             {QStringLiteral("-"), QString(), QString(), QString()},
             {QStringLiteral("2"), QString(), QString(), QStringLiteral("<Position NumberOnPlan=\"4\"/>")}});
    const QString text = built(f);
    // The first row's kind goes in as its dictionary code, and its compound cell gets the row's
    // readable text as an XMLText child. The third row, with no kind, writes an empty Type
    // attribute and keeps its compound fragment as it was.
    EXPECT_EQ(text,
              QStringLiteral("<PositionInObject><XMLTextNode>Нет</XMLTextNode><Position NumberOnPlan=\"7\"/>"
                             "<Levels><Level Number=\"1\" Type=\"10\"><Position NumberOnPlan=\"3\">"
                             "<XMLText>План 1</XMLText></Position></Level>"
                             "<Level Number=\"2\" Type=\"\"><Position NumberOnPlan=\"4\"/></Level>"
                             "</Levels></PositionInObject>"));
    // Read back: rows in order, the code as its text, the readable text from the
    // fragment where it holds one, else made from the fragment.
    FakeFields g(QStringLiteral("PositionInObject"));
    readBack(g, text);
    FakeGrid& levels = g.grid("PositionInObject/Levels");
    // The header plus the two written rows; the dash row does not come back.
    ASSERT_EQ(levels.Rows(), 3);
    EXPECT_EQ(levels.row(1).mid(0, 3), (QStringList{"1", "Антресоль", "План 1"}));
    EXPECT_EQ(levels.row(1).at(3),
              QStringLiteral("<Position NumberOnPlan=\"3\"><XMLText>План 1</XMLText></Position>"));
    // A compound cell without its own XMLText gets the readable text made from the fragment; for
    // an element with only attributes that text is "добавлены сведения".
    EXPECT_EQ(levels.row(2).mid(0, 3), (QStringList{"2", "", "добавлены сведения"}));
    EXPECT_EQ(g.get("PositionInObject/Position/@NumberOnPlan"), QStringLiteral("7"));
}

// A compound value nested 200 000 levels is read into an editor, shown as
// text, built into its holder and read back, all on a fixed stack.
TEST(Fragment, DeepValuesAreReadBuiltAndShown) {
    using testsupport::kDeep;
    // kDeep nested p elements around one word.
    const QString deep = QString::fromUtf8(testsupport::nested("<p>", "Паспорт", "</p>", kDeep));
    // ТекстИзXML joins the leaf texts with ", " however deep they sit.
    EXPECT_EQ(ТекстИзXML("<Document>" + deep + "<Number>1</Number></Document>"), "Паспорт, 1");
    EXPECT_EQ(ТекстУзлаXML("<Document>" + deep + "</Document>"), "Паспорт");

    FakeFields f(QStringLiteral("Document"));
    ASSERT_EQ(readBack(f, "<Document><Number>" + deep + "</Number></Document>"), QStringLiteral("ok"));
    EXPECT_EQ(f.get("Document/Number"), "Паспорт");

    pugi::xml_document doc;
    ASSERT_TRUE(РазобратьXML(doc, deep));
    // The "//" path finds every one of the nested p elements.
    EXPECT_EQ(ВыбратьЭлементы(doc, QStringLiteral("//p")).size(), size_t(kDeep));

    // A compound column: written into the rows, read back into the cell whole.
    const QString value = "<Position NumberOnPlan=\"3\">" + deep + "</Position>";
    FakeFields levels(QStringLiteral("PositionInObject"));
    // The cells are number, kind, readable text and the deep compound fragment.
    levels.grid("PositionInObject/Levels").fill({{"1", "Антресоль", "План 1", value}});
    QString error;
    const QString text = built(levels, 0, &error);
    EXPECT_TRUE(error.isEmpty()) << error.toStdString();
    EXPECT_TRUE(text.contains(deep));
    FakeFields again(QStringLiteral("PositionInObject"));
    ASSERT_EQ(readBack(again, text), QStringLiteral("ok"));
    const QString cell = again.grid("PositionInObject/Levels").row(1).at(3);
    // After reading, the cell starts with the nested p elements right after the opening tag of
    // Position.
    EXPECT_TRUE(cell.startsWith("<Position NumberOnPlan=\"3\"><p><p>")) << cell.left(80).toStdString();
    EXPECT_TRUE(cell.contains(deep));
    // The deep value goes through a second build unchanged.
    EXPECT_EQ(built(again), text);
}

TEST(Fragment, RootLevelAndKeepRowTables) {
    // The fragment column of Documents goes in unchanged, and the readable text of the first row
    // is not written at all.
    FakeFields docs(QStringLiteral("Documents"));
    docs.grid("Documents")
        .fill({{QStringLiteral("Паспорт"), QStringLiteral("<Document><Number>1</Number></Document>")},
               {QString(), QStringLiteral("<Document><Number>2</Number></Document>")}});
    // Its print column is no "XMLText" column: the fragments go in as they are.
    EXPECT_EQ(built(docs), QStringLiteral("<Documents><Document><Number>1</Number></Document>"
                                          "<Document><Number>2</Number></Document></Documents>"));

    FakeFields clients(QStringLiteral("Clients"));
    // Each row becomes one Person element, and its empty cells write no elements.
    clients.grid("Clients/Person")
        .fill({{QStringLiteral("Иванов"), QStringLiteral("Иван"), QString(), QString(), QString()},
               {QStringLiteral("Петров"), QStringLiteral("Петр"), QStringLiteral("Петрович"), QString(),
                QString()}});
    const QString people = built(clients);
    EXPECT_TRUE(people.contains(
        QStringLiteral("<Person><FamilyName>Иванов</FamilyName><FirstName>Иван</FirstName>"
                       "</Person><Person><FamilyName>Петров</FamilyName><FirstName>Петр</FirstName>"
                       "<Patronymic>Петрович</Patronymic></Person></Clients>")))
        << people.toStdString();
    EXPECT_TRUE(people.startsWith(QStringLiteral("<Clients>")));

    FakeFields statement(QStringLiteral("StatementGKN"));
    // Here each row's readable text is appended to its fragment as an XMLText element.
    statement.grid("StatementGKN/Declarants")
        .fill({{QStringLiteral("Иванов"), QStringLiteral("<Declarant><A>1</A></Declarant>")},
               {QStringLiteral("Петров"), QStringLiteral("<Declarant><A>2</A></Declarant>")}});
    pugi::xml_document doc;
    ASSERT_TRUE(РазобратьXML(doc, built(statement)));
    const auto declarants = ВыбратьЭлементы(doc, QStringLiteral("StatementGKN/Declarants"));
    // Both rows sit under one Declarants element, in row order.
    ASSERT_EQ(declarants.size(), 1u);
    EXPECT_EQ(ТекстXML(declarants[0]),
              QStringLiteral("<Declarants><Declarant><A>1</A><XMLText>Иванов</XMLText></Declarant>"
                             "<Declarant><A>2</A><XMLText>Петров</XMLText></Declarant></Declarants>"));
}

TEST(Fragment, EmbeddedValuesKeepForeignDeclarationsAndRenamedRoots) {
    // A nested document saved with its prefixed root and its own prefix declared.
    FakeFields doc03(QStringLiteral("DocumentD03"));
    // The stored form gives the root and the code element the Person2 prefix and writes the empty
    // code.
    doc03.set("Document/Person2:Number", QStringLiteral("55"));
    const QString nested = built(doc03);
    EXPECT_TRUE(nested.startsWith(
        QStringLiteral("<Person2:Document><Person2:CodeDocument/><Person2:Number>55</Person2:Number>")))
        << nested.toStdString();
    EXPECT_TRUE(nested.endsWith(QStringLiteral("</Person2:Document>")));
    // …and read back by its own kind with the plain root.
    FakeFields again(QStringLiteral("DocumentD03"));
    // The read of the prefixed root succeeds into fields named with the plain root.
    readBack(again, nested);
    EXPECT_EQ(again.get("Document/Person2:Number"), QStringLiteral("55"));

    FakeFields agent(QStringLiteral("Agent"));
    agent.set("Agent/tns:FamilyName", QStringLiteral("Сидоров"));
    // The agent holds the stored document as a compound value, with that document's readable text
    // in the XMLText row below it.
    agent.set("Agent/Person2:Document", nested);
    agent.set("Agent/Person2:Document/XMLText", QStringLiteral("паспорт 55"));
    const QString agentText = built(agent);
    EXPECT_TRUE(agentText.startsWith(QStringLiteral("<GKN1:Agent><tns:FamilyName>Сидоров</tns:FamilyName>")));
    EXPECT_TRUE(
        agentText.contains(QStringLiteral("<tns:FirstName/><Person2:Document><Person2:CodeDocument/>")))
        << agentText.toStdString();
    EXPECT_TRUE(agentText.contains(QStringLiteral("<XMLText>паспорт 55</XMLText></Person2:Document>")));
    // The agent's own prefixes are not declared on its stored text.
    EXPECT_FALSE(agentText.contains(QStringLiteral("xmlns:GKN1")));
    EXPECT_FALSE(agentText.contains(QStringLiteral("xmlns:tns")));

    FakeFields declarant(QStringLiteral("Declarant03"));
    // The agent's stored text is in turn embedded as a compound value of the declarant.
    declarant.set("Declarant/GKN1:Person/GKN1:Agent", agentText);
    const QString declarantText = built(declarant, 0);
    // The declaration of another prefix stays on the embedded root; the own ones go.
    EXPECT_TRUE(declarantText.contains(
        QStringLiteral("<GKN1:Agent xmlns:Person2=\"Person2\"><tns:FamilyName>Сидоров")))
        << declarantText.toStdString();
    EXPECT_FALSE(declarantText.contains(QStringLiteral("xmlns:GKN1")));
    // The agent opens from the declarant with its plain root.
    FakeFields agentAgain(QStringLiteral("Declarant03"));
    // Reading the declarant gives back the agent's text, which then opens in the Agent kind.
    readBack(agentAgain, declarantText);
    const QString held = agentAgain.get("Declarant/GKN1:Person/GKN1:Agent");
    FakeFields agentOpened(QStringLiteral("Agent"));
    readBack(agentOpened, held);
    EXPECT_EQ(agentOpened.get("Agent/tns:FamilyName"), QStringLiteral("Сидоров"));
    EXPECT_EQ(agentOpened.get("Agent/Person2:Document/XMLText"), QStringLiteral("паспорт 55"));
}

TEST(Fragment, BrokenCompoundValueStopsTheBuild) {
    FakeFields f(QStringLiteral("Agent"));
    // An unclosed compound value makes the build report an error, and the error text holds the
    // word "Документ".
    f.set("Agent/Person2:Document", QStringLiteral("<Person2:Document><a>"));
    QString error;
    built(f, 0, &error);
    EXPECT_TRUE(error.contains(QStringLiteral("Документ"))) << error.toStdString();
    FakeFields docs(QStringLiteral("Documents"));
    // In a table the same kind of failure names the row, here the first data row.
    docs.grid("Documents").fill({{QStringLiteral("x"), QStringLiteral("<Document>")}});
    built(docs, 0, &error);
    EXPECT_TRUE(error.contains(QStringLiteral("строке 1"))) << error.toStdString();
}

TEST(Fragment, SavedTextRenamesTheRootOnlyAndDropsOwnDeclarations) {
    struct Case {
        const char* kind;
        const char* built;
        const char* stored;
    };
    // Only the root is renamed. In the first two cases, Document takes the Person2 prefix only
    // when a child uses that prefix. In the Agent case, the GKN1 declaration on the inner element
    // is dropped and the Person2 one kept. An empty Document element stores as an empty text.
    const Case cases[] = {
        {"Document", "<Document><Person2:X/><Documents/></Document>",
         "<Person2:Document><Person2:X/><Documents/></Person2:Document>"},
        {"Document", "<Document><X/></Document>", "<Document><X/></Document>"},
        {"AttorneyDocument", "<AttorneyDocument><Doc4:Name/></AttorneyDocument>",
         "<GKN1:AttorneyDocument><Doc4:Name/></GKN1:AttorneyDocument>"},
        {"Agent", "<Agent><B xmlns:GKN1=\"GKN1\" xmlns:Person2=\"Person2\"><Person2:A/></B></Agent>",
         "<GKN1:Agent><B xmlns:Person2=\"Person2\"><Person2:A/></B></GKN1:Agent>"},
        {"Document", "<Document/>", ""},
    };
    for (const Case& c : cases) {
        pugi::xml_document doc;
        ASSERT_TRUE(РазобратьXML(doc, QString::fromUtf8(c.built)));
        EXPECT_EQ(ТекстФрагмента(doc, QString::fromUtf8(c.kind)), QString::fromUtf8(c.stored)) << c.built;
    }
    // Reading undoes the renames, also in a copy-buffer text with own declarations.
    EXPECT_EQ(ТекстДляОткрытия(QStringLiteral("<GKN1:Agent xmlns:GKN1=\"GKN1\"><a/><ENTER></GKN1:Agent>"),
                               QStringLiteral("Agent"), true),
              QStringLiteral("<Agent><a/>\r\n</Agent>"));
}

TEST(Fragment, PathWalker) {
    pugi::xml_document doc;
    ASSERT_TRUE(РазобратьXML(doc, QStringLiteral("<R><A><B>1</B></A><A><B>2</B><C><B>3</B></C></A></R>")));
    auto texts = [&](const char* path) {
        QStringList out;
        for (const pugi::xml_node& e : ВыбратьЭлементы(doc, QString::fromUtf8(path)))
            out << ТекстЭлемента(e);
        return out.join(u',');
    };
    // A path starts at the document, so "R/A/B" finds the B children of each A, but not the B
    // inside C.
    EXPECT_EQ(texts("R/A/B"), QStringLiteral("1,2"));
    EXPECT_EQ(texts("//C/B"), QStringLiteral("3"));
    EXPECT_EQ(texts("//B"), QStringLiteral("1,2,3"));
    // A path that does not start at the root element finds nothing.
    EXPECT_EQ(texts("A/B"), QString());
    // An element's text joins the texts of all its descendants, here "1", "2" and "3".
    EXPECT_EQ(texts("R"), QStringLiteral("123"));
    // ПутьЧтения keeps the last two steps and drops the part from the ampersand on.
    EXPECT_EQ(ПутьЧтения(QStringLiteral("InputData/Documents/Document/Number&Other")),
              QStringLiteral("Document/Number"));
    // КореньВида gives the last step of the path.
    EXPECT_EQ(КореньВида(QStringLiteral("InputData/Documents/Document06")), QStringLiteral("Document06"));
}

TEST(Fragment, DeclarantFitAndKind) {
    struct Case {
        bool new03;
        int index;
        const char* name;
        bool fits;
    };
    // Each case gives the form (the newer one when new03 is set), the branch index and a field
    // name, and says whether that field takes part in the branch. NotXML rows take part in any
    // branch.
    const Case cases[] = {
        {false, 0, "Declarant/Person/FIO/Surname", true},
        {false, 0, "Declarant/Organization/Name", false},
        {false, 1, "Declarant/Person/FIO/Surname", false},
        {false, 1, "Declarant/Agent/Document", true},
        {true, 2, "Declarant/GKN1:Governance/Gov2:Name", true},
        {true, 2, "Declarant/GKN1:Person/tns:FamilyName", false},
        {true, 2, "Declarant/@declarantKind", true},
        {true, 4, "Declarant/@declarantKind", false},
        {true, 4, "NotXML_X", true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ПолеУчаствует(QStringLiteral("Declarant"), c.new03, c.index, QString::fromUtf8(c.name)),
                  c.fits)
            << c.name << " " << c.index;
    // For a kind other than Declarant, the field takes part here even with index 1.
    EXPECT_TRUE(ПолеУчаствует(QStringLiteral("Document"), false, 1, QStringLiteral("Document/Person")));
    // The result is the index of the ticked box. With no box ticked, these cases give 4 with four
    // boxes and 2 with two.
    EXPECT_EQ(ИндексВидаЗаявителя(true, {false, false, true, false}), 2);
    EXPECT_EQ(ИндексВидаЗаявителя(true, {false, false, false, false}), 4);
    EXPECT_EQ(ИндексВидаЗаявителя(false, {false, false}), 2);

    // The kind comes from the branch element, not from a text that mentions another.
    pugi::xml_document doc;
    ASSERT_TRUE(РазобратьXML(
        doc, QStringLiteral("<Declarant xmlns:GKN1=\"GKN1\"><GKN1:Person><tns:Name xmlns:tns=\"t\">"
                            "GKN1:Organization</tns:Name></GKN1:Person></Declarant>")));
    // The text "GKN1:Organization" inside the person branch does not count; the branch element
    // Person gives 0.
    EXPECT_EQ(ВидЗаявителяФрагмента(doc.document_element(), true), 0);
    ASSERT_TRUE(
        РазобратьXML(doc, QStringLiteral("<Declarant><Organization><Name>Personal</Name></Organization>"
                                         "</Declarant>")));
    // The Organization element gives 1 in the older form, even though its text reads "Personal".
    EXPECT_EQ(ВидЗаявителяФрагмента(doc.document_element(), false), 1);

    // An organisation of the older declarant writes no person field.
    FakeFields f(QStringLiteral("Declarant"));
    // Every text field is filled with x, so any person field that branch 1 wrote would show up.
    for (int r = 0; r < f.d.ЧислоСтрок(); ++r)
        if (f.d.sEM[r] == QStringLiteral("Текст")) f.values[r] = QStringLiteral("x");
    const QString organisation = built(f, 1);
    EXPECT_FALSE(organisation.contains(QStringLiteral("Person"))) << organisation.toStdString();
    EXPECT_TRUE(built(f, 0).contains(QStringLiteral("<Person>")));
}

TEST(Fragment, ReadableText) {
    struct Case {
        const char* fragment;
        const char* text;
    };
    // Empty gives empty, and a text that is not XML gives the fixed phrase. Leaf texts are joined
    // with ", ", and dashes and empty leaves are skipped. A fragment with only attributes gives
    // the phrase again. The line mark becomes CR LF, and prefixes make no difference.
    const Case cases[] = {
        {"", ""},
        {"не XML", "добавлены сведения"},
        {"<Document>Паспорт</Document>", "Паспорт"},
        {"<Document><Code>008</Code><Name>Паспорт</Name><Series/></Document>", "008, Паспорт"},
        {"<R><A>-</A><B>x</B></R>", "x"},
        {"<G><Person><F>Иванов</F><I>Иван</I></Person><SNILS>12345678901</SNILS></G>",
         "Иванов, Иван, 12345678901"},
        {"<R><XMLTextNode>a</XMLTextNode><p:XMLTextNode>b</p:XMLTextNode><C><XMLTextNode>c</XMLTextNode></"
         "C></R>",
         "c"},
        {"<R><A x=\"1\"/><B y=\"2\"/></R>", "добавлены сведения"},
        {"<R><A>a<ENTER>b</A></R>", "a\r\nb"},
        {"<GKN1:R><GKN1:A>1</GKN1:A></GKN1:R>", "1"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ТекстИзXML(QString::fromUtf8(c.fragment)), QString::fromUtf8(c.text)) << c.fragment;
    // ТекстУзлаXML gives an empty text where ТекстИзXML would give the phrase.
    EXPECT_EQ(ТекстУзлаXML(QStringLiteral("<R><A x=\"1\"/></R>")), QString());
}

TEST(Fragment, BadInputOpensNothingAndThrowsNothing) {
    struct Case {
        const char *text, *number;
    };
    // Broken or foreign text reads nothing. Unknown elements and extra attributes are skipped,
    // while known fields still read.
    const Case cases[] = {
        {"<Document><Number>1</Number>", ""}, // not closed
        {"просто текст", ""},
        {"<a/><b/>", ""},
        {"<Other><Number>5</Number></Other>", ""}, // another root holds no field of the kind
        {"<Document><Unknown z=\"1\"/><Number q=\"2\">7</Number></Document>", "7"},
    };
    for (const Case& c : cases) {
        FakeFields f(QStringLiteral("Document"));
        const ИтогЧтения r = ПрочитатьФрагмент(f, QString::fromUtf8(c.text), false);
        EXPECT_EQ(f.get("Document/Number"), QString::fromUtf8(c.number)) << c.text;
        // Whenever the read fails, no field is written.
        if (!r.загружен) EXPECT_TRUE(f.values.isEmpty()) << c.text;
    }
}

TEST(Fragment, DataPresentTest) {
    FakeFields empty(QStringLiteral("Document"));
    EXPECT_FALSE(ДанныеЕсть(empty, 0));
    // A dash with blanks around it still counts as no data.
    empty.set("Document/Number", QStringLiteral(" - "));
    EXPECT_FALSE(ДанныеЕсть(empty, 0));
    // A dash in a compound field is data.
    FakeFields agent(QStringLiteral("Agent"));
    // In a compound field the same dash counts as data.
    agent.set("Agent/GKN1:AttorneyDocument", QStringLiteral("-"));
    EXPECT_TRUE(ДанныеЕсть(agent, 0));
    // A check box counts unless it is an XMLTextNode switch.
    FakeFields position(QStringLiteral("PositionInObject"));
    // Here the only set value is the default of its XMLTextNode switch, which does not count.
    EXPECT_FALSE(ДанныеЕсть(position, 0));
    FakeFields uncompleted(QStringLiteral("Uncompleted"));
    // The check box defaults of Uncompleted count as data.
    EXPECT_TRUE(ДанныеЕсть(uncompleted, 0));
    // A table counts by its cells, and only while it is enabled.
    FakeFields docs(QStringLiteral("Documents"));
    // A table holding only a dash has no data; one letter is enough, but only while the grid is
    // enabled.
    docs.grid("Documents").fill({{QStringLiteral("-"), QString()}});
    EXPECT_FALSE(ДанныеЕсть(docs, 0));
    docs.grid("Documents").fill({{QStringLiteral("a"), QString()}});
    EXPECT_TRUE(ДанныеЕсть(docs, 0));
    docs.grid("Documents").on = false;
    EXPECT_FALSE(ДанныеЕсть(docs, 0));
    // Locked request fields do not count (the other rows of the kind left out).
    FakeFields request(QStringLiteral("Requests_GZK_Realty"));
    // Every row that is not a locked request field becomes a separator, so only the nine locked
    // fields hold values.
    for (int r = 0; r < request.d.ЧислоСтрок(); ++r)
        if (ЗаблокированноеПолеЗапроса(request.d.sIM[r])) {
            request.values[r] = QStringLiteral("x");
            request.locked << r;
        } else
            request.d.sEM[r] = QStringLiteral("Разделитель");
    ASSERT_EQ(request.locked.size(), 9);
    EXPECT_FALSE(ДанныеЕсть(request, 0));
    request.locked.clear();
    // With the locks cleared, the same values count as data.
    EXPECT_TRUE(ДанныеЕсть(request, 0));
}

TEST(Fragment, RequiredMarksReset) {
    FakeFields f(QStringLiteral("AppliedDocument"));
    const int r = f.row("AppliedDocument/Quantity/Qua1:Original/@Quantity");
    ASSERT_GE(r, 0);
    // A required mark is set by hand, and the reset is expected to clear it to an empty text.
    f.d.sXMLOM[r] = QStringLiteral("1");
    СброситьОтметкиОбязательности(f.d);
    EXPECT_EQ(f.d.sXMLOM[r], QString());
}

TEST(Fragment, DefaultRowsOfTables) {
    FakeFields f(QStringLiteral("PositionInObject"));
    // The text before the first bar is a header. Each block is a table name, a line break and rows
    // joined by "*", with cells split by "//". The words after the second line break are skipped.
    // The lower-case name and the foreign table change nothing in the grid, and the last block has
    // no rows.
    const auto blocks = РазобратьТаблицыПоУмолчанию(QStringLiteral(
        "заголовок|PositionInObject/Levels\r\n0//1//Антресоль*0//2*0//3//x//y//z//лишняя\r\nигнор"
        "|positioninobject/levels\r\n0//9|Чужая/Таблица\r\n0//1|PositionInObject/Levels"));
    ASSERT_EQ(blocks.size(), 4);
    EXPECT_TRUE(blocks[3].строки.isEmpty());
    ЗаполнитьТаблицыПоУмолчанию(f, blocks);
    FakeGrid& g = f.grid("PositionInObject/Levels");
    // The header plus three rows. Each row's leading cell is not part of строки, as the LF case
    // below shows, and the cell past the grid's last column is dropped.
    ASSERT_EQ(g.Rows(), 4);
    EXPECT_EQ(g.row(1), (QStringList{"1", "Антресоль", "", ""}));
    EXPECT_EQ(g.row(2), (QStringList{"2", "", "", ""}));
    EXPECT_EQ(g.row(3), (QStringList{"3", "x", "y", "z"}));
    // LF ends read too; no bars, an empty text or CR LF alone hold nothing.
    EXPECT_EQ(РазобратьТаблицыПоУмолчанию(QStringLiteral("|T\n0//a\n")).value(0).строки,
              (QList<QStringList>{{"a"}}));
    // An empty text, a lone CR LF or a header with no bar give no blocks at all.
    for (const char* none : {"", "\r\n", "только заголовок"})
        EXPECT_TRUE(РазобратьТаблицыПоУмолчанию(QString::fromUtf8(none)).isEmpty()) << none;
}

namespace {
// Values are keyed by the name followed by the copy number, so "ТЛКадНомер1" is copy 1 of
// ТЛКадНомер. A table counts as empty unless it is listed, and the version is 6 unless set.
class FakeMain : public ГлавныйДокумент {
  public:
    QString значение(const QString& name, int copy) const override {
        return values.value(name + QString::number(copy));
    }
    int перваяКопия(const QString& section) const override { return copies.value(section); }
    bool таблицаПуста(const QString& name, int) const override { return !filledTables.contains(name); }
    int версия() const override { return version; }
    QHash<QString, QString> values;
    QHash<QString, int> copies;
    QSet<QString> filledTables;
    int version = 6;
};
} // namespace

TEST(Fragment, StatementDefaults) {
    // An empty, dash or blank number gives "Постановка на учет", and a real number gives "Учет
    // изменений".
    for (const char* number : {"", "-", " - ", "   "}) {
        FakeFields f(QStringLiteral("StatementGKN"));
        FakeMain m;
        m.values[QStringLiteral("ТЛКадНомер1")] = QString::fromUtf8(number);
        ЗаполнитьЗаявлениеПоУмолчанию(f, m);
        EXPECT_EQ(f.get("StatementGKN/Type"), QStringLiteral("Постановка на учет")) << number;
    }
    FakeFields f(QStringLiteral("StatementGKN"));
    FakeMain m;
    m.values[QStringLiteral("ТЛКадНомер1")] = QStringLiteral("77:01:0001001:1");
    ЗаполнитьЗаявлениеПоУмолчанию(f, m);
    EXPECT_EQ(f.get("StatementGKN/Type"), QStringLiteral("Учет изменений"));

    struct Case {
        int location, features, parts, version;
        bool address, character;
        const char* ticked; // chAddress chParts chLocation chAssignation chCharacteristic chReadiness
    };
    // Each case gives the copy numbers of three sections, the version, and whether an address and
    // a characteristic are present. The expected ticks are listed in the order of boxes.
    const Case cases[] = {
        {0, 0, 0, 6, false, false, "111111"},
        {1, 2, 0, 6, true, true, "101011"},
        {1, 2, 3, 2, false, true, "011011"},
        {0, 0, 3, 6, true, true, "010000"},
    };
    const char* boxes[] = {"Uncompleted/chAddress",        "Uncompleted/chParts",
                           "Uncompleted/chLocation",       "Uncompleted/chAssignation",
                           "Uncompleted/chCharacteristic", "Uncompleted/chReadiness"};
    for (const Case& c : cases) {
        FakeFields u(QStringLiteral("Uncompleted"));
        // All six boxes start ticked, so any "0" in the result was set by the defaults.
        for (const char* b : boxes)
            u.set(b, QStringLiteral("1"));
        FakeMain main;
        main.copies = {{QStringLiteral("Местоположение"), c.location},
                       {QStringLiteral("Характеристики"), c.features},
                       {QStringLiteral("Части"), c.parts}};
        main.version = c.version;
        // The main values are read from the copy whose number the features section gives.
        const QString n = QString::number(c.features);
        if (c.address) main.values[QStringLiteral("ЧАдресXML") + n] = QStringLiteral("<a/>");
        main.values[QStringLiteral("ХНазнЗд") + n] = QStringLiteral("-");
        main.values[QStringLiteral("Хготовность") + n] = QStringLiteral("50");
        if (c.character) {
            main.values[QStringLiteral("Ххарактер") + n] = QStringLiteral("x");
            main.filledTables << QStringLiteral("ХхарактерТабл");
        }
        ЗаполнитьЗаявлениеПоУмолчанию(u, main);
        QString ticked;
        for (const char* b : boxes)
            ticked += u.get(b);
        EXPECT_EQ(ticked, QString::fromUtf8(c.ticked)) << c.features << " " << c.version;
    }
}

TEST(Fragment, SettingsReadAndWritten) {
    FakeFields f(QStringLiteral("Настройки"), -1);
    QHash<QString, QString> store{
        {QStringLiteral("МППароль"), QStringLiteral("запечатанный")},
        {QStringLiteral("МПРегионПакет"), QStringLiteral("77")},
        {QStringLiteral("NewVersionMsgBox"), QStringLiteral("-1")},
        {QStringLiteral("МПВиРтон"), QStringLiteral("https://stat.example.ru/api")}};
    auto read = [&] {
        // The store returns the stored text, or the default the reader asks for.
        ПрочитатьНастройки(f, [&](const QString& k, const QString& def) { return store.value(k, def); });
    };
    read();
    // A stored password shows as its stand-in; settings never made show empty.
    EXPECT_EQ(f.get("МППароль"), kТекстПароля);
    for (const char* never : {"МПСертификат", "МППортал", "МПВиРтонОбновление", "МПЛогин", "МПТаймаутСайт"})
        EXPECT_EQ(f.get(never), QString()) << never;
    // The stored service address is shown as it is.
    EXPECT_EQ(f.get("МПВиРтон"), QStringLiteral("https://stat.example.ru/api"));
    // The stored "-1" reads as the box value "1", and ShowOnStart, not stored at all, also reads
    // "1".
    EXPECT_EQ(f.get("NewVersionMsgBox"), QStringLiteral("1"));
    EXPECT_EQ(f.get("ShowOnStart"), QStringLiteral("1"));
    EXPECT_EQ(f.get("МПЗаявление"), QStringLiteral("0"));
    EXPECT_FALSE(f.get("МПРегионПакет").isEmpty());

    // The test values an earlier build saved in the settings are not the user's.
    store[QStringLiteral("МППортал")] = QStringLiteral("https://portal-test.zvt.invalid/service");
    store[QStringLiteral("МПВиРтонОбновление")] = QStringLiteral("https://update.zvt.invalid/api");
    store[QStringLiteral("МПСертификат")] = QStringLiteral("Тестовый сертификат");
    store[QStringLiteral("МППароль")] = QString();
    read();
    for (const char* placeholder : {"МППортал", "МПВиРтонОбновление", "МПСертификат", "МППароль"})
        EXPECT_EQ(f.get(placeholder), QString()) << placeholder;

    // Saving without retyping keeps the stored password; a retyped one is sealed.
    store[QStringLiteral("МППароль")] = QStringLiteral("запечатанный");
    read();
    // The line break is taken out on saving, so "45\r\n000" saves as "45000".
    f.set("МПОКАТОПакет", QStringLiteral("45\r\n000"));
    QHash<QString, QString> saved;
    auto save = [&](const QString& k, const QString& v) { saved[k] = v; };
    EXPECT_TRUE(ЗаписатьНастройки(f, save).ошибка.isEmpty());
    // The password read from the store is not written back.
    EXPECT_FALSE(saved.contains(QStringLiteral("МППароль")));
    EXPECT_EQ(saved.value(QStringLiteral("МПОКАТОПакет")), QStringLiteral("45000"));
    EXPECT_EQ(saved.value(QStringLiteral("МПРегионПакет")), QStringLiteral("77"));
    EXPECT_EQ(saved.value(QStringLiteral("МПЗаявление")), QStringLiteral("0"));
    EXPECT_EQ(saved.value(QStringLiteral("МПСертификат")), QString());
    EXPECT_EQ(saved.size(), 23); // every named row but the password
    f.set("МППароль", QStringLiteral("новый"));
    // A password typed anew is written, but never as its typed text.
    ЗаписатьНастройки(f, save);
    const QString sealed = saved.value(QStringLiteral("МППароль"));
    EXPECT_FALSE(sealed.isEmpty());
    EXPECT_FALSE(sealed.contains(QStringLiteral("новый")));
}

// Every kind: texts, dates, check boxes and table cells typed in come back
// from the built fragment into fresh fields as they were typed, and building
// them again gives the same text.
TEST(Fragment, OpenThenSaveReproducesTheFragmentOfEveryKind) {
    int withContent = 0;
    for (const ВидПодзаписи& kind : ВидыПодзаписей) {
        const QString key = QString::fromUtf16(kind.ключ);
        FakeFields f(key);
        const ОпределенияПодзаписи& d = f.d;
        for (int r = 0; r < d.ЧислоСтрок(); ++r) {
            const QString type = d.sEM[r];
            const QString name = d.sIM[r];
            // Rows without a name, NotXML rows and rows with an idCSM entry get no value.
            if (name.isEmpty() || name.startsWith(QStringLiteral("NotXML_")) || !d.idCSM[r].isEmpty())
                continue;
            if (type == QStringLiteral("Текст"))
                f.values[r] = QStringLiteral("т%1").arg(r);
            else if (type == QStringLiteral("ТекстДата"))
                f.values[r] = QStringLiteral("05.03.2020");
            else if (type.startsWith(QStringLiteral("Галочка")))
                f.values[r] = QString::number(r % 2);
            else if (type == QStringLiteral("Таблица")) {
                FakeGrid& g = *static_cast<FakeGrid*>(f.сетка(r));
                const int first = d.НомерНачальныйТаблицы(name);
                for (int c = 1; c < g.Cols(); ++c) {
                    const int k = first + c - 1;
                    // Only columns without a list (no idCSTM, no ICmm), and that are neither
                    // NotXML nor the registration date, get a value.
                    const bool plain = d.idCSTM[k].isEmpty() && d.ICmm[k].isEmpty() &&
                                       !d.sItM[k].startsWith(QStringLiteral("NotXML_")) &&
                                       d.sItM[k] != QStringLiteral("Clients/Organization/RegDate");
                    // Only the first data row of each table is filled, with "я" plus the column
                    // number.
                    if (plain) g.setTextMatrix(1, c, QStringLiteral("я%1").arg(c));
                }
            }
        }
        // The declarant writes one branch: the person's.
        const QString text = built(f, 0);
        FakeFields g(key);
        // A kind that builds an empty text is not read back; the fresh fields must then also build
        // empty.
        if (!text.isEmpty()) ASSERT_EQ(readBack(g, text), QStringLiteral("ok")) << key.toStdString();
        EXPECT_EQ(built(g, 0), text) << key.toStdString();
        // Every value typed in comes back, except the declarant's other branches.
        auto written = [&](const QString& name) {
            // The older declarant writes only the person branch, and Declarant03 writes every
            // branch but the three named ones.
            if (key == QStringLiteral("Declarant")) return name.contains(QStringLiteral("Person"));
            if (key != QStringLiteral("Declarant03")) return true;
            for (const char* other : {"GKN1:Organization", "GKN1:Governance", "GKN1:ForeignOrganization"})
                if (name.contains(QLatin1String(other))) return false;
            return true;
        };
        QStringList lost;
        for (auto it = f.values.cbegin(); it != f.values.cend(); ++it)
            if (written(d.sIM[it.key()]) && g.значение(it.key()) != it.value())
                lost << d.sIM[it.key()] + u'=' + it.value() + u'>' + g.значение(it.key());
        // A grid value is lost when the fresh table has no data row or its first row differs in
        // that column.
        for (const auto& [r, grid] : f.grids)
            for (int c = 1; c < grid->Cols(); ++c)
                if (!grid->TextMatrix(1, c).isEmpty() &&
                    (g.сетка(r)->Rows() < 2 || g.сетка(r)->TextMatrix(1, c) != grid->TextMatrix(1, c)))
                    lost << d.sIM[r] + u'/' + QString::number(c);
        EXPECT_TRUE(lost.isEmpty()) << key.toStdString() << ": " << lost.join(u' ').toStdString();
        // Counts the kinds whose text has more than four angle brackets, that is, more than a bare
        // root.
        withContent += text.count(u'<') > 4;
    }
    // Not counted: the five kinds without rows of their own, "Documents" (a
    // compound column only) and "Position" (a single attribute).
    EXPECT_EQ(withContent, 24);
}
