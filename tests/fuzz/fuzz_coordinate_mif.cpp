// MapInfo interchange pairs of any origin: counts in the file never size
// anything, and the reader gives at most five points a line. Every point is
// the north and east of one line as its object writes them, each value a
// number with nothing inside it, and a reading that says nothing was passed
// over has a point for every vertex line (MifChecks.h). A clause known by its
// shape reads the same written as any other clause, and a string alone on its
// line the same as another with doubled quotes and brackets inside.
#include "MifChecks.h"
#include "SameReading.h"
#include "import/coordinates/CoordinateReaders.h"
#include "import/coordinates/CoordinateText.h"
#include "import/coordinates/MifColumns.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArrayView bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    // The part after the first NUL byte is the MID file.
    const qsizetype cut = bytes.indexOf('\0');
    // Decoded as the import decodes a pair: the MID in the encoding its MIF states.
    const QByteArrayView mifBytes = cut < 0 ? bytes : bytes.first(cut);
    const КодировкаФайла stated = КодировкаMIF(mifBytes);
    const ТекстФайлаКоординат mifFile = ТекстКоординат(QStringLiteral("f.mif"), mifBytes, stated);
    if (!mifFile.ok()) return 0;
    const QString& mif = mifFile.текст;
    QStringList mid;
    if (cut >= 0) {
        const ТекстФайлаКоординат midFile = ТекстКоординат(QStringLiteral("f.mid"), bytes.sliced(cut + 1), stated);
        if (midFile.ok()) mid = СтрокиТекста(midFile.текст);
    }
    ТочкиИзФайла r;
    СписокТочек catalogue;
    ПриемТочек in{r, size % 2 == 0, &catalogue, true, true};
    // The MID columns taken, or none: then no row refuses the file.
    const СтолбцыMID columns = size % 5 == 0 ? СтолбцыMID{} : СтолбцыMID{1, 2, 3};
    ЧитатьMIF(mif, mid, columns, size % 3 == 0, in);
    if (r.точки.size() > size_t(СтрокиТекста(mif).size()) * 5 + 5) __builtin_trap();
    if (r.отказ && (!r.точки.empty() || catalogue.size() != 0)) __builtin_trap();
    // Every point kept has joined the catalogue (a point object on a point adds an entry of its own).
    if (catalogue.size() < r.точки.size()) __builtin_trap();
    if (mifchecks::точкаНеИзСтроки(mif, r)) __builtin_trap();
    if (mifchecks::строкаБезТочки(mif, r)) __builtin_trap();
    for (const std::optional<QString>& other :
         {mifchecks::предложенияИначе(mif), mifchecks::строкиСКавычками(mif)}) {
        if (!other) continue;
        ТочкиИзФайла again;
        СписокТочек catalogue2;
        ПриемТочек in2{again, size % 2 == 0, &catalogue2, true, true};
        ЧитатьMIF(*other, mid, columns, size % 3 == 0, in2);
        if (!ОдноЧтение(r, again)) __builtin_trap();
    }
    // A row has as many fields as the counting of them says (quotes doubled inside or not).
    const QString delimiter = ЗаголовокФайлаMIF(mif).разделитель;
    for (const QString& row : mid)
        if (ЧислоПолейMID(row, delimiter) != ПоляMID(row, delimiter).size()) __builtin_trap();
    return 0;
}
