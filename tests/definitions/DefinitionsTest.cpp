/*
 * Checks the field, column, section, hint and list definitions that ЗагрузитьОписаниеПолей loads
 * and ПрименитьВерсиюОписаний switches by ВерсияДокумента, along with the address type tables. The
 * fixture loads the definitions once for the suite at version 6, after deleting inizvt.txt and
 * inizvt_03.txt from the program folder so that no stored layout alters the heights. Each test
 * then sets a version and applies it again, which gives working sets that equal the stored set of
 * that version. TearDown deletes both layout files again, because one test writes inizvt_03.txt
 * and a later apply would read it.
 */
#include "core/DocumentState.h"
#include "core/Records.h"
#include "definitions/AddressTypes.h"
#include "definitions/Definitions.h"
#include "platform/Cp1251.h"
#include "platform/Dialogs.h"
#include "platform/ProgramFolder.h"
#include "platform/Settings.h"

#include <QFile>
#include <QSet>
#include <gtest/gtest.h>

namespace {

class Definitions : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        QFile::remove(вПапкеПрограммы("inizvt.txt"));
        QFile::remove(вПапкеПрограммы("inizvt_03.txt"));
        ВерсияДокумента = 6;
        ЗагрузитьОписаниеПолей();
    }
    // The version reaches ПрименитьВерсиюОписаний only through ВерсияДокумента, so it is set
    // before the call.
    void apply(int version) {
        ВерсияДокумента = version;
        ПрименитьВерсиюОписаний();
    }
    void TearDown() override {
        QFile::remove(вПапкеПрограммы("inizvt.txt"));
        QFile::remove(вПапкеПрограммы("inizvt_03.txt"));
    }
};

int firstRowOf(const QString& section) { return ПерваяСтрокаРаздела[НомерРаздела(section)]; }

} // namespace

TEST_F(Definitions, RowCountsAndSectionStartsOfEachVersion) {
    struct V { int version, fields, grids, sections; };
    // ПерваяСтрокаРаздела holds one start per section plus an end entry equal to the field row
    // count, so section i spans rows from start[i] up to start[i+1]. For version 2 that end entry
    // is ПерваяСтрокаРаздела[13] == 411.
    for (V v : {V{2, 411, 202, 13}, V{3, 415, 174, 14}, V{6, 426, 180, 14}}) {
        apply(v.version);
        SCOPED_TRACE(v.version);
        EXPECT_EQ(ОписаниеПолей.ЧислоСтрок(), v.fields);
        EXPECT_EQ(ОписаниеГраф.ЧислоСтрок(), v.grids);
        EXPECT_EQ(КлючиРазделов.size(), v.sections);
        EXPECT_EQ(ПерваяСтрокаРаздела[v.sections], v.fields);
        // Every column array of a set has the same length.
        for (const QStringList* c : {&ОписаниеПолей.Раздел, &ОписаниеПолей.Закладка, &ОписаниеПолей.Пояснение,
                                     &ОписаниеПолей.ТипПоля, &ОписаниеПолей.Высота, &ОписаниеПолей.ПутьИмпорта3})
            EXPECT_EQ(c->size(), v.fields);
        EXPECT_EQ(ОписаниеПолей.ПерваяГрафа.size(), v.fields);
        EXPECT_EQ(ОписаниеГраф.ШиринаПоУмолчанию, ОписаниеГраф.Ширина);
        // Row 0 is the version field everywhere.
        EXPECT_EQ(ОписаниеПолей.Закладка[0], "МПВерсияXML");
    }
    // The section starts the tables are built around.
    struct S { int version; QString section; int first, rows; };
    // Each entry is a version, a section, its first row and its row count. Sections abut: for
    // version 2, "Титульный" covers rows 0 to 81 and "Содержание" begins at 82.
    const S starts[] = {
        {2, "Титульный", 0, 82},        {2, "Содержание", 82, 67},   {2, "Исходные", 149, 14},
        {2, "Измерения", 163, 8},       {2, "Местоположение", 171, 6}, {2, "Характеристики", 177, 42},
        {2, "Заключение", 219, 3},      {2, "Построения", 222, 12},  {2, "Расположение", 234, 15},
        {2, "Чертеж", 249, 15},         {2, "План", 264, 13},        {2, "Декларация", 277, 86},
        {2, "Акт", 363, 48},            {3, "Содержание", 65, 59},   {3, "Местоположение", 145, 13},
        {3, "Характеристики", 158, 44}, {3, "Приложение", 259, 2},   {3, "Декларация", 261, 104},
        {3, "Акт", 365, 50},            {6, "Местоположение", 145, 14}, {6, "Характеристики", 159, 48},
        {6, "Заключение", 207, 5},      {6, "План", 251, 16},        {6, "Приложение", 267, 4},
        {6, "Декларация", 271, 104},    {6, "Акт", 375, 51},
    };
    for (const S& s : starts) {
        apply(s.version);
        const int idx = НомерРаздела(s.section);
        ASSERT_GE(idx, 0) << s.section.toStdString();
        EXPECT_EQ(ПерваяСтрокаРаздела[idx], s.first) << s.version << " " << s.section.toStdString();
        EXPECT_EQ(ПерваяСтрокаРаздела[idx + 1] - ПерваяСтрокаРаздела[idx], s.rows)
            << s.version << " " << s.section.toStdString();
        // Every row in a section's range carries that section's key. The exception is version 2,
        // which also keys some rows "Части", a section its list does not have.
        for (int r = ПерваяСтрокаРаздела[idx]; r < ПерваяСтрокаРаздела[idx + 1]; ++r) {
            const QString& key = ОписаниеПолей.Раздел[r];
            EXPECT_TRUE(key == s.section || (s.version == 2 && key == "Части"))
                << "row " << r << " of " << s.section.toStdString() << " keyed " << key.toStdString();
        }
    }
}

TEST_F(Definitions, SectionListsOfVersions) {
    apply(2);
    EXPECT_EQ(ЯрлыкиРазделов[1], "Содержание");
    // Version 2 has its own 13-section list without "Приложение" or "Части", and in that list
    // "Измерения" is obligatory.
    EXPECT_EQ(НомерРаздела("Приложение"), -1);
    EXPECT_EQ(НомерРаздела("Части"), -1);
    EXPECT_TRUE(ОбязательныеРазделы[НомерРаздела("Измерения")]);
    // Versions 3 and 6 and the variants 33 and 63 share one 14-section list, with "Приложение" at
    // index 11.
    for (int v : {3, 6, 33, 63}) {
        apply(v);
        ASSERT_EQ(КлючиРазделов.size(), 14) << v;
        EXPECT_EQ(ЯрлыкиРазделов[1], "Настройки");
        EXPECT_EQ(КлючиРазделов[11], "Приложение");
        EXPECT_FALSE(ОбязательныеРазделы[НомерРаздела("Измерения")]);
        EXPECT_TRUE(МножественныеРазделы[НомерРаздела("Характеристики")]);
        for (const QString& label : ЯрлыкиРазделов)
            for (QChar c : label) EXPECT_FALSE(c.isDigit());
    }
    // The linear variants take the version-2 definitions under the 14-section lists.
    apply(63);
    EXPECT_EQ(ОписаниеПолей.ЧислоСтрок(), 411);
    // Under 63, the 411 version-2 rows contain no "Приложение" rows, so that section's start
    // equals the next section's start and its range is empty.
    const int app = НомерРаздела("Приложение");
    EXPECT_EQ(ПерваяСтрокаРаздела[app], ПерваяСтрокаРаздела[app + 1]);
}

TEST_F(Definitions, KeysAreUniqueAndTablesHaveColumns) {
    for (int v : {2, 3, 6}) {
        apply(v);
        QSet<QString> seen;
        for (int r = 0; r < ОписаниеПолей.ЧислоСтрок(); ++r) {
            // Keys are compared in upper case, so two keys that differ only in case count as
            // duplicates, and empty keys are exempt. With no duplicates, НомерЗакладки must land
            // exactly on row r.
            const QString k = ОписаниеПолей.Закладка[r].toUpper();
            if (k.isEmpty()) continue;
            EXPECT_FALSE(seen.contains(k)) << v << " duplicate " << k.toStdString();
            seen.insert(k);
            EXPECT_EQ(НомерЗакладки(ОписаниеПолей.Закладка[r]), r);
            if (ОписаниеПолей.ТипПоля[r] == "Таблица") {
                // A table row's ПерваяГрафа points at its first column row. That column row names
                // the table, and the row before it, if any, belongs to another table. Every other
                // field row holds -1.
                const int g = ОписаниеПолей.ПерваяГрафа[r];
                ASSERT_GE(g, 0) << v << " table without columns " << ОписаниеПолей.Закладка[r].toStdString();
                EXPECT_EQ(ОписаниеГраф.Таблица[g], ОписаниеПолей.Закладка[r]);
                EXPECT_TRUE(g == 0 || ОписаниеГраф.Таблица[g - 1] != ОписаниеГраф.Таблица[g]);
            } else {
                EXPECT_EQ(ОписаниеПолей.ПерваяГрафа[r], -1);
            }
        }
        // The closed set of field types; the empty string covers rows that have no type.
        static const QSet<QString> types = {"Текст",  "ТекстН",      "ТекстДата",  "Обзор",   "Шрифт",
                                            "Цвет",   "Исправить",   "ИсправитьОКАТО", "Комбо", "Дата",
                                            "Время",  "ГалочкаДа",   "ГалочкаНет", "Таблица", "Разделитель",
                                            "Надпись", "Расчет",     ""};
        for (const QString& t : ОписаниеПолей.ТипПоля) EXPECT_TRUE(types.contains(t)) << v << " " << t.toStdString();
    }
}

TEST_F(Definitions, Lookups) {
    apply(6);
    // НомерЗакладки ignores case, so the lower-case key still finds row 0.
    EXPECT_EQ(НомерЗакладки("мпверсияxml"), 0);
    EXPECT_EQ(НомерЗакладки("НетТакогоПоля"), -1);
    // Looking up an empty key finds a row without a key. The loop requires every earlier row to
    // have a key, so the match must be the first empty one.
    const int sep = НомерЗакладки("");
    ASSERT_GE(sep, 0);
    for (int r = 0; r < sep; ++r) EXPECT_FALSE(ОписаниеПолей.Закладка[r].isEmpty());
    // Cформула begins with a Latin C: the all-Cyrillic spelling names no field.
    EXPECT_GE(НомерЗакладки(QStringLiteral("Cформула")), 0);
    EXPECT_EQ(НомерЗакладки(QStringLiteral("Сформула")), -1);

    // Table lookups: first row, stable, wrap around, absent leaves the remembered row.
    const QString lastTable = ОписаниеГраф.Таблица.last();
    const QString firstTable = ОписаниеГраф.Таблица.first();
    const int lastFirst = НомерНачальныйТаблицы(lastTable, false);
    EXPECT_EQ(НомерНачальныйТаблицы(lastTable.toLower(), false), lastFirst);
    EXPECT_EQ(НомерНачальныйТаблицы(firstTable, false), 0);
    EXPECT_EQ(НомерНачальныйТаблицы("НетТаблицы", false), -1);
    // НомерГрафы counts from 1 within a table. The last table's columns run to the end of the
    // list, so its last column's number equals that count. A column of another table, or an
    // unknown name, gives 0.
    const int columns = ОписаниеГраф.ЧислоСтрок() - lastFirst;
    EXPECT_EQ(НомерГрафы(lastTable, ОписаниеГраф.Графа[lastFirst]), 1);
    EXPECT_EQ(НомерГрафы(lastTable, ОписаниеГраф.Графа.last()), columns);
    EXPECT_EQ(НомерГрафы(lastTable, ОписаниеГраф.Графа[0]), 0);
    EXPECT_EQ(НомерГрафы(lastTable, "НетГрафы"), 0);
    EXPECT_EQ(НомерГрафы("НетТаблицы", ОписаниеГраф.Графа[0]), 0);

    const int chert = НомерРаздела("Чертеж");
    // Section names also match in any case, and under version 6 "акт" is the last of the 14
    // sections.
    EXPECT_EQ(НомерРаздела("акт"), 13);
    EXPECT_EQ(НомерРаздела("ЧЕРТЕЖ"), chert);
}

TEST_F(Definitions, SwitchingGivesIndependentCopiesOfStoredSets) {
    apply(6);
    // Edits to the working set must not survive a switch. After returning to 6 the heights equal
    // the stored ОписаниеПолей06 again, and the stored set itself never took the "42".
    ОписаниеПолей.Высота[1] = "42";
    ОписаниеГраф.Ширина[0] = "99";
    apply(2);
    EXPECT_EQ(ОписаниеПолей.Закладка, ОписаниеПолей02.Закладка);
    EXPECT_EQ(ОписаниеГраф.Ширина, ОписаниеГраф02.Ширина);
    apply(6);
    EXPECT_EQ(ОписаниеПолей.Высота, ОписаниеПолей06.Высота);
    EXPECT_NE(ОписаниеПолей06.Высота[1], "42");
    EXPECT_EQ(ОписаниеГраф.ШиринаПоУмолчанию, ОписаниеГраф06.Ширина);
    // Hints follow the version: one set below 3, one from 3 on.
    EXPECT_EQ(ТаблицаПодсказок.ЧислоСтрок(), 194);
    apply(33);
    EXPECT_EQ(ТаблицаПодсказок.ЧислоСтрок(), 194);
    apply(2);
    EXPECT_EQ(ТаблицаПодсказок.ЧислоСтрок(), 217);
}

TEST_F(Definitions, LayoutFileHeightsRoundHalfToEven) {
    apply(6);
    const int row = НомерЗакладки("ТЛПодготовлен");
    const int other = НомерЗакладки("ТЛКадНомер");
    const int third = НомерЗакладки("КИАдрес");
    const QString defined = ОписаниеПолей.Высота[third];
    // Each layout record is quoted by ЗаписьВКавычках and written in CP1251. A header record comes
    // first, then "Размер" records, each giving a key and a height.
    auto line = [](QString key, QString h) { return ЗаписьВКавычках({"Размер", key, h}); };
    ASSERT_TRUE(cp1251::writeLines(вПапкеПрограммы("inizvt_03.txt"),
                                   {ЗаписьВКавычках({"Тирлант:ТехПланСтроительства", "", "1.0.0"}),
                                    line("тлподготовлен", "2.5"), line("ТЛКадНомер", "2.6"), line("КИАдрес", "abc"),
                                    line("НетПоля", "3"), ЗаписьВКавычках({"Размер", "КИАдрес"}),
                                    line("ТЛКадНомер", "99999999999")}));
    apply(6);
    // Heights round half to even and keys match ignoring case: "2.5" gives "2" and "2.6" gives
    // "3". The later 99999999999 record for ТЛКадНомер leaves that "3" unchanged.
    EXPECT_EQ(ОписаниеПолей.Высота[row], "2");
    EXPECT_EQ(ОписаниеПолей.Высота[other], "3");
    // The non-numeric and absent heights given for КИАдрес leave "0" in the working height, while
    // ВысотаПоУмолчанию keeps the defined value.
    EXPECT_EQ(ОписаниеПолей.Высота[third], "0");
    EXPECT_EQ(ОписаниеПолей.ВысотаПоУмолчанию[third], defined);
    // Version 2 reads its own file, which is absent.
    apply(2);
    // Version 2 reads inizvt.txt, which SetUpTestSuite removed, so all of its heights stay at
    // their defaults.
    EXPECT_EQ(ОписаниеПолей.Высота, ОписаниеПолей.ВысотаПоУмолчанию);
}

TEST_F(Definitions, ReferenceLists) {
    // Collapsing runs of equal names yields 38 names. The set of those names also has 38 members
    // only if no list's entries are split apart.
    QStringList names;
    for (const QString& n : Справочники.Справочник)
        if (names.isEmpty() || names.last() != n) names << n;
    EXPECT_EQ(names.size(), 38);
    EXPECT_EQ(QSet<QString>(names.begin(), names.end()).size(), 38) << "the entries of a list stand together";
    // dRegions and dConstructions hold only the entries known here (3 of 82, 5 of 52).
    EXPECT_EQ(Справочники.ЧислоСтрок(), 1659 - 79 - 47);
    struct C { QString list; int count; };
    for (C c : {C{"psTipPict", 4}, C{"dType_Storey", 17}, C{"dWall", 30}, C{"dRegionsRF", 87}, C{"Образование", 4},
                C{"dAllDocuments06", 546}, C{"dRequest_Type", 25}, C{"dVersion", 3}}) {
        EXPECT_EQ(Справочники.Справочник.count(c.list), c.count) << c.list.toStdString();
    }
    // ЭлементыСправочника returns the items and a withSearch flag: the 17 storey items come
    // without search, and the 87 regions come with it.
    const auto storeys = ЭлементыСправочника("dType_Storey");
    ASSERT_EQ(storeys.items.size(), 17);
    EXPECT_FALSE(storeys.withSearch);
    EXPECT_EQ(storeys.items.first(), "01 - Этаж");
    EXPECT_EQ(storeys.items.last(), "17 - Значение отсутствует");
    const auto regions = ЭлементыСправочника("dRegionsRF");
    EXPECT_EQ(regions.items.size(), 87);
    EXPECT_TRUE(regions.withSearch);
    const auto five = ЭлементыСправочника("dRegionsRF", "5");
    // With the filter "5", withSearch must be true exactly when more than 7 items come back.
    EXPECT_EQ(five.withSearch, five.items.size() > 7);
    EXPECT_TRUE(ЭлементыСправочника("dAllDocuments").items.contains(
        "Паспорт гражданина Российской Федерации (008001001000)"));
    EXPECT_TRUE(ЭлементыСправочника("НетСписка").items.isEmpty());

    struct L { QString value, list; bool text; QString result; };
    // Each case gives a value, a list, whether the text rather than the code is wanted, and the
    // expected result. A value may be a code, a text, "code - text" or "text (code)", and spaces
    // around it are ignored. An unknown list or value gives "", except in dConstructions, where
    // the value comes back as given.
    const L lookups[] = {
        {"Этаж", "dType_Storey", false, "01"},
        {"01", "dType_Storey", false, "01"},
        {"01 - Этаж", "dType_Storey", true, "Этаж"},
        {" Этаж ", "dType_Storey", true, "Этаж"},
        {"паспорт гражданина российской федерации (008001001000)", "dAllDocuments", false, "008001001000"},
        {"Версия 03", "dVersion", false, "03"},
        {"Что угодно", "dConstructions", false, "Что угодно"},
        {"Нет такого", "dType_Storey", false, ""},
        {"Этаж", "НетСписка", false, ""},
        {" 061001001000 ", "dWall", true, "Каменные"},
        {" 061001001000 ", " dWall ", false, "061001001000"},
        {"061001001000 - Каменные", "dWall", false, "061001001000"},
        {"каменные (061001001000)", "dWall", false, "061001001000"},
        {"каменные", "dWall", false, ""},
    };
    // The bare lower-case "каменные" finds nothing, while the same word in the "text (code)" form
    // still yields the code.
    for (const L& l : lookups)
        EXPECT_EQ(НайтиВКлассификаторе(l.value, l.list, l.text), l.result) << l.value.toStdString();
    // НайтиВКлассификатореТекст turns a code, with spaces trimmed, into the full entry text. An
    // unknown code, or a value that is already text, gives "".
    EXPECT_EQ(НайтиВКлассификатореТекст(" 06 ", "dVersion"), "Версия 06");
    EXPECT_EQ(НайтиВКлассификатореТекст("008001001000", "dAllDocuments"),
              "Паспорт гражданина Российской Федерации (008001001000)");
    EXPECT_EQ(НайтиВКлассификатореТекст("99", "dVersion"), "");
    EXPECT_EQ(НайтиВКлассификатореТекст("Версия 06", "dVersion"), "") << "only codes are recognised";
    EXPECT_TRUE(НайтиВКлассификатореТекст("558401020100", "dAllDocuments06").endsWith(" (558401020100)"));
}

TEST_F(Definitions, NoticeOf2017UntilDeclined) {
    // The stored answer is removed first so that the notice is due. dlg::script records each
    // question asked and replies with the scripted answer.
    settings::remove("Settings", "NewVersionMsgBox");
    dlg::script::clear();
    dlg::script::answer(dlg::Answer::Ok);
    СообщениеВерсия2017();
    ASSERT_EQ(dlg::script::asked().size(), 1u);
    EXPECT_TRUE(dlg::script::asked()[0].text.startsWith("С 1 января 2017 года необходимо формировать"));
    EXPECT_TRUE(dlg::script::asked()[0].text.endsWith(
        "\"Изменить версию XML-схемы\"->\"Версия 06\". \"Отмена\" - больше не показывать данное сообщение."));
    EXPECT_EQ(dlg::script::asked()[0].buttons, dlg::Buttons::OkCancel);
    // Answering Ok leaves the setting unset, so the notice appears again. Cancel stores "0", after
    // which the third call asks nothing, leaving two questions recorded.
    EXPECT_FALSE(settings::contains("Settings", "NewVersionMsgBox"));
    dlg::script::answer(dlg::Answer::Cancel);
    СообщениеВерсия2017();
    EXPECT_EQ(settings::get("Settings", "NewVersionMsgBox"), "0");
    СообщениеВерсия2017();
    EXPECT_EQ(dlg::script::asked().size(), 2u);
}

TEST(AddressTypes, TablesAndLookups) {
    ЗаполнитьТипыАдресныхЭлементов();
    // Each table is a flat list of pairs, so pairs are counted as size/2, giving 197 in the first
    // set and 198 in the second.
    int pairs1 = 0, pairs2 = 0;
    for (const auto& l : ТипыАдресныхЭлементов) pairs1 += int(l.size() / 2);
    for (const auto& l : ТипыАдресныхЭлементов2) pairs2 += int(l.size() / 2);
    EXPECT_EQ(pairs1, 197);
    EXPECT_EQ(pairs2, 198);
    EXPECT_TRUE(ТипыАдресныхЭлементов[0].isEmpty());
    EXPECT_EQ(ТипыАдресныхЭлементов2[1].size() / 2, 5);
    // The two sets differ at the same index: "Кожуун" is known only in the first set's list 1 and
    // "п" only in the second's. "Сельское поселение" also shortens differently in each set.
    EXPECT_EQ(ПолноеНазваниеТипа(ТипыАдресныхЭлементов[1], "Кожуун"), "Кожуун");
    EXPECT_EQ(ПолноеНазваниеТипа(ТипыАдресныхЭлементов2[1], "Кожуун"), "");
    EXPECT_EQ(ПолноеНазваниеТипа(ТипыАдресныхЭлементов[1], "п"), "");
    EXPECT_EQ(ПолноеНазваниеТипа(ТипыАдресныхЭлементов2[1], "п"), "Поселение");
    EXPECT_EQ(СокращениеТипа(ТипыАдресныхЭлементов[2], "Сельское поселение"), "с/пос");
    EXPECT_EQ(СокращениеТипа(ТипыАдресныхЭлементов2[2], "Сельское поселение"), "с/п");
    EXPECT_EQ(СокращениеТипа(ТипыАдресныхЭлементов[5], "Выселок"), "высел");
    EXPECT_EQ(ПолноеНазваниеТипа(ТипыАдресныхЭлементов[5], "высел"), "Выселки");
    EXPECT_EQ(ПолноеНазваниеТипа(ТипыАдресныхЭлементов[10], "к"), "комната");
    // Lookups ignore case, so "КОМНАТА" still gives "к", while "днп" is unknown in list 6.
    // ТипПоУмолчанию gives "д" for list 7 and "" for the empty list 0.
    EXPECT_EQ(СокращениеТипа(ТипыАдресныхЭлементов[10], "КОМНАТА"), "к");
    EXPECT_EQ(ПолноеНазваниеТипа(ТипыАдресныхЭлементов[6], "днп"), "");
    EXPECT_EQ(ТипыАдресныхЭлементов[6].size() / 2, 89);
    EXPECT_EQ(ТипыАдресныхЭлементов[6][3], "Аллея");
    EXPECT_EQ(ТипПоУмолчанию(ТипыАдресныхЭлементов[7]), "д");
    EXPECT_EQ(ТипПоУмолчанию(ТипыАдресныхЭлементов[0]), "");
}
