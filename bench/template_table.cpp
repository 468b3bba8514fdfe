// A table part of a template over a 10,000-row grid, against reading the same
// cells into one string directly (the two texts checked equal). Run: scripts/bench template_table
#include "BenchSupport.h"

#include "content/Templates.h"
#include "core/DocumentState.h"
#include "definitions/Definitions.h"
#include "mainwindow/TemplateDocument.h"

#include <QCoreApplication>
#include <QList>
#include <QStringList>
#include <benchmark/benchmark.h>

namespace {
constexpr int kRows = 10000;

// One added copy of every section; every table holds the same rows.
class Document : public ДокументШаблонов {
  public:
    Document() {
        for (int r = 0; r < kRows; ++r)
            rows.append({QStringLiteral("1"), QStringLiteral("н") + QString::number(r + 1),
                         QString::number(1000 + r * 0.5, 'f', 2), QString::number(2000 + r * 0.25, 'f', 2)});
    }
    QList<int> добавленныеКопии(int) const override { return {1}; }
    QString значениеПоля(int) const override { return QString(); }
    int строкТаблицы(int) const override { return kRows + 1; }
    QString ячейка(int, int row, int column) const override {
        return row >= 1 && row <= kRows ? rows[row - 1].value(column - 1) : QString();
    }
    QList<QStringList> rows;
};

const Document& document() {
    static const Document d;
    return d;
}

// The least the same text can cost: the cells read and appended into one
// string reserved once.
QString direct() {
    static const int number = НомерГрафы(QStringLiteral("ГПТочки"), QStringLiteral("ГПНомерТочки"));
    static const int x = НомерГрафы(QStringLiteral("ГПТочки"), QStringLiteral("ГПX"));
    static const int y = НомерГрафы(QStringLiteral("ГПТочки"), QStringLiteral("ГПY"));
    const Document& d = document();
    QString out;
    out.reserve(kRows * 32);
    for (int r = 1; r <= kRows; ++r) {
        out += d.ячейка(0, r, number);
        out += u' ';
        out += d.ячейка(0, r, x);
        out += u' ';
        out += d.ячейка(0, r, y);
        out += u';';
    }
    return out;
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    ВерсияДокумента = 6;
    ЗагрузитьОписаниеПолей();
    ПрименитьВерсиюОписаний();
    benchmark::Initialize(&argc, argv);
    auto program = std::make_shared<QString>(), bare = std::make_shared<QString>();
    bench::compare(
        "template_table", "template table part, 10,000 rows / the same cells read into one string", 3,
        {{},
         [program] {
             *program = РазобратьШаблон(document(), QStringLiteral("{<ГПНомерТочки> <ГПX> <ГПY>;}"));
         },
         [program] { return program->toUtf8(); }},
        {{}, [bare] { *bare = direct(); }, [bare] { return bare->toUtf8(); }}, 15);
    bench::runAndReport();
    bench::comparisons().clear();
    benchmark::Shutdown();
    bench::printTally();
    return 0;
}
