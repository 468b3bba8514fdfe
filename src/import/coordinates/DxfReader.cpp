// The entities of an ASCII DXF file as contours of points. Group codes and
// values are compared without their padding; pairs are taken two lines at a
// time from the first line, and a value's "\U+" escapes are opened only once
// it is paired, so an escaped character can never shift the pairs.
#include "core/Text.h"
#include "import/coordinates/CoordinateReaders.h"
#include "import/coordinates/CoordinateText.h"

#include <optional>

namespace {

// Whether the characters hold a backslash, four at a time: most values of a
// drawing hold none, and this spares them the search for an escape.
bool обратнаяЧерта(QStringView v) {
    const char16_t* c = v.utf16();
    const qsizetype n = v.size();
    if (n < 4) {
        for (qsizetype i = 0; i < n; ++i)
            if (c[i] == u'\\') return true;
        return false;
    }
    for (qsizetype i = 0; i + 4 <= n; i += 4)
        if (РавныеСреди4(c + i, u'\\')) return true;
    return РавныеСреди4(c + n - 4, u'\\') != 0; // the last four, over the tail
}

enum class Фигура { Нет, LwPolyline, Polyline, Простая };

struct ЧтениеDXF {
    ПриемТочек& приём;
    Фигура фигура = Фигура::Нет;
    bool перваяВершина = false;        // a POLYLINE's first VERTEX has been seen
    bool закреплен = false;            // the figure is an open one
    bool новыйКонтур = false;          // the next point begins a contour
    int начало = -1;                   // index of the figure's first point
    bool испорчена = false;            // the figure's flags are no whole number: it is skipped
    double x = 0, y = 0;               // pending north and east
    bool ждет = false;                 // a coordinate is pending
    bool естьX = false, естьY = false; // the pending point's north and east were given
    bool неЧисло = false;              // one of them is not a number as a whole

    bool вершиныБерутся() const {
        return фигура == Фигура::LwPolyline || фигура == Фигура::Простая ||
               (фигура == Фигура::Polyline && перваяВершина);
    }
    // A value of the pending point: its number when the value is one as a whole.
    void координата(QStringView v, double& to, bool& given) {
        given = true;
        if (!ЧислоЦеликом(v, to)) неЧисло = true;
        ждет = true;
    }
    void забыть() { ждет = естьX = естьY = неЧисло = false; }
    void добавить() {
        const bool readable = естьX && естьY && !неЧисло;
        забыть();
        ТочкиИзФайла& out = приём.итог;
        if (испорчена) return;
        if (!readable) {
            ++out.пропущено;
            return;
        }
        if (новыйКонтур) {
            out.контуры.push_back(int(out.точки.size()));
            начало = int(out.точки.size());
            новыйКонтур = false;
        }
        приём.добавить(x, y, QString());
    }
    // The flag of an open figure set on every point it gave.
    void закончитьФигуру() {
        ТочкиИзФайла& out = приём.итог;
        ТочкиИмпорта& points = out.точки;
        if (испорчена) {
            ++out.пропущеноОбъектов;
            if (начало >= 0) приём.убратьС(size_t(начало));
        } else if (начало >= 0) {
            for (size_t i = size_t(начало); i < points.size(); ++i)
                points[i].КонтурЗакреплен = закреплен;
        }
        начало = -1;
        испорчена = false;
    }
    void начатьФигуру(Фигура f, bool open) {
        закончитьФигуру();
        фигура = f;
        перваяВершина = false;
        закреплен = open;
        новыйКонтур = true;
    }
    void код0(QStringView v) {
        if (ждет && вершиныБерутся()) добавить();
        забыть();
        if (v == u"VERTEX") {
            if (фигура == Фигура::Polyline) перваяВершина = true;
            return;
        }
        if (v == u"LWPOLYLINE")
            начатьФигуру(Фигура::LwPolyline, true);
        else if (v == u"POLYLINE")
            начатьФигуру(Фигура::Polyline, true);
        else if (v == u"LINE" || v == u"POINT" || v == u"CIRCLE")
            начатьФигуру(Фигура::Простая, true);
        else {
            закончитьФигуру();
            фигура = Фигура::Нет;
            перваяВершина = false;
        }
    }
    void пара(QStringView c, QStringView v) {
        if (c == u"0")
            код0(v);
        else if (c == u"70") {
            // The figure's own flags: 1 closes it. A vertex's flags say nothing of it.
            if (фигура == Фигура::LwPolyline || (фигура == Фигура::Polyline && !перваяВершина)) {
                double flags = 0;
                const std::optional<qint64> whole =
                    ЧислоЦеликом(v, flags) ? ЦелоеВПределах(flags, -32768, 65535) : std::nullopt;
                if (whole && double(*whole) == flags)
                    закреплен = (*whole & 1) == 0;
                else
                    испорчена = true;
            }
        } else if (c == u"10" || c == u"11") {
            // A value of 10 begins a polyline's next vertex, of 11 a line's end.
            if (ждет && фигура == (c == u"10" ? Фигура::LwPolyline : Фигура::Простая)) добавить();
            естьX = неЧисло = false;
            координата(v, y, естьY);
        } else if (c == u"20" || c == u"21") {
            координата(v, x, естьX);
        }
    }
};

} // namespace

void ЧитатьDXF(const QString& text, ПриемТочек& приём) {
    ЧтениеDXF r{приём};
    приём.итог.точки.reserve(приём.итог.точки.size() + size_t(ЧислоСтрокТекста(text) / 4));
    bool section = false, entities = false;
    QStringView code;
    bool codeRead = false;
    QString opened;
    ДляСтрокТекста(text, [&](QStringView line) {
        if (!codeRead) {
            code = line;
            codeRead = true;
            return;
        }
        codeRead = false;
        const QStringView c = code.trimmed();
        QStringView v = line.trimmed();
        if (обратнаяЧерта(v) && v.contains(u"\\U+")) {
            opened = РаскрытьЭкраныDXF(v.toString());
            v = opened;
        }
        if (c == u"0" && v == u"SECTION") section = true;
        if (!section) return;
        if (entities) {
            r.пара(c, v);
            if (c == u"0" && v == u"ENDSEC") section = entities = false;
        } else if (c == u"0" && v == u"ENDSEC") {
            section = false;
        } else if (c == u"2" && v == u"ENTITIES") {
            entities = true;
        }
    });
    r.закончитьФигуру();
}
