/*
 * Checks which derived fields each run of the pass rewrites, across schema codes 2, 3, 6, 33 and
 * 63 and the three runs. It also checks that copies not added keep their stored values, and that
 * fields the user typed in the linear-object codes survive. Цели lists the expected runs per code
 * for each target. The main test stamps every derived target with "#", runs the pass once and
 * compares which stamps were replaced. The document is rebuilt for every combination, so no stamp
 * or result carries over.
 */
#include "PassFixture.h"

namespace {

QString u(const char* s) {
    return QString::fromUtf8(s);
}

// The derived fields one step or another writes, and the runs that change
// them per schema code: P printing, X the registry XML, K the engineer data
// of the act. A code missing from a row changes nothing in any run.
struct Цель {
    const char* key;
    // The letters are looked up with strchr, so a letter's presence alone means that run must
    // change the field in that code.
    std::map<int, const char*> runs;
};
const Цель Цели[] = {
    {"ЗИПолный", {{3, "PXK"}, {6, "PXK"}}},
    {"АктЗарегистрГалочка", {{3, "PXK"}, {6, "PXK"}}},
    {"ХОКНПечать", {{3, "P"}, {6, "P"}}},
    {"ХАдресЗдНеИное", {{2, "P"}, {3, "PXK"}, {6, "PXK"}, {63, "PXK"}}},
    {"ДОКНПечать", {{3, "P"}, {6, "P"}}},
    {"ОснХарПрот", {{3, "PXK"}, {6, "PXK"}}},
    {"АктЗакПолный", {{2, "P"}, {3, "P"}, {6, "P"}, {33, "P"}, {63, "P"}}},
    {"ДХарПротяж", {{2, "P"}, {3, "P"}, {6, "P"}, {33, "P"}, {63, "P"}}},
    {"ХКадХарактеристика", {{2, "P"}, {3, "PX"}, {6, "PX"}, {33, "PX"}, {63, "PX"}}},
    {"КИТип", {{3, "X"}, {6, "X"}}},
    {"ХКадНомер", {{3, "PX"}}},
    {"ИДСистемаКоординат", {{3, "PX"}, {6, "PX"}}},
    {"ХКадКвартал", {{3, "PX"}, {6, "PX"}}},
    {"РУРасположениеПДФ", {{2, "X"}}},
    {"ЗакФамилияИО", {{2, "PX"}}},
    {"ЗакКР", {{2, "PX"}}},
    {"КИФИО", {{2, "PXK"}, {3, "P"}, {6, "P"}, {33, "P"}, {63, "P"}}},
    {"КИФамилияИО", {{2, "PXK"}}},
    {"ХКадНомерДоП", {{2, "P"}, {3, "P"}, {6, "P"}, {33, "P"}, {63, "P"}}},
    {"ХМатериалСтенП", {{2, "P"}, {6, "P"}, {33, "P"}, {63, "P"}}},
    {"ТЛКадНомерРаз", {{2, "P"}}},
};

// Only fields of type Расчет or ТекстН are stamped and expected to change. A key missing from the
// schema gives false, so its expected runs are never checked.
bool derived(const QString& key) {
    const int row = НомерЗакладки(key);
    if (row < 0) return false;
    const QString type = ОписаниеПолей.ТипПоля[row];
    return type == QStringLiteral("Расчет") || type == QStringLiteral("ТекстН");
}

TEST_F(PassTest, EachRunChangesTheTargetsOfItsSteps) {
    const std::map<QString, QList<int>> sections = {{u("Акт"), {1}},
                                                    {u("Характеристики"), {1}},
                                                    {u("Декларация"), {1}},
                                                    {u("Расположение"), {1}},
                                                    {u("Исходные"), {1}}};
    for (int code : {2, 3, 6, 33, 63})
        for (char run : {'P', 'X', 'K'}) {
            // Rebuilt for each of the 15 code-and-run pairs, so stamps and results from the
            // previous pair do not leak.
            build(code, sections);
            QStringList changed;
            for (const Цель& t : Цели)
                if (derived(u(t.key))) set(u(t.key), u("#"));
            FlexGrid* base = grid(u("ИДГеоОснова"));
            ASSERT_TRUE(base);
            // The column count before the run, used to check that at most one description column
            // is added.
            const int columns = base->Cols();
            // Cleared so the check below shows that the run itself did not set the flag.
            ДокументИзменен = false;
            if (run == 'P')
                print();
            else if (run == 'X')
                forXml();
            else
                engineerOnly();
            for (const Цель& t : Цели) {
                // A field is expected to change only when its row lists this code and the run's
                // letter.
                const bool expected = t.runs.count(code) && std::strchr(t.runs.at(code), run);
                const bool was = derived(u(t.key)) && get(u(t.key)) != u("#");
                EXPECT_EQ(was, expected) << "code " << code << " run " << run << ' ' << t.key << " = "
                                         << get(u(t.key)).toStdString();
            }
            // The descriptions of the geodetic base go into one hidden column (not for the act's data).
            EXPECT_EQ(base->Cols(), columns + (run == 'K' ? 0 : 1)) << code << run;
            EXPECT_FALSE(ДокументИзменен) << code << run;
        }
}

TEST_F(PassTest, CopiesNotAddedKeepTheirValues) {
    build(6, {{u("Акт"), {1, 3}}});
    set(u("АктЗарегистр"), u("0"), 1);
    set(u("АктЗарегистр"), u("1"), 3);
    set(u("АктКИФИО"), u("Петров"), 3);
    // Copy 2 was not added; its id is 1000 plus the field's row.
    const int deleted = id(u("АктЗарегистрГалочка"), 2);
    form->ВычисляемыеЗначения.insert(deleted, u("было"));
    form->ВычисляемыеЗначения.insert(id(u("АктКадИнжПолный"), 2), u("было"));
    print();
    // "0" and "1" in АктЗарегистр map to the two texts in copies 1 and 3.
    EXPECT_EQ(get(u("АктЗарегистрГалочка"), 1), u("не зарегистрированы"));
    EXPECT_EQ(get(u("АктЗарегистрГалочка"), 3), u("зарегистрированы"));
    EXPECT_EQ(get(u("АктКадИнжПолный"), 3), u("Петров "));
    // Copy 1 has no engineer name, so the derived text is empty there.
    EXPECT_EQ(get(u("АктКадИнжПолный"), 1), u(""));
    // Values stored for the copy that was not added are neither removed nor rewritten.
    EXPECT_EQ(form->ВычисляемыеЗначения.value(deleted), u("было"));
    EXPECT_EQ(form->ВычисляемыеЗначения.value(id(u("АктКадИнжПолный"), 2)), u("было"));
}

TEST_F(PassTest, TypedFieldsOfLinearObjectsSurvive) {
    for (int code : {33, 63}) {
        build(code, {{u("Характеристики"), {1}}, {u("Исходные"), {1}}});
        const char* keys[] = {"ХхарактерВидПарам",  "Ххарактер", "ХКадКвартал", "ХКадНомер",
                              "ИДСистемаКоординат", "КИФамилия", "КИТип",       "КИАттестат"};
        std::map<QString, QString> typed;
        for (const char* k : keys) {
            set(u(k), u("01 - Протяженность"));
            // Stores what the form keeps after setting the value, so the comparison does not
            // depend on any normalization.
            typed[u(k)] = get(u(k));
        }
        set(u("ТЛКадНомер"), u("77:01:0001001:1"));
        // Set to true to show that the pass neither clears the flag nor relies on it.
        ДокументИзменен = true;
        print();
        // The line of the kind and value the user typed.
        EXPECT_EQ(get(u("ХКадХарактеристика")), u("Протяженность 01 - Протяженность"));
        forXml();
        engineerOnly();
        for (const auto& [key, value] : typed)
            EXPECT_EQ(get(key), value) << code << ' ' << key.toStdString();
        EXPECT_TRUE(ДокументИзменен) << "the pass leaves the flag as it was";
    }
}

} // namespace
