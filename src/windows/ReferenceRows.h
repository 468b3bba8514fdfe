#pragma once
// The data side of the reference-list search window: the rows of one list,
// the match of typed words against code and text, the tree of the found rows
// arranged by their codes, the two sort orders, and the search history file.
// Nothing here knows widgets; the window adds the produced nodes to its tree.
#include <QList>
#include <QString>
#include <QStringList>
#include <chrono>

struct ТаблицаСправочников;
class QWidget;

struct СтрокаСправочника {
    QString Код, Текст;
};

// One node of the tree, in the order the window adds them: "r" + the found
// row's index as key, the parent's key (empty for a root), the text shown.
struct УзелСправочника {
    QString Ключ, КлючРодителя, Текст;
    bool ЕстьДочерние = false;
    bool operator==(const УзелСправочника&) const = default;
};

class СтрокиСправочника {
  public:
    // Takes, in source order, the rows of the list (name compared exactly)
    // whose code begins with the prefix (every row for an empty prefix).
    void Загрузить(const ТаблицаСправочников& source, const QString& listId, const QString& codePrefix);

    // Whether row `row` of the current order holds every blank-separated word
    // of the search text in its code and text (any case); "" matches all.
    bool СтрокаПодходит(int row, const QString& search) const;
    // Finds the rows for the trimmed search text and gives the tree's nodes in
    // the order they are to be added: each root, then its subtree.
    QList<УзелСправочника> ПоказатьНайденные(const QString& search);
    // The found row that is the parent of found row n by the codes; n itself when none.
    int НайтиРодителя(int n) const;

    // Reorder the rows in place; each starts from the list order.
    void ВПорядкеСписка();
    void СортироватьПоКоду();
    void СортироватьПоИмени();

    QString Справочник; // the list id kept from the load
    QList<СтрокаСправочника> Строки, СтрокиПоПорядку, Найденные;
    QList<int> Родитель;
    QList<bool> Добавлен;

  private:
    QString текстУзла(int found) const;
    void добавитьДочерние(int n, QList<УзелСправочника>& nodes);
};

// The lists the search covers: the sub-record editor's own when the window
// that opened it keeps them, else the main window's Справочники.
const ТаблицаСправочников& СправочникиДляПоиска(QWidget* mdMulti);

// The history of search texts, "clsflist.txt" in the program folder.
QString ФайлИсторииПоиска();
// The history is read in Windows-1251 or UTF-8, as the file holds it, up to
// 16 MB: a larger file (or one that cannot be read) gives no texts and the
// reason in *error. Lines end in CR LF, LF or a lone CR.
// The texts of the history for the search box: cleaned, blanks and lone dashes left out.
QStringList ПрочитатьИсторию(const QString& path, QString* error = nullptr);
// Appends the cleaned search text unless the file holds it already as a line
// (or at a line's end or start, as the file has always been tested), as one
// whole write in the file's own encoding, under an advisory lock on the file
// that makes other instances' appends wait their turn. A text that encoding
// cannot hold is never written, nor is a missing file made. False when
// nothing was written; *error then says why when the text was to be added
// (and stays empty for an empty text or one the file holds already). The lock
// is waited for at most `wait`: a file another program keeps locked longer
// gets nothing, and *error says that the file is in use.
inline constexpr std::chrono::milliseconds ОжиданиеИсторииПоиска{2000};
bool ДобавитьВИсторию(const QString& path, QString text, QString* error = nullptr,
                      std::chrono::milliseconds wait = ОжиданиеИсторииПоиска);
