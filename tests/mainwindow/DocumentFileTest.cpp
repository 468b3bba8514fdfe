// The document file without the window: values, numbers and dates, the
// records read from a fixture, refused files, the version record, and a
// seeded random mutation of the fixtures that the reader must survive.
#include "mainwindow/DocumentFile.h"
#include "core/DocumentState.h"
#include "definitions/Definitions.h"
#include "platform/Cp1251.h"
#include "testsupport.h"

#include <QDir>
#include <gtest/gtest.h>
#include <random>

namespace {

QByteArray fixture(const QString& name) {
    return testsupport::readBytes(testsupport::fixture("documents/" + name));
}

DocumentModel parsed(const QString& text) {
    const DocumentReadResult r = parseDocument(cp1251::encode(text));
    EXPECT_TRUE(r.ok()) << r.error.description.toStdString();
    return r.model.value_or(DocumentModel{});
}

class DocumentFile : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        static bool loaded = false;
        if (!loaded) {
            ВерсияДокумента = 6;
            ЗагрузитьОписаниеПолей();
            loaded = true;
        }
    }
};

} // namespace

TEST_F(DocumentFile, FieldValuesComeBackAsTheyWereWritten) {
    struct Case {
        QString value, stored;
    };
    const Case cases[] = {
        {"a\"b\r\nc", "a\"b<ENTER>c"},
        {"строка\nещё", "строка<ENTER>ещё"}, // a lone line feed is a line break too
        {"текст <ENTER> в тексте", "текст <ENTER/> в тексте"},
        {"<ENTER//>", "<ENTER///>"},
        {"<enter> и <ENTER", "<enter> и <ENTER"}, // not the mark: left alone
        {"", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value.toStdString());
        EXPECT_EQ(encodeFieldValue(c.value), c.stored);
        QString back = c.value;
        back.replace("\r\n", "\n").replace("\n", "\r\n");
        EXPECT_EQ(decodeFieldValue(c.stored), back);
    }
    // Cells keep a written "<ENTER>" as it stands.
    EXPECT_EQ(encodeCellText("a<ENTER>b\r\nc"), "a<ENTER>b<ENTER>c");

    // Through whole records and lines: quotes, commas and marks survive.
    DocumentModel m;
    m.records.push_back(signatureRecord());
    m.records.push_back(fieldRecord("Титульный", 1, "ТЛПодготовлен", "a \"b\", c\r\n<ENTER> \"\""));
    m.records.push_back(cellRecord("Исходные", 2, "ИДДокументы", 3, "ИДокНаим", "x \"y\" <ENTER>, z"));
    const DocumentModel back = parsed(documentLines(m).join("\r\n") + "\r\n");
    ASSERT_EQ(back.records.size(), 3u);
    EXPECT_EQ(decodeFieldValue(back.records[1].fields[3]), "a \"b\", c\r\n<ENTER> \"\"");
    EXPECT_EQ(back.records[2].fields[5], "x \"y\" <ENTER>, z");
    EXPECT_EQ(back.records, m.records);
}

TEST_F(DocumentFile, NumbersAndDatesAreReadTheSameWayEverywhere) {
    EXPECT_EQ(leadingWholeNumber("12"), 12);
    EXPECT_EQ(leadingWholeNumber("3.7 копия"), 3);
    EXPECT_EQ(leadingWholeNumber("копия"), 0);
    EXPECT_EQ(leadingWholeNumber(" 5"), 5);
    EXPECT_EQ(leadingWholeNumber("99999999999999999999"), INT_MAX);

    EXPECT_EQ(decimalNumber("6000100,5"), 6000100.5);
    EXPECT_EQ(decimalNumber(" 6000100.25 "), 6000100.25);
    EXPECT_EQ(decimalNumber("-1,5e3"), -1500.0);
    for (const char* bad : {"", "1 000", "1,000,5", "nan", "inf", "12 м", "1e999"})
        EXPECT_FALSE(decimalNumber(bad).has_value()) << bad;
    EXPECT_EQ(decimalText(6000100.5), "6000100,5");
    EXPECT_EQ(decimalText(12), "12");

    EXPECT_EQ(documentDate("31.12.2015"), QDate(2015, 12, 31));
    EXPECT_EQ(documentDate("1.2.2016"), QDate(2016, 2, 1));
    EXPECT_EQ(documentDate("2016-02-01"), QDate(2016, 2, 1));
    EXPECT_FALSE(documentDate("31/12/2015").has_value());
    EXPECT_FALSE(documentDate("32.01.2015").has_value());
    EXPECT_EQ(dateText(QDate(2016, 2, 1)), "01.02.2016");
    EXPECT_EQ(documentTime("9:05"), QTime(9, 5));
    EXPECT_EQ(documentTime("23:59:58"), QTime(23, 59, 58));
    EXPECT_FALSE(documentTime("25:00").has_value());
    EXPECT_TRUE(checkValue("да"));
    EXPECT_TRUE(checkValue(checkText(true)));
    EXPECT_FALSE(checkValue("Нет"));
    EXPECT_FALSE(checkValue("1"));
}

TEST_F(DocumentFile, RecordsOfAFixture) {
    const DocumentReadResult r = parseDocument(fixture("plan06.zvt"));
    ASSERT_TRUE(r.ok()) << r.error.description.toStdString();
    const DocumentModel& m = *r.model;
    EXPECT_TRUE(m.hasSignature);
    // The record of copy 3 of a section is kept; only copies above 300 are refused while reading.
    EXPECT_EQ(m.droppedRecords, 0);
    auto find = [&](DocumentRecordKind kind, const QString& key) -> const DocumentRecord* {
        for (const DocumentRecord& rec : m.records)
            if (rec.kind == kind && rec.fields.value(1) == key) return &rec;
        return nullptr;
    };
    const DocumentRecord* d = find(DocumentRecordKind::Section, "Декларация");
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->count, 3);
    EXPECT_EQ(d->added(), (std::vector<qint8>{1, 0, 1}));
    EXPECT_EQ(d->print(), (std::vector<qint8>{0, 0, 1}));
    const DocumentRecord* raster = find(DocumentRecordKind::Raster, "Чертеж");
    ASSERT_NE(raster, nullptr);
    EXPECT_EQ(raster->copy, 2);
    EXPECT_DOUBLE_EQ(raster->raster().XНижнегоКрая, 6000100.5);
    EXPECT_DOUBLE_EQ(raster->raster().XВерхнегоКрая, 6000400.25);
    EXPECT_DOUBLE_EQ(raster->raster().КоординатаX[1], 6000350.5); // "." is read as well as ","
    EXPECT_EQ(raster->raster().ИмяФайла, "C:\\Планы\\чертеж.jpg");
    EXPECT_TRUE(raster->raster().Зарегистрирован);
    EXPECT_EQ(m.lineBreaks, int(fixture("plan06.zvt").count('\n')));
}

TEST_F(DocumentFile, CopyCountsAndCopiesStayWithinTheirBounds) {
    const DocumentModel m = parsed("\"Раздел\",\"Чертеж\",\"100000\",\"1\",\"0\",\"1\"\r\n"
                                   "\"Раздел\",\"План\",\"-4\",\"1\"\r\n"
                                   "\"Раздел\",\"Акт\",\"много\",\"1\"\r\n"
                                   "\"Раздел\",\"Декларация\",\"2\",\"1\",\"1\",\"1\"\r\n"
                                   "\"Растр\",\"Чертеж\",\"301\",\"1\"\r\n"
                                   "\"Чертеж\",\"301\",\"ЧУТочки\",\"1\",\"ЧУX\",\"1\"\r\n"
                                   "\"Чертеж\",\"300\",\"ЧУТочки\",\"1\",\"ЧУX\",\"1\"\r\n");
    ASSERT_EQ(m.records.size(), 4u);
    EXPECT_EQ(m.droppedRecords, 3); // the unreadable count, the raster and the field record of copy 301
    EXPECT_EQ(m.records[0].count, 300);
    EXPECT_EQ(m.records[0].added()[0], 1);
    EXPECT_EQ(m.records[0].added()[1], 0);
    EXPECT_EQ(m.records[0].added()[3], -1); // the record has no flag for copy 4
    EXPECT_EQ(m.records[0].print()[0], -1); // print flags start after 100000 flags
    EXPECT_EQ(m.records[1].count, 0);
    // One flag after a count of 2 is a print flag of copy 1 only.
    EXPECT_EQ(m.records[2].added(), (std::vector<qint8>{1, 1}));
    EXPECT_EQ(m.records[2].print(), (std::vector<qint8>{1, -1}));
}

TEST_F(DocumentFile, FilesThatAreNoDocumentAreRefusedWithAReason) {
    QByteArray utf8 = QString("\"Раздел\",\"Чертеж\",\"1\",\"1\"\r\n").toUtf8();
    // Text that is no document, large and with an open quote at its end.
    QByteArray garbage(4 << 20, 'x');
    std::mt19937 random(7);
    for (char& c : garbage)
        c = char(1 + random() % 255);
    garbage.replace('\n', ' ').replace('\r', ' ');
    garbage = "\"" + garbage + "\"\r\n\"" + garbage.left(1000);
    QByteArray binary = fixture("plan06.zvt");
    binary[40] = '\0';
    const QByteArray controls = "\"a\",\"" + QByteArray(400, '\x01') + "\"\r\n";
    QByteArray truncated = fixture("plan06.zvt");
    truncated.chop(30);
    struct Case {
        const char* what;
        QByteArray bytes;
        int number;
    };
    const Case cases[] = {
        {"empty", QByteArray(), 62},
        {"only blank lines", "\r\n\r\n  \r\n", 62},
        {"text without records", cp1251::encode("просто текст\r\nещё строка"), 13},
        {"records of no document", cp1251::encode("\"a\",\"b\"\r\n\"c\"\r\n"), 13},
        {"garbage ending inside a quote", garbage, 13},
        {"binary", binary, 13},
        {"control characters", controls, 13},
        {"UTF-8 with a mark", QByteArray("\xEF\xBB\xBF") + utf8, 13},
        {"UTF-16", QByteArray("\xFF\xFE\"\0a\0\"\0", 8), 13},
        {"cut inside its last record", truncated, 62},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const DocumentReadResult r = parseDocument(c.bytes);
        EXPECT_FALSE(r.ok());
        EXPECT_EQ(r.error.number, c.number);
        EXPECT_FALSE(r.error.description.isEmpty());
    }
    // Russian text in well-formed UTF-8 is read as UTF-8; the same bytes in
    // Windows-1251 are not well-formed UTF-8 and read as before.
    const DocumentReadResult inUtf8 = parseDocument(utf8);
    ASSERT_TRUE(inUtf8.ok());
    EXPECT_EQ(inUtf8.model->records[0].fields.toList(), QStringList({"Раздел", "Чертеж", "1", "1"}));
    EXPECT_EQ(inUtf8.model->records[0].count, 1);
    const QByteArray plan = fixture("plan06.zvt");
    const DocumentReadResult a = parseDocument(plan), b = parseDocument(cp1251::decode(plan).toUtf8());
    ASSERT_TRUE(a.ok() && b.ok());
    EXPECT_EQ(documentBytes(*a.model), documentBytes(*b.model));
    // A last record without its line break is whole all the same.
    QByteArray noFinalBreak = fixture("plan06.zvt");
    noFinalBreak.chop(2);
    EXPECT_TRUE(parseDocument(noFinalBreak).ok());
    // Line feeds alone end lines too, and so do carriage returns alone.
    const size_t records = parseDocument(fixture("plan06.zvt")).model->records.size();
    EXPECT_EQ(parseDocument(QByteArray(fixture("plan06.zvt")).replace("\r\n", "\n")).model->records.size(),
              records);
    EXPECT_EQ(parseDocument(QByteArray(fixture("plan06.zvt")).replace("\r\n", "\r")).model->records.size(),
              records);
    // A missing file says why.
    const DocumentReadResult missing = readDocumentFile(testsupport::home() + "/нет такого.zvt");
    EXPECT_FALSE(missing.ok());
    EXPECT_EQ(missing.error.number, 75);
}

TEST_F(DocumentFile, TheVersionRecordGivesTheVersion) {
    struct Case {
        QString text; // empty: no version record at all
        int version;
        bool convert;
        int fileCode;
        DocumentVersion::Notice notice;
    };
    using N = DocumentVersion::Notice;
    const Case cases[] = {
        {"Версия 06", 6, false, 6, N::None},
        {"Версия 03", 3, false, 3, N::None},
        {"Версия 02", 2, false, 2, N::None},
        {"Версия 2017", 6, true, 2017, N::None},
        {"Версия 2017 (>1 кад. округа)", 6, true, 20173, N::None},
        {"Версия 04", 6, false, 4, N::Unknown},
        {"Версия 33", 33, false, 33, N::None},
        {"Версия 123456789012", 6, false, -1, N::Unknown},
        {"Версия", 6, false, 0, N::Missing},
        {"", 6, false, 0, N::Missing},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        QString text =
            "\"Тирлант:ТехПланСтроительства\",\"\",\"1.0.0\"\r\n\"Раздел\",\"Титульный\",\"1\",\"1\"\r\n";
        if (!c.text.isEmpty()) text += "\"Любой\",\"1\",\"МПВерсияXML\",\"" + c.text + "\"\r\n";
        const DocumentVersion v = documentVersion(parsed(text));
        EXPECT_EQ(v.version, c.version);
        EXPECT_EQ(v.convert, c.convert);
        EXPECT_EQ(v.fileCode, c.fileCode);
        EXPECT_EQ(v.notice, c.notice);
    }
    DocumentVersion missing;
    missing.notice = N::Missing;
    EXPECT_EQ(versionNoticeText(missing),
              "При открытии в файле не найдено сведений о версии XML-схемы. Выбрана "
              "версия \"06\" по умолчанию.");
}

TEST_F(DocumentFile, ProgressMarks) {
    // 120 line breaks: a mark every third line, 40 marks at the end.
    const int step = progressStep(120);
    EXPECT_EQ(step, 2);
    EXPECT_EQ(120 / (step + 1), 40);
    EXPECT_EQ(progressText(40), "Открытие файла: 80% " + QString(40, ':') + QString(10, '.'));
    EXPECT_EQ(progressStep(10), 1);
    for (int lines : {1, 49, 50, 99, 100, 149, 5000, 123457})
        EXPECT_LE(lines / (progressStep(lines) + 1), 50) << lines;
}

// Hand-edited, cut-short and damaged files: the reader takes any bytes without
// failing, and what it accepts writes back into lines that read the same.
TEST_F(DocumentFile, RandomlyDamagedFixturesAreReadSafely) {
    QList<QByteArray> sources;
    for (const QString& name : QDir(testsupport::fixture("documents")).entryList({"*.zvt"}, QDir::Files))
        sources << fixture(name);
    ASSERT_FALSE(sources.isEmpty());
    const QList<QByteArray> pieces = {"\"",     "\",\"", "\r\n",        "<ENTER>", "<ENTER/>",
                                      "Раздел", "Растр", "99999999999", "-1",      "\xC0\xFF",
                                      ",",      "\"\"",  "\t",          "\x01"};
    std::mt19937 random(20240611);
    auto pick = [&](int n) { return int(random() % unsigned(std::max(1, n))); };
    int accepted = 0;
    for (int round = 0; round < 3000; ++round) {
        QByteArray bytes = sources[pick(int(sources.size()))];
        const int edits = 1 + pick(6);
        for (int e = 0; e < edits && !bytes.isEmpty(); ++e) {
            const int at = pick(int(bytes.size()));
            switch (pick(5)) {
            case 0:
                bytes[at] = char(random());
                break;
            case 1:
                bytes.insert(at, pieces[pick(int(pieces.size()))]);
                break;
            case 2:
                bytes.remove(at, 1 + pick(20));
                break;
            case 3:
                bytes.truncate(at);
                break;
            case 4:
                bytes.insert(at, bytes.mid(pick(int(bytes.size())), pick(200)));
                break;
            }
        }
        const DocumentReadResult r = parseDocument(bytes);
        if (!r.ok()) {
            ASSERT_FALSE(r.error.description.isEmpty());
            continue;
        }
        ++accepted;
        for (const DocumentRecord& rec : r.model->records) {
            ASSERT_GE(rec.count, 0);
            ASSERT_LE(rec.count, 300);
            ASSERT_LE(rec.copy, 300);
            ASSERT_EQ(rec.added().size(), size_t(rec.count));
        }
        documentVersion(*r.model);
        // Once written, a model reads back as it was written.
        const QByteArray once = cp1251::encode(documentLines(*r.model).join("\r\n") + "\r\n");
        const DocumentReadResult again = parseDocument(once);
        ASSERT_TRUE(again.ok());
        const QByteArray twice = cp1251::encode(documentLines(*again.model).join("\r\n") + "\r\n");
        const DocumentReadResult third = parseDocument(twice);
        ASSERT_TRUE(third.ok());
        ASSERT_EQ(third.model->records, again.model->records) << round;
    }
    EXPECT_GT(accepted, 300);
}
