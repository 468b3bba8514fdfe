// The rules of field editing that need no window: marks, file names, number
// rules, compound kinds, governed parts, template filters, label angles.
#include "mainwindow/FieldRules.h"
#include "core/Choosers.h"

#include <gtest/gtest.h>

namespace {

// Converting to std::string makes EXPECT_EQ against a const char* compare the text itself and
// print readable text on failure.
std::string s(const QString& q) {
    return q.toStdString();
}

} // namespace

// A text counts as marked even with spaces or a line break around it, but СкобкиУбрать strips the
// brackets only when they are the first and last characters, so " <abc>" is marked yet comes back
// unchanged.
TEST(FieldRules, MarksInAngleBrackets) {
    EXPECT_EQ(СкобкиДобавить("abc"), "<abc>");
    struct {
        const char* text;
        const char* removed;
        bool marked;
    } cases[] = {
        {"<abc>", "abc", true},
        {"<abc", "<abc", false},
        {" <abc>", " <abc>", true},
        {"<abc> ", "<abc> ", true},
        {"<abc>\r\n", "<abc>\r\n", true},
        {"<>", "", true},
        {"<", "<", false},
        {"", "", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(s(СкобкиУбрать(c.text)), c.removed);
        EXPECT_EQ(ЕстьСкобки(c.text), c.marked);
    }
    // Only "<foo>" keeps its angle brackets; the other four marked words get braces.
    QString t = "x<2>y<pi> <foo> <sqrt><summa>";
    EXPECT_EQ(ЭкранироватьСкобки(t), "x{2}y{pi} <foo> {sqrt}{summa}");
    EXPECT_EQ(t, "x{2}y{pi} <foo> {sqrt}{summa}"); // written back
}

// Both backslash and slash count as folder separators, so the path form of either platform works.
TEST(FieldRules, FileNamesKeepFoldersAndBareNames) {
    struct {
        const char* path;
        const char* withoutExtension;
        const char* fileName;
    } cases[] = {
        {"C:\\dir.old\\plan", "C:\\dir.old\\plan", "plan"}, // a point in a folder is no extension
        {"C:\\dir\\plan.txt", "C:\\dir\\plan", "plan.txt"},
        {"/home/u/a.b/план.zvt", "/home/u/a.b/план", "план.zvt"},
        {"plan.txt", "plan", "plan.txt"}, // a bare name is its own file name
        {"plan.", "plan.", "plan."},
        {"C:\\dir\\", "C:\\dir\\", ""},
        {"", "", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        EXPECT_EQ(s(GetFileNameWithoutExtension(c.path)), c.withoutExtension);
        EXPECT_EQ(s(GetFileNameFromPath(c.path)), c.fileName);
    }
}

// The forbidden characters include colon, bar, quote, angle brackets, question mark, star and both
// slashes.
TEST(FieldRules, FileNameCheckRemovesEveryForbiddenCharacter) {
    struct {
        const char* name;
        const char* clean;
        const char* found;
    } cases[] = {
        {"a:b;c", "abc", ":"},
        {"a|b|c", "abc", "|"},
        {"a:b|c", "abc", ":"},
        {"abc", "abc", ""},
        {"\"a<b>c?d*e/f\\g\"", "abcdefg", "\""},
        {"a?b", "ab", "?"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // found starts as "x" so each case shows the function overwrites it, with an empty text
        // when nothing is forbidden and otherwise with the first forbidden character met ("a:b|c"
        // gives ":").
        QString name = c.name, found = "x";
        EXPECT_EQ(s(editПроверкаИмениФайла(name, found)), c.clean);
        EXPECT_EQ(s(name), c.clean);
        EXPECT_EQ(s(found), c.found);
    }
}

// Rule "-2" rounds to a whole number, halves away from zero (12.5 gives 13, -0.5 gives -1). Rules
// "0", "00" and "000" keep one, two and three decimals and pad with zeros (5 gives 5.000). A
// non-number becomes 0.0, and an empty rule leaves the text unchanged.
TEST(FieldRules, NumberRules) {
    struct {
        const char* text;
        const char* rule;
        const char* result;
    } cases[] = {
        {"12.5", "-2", "13"}, {"12.4", "-2", "12"},   {"-0.5", "-2", "-1"},    {"-12.5", "-2", "-13"},
        {"12", "-2", "12"},   {"12.0", "-2", "12"},   {"-2.64", "0", "-2.6"},  {"2", "0", "2.0"},
        {"0.96", "0", "1.0"}, {"12.96", "0", "13.0"}, {"1.005", "00", "1.01"}, {"5", "000", "5.000"},
        {"abc", "0", "0.0"},  {"7,5", "-1", "7,5"},   {"7.5", "", "7.5"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.text) + " / " + c.rule);
        EXPECT_EQ(s(ПрименитьПравилоЧисла(c.text, c.rule)), c.result);
    }
    // The kind of a characteristic: lengths, volumes and heights are whole numbers.
    for (const char* code : {"01", "03", "04"})
        EXPECT_EQ(ПравилоХарактеристики(code, "0"), QString("-2")) << code;
    for (const char* code : {"02", "05", "06"})
        EXPECT_EQ(ПравилоХарактеристики(code, "0"), QString("0")) << code;
    // An empty or unknown characteristic code yields no rule at all, and the caller's rule is not
    // used.
    EXPECT_FALSE(ПравилоХарактеристики("", "0"));
    EXPECT_FALSE(ПравилоХарактеристики("07", "0"));

    struct {
        const char* text;
        int minutes;
    } autosave[] = {{"90", 60}, {"2.5", 2}, {"3.5", 4}, {"abc", 0}, {"-5", 0}, {"", 0}, {"15", 15}};
    for (const auto& c : autosave)
        EXPECT_EQ(МинутыАвтосохранения(c.text), c.minutes) << c.text;
}

// Kinds other than the statement pass through unchanged. For the statement, a stored value that
// starts with StatementGKN opens that kind. An empty value opens StatementGKN only when the
// setting is on and the version is 6.
TEST(FieldRules, CompoundKindsAndAddressTexts) {
    struct {
        const char* kind;
        const char* stored;
        bool setting;
        int version;
        const char* opens;
    } cases[] = {
        {"Clients2017", "", true, 6, "Clients2017"},
        {"LocationNP", "", false, 6, "LocationNP"},
        {"Requests_GZK_Realty", "<StatementGKN><Requests_GZK_Realty/>", false, 6, "StatementGKN"},
        {"Requests_GZK_Realty", "<Requests_GZK_Realty/>", true, 6, "Requests_GZK_Realty"},
        {"Requests_GZK_Realty", "", true, 6, "StatementGKN"},
        {"Requests_GZK_Realty", "", true, 2, "Requests_GZK_Realty"},
        {"Requests_GZK_Realty", "", false, 6, "Requests_GZK_Realty"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(s(ВидПодзаписиПоля(c.kind, c.stored, c.setting, c.version)), c.opens)
            << c.kind << " " << c.stored;

    // Spaces are trimmed and at most one trailing comma is removed, so "дом 1,," keeps one comma.
    EXPECT_EQ(ОчиститьТекстАдреса(" г. Москва, ул. Ленина, "), "г. Москва, ул. Ленина");
    EXPECT_EQ(ОчиститьТекстАдреса("дом 1,,"), "дом 1,");
    EXPECT_EQ(ОчиститьТекстАдреса("  "), "");
}

TEST(FieldRules, GovernedParts) {
    struct {
        const char* governing;
        const char* v;
        bool parts[3];
    } cases[] = {
        {"АктВидЗак", "1", {true, false, false}}, {"АктВидЗак", "2", {false, true, false}},
        {"АктВидЗак", "3", {false, true, false}}, {"АктВидЗак", "4", {false, true, true}},
        {"АктВидЗак", "", {false, false, false}}, {"КИТип", "1", {true, false, false}},
        {"КИТип", "2", {false, true, false}},     {"ЗакТип", "1", {true, false, false}},
        {"ЗакТип", "3", {true, true, false}},     {"ЗакТип", "", {false, false, false}},
    };
    // Only АктВидЗак has a third part checked; the other governing fields are checked on their
    // first two parts.
    for (const auto& c : cases)
        for (int part = 0; part < 3; ++part)
            if (part < 2 || QString(c.governing) == "АктВидЗак")
                EXPECT_EQ(ЧастьДоступна(c.governing, part, c.v), c.parts[part])
                    << c.governing << " " << c.v << " part " << part;
    // Version 02 has three governing fields and version 06 only the act's customer kind.
    EXPECT_EQ(УправляющиеПоля(2), QStringList({"АктВидЗак", "КИТип", "ЗакТип"}));
    EXPECT_EQ(УправляющиеПоля(6), QStringList({"АктВидЗак"}));
}

TEST(FieldRules, TemplateDialogFilters) {
    // The filters as the program has always offered them, and what the dialog gets.
    EXPECT_EQ(ФильтрШаблонов,
              "Шаблоны документов MS Word (*.dot)|*.dot|Шаблоны таблиц MS Excel (*.xlt)|*.xlt|"
              "Шаблоны документов Writer (*.ott)|*.ott|Все файлы (*.*)|*.*|");
    EXPECT_EQ(ФильтрXML, "Все файлы (*.*)|*.*|XML-файл|*.xml");
    EXPECT_EQ(ФильтрКЛАДР, "Все файлы (*.*)|*.*|Файл базы данных *.mdb|*.mdb");
    // The conversion turns the pipe-separated pairs into Qt's ";;" form. "*.*" becomes "*", and a
    // pattern in parentheses is added to a description that lacks one.
    EXPECT_EQ(ФильтрQt(ФильтрШаблонов).split(";;").size(), 4);
    EXPECT_EQ(ФильтрQt(ФильтрXML), "Все файлы (*);;XML-файл (*.xml)");

    struct {
        const char* current;
        const char* stored;
        int index;
    } cases[] = {
        {"Шаблон.ott", "2", 3}, {"D:\\Шаблоны\\Т.OTT", "1", 3},
        {"a.xlt", "", 2},       {"a.Dot", "3", 1},
        {"", "2", 2},           {"", "", 1},
        {"", "7", 1},           {"шаблон", "4", 4},
        {"a.doc", "3", 3},      {"d.dot\\name", "2", 2},
        {"", "1e30", 1},        {"", "-1e30", 1},
    };
    // The extension of the current name chooses the filter regardless of case. Without a known
    // extension the stored index 1 to 4 is used, and anything else, including huge numbers, gives
    // 1. An extension inside a folder name ("d.dot\\name") is ignored.
    for (const auto& c : cases)
        EXPECT_EQ(ИндексФильтраШаблона(c.current, c.stored), c.index) << c.current << " / " << c.stored;
}

// The expected angles equal minus the arctangent of dx over dy, in degrees. A vertical segment
// gives 0, a horizontal one gives minus or plus 90, (10, 5) gives -63.43, and a zero-length
// segment gives 0.
TEST(FieldRules, SegmentLabelAngle) {
    struct {
        double x1, y1, x2, y2, degrees;
    } cases[] = {
        {0, 0, 10, 0, -90},  {0, 0, -10, 0, 90},  {0, 0, 0, 10, 0},
        {0, 0, 0, -10, 0},   {0, 0, 10, 10, -45}, {0, 0, -10, -10, -45},
        {0, 0, -10, 10, 45}, {0, 0, 10, -10, 45}, {0, 0, 10, 5, -63.434948822922},
        {3, 4, 3, 4, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.x1 << "," << c.y1 << " → " << c.x2 << "," << c.y2);
        EXPECT_NEAR(УголПодписиЛинии(c.x1, c.y1, c.x2, c.y2), c.degrees, 1e-9);
        // Both directions of a segment give the same label.
        if (c.x1 != c.x2 || c.y1 != c.y2) {
            const double back = УголПодписиЛинии(c.x2, c.y2, c.x1, c.y1);
            if (std::abs(std::abs(c.degrees) - 90) > 1e-9) EXPECT_NEAR(back, c.degrees, 1e-9);
        }
    }
}
