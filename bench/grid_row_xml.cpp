// 10,000 rows of a coordinate table written into their prepared XML row
// elements by the grid-row writer, against setting the same attributes with
// bare pugixml calls, numbers formatted the same way (the two XML texts are
// checked equal). Run: scripts/bench grid_row_xml
#include "BenchSupport.h"

#include "calc/ValueFormat.h"
#include "content/GridRowXml.h"
#include "definitions/Definitions.h"
#include "platform/Dialogs.h"
#include "platform/Settings.h"

#include <QApplication>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <sstream>

namespace {

// Each row writes into one of these Ordinate elements, which prepare() creates afresh.
constexpr int kRows = 10000;
// Index c names the attribute of column c. It matches the @-suffix of that column's ПутьXML, and
// the bare loop uses the same names, so both XML texts carry identical attribute names.
const char* const kAttributes[] = {"Num", "X", "Y", "Delta"};

// A table field "Коорд" of four columns, each an attribute of the row element.
int coordinateTable() {
    // The global descriptions are cleared so that "Коорд" is the only field. The function returns
    // 0 so it can run as State's member initializer, before registerPair copies ОписаниеГраф into
    // the context.
    ОписаниеПолей = НаборОписанияПолей{};
    ОписаниеГраф = НаборОписанияГраф{};
    ОписаниеПолей.Закладка << QStringLiteral("Коорд");
    ОписаниеПолей.Наименование << QStringLiteral("Координаты");
    const char* captions[] = {"Номер точки", "X, м", "Y, м", "Погрешность, м"};
    // The first column has an empty format and its text is kept as it is. The bare loop mirrors
    // this by formatting only columns with c > 0.
    const char* formats[] = {"", "00", "00", "00"};
    for (int c = 0; c < 4; ++c) {
        ОписаниеГраф.Таблица << QStringLiteral("Коорд");
        ОписаниеГраф.Графа << QStringLiteral("К%1").arg(c + 1);
        ОписаниеГраф.Наименование << QString::fromUtf8(captions[c]);
        ОписаниеГраф.Справочник << QString();
        ОписаниеГраф.МаксДлина << QStringLiteral("20");
        ОписаниеГраф.ФорматЧисла << QString::fromUtf8(formats[c]);
        ОписаниеГраф.ПутьXML << QStringLiteral("Plan/Contour/Ordinate/@") + QString::fromUtf8(kAttributes[c]);
        ОписаниеГраф.ОбязательностьXML << QStringLiteral("1");
    }
    return 0;
}

// Each row has five texts: a leading one, then the four column values, so column c reads rows[r][c
// + 1]. For r = 7 the row is {"7", "7", "400007.25", "2200007.5", "0.10"}.
QList<QStringList> coordinateRows() {
    QList<QStringList> rows;
    for (int r = 1; r <= kRows; ++r)
        rows << QStringList{QString::number(r), QString::number(r), QStringLiteral("%1.25").arg(400000 + r),
                            QStringLiteral("%1.5").arg(2200000 + r), QStringLiteral("0.10")};
    return rows;
}

void prepare(pugi::xml_document& doc) {
    // Clearing the document drops the previous run's attributes. Without it, append_attribute
    // would add duplicates.
    doc.reset();
    pugi::xml_node contour = doc.append_child("Plan").append_child("Contour");
    for (int r = 0; r < kRows; ++r)
        contour.append_child("Ordinate");
}

std::string xmlText(const pugi::xml_document& doc) {
    std::ostringstream out;
    // Raw format with no indent writes no whitespace, so the two texts can be compared byte for
    // byte.
    doc.save(out, "", pugi::format_raw);
    return out.str();
}

struct State {
    QList<QStringList> rows = coordinateRows();
    pugi::xml_document program, bare;
    КонтекстВыгрузкиXML context;
    int num = coordinateTable();
};

// The program's writer, with the columns' number format ("00": two decimals) or without.
void registerPair(bool formatted) {
    // The shared State outlives registerPair, since the six lambdas of the pair capture it.
    auto st = std::make_shared<State>();
    st->context.ВыгрузкаГраф.ПутьXML = ОписаниеГраф.ПутьXML;
    st->context.ВыгрузкаГраф.ОбязательностьXML = ОписаниеГраф.ОбязательностьXML;
    // Only the formatted pair sets ЗначениеПоФормату. Its first argument indexes ОписаниеГраф, so
    // it selects a column's length and format.
    if (formatted)
        st->context.ЗначениеПоФормату = [](int row, const QString& text) {
            return ФорматироватьЗначение(text, ОписаниеГраф.МаксДлина[row], ОписаниеГраф.ФорматЧисла[row]);
        };
    bench::compare(
        formatted ? "grid_row_xml/formatted" : "grid_row_xml/plain",
        formatted ? "grid rows into plan XML / bare pugixml, numbers formatted, 10,000 rows"
                  : "grid rows into plan XML / bare pugixml, texts as they are, 10,000 rows",
        3,
        {[st] { prepare(st->program); },
         [st] {
             // There are five captions, one for each text of a row.
             static const QStringList header = {"№", "Номер точки", "X, м", "Y, м", "Погрешность, м"};
             const pugi::xml_node contour = st->program.child("Plan").child("Contour");
             for (int r = 0; r < kRows; ++r)
                 AddStroka(QStringLiteral("Plan/Contour"), header, st->rows[r], r + 1,
                           QStringLiteral("Ordinate"), contour, r + 1, st->num, st->context);
         },
         [st] { return QByteArray::fromStdString(xmlText(st->program)); }},
        {[st] { prepare(st->bare); },
         [st, formatted] {
             pugi::xml_node row = st->bare.child("Plan").child("Contour").first_child();
             char buf[64];
             for (int r = 0; r < kRows; ++r, row = row.next_sibling())
                 for (int c = 3; c >= 0; --c) { // in the order the writer sets them
                     const QByteArray text = st->rows[r][c + 1].toUtf8();
                     if (formatted && c > 0) {
                         // "%.2f" turns "2200007.5" into "2200007.50" and leaves "400007.25" and
                         // "0.10" as they are.
                         std::snprintf(buf, sizeof buf, "%.2f", std::strtod(text.constData(), nullptr));
                         row.append_attribute(kAttributes[c]).set_value(buf);
                     } else {
                         // Num, and every column of the plain pair, keeps its text unchanged, e.g.
                         // "7".
                         row.append_attribute(kAttributes[c]).set_value(text.constData());
                     }
                 }
         },
         [st] { return QByteArray::fromStdString(xmlText(st->bare)); }},
        15);
}

} // namespace

int main(int argc, char** argv) {
    bench::Environment env(argc, argv);
    registerPair(false);
    registerPair(true);
    bench::runAndReport();
    bench::printTally();
    return 0;
}
