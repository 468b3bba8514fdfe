#pragma once
// The address classifier: regions, districts, cities and localities (table
// KLADR), streets (STREET) and house lists (DOMA), each row with its name,
// type word, code, postal index and OKATO code. A store gives the rows of a
// table whose code begins with a prefix; the selections the address window
// lists are plain functions over those rows.
#include <QString>
#include <array>
#include <vector>

struct ClassifierRow {
    QString NAME, SOCR, CODE, INDEX, OCATD;
};

enum class ClassifierTable { KLADR, STREET, DOMA };

// Opening a classifier: number 0 when open; 3024 (no such file) and 3045
// (the file is in use or unreadable) leave the window a plain form; any
// other (3049: the file is damaged) is said, and the window is a plain form.
struct ClassifierOpenResult {
    int number = 0;
    QString description;
    bool ok() const { return number == 0; }
    bool tolerated() const { return number == 3024 || number == 3045; }
};

class ClassifierStore {
  public:
    virtual ~ClassifierStore() = default;
    virtual ClassifierOpenResult open(const QString& path) = 0;
    // Rows whose CODE begins with the prefix, in the table's order.
    virtual std::vector<ClassifierRow> rows(ClassifierTable table, const QString& codePrefix) const = 0;
};

// Rows held in memory, for tests and small data.
class MemoryClassifierStore : public ClassifierStore {
  public:
    std::array<std::vector<ClassifierRow>, 3> tables;
    ClassifierOpenResult result; // what open() answers
    ClassifierOpenResult open(const QString&) override { return result; }
    std::vector<ClassifierRow> rows(ClassifierTable table, const QString& codePrefix) const override;
};

// The digit groups of a classifier code the window works with.
struct КодыАдреса {
    QString КодРегиона = QStringLiteral("00");
    QString КодРайона = QStringLiteral("000");
    QString КодГорода = QStringLiteral("000");
    QString КодНаселенногоПункта = QStringLiteral("000");
    QString КодУлицы = QStringLiteral("0000");
    QString КодДома = QStringLiteral("0000");
    // What a level's list was filled for (the street is not part of it).
    QString КлючЗаполнения() const {
        return КодРегиона + КодРайона + КодГорода + КодНаселенногоПункта + КодДома;
    }
    QString all() const {
        return КодРегиона + КодРайона + КодГорода + КодНаселенногоПункта + КодУлицы + КодДома;
    }
    // The groups of a stored KLADR code; a 20-character code also gives the house.
    void fromStoredCode(const QString& code);
};

// A list holds at most this many items.
inline constexpr int МаксимумЭлементовСписка = 32001;

// Item text of a row: its name, a blank and its type word.
QString itemText(const ClassifierRow& row);

// Rows ordered by name as Russian readers sort them (case and punctuation
// ignored), rows of equal names in table order.
void sortByName(std::vector<ClassifierRow>& rows);

// ---- the selections of the address window's levels ----
std::vector<ClassifierRow> regionRows(const ClassifierStore& store);
std::vector<ClassifierRow> districtRows(const ClassifierStore& store, const КодыАдреса& c);
std::vector<ClassifierRow> citiesOfRegion(const ClassifierStore& store, const КодыАдреса& c);
std::vector<ClassifierRow> citiesOfDistrict(const ClassifierStore& store, const КодыАдреса& c);
// Localities under the city (level 2), the district (1) or the region (0).
std::vector<ClassifierRow> localityRows(const ClassifierStore& store, const КодыАдреса& c, int under);
// Streets under the locality (5), city (2), district (1) or region (0).
std::vector<ClassifierRow> streetRows(const ClassifierStore& store, const КодыАдреса& c, int under);

// What entering a level does to its list.
struct LevelFill {
    enum Kind { Keep, Clear, Fill } kind = Keep;
    std::vector<ClassifierRow> rows;
};
// levelTexts: the texts of the level combos 0 … 6; firstItemCode: the code
// of the level's first list item ("" without a list).
LevelFill ЗаполнитьУровень(const ClassifierStore& store, int level, const КодыАдреса& c,
                           const std::array<QString, 7>& levelTexts, const QString& firstItemCode);

// The list item a typed text completes to (its first characters, case
// ignored); -1 when none or the text is empty.
int Autozap(const QStringList& items, const QString& text);

// The code group a level takes from the item equal to its text (exact), or
// the group's zeros when no item is equal. Levels 0, 1, 2, 5, 6 only.
QString codePartOf(int level, const QStringList& items, const QStringList& codes, const QString& text);

// A list level (0, 1, 2, 5, 6) as its code group was last settled: its text
// and the code groups of the levels above it then. Texts that differ in
// letter case only are the same (a list puts its item's case on a typed text).
struct УстановленныйУровень {
    QString текст, выше;
    bool operator==(const УстановленныйУровень& o) const {
        return выше == o.выше && текст.compare(o.текст, Qt::CaseInsensitive) == 0;
    }
};
УстановленныйУровень установленныйУровень(const КодыАдреса& codes, int level, const QString& text);

// Leaving a list level: its code group from the item equal to its text. A
// level whose text and the groups above it are as they were when it was last
// settled keeps its group, so that a stored street the classifier does not
// know, or codes typed by hand, are not replaced by those of the place above.
void УточнитьГруппуУровня(КодыАдреса& codes, int level, const QStringList& items,
                          const QStringList& itemCodes, const QString& text, УстановленныйУровень& settled);
