/*
 * Tests MdbClassifierStore on Jet .mdb files: the empty template fixture, files written by
 * jettest::writeClassifier, and damaged copies of both. Each test opens a file and checks the
 * ClassifierOpenResult number (3024 for a missing file, 3045 for an unreadable one, 3049 for a
 * damaged one) together with what rows() then returns. rows() with an empty code gives a whole
 * table in table order, and a code narrows it to rows whose code starts with it. Across all the
 * cases, a store that met damage gives no rows at all, never part of them.
 */
#include "address/ClassifierMdb.h"
#include "testsupport.h"

#include <QFile>
#include <gtest/gtest.h>

namespace {

QString emptyTemplate() {
    return testsupport::fixture(QStringLiteral("address/kladr-empty-jet4.mdb"));
}

TEST(ClassifierMdb, TheEmptyTemplateOpensWithTablesAndNoRows) {
    MdbClassifierStore store;
    const ClassifierOpenResult r = store.open(emptyTemplate());
    ASSERT_TRUE(r.ok()) << r.description.toStdString();
    // An empty code asks for the whole table; "77" asks only for rows whose code starts with it.
    EXPECT_TRUE(store.rows(ClassifierTable::KLADR, QString()).empty());
    EXPECT_TRUE(store.rows(ClassifierTable::STREET, QStringLiteral("77")).empty());
    EXPECT_TRUE(store.rows(ClassifierTable::DOMA, QString()).empty()) << "a missing table has no rows";
    // Opening a second time on the same store must still succeed.
    EXPECT_TRUE(store.open(emptyTemplate()).ok()) << "opening the same file again";
}

TEST(ClassifierMdb, MissingAndUnreadableFilesAreTolerated) {
    MdbClassifierStore store;
    const QString dir = testsupport::freshDir(QStringLiteral("mdb"));
    ClassifierOpenResult r = store.open(dir + QStringLiteral("/kladr.mdb"));
    // The directory is fresh, so the file does not exist. This case counts as tolerated, unlike
    // the damaged files below, which are shown to the user.
    EXPECT_EQ(r.number, 3024);
    EXPECT_TRUE(r.tolerated());
    EXPECT_FALSE(r.description.isEmpty());

    // Three contents that are no database: an empty file, a few bytes of text and 4096 zero bytes.
    // Each must give 3045 and leave the store without rows.
    for (const QByteArray& bytes : {QByteArray(), QByteArray("not a database"), QByteArray(4096, '\0')}) {
        testsupport::writeBytes(dir + QStringLiteral("/bad.mdb"), bytes);
        r = store.open(dir + QStringLiteral("/bad.mdb"));
        EXPECT_EQ(r.number, 3045) << bytes.size();
        EXPECT_TRUE(store.rows(ClassifierTable::KLADR, QString()).empty());
    }
    // A damaged file after a good one: nothing of the old one is kept.
    ASSERT_TRUE(store.open(emptyTemplate()).ok());
    r = store.open(dir + QStringLiteral("/bad.mdb"));
    EXPECT_EQ(r.number, 3045);
}

} // namespace

#include "JetTestWriter.h"

namespace {

// Five KLADR rows. Three have codes starting "50", one each "77" and "04", and one row's code does
// not end in zeros.
std::vector<ClassifierRow> kladrRows() {
    return {{"Москва", "г", "7700000000000", "101000", ""},
            {"Московская", "обл", "5000000000000", "", ""},
            {"Одинцовский", "р-н", "5000100000000", "143000", ""},
            {"Бывший", "р-н", "5000300000051", "", ""},
            {"Алтай", "Респ", "0400000000000", "649000", ""}};
}

TEST(ClassifierMdb, RowsOfAFilledClassifier) {
    const QString dir = testsupport::freshDir(QStringLiteral("mdbfilled"));
    std::vector<ClassifierRow> streets;
    // Enough streets for several data pages.
    for (int i = 0; i < 500; ++i)
        streets.push_back(
            {QStringLiteral("Улица №%1 «Ёлочка»").arg(i), QStringLiteral("ул"),
             QStringLiteral("77000000000%1").arg(i + 1, 4, 10, QChar(u'0')) + QStringLiteral("00"),
             i % 3 ? QStringLiteral("1010%1").arg(i % 100, 2, 10, QChar(u'0')) : QString(), QString()});
    const QString file = dir + QStringLiteral("/kladr.mdb");
    ASSERT_TRUE(jettest::writeClassifier(emptyTemplate(), file, kladrRows(), streets));

    MdbClassifierStore store;
    ASSERT_TRUE(store.open(file).ok());
    const std::vector<ClassifierRow> all = store.rows(ClassifierTable::KLADR, QString());
    ASSERT_EQ(all.size(), 5u);
    EXPECT_EQ(all[0].NAME, "Москва") << "table order";
    EXPECT_EQ(all[0].SOCR, "г");
    EXPECT_EQ(all[0].INDEX, "101000");
    EXPECT_EQ(all[1].INDEX, "") << "a NULL reads as empty";
    EXPECT_EQ(all[4].CODE, "0400000000000");
    EXPECT_EQ(all[0].OCATD, "") << "the template has no OKATO column";
    // The prefix "50" keeps the three Moscow-region rows in table order, so Одинцовский is second.
    const std::vector<ClassifierRow> moscowRegion = store.rows(ClassifierTable::KLADR, QStringLiteral("50"));
    ASSERT_EQ(moscowRegion.size(), 3u);
    EXPECT_EQ(moscowRegion[1].NAME, "Одинцовский");

    const std::vector<ClassifierRow> read = store.rows(ClassifierTable::STREET, QString());
    ASSERT_EQ(read.size(), streets.size());
    for (size_t i = 0; i < read.size(); ++i) {
        EXPECT_EQ(read[i].NAME, streets[i].NAME);
        EXPECT_EQ(read[i].CODE, streets[i].CODE);
        EXPECT_EQ(read[i].INDEX, streets[i].INDEX);
    }
    const std::vector<ClassifierRow> first =
        store.rows(ClassifierTable::STREET, QStringLiteral("7700000000000"));
    // The 13-character prefix fixes the first two digits of the four-digit street group at "00".
    // That leaves streets 0001 to 0099, which are i = 0 to 98 (99 rows); the last code is
    // "7700000000000" "9900".
    ASSERT_EQ(first.size(), 99u) << "streets 0001 to 0099";
    EXPECT_EQ(first.back().CODE, "7700000000000"
                                 "9900");
    // regionRows works on the .mdb store as on the memory one. Here it keeps three of the five
    // rows and sorts them, so Алтай comes first.
    const std::vector<ClassifierRow> regions = regionRows(store);
    ASSERT_EQ(regions.size(), 3u);
    EXPECT_EQ(itemText(regions[0]), "Алтай Респ");

    // The file changed: it is read anew.
    ASSERT_TRUE(jettest::writeClassifier(emptyTemplate(), file, {kladrRows()[0]}, {}));
    ASSERT_TRUE(store.open(file).ok());
    EXPECT_EQ(store.rows(ClassifierTable::KLADR, QString()).size(), 1u);
    EXPECT_TRUE(store.rows(ClassifierTable::STREET, QString()).empty());
}

} // namespace

namespace {

// The start of a damaged file's description; the file path follows it directly (see the check on
// the description below).
const QString kDamaged = QStringLiteral("Файл классификатора поврежден: \"");

// A classifier of 2 080 places, as a region's file may hold, and 300 streets.
QString filledClassifier(const QString& dir, std::vector<ClassifierRow>& places) {
    // places is cleared and refilled so the caller can compare row counts with it. Place i gets
    // code "50", then i+1 in nine digits, then "00", so i = 0 gives "5000000000100".
    places.clear();
    for (int i = 0; i < 2080; ++i)
        places.push_back({QStringLiteral("Пункт %1").arg(i), QStringLiteral("д"),
                          QStringLiteral("50%1").arg(i + 1, 9, 10, QChar(u'0')) + QStringLiteral("00"),
                          QStringLiteral("143000"), QString()});
    std::vector<ClassifierRow> streets;
    for (int i = 0; i < 300; ++i)
        streets.push_back(
            {QStringLiteral("Улица %1").arg(i), QStringLiteral("ул"),
             QStringLiteral("5000000100000%1").arg(i + 1, 4, 10, QChar(u'0')) + QStringLiteral("00"),
             QString(), QString()});
    const QString file = dir + QStringLiteral("/kladr.mdb");
    // EXPECT rather than ASSERT, because gtest's ASSERT macros can only be used in functions that
    // return void.
    EXPECT_TRUE(jettest::writeClassifier(emptyTemplate(), file, places, streets));
    return file;
}

// A file cut short opens as damaged with no rows at all, never with the rows
// before the cut; libmdb, which reads such a file without end, cannot take
// the program down, nor fill its error stream.
TEST(ClassifierMdb, CutFilesAreDamagedAndGiveNoRows) {
    const QString dir = testsupport::freshDir(QStringLiteral("mdbcut"));
    std::vector<ClassifierRow> places;
    const QByteArray whole = testsupport::readBytes(filledClassifier(dir, places));
    const QByteArray empty = testsupport::readBytes(emptyTemplate());
    // The three cuts: the template cut at a fixed size, the first half of a filled file rounded
    // down to whole pages, and the exact byte half, which may end inside a page.
    const struct {
        QByteArray bytes;
        const char* what;
    } cases[] = {
        {empty.left(244478), "the empty template cut inside its last page"},
        {whole.left(whole.size() / 2 / jettest::kPage * jettest::kPage), "half the pages of a filled file"},
        {whole.left(whole.size() / 2), "half the bytes of a filled file"},
    };
    const QString cut = dir + QStringLiteral("/cut.mdb");
    for (const auto& c : cases) {
        testsupport::writeBytes(cut, c.bytes);
        // A new store for each case, so nothing read from an earlier cut can carry over.
        MdbClassifierStore store;
        const ClassifierOpenResult r = store.open(cut);
        EXPECT_EQ(r.number, 3049) << c.what;
        EXPECT_TRUE(r.description.startsWith(kDamaged + cut)) << r.description.toStdString();
        EXPECT_FALSE(r.tolerated()) << "said to the user";
        EXPECT_TRUE(store.rows(ClassifierTable::KLADR, QString()).empty()) << c.what;
        EXPECT_TRUE(store.rows(ClassifierTable::STREET, QString()).empty()) << c.what;
    }
    MdbClassifierStore store;
    // The whole file still opens with every row. This shows that the failures above come from the
    // cuts alone.
    ASSERT_TRUE(store.open(dir + QStringLiteral("/kladr.mdb")).ok());
    EXPECT_EQ(store.rows(ClassifierTable::KLADR, QString()).size(), places.size());
    EXPECT_EQ(store.rows(ClassifierTable::STREET, QString()).size(), 300u);

    // Only the streets' page map lost (the last page): the places open, the
    // streets are found damaged when first asked for, and from then on the
    // file is damaged.
    testsupport::writeBytes(cut, whole.left(whole.size() - jettest::kPage));
    MdbClassifierStore later;
    ASSERT_TRUE(later.open(cut).ok());
    EXPECT_EQ(later.rows(ClassifierTable::KLADR, QString()).size(), places.size());
    EXPECT_TRUE(later.rows(ClassifierTable::STREET, QString()).empty());
    // After the streets were found damaged, the places that read fine a moment ago are also empty.
    EXPECT_TRUE(later.rows(ClassifierTable::KLADR, QString()).empty());
    EXPECT_EQ(later.open(cut).number, 3049);
}

// Any one changed byte of the catalogue and table pages: the file opens with
// every row, or it is damaged and gives none.
TEST(ClassifierMdb, AChangedByteNeverGivesPartOfTheRows) {
    const QString dir = testsupport::freshDir(QStringLiteral("mdbbyte"));
    std::vector<ClassifierRow> places;
    const QByteArray whole = testsupport::readBytes(filledClassifier(dir, places));
    const QString changed = dir + QStringLiteral("/changed.mdb");
    int damaged = 0;
    // Flips one byte in every 173 across the first eight pages, each time in a fresh copy of the
    // good file.
    for (int at = 0; at < 8 * jettest::kPage; at += 173) {
        QByteArray bytes = whole;
        bytes[at] = char(~bytes[at]);
        testsupport::writeBytes(changed, bytes);
        MdbClassifierStore store;
        const ClassifierOpenResult r = store.open(changed);
        // Every failure message in this pass names the changed offset.
        SCOPED_TRACE(at);
        if (!r.ok()) {
            // A flipped byte may make the file either damaged (3049) or unreadable (3045); both
            // must leave no rows.
            EXPECT_TRUE(r.number == 3049 || r.number == 3045) << r.number;
            EXPECT_TRUE(store.rows(ClassifierTable::KLADR, QString()).empty());
            ++damaged;
            continue;
        }
        const size_t rows = store.rows(ClassifierTable::KLADR, QString()).size();
        // An opened file gives either all 2080 places or none, never a part.
        EXPECT_TRUE(rows == places.size() || rows == 0) << rows;
        const size_t streets = store.rows(ClassifierTable::STREET, QString()).size();
        EXPECT_TRUE(streets == 300 || streets == 0) << streets;
    }
    // At least one flip must be caught, so the damaged branch is really exercised.
    EXPECT_GT(damaged, 0);
}

} // namespace
