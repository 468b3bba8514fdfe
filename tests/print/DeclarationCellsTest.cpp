// The one-character boxes of the declaration form, from the applicant grids.
#include "print/DeclarationCells.h"
#include "mainwindow/GridFixture.h"

#include <map>

namespace {

// Each test fills the map `row`, runs ЗнакиПоКлеткам over it and reads the boxes back by key.
// TearDown clears every box so that boxes filled by one test cannot show up in the next.
class DeclarationCells : public ::testing::Test {
  protected:
    void TearDown() override { ОчиститьКлеткиДекларации(); }
    // The grid cells of one row by column key.
    std::map<QString, QString> row;
    // The lookup answers only for row 2 and returns an empty text for any other row, so a call
    // made with another row number sees a blank grid. operator[] adds an empty entry for a column
    // that was never set, which reads as an empty value.
    ЯчейкаЗаявителя cells() {
        return
            [this](const QString&, const QString& column, int r) { return r == 2 ? row[column] : QString(); };
    }
    // The key of box k is the column followed by the k-th entry of СловаКлеток. For example,
    // boxes(3, "ДФЛАдресКорп", 2) reads the first two boxes of that column in copy 3.
    QStringList boxes(int copy, const QString& column, int n) const {
        QStringList r;
        for (int k = 0; k < n; ++k)
            r << КлеткаДекларации(copy, column + QString::fromUtf16(СловаКлеток[k]));
        return r;
    }
    QStringList dateBoxes(int copy, const QString& column) const {
        QStringList r;
        // The eight keys come in day, month, year order: two boxes of day, two of month and four
        // of year.
        for (const char* piece :
             {"ЧислоОдин", "ЧислоДва", "МесяцОдин", "МесяцДва", "ГодОдин", "ГодДва", "ГодТри", "ГодЧетыре"})
            r << КлеткаДекларации(copy, column + piece);
        return r;
    }
};

TEST_F(DeclarationCells, ValuesFillTheirBoxesFromTheLeft) {
    struct Case {
        bool natural;
        const char* column;
        int boxes;
        const char* value;
        QStringList expected;
    };
    // Characters fill the boxes one per box from the left, and boxes left over stay empty. What
    // does not fit goes whole into the last box: 16 digits in 14 boxes leave "456" in box 14, and
    // "12А/3" in 4 boxes leaves "/3" in box 4. Outer spaces are dropped but inner ones are kept,
    // so "  1 2  " gives "1", " ", "2".
    const Case cases[] = {
        {false,
         "ДЮЛОГРН",
         15,
         "1027700132195",
         {"1", "0", "2", "7", "7", "0", "0", "1", "3", "2", "1", "9", "5", "", ""}},
        {true, "ДФЛАдресДом", 4, "12А/3", {"1", "2", "А", "/3"}},
        {false,
         "ДЮЛИНН",
         14,
         "1234567890123456",
         {"1", "2", "3", "4", "5", "6", "7", "8", "9", "0", "1", "2", "3", "456"}},
        {true, "ДФЛИндекс", 6, "  1 2  ", {"1", " ", "2", "", "", ""}},
        {true, "ДФЛАдресКв", 4, "-", {"-", "", "", ""}},
        {true, "ДФЛАдресКорп", 2, "12", {"1", "2"}},
        {false, "ДЮЛАдресКорп", 3, "12", {"1", "2", ""}},
        {false, "ДЮЛРН", 21, "", QStringList(21, QString())},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.column);
        row.clear();
        row[k.column] = k.value;
        ЗнакиПоКлеткам(cells(), k.natural, 2, 2000);
        EXPECT_EQ(boxes(3, k.column, k.boxes), k.expected);
        // Past the box count no key is made.
        EXPECT_EQ(КлеткаДекларации(3, k.column + QString::fromUtf16(СловаКлеток[k.boxes])), "");
    }
    // Another copy and a row the grid does not have leave nothing.
    ЗнакиПоКлеткам(cells(), true, 7, 0);
    // Copy 1 was never written by the cases above, which wrote copy 3, and row 7 is blank to the
    // lookup, so copy 1 stays empty.
    EXPECT_EQ(boxes(1, "ДФЛАдресКорп", 2), QStringList({"", ""}));
}

TEST_F(DeclarationCells, DatesReadDayFirstOrLeaveEightDashes) {
    const QStringList dashes(8, "-");
    struct Case {
        const char* value;
        QStringList boxes;
    };
    // Day.month.year with dots or slashes and year-month-day all give the same eight digits. A
    // two-digit year, 31 February, words, an empty value and "-" each give eight dashes.
    for (const Case& k :
         {Case{"05.03.2009", {"0", "5", "0", "3", "2", "0", "0", "9"}},
          Case{"5/3/2009", {"0", "5", "0", "3", "2", "0", "0", "9"}},
          Case{"2009-03-05", {"0", "5", "0", "3", "2", "0", "0", "9"}}, Case{"", dashes}, Case{"-", dashes},
          Case{"05.03.09", dashes}, Case{"31.02.2009", dashes}, Case{"март 2009", dashes}}) {
        SCOPED_TRACE(k.value);
        row.clear();
        row["ДЮЛДата"] = k.value;
        // ДЮЛДатаРег stays fixed in every case, so each case also shows that filling one date
        // column leaves the other one intact.
        row["ДЮЛДатаРег"] = "01.12.1999";
        ЗнакиПоКлеткам(cells(), false, 2, 0);
        EXPECT_EQ(dateBoxes(1, "ДЮЛДата"), k.boxes);
        EXPECT_EQ(dateBoxes(1, "ДЮЛДатаРег"), QStringList({"0", "1", "1", "2", "1", "9", "9", "9"}));
    }
    // A natural person changes no date box.
    row["ДЮЛДата"] = "11.11.2011";
    // With natural set, the new ДЮЛДата is not written: both date columns keep what the last loop
    // pass gave, which was dashes for "март 2009".
    ЗнакиПоКлеткам(cells(), true, 2, 0);
    EXPECT_EQ(dateBoxes(1, "ДЮЛДатаРег"), QStringList({"0", "1", "1", "2", "1", "9", "9", "9"}));
    EXPECT_EQ(dateBoxes(1, "ДЮЛДата").first(), "-");
}

// Over the main window: the applicant grid of the copy, by column key.
class DeclarationGrid : public GridFixture {
  protected:
    void TearDown() override {
        ОчиститьКлеткиДекларации();
        GridFixture::TearDown();
    }
};

TEST_F(DeclarationGrid, ReadsTheApplicantGridOfTheCopy) {
    showSection("Декларация");
    form->ДобавитьРаздел(QString(), false);
    FlexGrid* g = grid("ЮрЛицо");
    ASSERT_TRUE(g);
    const int col = column("ЮрЛицо", "ДЮЛИНН");
    ASSERT_GT(col, 0);
    // Row 1 has to exist before setTextMatrix can write to it.
    if (g->Rows() < 2) g->setRows(2);
    g->setTextMatrix(1, col, " 7701234567 ");
    ЗнакиПоКлеткам(*form, false, 1, 0);
    // The spaces around the ten digits are dropped, so box ten holds the last "7" and box eleven
    // stays empty.
    EXPECT_EQ(КлеткаДекларации(1, "ДЮЛИННОдин"), "7");
    EXPECT_EQ(КлеткаДекларации(1, "ДЮЛИННДесять"), "7");
    EXPECT_EQ(КлеткаДекларации(1, "ДЮЛИННОдиннадцать"), "");
    // The grid gives no date, so the date boxes get dashes.
    EXPECT_EQ(КлеткаДекларации(1, "ДЮЛДатаЧислоОдин"), "-");
}

} // namespace
