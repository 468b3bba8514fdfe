/*
 * Reloads the three label style records from the settings fields, parsing the font name, size,
 * bold, italic, underline and colour fields for each of the point, parcel and length suffixes.
 */
#include "drawing/LabelFonts.h"

#include "core/Text.h"
#include "definitions/Definitions.h"
#include "mainwindow/Form1.h"

#include <cmath>
#include <limits>

namespace {

constexpr const char16_t* СуффиксыПодписей[] = {u"Точек", u"Уч", u"Дл"};

} // namespace

void ПараметрыСимволов(const Form1& form) {
    ШрифтПодписей.fill(ШрифтПодписи{});
    for (size_t i = 0; i < ШрифтПодписей.size(); ++i) {
        ШрифтПодписи& f = ШрифтПодписей[i];
        const QString k = QString::fromUtf16(СуффиксыПодписей[i]);
        // A field the version does not have leaves its value as cleared.
        auto text = [&](const char* prefix, QString& out) {
            const int row = НомерЗакладки(QString::fromUtf8(prefix) + k);
            if (row < 0) return false;
            // The bookmark row is used unchanged as the field id, which is that of copy 1.
            out = form.ЗначениеПоля(row);
            return true;
        };
        QString t;
        text("МПШрифт", f.name);
        if (text("МПРазмер", t))
            f.size = float(ЗначениеЧисла(QStringLiteral("0") + QString(t).replace(u',', u'.')));
        if (text("МПЖирный", t)) f.bold = ЛогическоеЗначение(t);
        if (text("МПКурсив", t)) f.italic = ЛогическоеЗначение(t);
        if (text("МППодч", t)) f.underline = ЛогическоеЗначение(t);
        if (text("МПЦвет", t)) {
            const QString c = ОбрезатьПробелы(t);
            // An empty field becomes −1; a value that cannot be parsed or exceeds qint32 keeps the
            // cleared 0, and 255.6 gives 256.
            if (c.isEmpty()) {
                f.colour = -1;
            } else {
                bool ok = false;
                const double v = QString(QStringLiteral("0") + c).replace(u',', u'.').toDouble(&ok);
                if (ok && std::isfinite(v) && std::abs(v) <= std::numeric_limits<qint32>::max())
                    f.colour = qint32(std::nearbyint(v));
            }
        }
    }
}
