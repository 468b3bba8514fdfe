// Coordinate files of the Leica TC307 and 2ТА5 total stations: one point a
// line, fields separated by blanks, decimal commas allowed.
#include "import/coordinates/CoordinateReaders.h"

#include "core/Text.h"

namespace {

ТочкиИзФайла читать(const QString& text, int fieldsNeeded, int nameField) {
    QString plain = text;
    plain.replace(u',', u'.');
    ТочкиИзФайла out;
    const QStringList lines = СтрокиТекста(plain);
    out.точки.reserve(size_t(lines.size()));
    for (const QString& raw : lines) {
        const QString line = БезПробеловПоКраям(raw);
        if (line.isEmpty() || !line.contains(u' ')) continue;
        const QStringList fields = line.split(u' ', Qt::SkipEmptyParts);
        if (fields.size() < fieldsNeeded) continue;
        ТочкаЧертежа t;
        t.Имя = fields[nameField];
        t.X = ЗначениеЧисла(fields[nameField + 1]);
        t.Y = ЗначениеЧисла(fields[nameField + 2]);
        out.точки.push_back(std::move(t));
    }
    return out;
}

} // namespace

ТочкиИзФайла ЧитатьLeica(const QString& text) {
    return читать(text, 3, 0);
}

ТочкиИзФайла Читать2ТА5(const QString& text) {
    return читать(text, 5, 2);
}
