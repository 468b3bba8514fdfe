#pragma once
// The document-file entries of the exchange log and the tree of plans the
// exchange window builds from them: the repair that gives every entry a path
// and a consistent set of children, the plan nodes under the roots "file"
// and "send", and their counts. No widgets here.
#include <QString>
#include <optional>
#include <pugixml.hpp>
#include <vector>

// The name of a document-file entry: the lower-case short name + "files".
QString ИмяЭлементаФайлов();
// Every entry at any depth below the node that lies in no other entry, in
// document order (one walk). An entry nested in another is part of the outer
// one's content, neither listed nor counted.
std::vector<pugi::xml_node> ЭлементыФайлов(pugi::xml_node root);
// The n-th entry (from 0) of ЭлементыФайлов, or a null node.
pugi::xml_node ЭлементФайлов(pugi::xml_node root, int n);

// The path given to an entry that has content but lost its path.
inline const QString ПутьНеУказан = QStringLiteral("Путь к файлу не указан или утерян");

// Repairs every entry in place, from the last to the first: an entry without
// path is removed when empty and gets ПутьНеУказан otherwise; an empty entry
// gets an empty "file" marker; markers beside "send"/"plan" go; an empty first
// "send" or "plan" goes, leaving a marker when nothing else is left.
void ПочинитьЖурнал(pugi::xml_node root);

struct СчетчикиПланов {
    int files = 0; // "file" markers (nothing sent)
    int sent = 0;  // "send" children with packages
    int fresh = 0; // of those, in entries marked new
};

// One node of the tree of plans.
struct УзелПлана {
    QString key;  // the entry's number + "k"
    QString root; // "file" or "send"
    QString text; // file name of the entry's path
    QString tag;  // the entry's path
    bool bold = false;
};

struct ДеревоПланов {
    std::vector<УзелПлана> nodes; // in the order they are added below their roots
    СчетчикиПланов counts;
    QString selectKey; // of the last entry whose path equals `find` (case ignored)
};

// The nodes and counts of the (repaired) log. An entry gets one node, under
// the root of its first "file" marker or first "send" with content; entries
// whose packages are only planned get none.
ДеревоПланов ПланыЖурнала(pugi::xml_node root, const QString& find);
// The counts alone, as ПланыЖурнала gives them.
СчетчикиПланов СчитатьПланы(pugi::xml_node root);

QString ТекстКорняФайлов(const СчетчикиПланов& c);       // "Технические планы (n)"
QString ТекстКорняОтправленных(const СчетчикиПланов& c); // "Отправленные (new / sent)"

QString КлючПлана(int n);
// The entry number of a plan key ("12k" → 12); nothing for a key that is no plan's.
std::optional<int> НомерПлана(const QString& key);
