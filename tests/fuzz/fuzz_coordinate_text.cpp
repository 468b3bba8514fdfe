// Coordinate files of points come from any program or by hand: the line
// readers (delimited text, CSV, total stations, object files) take any bytes.
#include "import/coordinates/CoordinateReaders.h"
#include "import/coordinates/ImportParameters.h"
#include "import/coordinates/CoordinateText.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 2) return 0;
    // The first bytes choose the text layout: separator and the three columns.
    ::ПараметрыТекста& p = ИмпортКоординат.ПараметрыТекста;
    p.Разделитель[0] = QChar(char16_t(data[0] % 3 == 0 ? ' ' : data[0] % 3 == 1 ? '\t' : ';'));
    p.СОбозначениями[0] = data[0] & 4;
    p.МногоПробеловКакОдин[0] = data[0] & 8;
    p.УдалитьНачальныеПробелы[0] = data[0] & 16;
    p.Столбцы = {data[1] % 5, (data[1] / 5) % 5, (data[1] / 25) % 5};
    // Decoded as the import decodes a file the user picked: by its bytes.
    const ТекстФайлаКоординат file = ТекстКоординат(
        QStringLiteral("f.txt"), QByteArrayView(reinterpret_cast<const char*>(data + 2), qsizetype(size - 2)));
    if (!file.ok()) return 0;
    const QString& text = file.текст;
    const qsizetype lines = СтрокиТекста(text).size() + 1;
    const auto bounded = [&](const ТочкиИзФайла& r) {
        if (qsizetype(r.точки.size()) > lines) __builtin_trap();
    };
    bounded(ЧитатьТекст(text));
    // The check of the text window's OK walks the same lines.
    ПроверитьСтолбцыТекста(p, 0, &text, QStringLiteral("f.txt"));
    bounded(ЧитатьCSV(text));
    bounded(ЧитатьLeica(text));
    bounded(Читать2ТА5(text));
    const УчасткиФайлаОбъектов f = РазобратьФайлОбъектов(text);
    for (int plot : f.номера)
        bounded(ТочкиУчастка(f.строки, plot));
    return 0;
}
