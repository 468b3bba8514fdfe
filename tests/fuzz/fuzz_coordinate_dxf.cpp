// DXF drawings of any origin: the reader takes any bytes, and every point it
// gives is a place the file writes, its east and north of one vertex of an
// entity it reads; a file whose pairs break off is refused, and a refusal
// gives none; a reading that says nothing was skipped left no place of the
// entities it reads out. A class is known wherever its CLASSES section
// stands: declared again before the text, it changes nothing.
#include "DxfAsWritten.h"
#include "SameReading.h"
#include "import/coordinates/CoordinateReaders.h"
#include "import/coordinates/CoordinateText.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // Decoded as the import decodes a drawing: by its version and code page (the reader opens escapes).
    const QByteArrayView bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    const ТекстФайлаКоординат file = ТекстКоординат(QStringLiteral("f.dxf"), bytes, КодировкаDXF(bytes));
    if (!file.ok()) return 0;
    const QString& text = file.текст;
    ТочкиИзФайла r;
    СписокТочек catalogue;
    ПриемТочек in{r, size % 2 == 0, &catalogue, true, false};
    ЧитатьDXF(text, in);
    const size_t lines = size_t(СтрокиТекста(text).size());
    if (r.точки.size() > lines || r.контуры.size() > r.точки.size()) __builtin_trap();
    // Every point kept has joined the catalogue, named as the point is.
    if (catalogue.size() != r.точки.size()) __builtin_trap();
    for (size_t i = 0; i < r.точки.size(); ++i)
        if (catalogue[i].Имя != r.точки[i].Имя || catalogue[i].X != r.точки[i].X) __builtin_trap();
    for (size_t i = 1; i < r.контуры.size(); ++i)
        if (r.контуры[i] <= r.контуры[i - 1]) __builtin_trap();
    if (!КакЗаписаноDXF(text, r) || !НичегоНеПотеряноDXF(text, r)) __builtin_trap();
    QStringList classes;
    if (КлассыDXF(text, classes) && !classes.isEmpty()) {
        ТочкиИзФайла again;
        СписокТочек catalogue2;
        ПриемТочек in2{again, size % 2 == 0, &catalogue2, true, false};
        ЧитатьDXF(СКлассамиВНачале(text, classes), in2);
        // Only the line a refusal names moves.
        if (again.отказ) again.сообщение = r.сообщение;
        if (!ОдноЧтение(r, again)) __builtin_trap();
    }
    return 0;
}
