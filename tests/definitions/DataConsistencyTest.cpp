// The definition data are transcribed by hand; these checks catch the slips
// that would only show as a wrong control or an empty list at run time.
#include "core/DocumentState.h"
#include "definitions/Definitions.h"

#include <QSet>
#include <gtest/gtest.h>

namespace {

// Loads the definitions only once per process, through the static flag, with ВерсияДокумента set
// to 6 for that load. Every call then sets the requested version and calls
// ПрименитьВерсиюОписаний, so the tests below can switch between 2, 3 and 6 in any order.
void apply(int version) {
    static bool loaded = false;
    if (!loaded) {
        ВерсияДокумента = 6;
        ЗагрузитьОписаниеПолей();
        loaded = true;
    }
    ВерсияДокумента = version;
    ПрименитьВерсиюОписаний();
}

// Builds the set of distinct list names, because Справочник repeats a list's name on each of its
// entry rows.
QSet<QString> listNames() {
    return QSet<QString>(Справочники.Справочник.begin(), Справочники.Справочник.end());
}

// Counts space-separated words and ignores empty parts, so "1  0 1" with a double space still
// counts as 3.
int words(const QString& s) { return int(s.split(' ', Qt::SkipEmptyParts).size()); }

} // namespace

// For each version, every field row that names a list is checked by its type. A combo needs an
// existing list, an "Исправить" row needs one of the four compound kinds, and a display row needs
// a field key whose own type is "Исправить".
TEST(DefinitionData, ListsNamedByFieldsAndColumnsExist) {
    const QSet<QString> compoundKinds = {"Requests_GZK_Realty", "Clients", "Clients2017", "Location"};
    for (int v : {2, 3, 6}) {
        apply(v);
        const QSet<QString> lists = listNames();
        for (int r = 0; r < ОписаниеПолей.ЧислоСтрок(); ++r) {
            const QString& list = ОписаниеПолей.Справочник[r];
            const QString& type = ОписаниеПолей.ТипПоля[r];
            SCOPED_TRACE(QString("v%1 %2").arg(v).arg(ОписаниеПолей.Закладка[r]).toStdString());
            if (list.isEmpty()) continue;
            if (type == "Комбо") EXPECT_TRUE(lists.contains(list)) << list.toStdString();
            else if (type == "Исправить") EXPECT_TRUE(compoundKinds.contains(list)) << list.toStdString();
            else if (ОписаниеПолей.РежимПоля[r] == "1") {
                // A display row names the compound field whose readable text it shows.
                const int pair = НомерЗакладки(list);
                // ASSERT rather than EXPECT, because the next line indexes the type column with
                // pair, and -1 would be out of range.
                ASSERT_GE(pair, 0) << list.toStdString();
                EXPECT_EQ(ОписаниеПолей.ТипПоля[pair], "Исправить");
            }
        }
        for (int j = 0; j < ОписаниеГраф.ЧислоСтрок(); ++j) {
            SCOPED_TRACE(QString("v%1 %2.%3").arg(v).arg(ОписаниеГраф.Таблица[j], ОписаниеГраф.Графа[j]).toStdString());
            // A list column without a list name takes the user's own list of that column.
            if (ОписаниеГраф.Редактор[j] == "10" && !ОписаниеГраф.Справочник[j].isEmpty())
                EXPECT_TRUE(lists.contains(ОписаниеГраф.Справочник[j])) << ОписаниеГраф.Справочник[j].toStdString();
        }
    }
}

TEST(DefinitionData, PathsHaveOneFlagEachAndWidthsAreSound) {
    for (int v : {2, 3, 6}) {
        apply(v);
        for (int r = 0; r < ОписаниеПолей.ЧислоСтрок(); ++r) {
            SCOPED_TRACE(QString("v%1 %2").arg(v).arg(ОписаниеПолей.Закладка[r]).toStdString());
            // A flag string needs one word per path step, so a path of three space-separated steps
            // needs three flags.
            if (!ОписаниеПолей.ОбязательностьXML[r].isEmpty())
                EXPECT_EQ(words(ОписаниеПолей.ОбязательностьXML[r]), words(ОписаниеПолей.ПутьXML[r]));
            if (!ОписаниеПолей.ОбязательностьXMLАкта[r].isEmpty())
                EXPECT_EQ(words(ОписаниеПолей.ОбязательностьXMLАкта[r]), words(ОписаниеПолей.ПутьXMLАкта[r]));
            const QString h = ОписаниеПолей.Высота[r];
            bool ok = false;
            const int height = h.toInt(&ok);
            // Heights must parse as integers from 0 to 50, and "Расчет" rows must have exactly
            // "0".
            EXPECT_TRUE(ok && height >= 0 && height <= 50) << h.toStdString();
            const QString t = ОписаниеПолей.ТипПоля[r];
            if (t == "Расчет") EXPECT_EQ(h, "0");
        }
        for (int j = 0; j < ОписаниеГраф.ЧислоСтрок(); ++j) {
            SCOPED_TRACE(QString("v%1 %2.%3").arg(v).arg(ОписаниеГраф.Таблица[j], ОписаниеГраф.Графа[j]).toStdString());
            if (!ОписаниеГраф.ОбязательностьXML[j].isEmpty())
                EXPECT_EQ(words(ОписаниеГраф.ОбязательностьXML[j]), words(ОписаниеГраф.ПутьXML[j]));
            bool ok = false;
            const int width = ОписаниеГраф.Ширина[j].toInt(&ok);
            EXPECT_TRUE(ok && width >= -1 && width <= 300) << ОписаниеГраф.Ширина[j].toStdString();
            // A column is the last of its table when it ends the list or the next row names
            // another table. This relies on each table's columns standing together, and a width of
            // -1 is allowed only on that last column.
            const bool last = j + 1 == ОписаниеГраф.ЧислоСтрок() || ОписаниеГраф.Таблица[j + 1] != ОписаниеГраф.Таблица[j];
            if (width == -1) EXPECT_TRUE(last) << "a column without a grid column is the last of its table";
        }
    }
}

TEST(DefinitionData, ShownFieldsHaveCaptions) {
    for (int v : {2, 3, 6}) {
        apply(v);
        for (int r = 0; r < ОписаниеПолей.ЧислоСтрок(); ++r) {
            const QString t = ОписаниеПолей.ТипПоля[r];
            // These types, and rows without a type, need no caption. Every other row must have a
            // non-blank caption and a key.
            if (t == "ТекстН" || t == "Расчет" || t == "Исправить" || t == "Разделитель" || t.isEmpty()) continue;
            EXPECT_FALSE(ОписаниеПолей.Наименование[r].trimmed().isEmpty())
                << "v" << v << " " << ОписаниеПолей.Закладка[r].toStdString();
            EXPECT_FALSE(ОписаниеПолей.Закладка[r].isEmpty()) << "v" << v << " row " << r;
        }
    }
}
