// The packages of a document-file entry, their details and the date readers.
#include "exchange/Packages.h"

#include <gtest/gtest.h>
#include <sstream>

namespace {

// Parses the XML into a document. A parse failure is recorded, but the document is still returned.
pugi::xml_document журнал(const char* xml) {
    pugi::xml_document doc;
    EXPECT_TRUE(doc.load_string(xml));
    return doc;
}

std::string записи(const ПакетыПлана& p) {
    std::string s;
    // Each package becomes key|text|tag|picture, then "|b" when bold and "|r" when it has
    // receipts. For example, "3k send 0|a1.zip|/z/a1.zip|28|b|r" is the file name as text, the
    // full path as tag, picture 28 for status Y, bold for new='1', and receipts for its <receipt>.
    for (const ЗаписьПакета& e : p.entries)
        s += (e.key + u'|' + e.text + u'|' + e.tag + u'|' + QString::number(e.image) +
              (e.bold ? QStringLiteral("|b") : QString()) + (e.receipts ? QStringLiteral("|r") : QString()))
                 .toStdString() +
             "\n";
    return s;
}

// The first send holds a zip without filezip, a non-zip <note> and a zip with an empty filezip.
// The second send repeats a1's path in other case, and <other> is an unknown container holding a
// zip.
const char* const kPlan =
    "<zvtfiles path='/home/u/Планы/a.zvt' date_change='2021-05-04T09:08:07'>"
    "<send id='S1'>"
    "<zip filezip='/z/a1.zip' status='Y' new='1'><receipt sname='Выписка'/></zip>"
    "<zip status='N'/>"
    "<note/>"
    "<zip filezip='/z/a2.zip' status='N' typereq='I' num='77' datet='15.03.2020 10:20:30' "
    "sec='123' date_o='2020-03-14 08:00:00' sert='Иванов' textst='Принято'/>"
    "<zip filezip=''/>"
    "</send>"
    "<other><zip filezip='/z/hidden.zip'/></other>"
    "<send id='S2'><zip filezip='/z/A1.ZIP' status='W'/><zip filezip='/z/b.zip' status='?'/>"
    "</send>"
    "<plan id='P1'><zip filezip='/z/p.zip'/></plan>"
    "</zvtfiles>";

} // namespace

TEST(Packages, EntriesKeepTheirOwnElementsAndUniqueKeys) {
    pugi::xml_document doc = журнал(kPlan);
    pugi::xml_node entry = doc.document_element();
    // The given key "3k" prefixes every package key. An empty path to find leaves the selection at
    // -1.
    const ПакетыПлана p = ПакетыЗаписи(entry, QStringLiteral("3k"), QString());
    // Records without "filezip" are gone from the log; the second "send"
    // numbers on from the first; children of unknown elements are not listed.
    EXPECT_EQ(записи(p), "3k send 0|a1.zip|/z/a1.zip|28|b|r\n"
                         "3k send 2|a2.zip|/z/a2.zip|29\n"
                         "3k send 3|A1.ZIP|/z/A1.ZIP|27\n"
                         "3k send 4|b.zip|/z/b.zip|17\n"
                         "3k plan 0|p.zip|/z/p.zip|17\n");
    // Listing removes the fileless and empty-filezip records from the log itself, so two zips stay
    // in the first send.
    EXPECT_EQ(entry.child("send").select_nodes("zip").size(), 2u);
    EXPECT_EQ(p.select, -1);
    // Each entry reaches its own record, whatever stands before it.
    EXPECT_STREQ(ЭлементПакета(entry, p.entries[1]).attribute("num").value(), "77");
    EXPECT_STREQ(ЭлементПакета(entry, p.entries[2]).attribute("status").value(), "W");
    // An entry whose place no longer holds a package reaches nothing.
    ЗаписьПакета stale = p.entries[4];
    // A place past the last package, or a container that does not hold this package, yields a null
    // node rather than some other record.
    stale.item = 5;
    EXPECT_FALSE(ЭлементПакета(entry, stale));
    stale = p.entries[0];
    stale.container = 1;
    EXPECT_FALSE(ЭлементПакета(entry, stale));

    pugi::xml_document files = журнал("<zvtfiles><file/><file>C:\\Архив\\plan.zip</file></zvtfiles>");
    EXPECT_EQ(записи(ПакетыЗаписи(files.document_element(), QStringLiteral("0k"), QString())),
              "0k file 0|ZIP-архив не сформирован|ZIP-архив не сформирован|17\n"
              "0k file 1|plan.zip|C:\\Архив\\plan.zip|17\n");
}

TEST(Packages, FindZipChoosesThePackage) {
    struct Case {
        const char* findZip;
        int select;
    };
    // select indexes the listed entries: a2.zip is 1, A1.ZIP is 2 and p.zip is 4. Paths match
    // without regard to case, and the later record of a path wins. After "|" comes the id of the
    // send or plan to search. A bare file name matches nothing, and nothing under an unknown
    // container can be chosen.
    const Case cases[] = {
        {"", -1},
        {"/z/a2.zip", 1},
        {"/Z/A1.zip", 2},    // two records of the path: the later one
        {"/z/a1.zip|", 2},   // "|" and nothing after: the last of the path
        {"/z/a1.zip|S1", 0}, // the id of the "send" element
        {"/z/A1.ZIP|S2", 2},
        {"/z/a1.zip|S3", -1},
        {"/z/p.zip|P1", 4},
        {"/z/a1.zip|S1|x", -1}, // the id is all that follows the first "|"
        {"a1.zip", -1},
        {"/z/hidden.zip", -1},
    };
    for (const Case& c : cases) {
        // A fresh document each time, since listing edits the log.
        pugi::xml_document doc = журнал(kPlan);
        EXPECT_EQ(
            ПакетыЗаписи(doc.document_element(), QStringLiteral("3k"), QString::fromUtf8(c.findZip)).select,
            c.select)
            << c.findZip;
    }
    // File markers match without regard to case too, and of /z/F.zip and /z/f.zip the later, 1,
    // wins.
    pugi::xml_document files = журнал("<zvtfiles><file>/z/F.zip</file><file>/z/f.zip</file></zvtfiles>");
    EXPECT_EQ(ПакетыЗаписи(files.document_element(), QStringLiteral("0k"), QStringLiteral("/z/f.ZIP")).select,
              1);
}

TEST(Packages, DetailsOfAPackage) {
    pugi::xml_document doc = журнал(kPlan);
    pugi::xml_node entry = doc.document_element();
    const ПакетыПлана p = ПакетыЗаписи(entry, QStringLiteral("3k"), QString());
    // The caption is the file name plus the kind of request read from typereq "I". wkqname and
    // wkqpath split the entry's path. date_change is turned from ISO into dd.MM.yyyy HH:mm:ss, and
    // datet takes sec as ".123".
    const СведенияПакета a2 = СведенияЗаписи(entry, ЭлементПакета(entry, p.entries[1]), p.entries[1].text);
    EXPECT_EQ(a2.caption, QStringLiteral("a2.zip - Изменение ОКС"));
    const QHash<QString, QString> expected = {
        {"wkqname", "a.zvt"},
        {"wkqpath", "/home/u/Планы"},
        {"date_change", "04.05.2021 09:08:07"},
        {"filename", "a2.zip"},
        {"zippath", "/z"},
        {"num", "77"},
        {"status", "Неудача."},
        {"date_o", "14.03.2020 08:00:00"},
        {"datet", "15.03.2020 10:20:30.123"},
        {"sert", "Иванов"},
        {"textst", "Принято"},
    };
    EXPECT_EQ(a2.values, expected);

    // A lost record: the document file only.
    const СведенияПакета lost = СведенияЗаписи(entry, pugi::xml_node(), QStringLiteral("x.zip"));
    EXPECT_EQ(lost.caption, QString());
    EXPECT_EQ(lost.values.size(), 3);

    pugi::xml_document files = журнал("<zvtfiles path='a.zvt' date_change='не дата'><file/></zvtfiles>");
    // A marker shown under НетАрхива takes that text as caption, has no file name or folder, and
    // reads as not sent. A date_change that is not a date passes through unchanged.
    const СведенияПакета none =
        СведенияЗаписи(files.document_element(), files.document_element().first_child(), НетАрхива);
    EXPECT_EQ(none.caption, НетАрхива);
    EXPECT_EQ(none.values.value("status"), QStringLiteral("Не отправлено."));
    EXPECT_EQ(none.values.value("filename"), QString());
    EXPECT_EQ(none.values.value("zippath"), QString());
    EXPECT_EQ(none.values.value("date_change"), QStringLiteral("не дата")); // shown as stored
}

TEST(Packages, StatusWordsRequestKindsAndUpdateTimes) {
    // Status letters are matched by case, so "y" is unknown. Unknown and empty statuses read as
    // not sent, with picture 17.
    for (auto [status, text, picture] :
         {std::tuple{"Y", "Успешно.", 28}, std::tuple{"N", "Неудача.", 29},
          std::tuple{"W", "Обрабатывается.", 27}, std::tuple{"y", "Не отправлено.", 17},
          std::tuple{"", "Не отправлено.", 17}}) {
        EXPECT_EQ(ТекстСтатуса(QString::fromUtf8(status)), QString::fromUtf8(text)) << status;
        EXPECT_EQ(КартинкаСтатуса(QString::fromUtf8(status)), picture) << status;
    }
    // The request kind is read after trimming, so " Y " matches and whitespace alone gives
    // nothing.
    EXPECT_EQ(ВидЗаявки(QStringLiteral(" Y ")), QStringLiteral(" - Постановка на учет ОКС"));
    EXPECT_EQ(ВидЗаявки(QStringLiteral("I")), QStringLiteral(" - Изменение ОКС"));
    EXPECT_EQ(ВидЗаявки(QStringLiteral("Д")), QStringLiteral(" Представление дополнительных документов"));
    EXPECT_EQ(ВидЗаявки(QStringLiteral("  ")), QString());

    struct Case {
        const char* attributes;
        const char* datet;
    };
    // sec is appended after a dot only when it is a number. An ISO datet is reformatted, an empty
    // datet stays empty, and text that is no date keeps its sec.
    const Case cases[] = {
        {"datet='15.03.2020 10:20:30' sec='123'", "15.03.2020 10:20:30.123"},
        {"datet='15.03.2020 10:20:30'", "15.03.2020 10:20:30"},
        {"datet='2020-03-15T10:20:30' sec='5'", "15.03.2020 10:20:30.5"},
        {"datet='' sec='5'", ""},
        {"datet='позже' sec='5'", "позже.5"},
        {"datet='15.03.2020 10:20:30' sec='abc'", "15.03.2020 10:20:30"},
    };
    for (const Case& c : cases) {
        const std::string xml =
            std::string("<zvtfiles path='a'><send><zip filezip='z' ") + c.attributes + "/></send></zvtfiles>";
        pugi::xml_document doc = журнал(xml.c_str());
        const pugi::xml_node e = doc.document_element();
        EXPECT_EQ(СведенияЗаписи(e, e.child("send").child("zip"), "z").values.value("datet"),
                  QString::fromUtf8(c.datet))
            << c.attributes;
    }
}

TEST(Packages, LogDates) {
    // The day comes first in "5/3/2020". ISO fractions are dropped and offsets are not applied, so
    // 10:20:30 stays. Missing seconds become :00. A two-digit year, mixed separators, an
    // impossible day or hour, or empty input are returned as given.
    const std::pair<const char*, const char*> cases[] = {
        {"15.03.2020 10:20:30", "15.03.2020 10:20:30"},
        {"5/3/2020", "05.03.2020 00:00:00"},
        {"2020-03-15T10:20:30.5+03:00", "15.03.2020 10:20:30"},
        {"2020-03-15 10:20", "15.03.2020 10:20:00"},
        {"15.03.20", "15.03.20"},     // a two-digit year is no date
        {"15.03-2020", "15.03-2020"}, // two separators
        {"31.02.2020", "31.02.2020"}, // no such day
        {"15.03.2020 25:00", "15.03.2020 25:00"},
        {"", ""},
    };
    for (auto [in, shown] : cases)
        EXPECT_EQ(ДатаДляПоказа(QString::fromUtf8(in)), QString::fromUtf8(shown)) << in;
}

TEST(Packages, ResponseDates) {
    struct Case {
        const char* text;
        const char* parsed;
        qint32 fraction;
    };
    // A full date and time is required. The digits after the dot come back as a whole number (".5"
    // is 5, ".123" is 123), and offsets are ignored. A failure gives 01.01.1900 00:00:00 with
    // fraction 0.
    const Case cases[] = {
        {"2020-03-15T10:20:30.123+03:00", "15.03.2020 10:20:30", 123},
        {"2020-03-15T10:20:30", "15.03.2020 10:20:30", 0},
        {"2020-03-15T10:20:30-05:00", "15.03.2020 10:20:30", 0},
        {"2020-03-15T10:20:30Z", "15.03.2020 10:20:30", 0},
        {"2020-03-15T10:20:30.5 UTC", "15.03.2020 10:20:30", 5},
        {"2020-03-15", "01.01.1900 00:00:00", 0},
        {"2020-13-15T10:20:30", "01.01.1900 00:00:00", 0},
        {"год-03-15T10:20:30", "01.01.1900 00:00:00", 0},
        {"2020-03-15Tполдень", "01.01.1900 00:00:00", 0},
        {"", "01.01.1900 00:00:00", 0},
    };
    for (const Case& c : cases) {
        // The seed -7 shows the fraction is set on every call, failures included.
        qint32 fraction = -7;
        const QDateTime dt = РазобратьДатуISO(QString::fromUtf8(c.text), fraction);
        EXPECT_EQ(dt.toString(QStringLiteral("dd.MM.yyyy HH:mm:ss")), QString::fromUtf8(c.parsed)) << c.text;
        EXPECT_EQ(fraction, c.fraction) << c.text;
    }
}

TEST(Packages, Apostrophes) {
    const std::pair<const char*, const char*> cases[] = {
        {"'a''b'", "a'b"}, {"''''", ""}, {"'", ""}, {"a'''b", "a'b"}, {"abc", "abc"}, {"'abc", "abc"},
    };
    // One outer apostrophe is stripped at each side, and a doubled one inside becomes single, so
    // "'a''b'" gives a'b.
    for (auto [in, out] : cases) {
        QString text = QString::fromUtf8(in);
        EXPECT_EQ(УбратьКавычки(text), QString::fromUtf8(out)) << in;
        // The argument itself is changed to the result, not only the return value.
        EXPECT_EQ(text, QString::fromUtf8(out)) << in;
    }
}
