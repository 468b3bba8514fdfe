// Building the fragment of a 1,000-row "Documents" table (each row a nested
// document with its readable text) against appending the same elements with
// bare pugixml; the two texts are checked equal. Run: scripts/bench subrecord_fragment
#include "../tests/subrecord/FragmentFakes.h"

#include "BenchSupport.h"
#include "core/XmlFragment.h"

#include <QCoreApplication>
#include <benchmark/benchmark.h>
#include <memory>

namespace {
constexpr int kRows = 1000;
// Both %1 take the same number i, so row 7 has Number 7 and text "Документ 7".
QString cell(int i) {
    return QStringLiteral("<Document><CodeDocument>558401010000</CodeDocument><Number>%1</Number>"
                          "<Date>2020-03-05</Date><XMLText>Документ %1</XMLText></Document>")
        .arg(i);
}
} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    {
        // Each grid row pairs the readable text with the document XML; the bare side gets only the
        // XML cells.
        auto f = std::make_shared<FakeFields>(QStringLiteral("Documents"));
        QList<QStringList> rows;
        QStringList cells;
        for (int i = 0; i < kRows; ++i) {
            rows << QStringList{QStringLiteral("Документ %1").arg(i), cell(i)};
            cells << cell(i);
        }
        f->grid("Documents").fill(rows);
        auto program = std::make_shared<QString>(), bare = std::make_shared<QString>();
        // Neither side has a setup step; each builds the whole fragment in its step and keeps the
        // text for the third lambda to return as UTF-8.
        bench::compare("subrecord_fragment",
                       "compound value of 1,000 documents / bare pugixml append of them", 3,
                       {{}, [f, program] { *program = built(*f); }, [program] { return program->toUtf8(); }},
                       {{},
                        [cells, bare] {
                            pugi::xml_document doc;
                            pugi::xml_node root = doc.append_child("Documents");
                            for (const QString& c : cells) {
                                // A new document for each cell, so every parse starts empty and
                                // the copy taken is just that cell's root.
                                pugi::xml_document nested;
                                РазобратьФрагмент(nested, c);
                                root.append_copy(nested.document_element());
                            }
                            *bare = ТекстXML(root);
                        },
                        [bare] { return bare->toUtf8(); }},
                       15);
        bench::runAndReport();
        bench::comparisons().clear();
    }
    benchmark::Shutdown();
    bench::printTally();
    return 0;
}
