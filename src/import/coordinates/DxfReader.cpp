// The entities of an ASCII DXF file as contours of points. Pairs are taken
// two lines at a time from the first line, and each code line must be a
// group code: one that is not is itself damaged, or a line was lost or added
// before it, so every later pair may pair a code with the wrong value and the
// file is refused. A value's "\U+" escapes are opened only once it is paired,
// so an escaped character can never shift the pairs. A comment (group 999)
// may stand anywhere and is passed over.
#include "core/Text.h"
#include "import/coordinates/CoordinateReaders.h"
#include "import/coordinates/CoordinateText.h"

#include <QFileInfo>
#include <QHash>
#include <QSet>
#include <algorithm>
#include <optional>
#include <string_view>
#include <utility>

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

bool пробел(char16_t c) {
    return c == u' ' || c == u'\t';
}

// A group code: a whole number of the range codes take (-5 to 1071), with
// blanks about it.
std::optional<int> кодГруппы(QStringView line) {
    const char16_t* c = line.utf16();
    const char16_t* end = c + line.size();
    while (c != end && пробел(*c))
        ++c;
    while (end != c && пробел(end[-1]))
        --end;
    bool minus = false;
    if (c != end && (*c == u'-' || *c == u'+')) minus = *c++ == u'-';
    if (c == end || end - c > 4) return std::nullopt;
    int v = 0;
    for (; c != end; ++c) {
        if (*c < u'0' || *c > u'9') return std::nullopt;
        v = v * 10 + (*c - u'0');
    }
    if (minus) v = -v;
    if (v < -5 || v > 1071) return std::nullopt;
    return v;
}

// The names of the entity kinds a DXF of any version writes in its ENTITIES
// section, sorted. Kinds that come with an application (surfaces of a civil
// package, express tools, dynamic block parameters) are declared in the
// drawing's CLASSES section instead.
// clang-format off
constexpr std::u16string_view видыОбъектов[] = {
    u"3DFACE", u"3DLINE", u"3DSOLID", u"ACAD_PROXY_ENTITY", u"ACAD_TABLE", u"ARC", u"ARC_DIMENSION",
    u"ATTDEF", u"ATTRIB", u"BODY", u"CAMERA", u"CIRCLE", u"DGNUNDERLAY", u"DIMENSION", u"DWFUNDERLAY",
    u"ELLIPSE", u"EXTRUDEDSURFACE", u"GEOPOSITIONMARKER", u"HATCH", u"HELIX", u"IMAGE", u"INSERT",
    u"LARGE_RADIAL_DIMENSION", u"LEADER", u"LIGHT", u"LINE", u"LOFTEDSURFACE", u"LWPOLYLINE", u"MESH",
    u"MLEADER", u"MLINE", u"MPOLYGON", u"MTEXT", u"MULTILEADER", u"NURBSURFACE", u"OLE2FRAME", u"OLEFRAME",
    u"PDFUNDERLAY", u"PLANESURFACE", u"POINT", u"POINTCLOUD", u"POINTCLOUDEX", u"POLYLINE", u"RAY", u"REGION",
    u"REVOLVEDSURFACE", u"SECTIONOBJECT", u"SEQEND", u"SHAPE", u"SOLID", u"SPLINE", u"SURFACE",
    u"SWEPTSURFACE", u"TEXT", u"TOLERANCE", u"TRACE", u"UNDERLAY", u"VERTEX", u"VIEWPORT", u"WIPEOUT",
    u"XLINE",
};
// clang-format on
static_assert(std::is_sorted(std::begin(видыОбъектов), std::end(видыОбъектов)));

// Whether the name is an entity kind of a DXF, or a class the drawing declares.
bool видОбъекта(QStringView v, const QSet<QString>& classes) {
    const std::u16string_view name(v.utf16(), size_t(v.size()));
    return std::binary_search(std::begin(видыОбъектов), std::end(видыОбъектов), name) ||
           (!classes.isEmpty() && classes.contains(v.toString()));
}

// A place being read: its east (group 10 or 11) and north (20 or 21).
struct Вершина {
    double east = 0, north = 0;
    bool начата = false, естьE = false, естьN = false;
    bool неЧисло = false; // a value that is no number as a whole, or holds a blank
    bool повтор = false;  // a value given twice, or one out of its place: which one holds is unknown
    void задать(QStringView v, double& to, bool& given) {
        if (given) повтор = true;
        given = начата = true;
        if (!ЧислоБезПробелов(v, to)) неЧисло = true;
    }
    bool цела() const { return естьE && естьN && !неЧисло && !повтор; }
};

// The entity being read: LWPOLYLINE; POLYLINE before its first VERTEX, its
// VERTEX; LINE, POINT, CIRCLE; any other (passed over).
enum class Объект { Другой, LwPolyline, Polyline, Vertex, Line, Point, Circle };

struct ЧтениеDXF {
    ПриемТочек& приём;
    QSet<QString> классы{}; // the entity names the CLASSES section declares
    Объект объект = Объект::Другой;
    Вершина в[2]{};                    // a LINE's start and end; the one place of the others
    int частьЛинии = 0;                // 1 once a LINE's end has begun
    bool вПолилинии = false;           // between a POLYLINE and its SEQEND
    bool фигура = false;               // a figure (contour) is being read
    bool закреплен = false;            // the figure is an open one
    bool новыйКонтур = false;          // the next point begins a contour
    int начало = -1;                   // index of the figure's first point
    bool испорчена = false;            // the figure is damaged: it is skipped whole
    int пропущеноДо = 0;               // the lines skipped before the figure
    int вершин = 0;                    // the vertices a LWPOLYLINE holds
    std::optional<qint64> объявлено{}; // the vertices its group 90 declares
    bool сироты = false;               // VERTEX entities after a damaged entity: counted with it
    bool слой = false, метка = false;  // the entity gave its layer (8) and handle (5)
    bool слитый = false;               // it holds two entities, one's code 0 lost: counted
    bool доОбъектов = true;            // no entity of the section has begun
    // The entities counted for a name of no kind, by name: a class a CLASSES
    // section after them declares, they are no damage. Each is counted less
    // the VERTEX of no polyline right after it (SEQEND passed over), which
    // counts were its name known.
    QHash<QString, int> безВида{};
    int* последнийБезВида = nullptr; // the count of the last of them, while such a VERTEX may follow it

    void вершина(Вершина& w) {
        const Вершина place = std::exchange(w, {});
        if (!place.цела()) {
            ++приём.итог.пропущено;
            return;
        }
        ТочкиИзФайла& out = приём.итог;
        if (новыйКонтур) {
            out.контуры.push_back(int(out.точки.size()));
            начало = int(out.точки.size());
            новыйКонтур = false;
        }
        приём.добавить(place.north, place.east, QString());
    }
    // The places of the entity that ends, each counted when it cannot be read.
    void закончитьОбъект() {
        switch (объект) {
        case Объект::LwPolyline:
            if (в[0].начата) вершина(в[0]);
            break;
        case Объект::Vertex:
        case Объект::Point:
        case Объект::Circle:
            вершина(в[0]);
            break;
        case Объект::Line:
            вершина(в[0]);
            вершина(в[1]);
            break;
        default:
            break;
        }
        в[0] = в[1] = {};
        частьЛинии = 0;
        объект = Объект::Другой;
    }
    // The flag of an open figure set on every point it gave; a damaged one
    // taken back whole, with the lines counted inside it.
    void закончитьФигуру() {
        if (!фигура) return;
        ТочкиИзФайла& out = приём.итог;
        if (объявлено && *объявлено != вершин) испорчена = true;
        if (испорчена) {
            ++out.пропущеноОбъектов;
            out.пропущено = пропущеноДо;
            if (начало >= 0) приём.убратьС(size_t(начало));
            сироты = true;
        } else if (начало >= 0) {
            for (size_t i = size_t(начало); i < out.точки.size(); ++i)
                out.точки[i].КонтурЗакреплен = закреплен;
        }
        фигура = испорчена = false;
        начало = -1;
        вершин = 0;
        объявлено.reset();
    }
    void начатьФигуру(Объект kind) {
        объект = kind;
        фигура = закреплен = новыйКонтур = true;
        пропущеноДо = приём.итог.пропущено;
    }
    // The end of the entities: a POLYLINE still open lost its SEQEND.
    void конец() {
        закончитьОбъект();
        if (вПолилинии) испорчена = true;
        вПолилинии = false;
        закончитьФигуру();
    }
    // A layer or handle given twice: the pairs of two entities run together
    // (the second one's code 0 was damaged), so some of them may be lost.
    void слиты() {
        if (фигура)
            испорчена = true;
        else if (!слитый)
            ++приём.итог.пропущеноОбъектов;
        слитый = true;
    }
    void код0(QStringView v) {
        if (последнийБезВида && v != u"SEQEND") {
            if (v == u"VERTEX") --*последнийБезВида;
            последнийБезВида = nullptr;
        }
        закончитьОбъект();
        слой = метка = слитый = доОбъектов = false;
        bool counted = false; // the damage this entity shows is counted already
        if (вПолилинии) {
            if (v == u"VERTEX") {
                объект = Объект::Vertex;
                return;
            }
            вПолилинии = false;
            if (v != u"SEQEND") испорчена = counted = true; // another entity began before its SEQEND
        }
        закончитьФигуру();
        if (v == u"VERTEX") { // a vertex of no polyline: the polyline's entity was damaged
            if (!сироты) ++приём.итог.пропущеноОбъектов;
            сироты = true;
            return;
        }
        if (v == u"SEQEND") return; // of an INSERT's attributes, or of a polyline counted as damaged
        if (v == u"LWPOLYLINE")
            начатьФигуру(Объект::LwPolyline);
        else if (v == u"POLYLINE") {
            начатьФигуру(Объект::Polyline);
            вПолилинии = true;
        } else if (v == u"LINE")
            начатьФигуру(Объект::Line);
        else if (v == u"POINT")
            начатьФигуру(Объект::Point);
        else if (v == u"CIRCLE")
            начатьФигуру(Объект::Circle);
        else if (!видОбъекта(v, классы)) {
            if (!counted) {
                ++приём.итог.пропущеноОбъектов;
                последнийБезВида = &безВида[v.toString()]; // no name is added before it is read again
                ++*последнийБезВида;
            }
            сироты = true;
            return;
        } else if (counted) {
            return;
        }
        сироты = false;
    }
    // The classes declared after entities of their names: those are no damage.
    void классыПосле() {
        for (auto it = безВида.cbegin(); it != безВида.cend(); ++it)
            if (классы.contains(it.key())) приём.итог.пропущеноОбъектов -= it.value();
    }
    // A whole number of a group of the figure: its flags or its count.
    std::optional<qint64> целое(QStringView v, qint64 most) {
        double value = 0;
        const std::optional<qint64> whole =
            ЧислоБезПробелов(v, value) ? ЦелоеВПределах(value, -32768, most) : std::nullopt;
        if (!whole || double(*whole) != value) {
            испорчена = true;
            return std::nullopt;
        }
        return whole;
    }
    // The figure's own flags: 1 closes it.
    void флаги(QStringView v) {
        if (const auto flags = целое(v, 65535)) закреплен = (*flags & 1) == 0;
    }
    // A LWPOLYLINE's vertex begins: the one before it ends.
    void следующаяВершина() {
        if (в[0].начата) вершина(в[0]);
        ++вершин;
    }
    void пара(int c, QStringView v) {
        if (c == 0) {
            код0(v);
            return;
        }
        if (доОбъектов) { // the first entity's code 0 was lost: its pairs stand alone
            if (!слитый) ++приём.итог.пропущеноОбъектов;
            слитый = true;
            return;
        }
        if (c == 8 || c == 5) {
            bool& given = c == 8 ? слой : метка;
            if (given) слиты();
            given = true;
        }
        // A place group no entity read here has (12 to 18, 22 to 28, and a
        // line's end elsewhere): a damaged code of a place, whose value may be
        // the one the place beside it lacks.
        const bool foreign = (c > 10 && c < 19) || (c > 20 && c < 29);
        switch (объект) {
        case Объект::LwPolyline:
            // Group 10 begins a vertex; a group 20 after its vertex's own
            // begins one whose 10 is missing; a foreign place group stands in
            // its vertex, or in the next one when this one is whole.
            if (foreign) {
                if (!в[0].начата || (в[0].естьE && в[0].естьN)) следующаяВершина();
                в[0].начата = в[0].повтор = true;
            } else if (c == 10) {
                следующаяВершина();
                в[0].задать(v, в[0].east, в[0].естьE);
            } else if (c == 20) {
                if (!в[0].начата || в[0].естьN) следующаяВершина();
                в[0].задать(v, в[0].north, в[0].естьN);
            } else if (c == 70) {
                флаги(v);
            } else if (c == 90) {
                if (объявлено) испорчена = true;
                объявлено = целое(v, 1'000'000'000);
            }
            break;
        case Объект::Polyline: // its own 10 and 20 are no vertex
            if (c == 70) флаги(v);
            break;
        case Объект::Line:
        case Объект::Vertex:
        case Объект::Point:
        case Объект::Circle: {
            // A LINE's end is 11 and 21; every other place 10 and 20.
            const int at = c % 10 == 1 && объект == Объект::Line ? 1 : 0;
            const bool east = c == 10 || (at == 1 && c == 11), north = c == 20 || (at == 1 && c == 21);
            if (!east && !north) {
                if (foreign && объект == Объект::Vertex)
                    в[0].повтор = true;
                else if (foreign)
                    испорчена = true;
                break;
            }
            // A LINE's start comes before its end: a value of the start after
            // the end began is out of its place, as when two lines' pairs ran together.
            if (at < частьЛинии) испорчена = true;
            частьЛинии = std::max(частьЛинии, at);
            Вершина& w = в[at];
            if (east)
                w.задать(v, w.east, w.естьE);
            else
                w.задать(v, w.north, w.естьN);
            // A place given twice in an entity of one or two places: its pairs
            // ran into another's, and the entity is skipped whole.
            if (w.повтор && объект != Объект::Vertex) испорчена = true;
            break;
        }
        default:
            break;
        }
    }
};

} // namespace

void ЧитатьDXF(const QString& text, ПриемТочек& приём, const QString& path) {
    ТочкиИзФайла& out = приём.итог;
    const size_t pointsBefore = out.точки.size();
    const int skippedBefore = out.пропущено, objectsBefore = out.пропущеноОбъектов;
    ЧтениеDXF r{приём};
    out.точки.reserve(out.точки.size() + size_t(ЧислоСтрокТекста(text) / 4));
    const QString name = path.isEmpty() ? QString() : u'«' + QFileInfo(path).fileName() + u'»';
    QString refusal;
    const auto damaged = [&](const QString& why) {
        refusal = QStringLiteral("Файл ") + (name.isEmpty() ? QString() : name + u' ') +
                  QStringLiteral("поврежден: ") + why + QStringLiteral(" Импорт не выполнен.");
    };
    // The section being read; a section's name is its first pair.
    enum class Раздел { Нет, Имя, Другой, Классы, Объекты } раздел = Раздел::Нет;
    bool done = false, sawEntities = false;
    int code = 0;
    bool codeRead = false;
    qsizetype line = 0, blankCode = 0;
    QString opened;
    // A code line that is none: the code is damaged, or a line before it was lost or added.
    const QString codeDamaged = QStringLiteral(" Либо поврежден сам код, либо перед этой строкой потеряна "
                                               "или вставлена лишняя строка.");
    ДляСтрокТекста(text, [&](QStringView raw) {
        ++line;
        if (done) return;
        if (blankCode != 0) {
            // A blank where a code stands is the end of the file only when nothing follows it.
            if (!raw.trimmed().isEmpty()) {
                damaged(QStringLiteral("строка %1 пуста, а в ней должен стоять код группы (целое число).")
                            .arg(blankCode) +
                        codeDamaged);
                done = true;
            }
            return;
        }
        if (!codeRead) {
            const std::optional<int> c = кодГруппы(raw);
            if (c) {
                code = *c;
                codeRead = true;
            } else if (raw.trimmed().isEmpty()) {
                blankCode = line;
            } else {
                const QString shown = raw.trimmed().left(40).toString();
                damaged(QStringLiteral("в строке %1 должен стоять код группы (целое число), а стоит «%2».")
                            .arg(line)
                            .arg(shown) +
                        codeDamaged);
                done = true;
            }
            return;
        }
        codeRead = false;
        if (code == 999) return; // a comment, wherever it stands
        QStringView v = raw.trimmed();
        if (обратнаяЧерта(v) && v.contains(u"\\U+")) {
            opened = РаскрытьЭкраныDXF(v.toString());
            v = opened;
        }
        if (code == 0 && (v == u"EOF" || v == u"SECTION")) {
            // A section begun inside the entities ends them (their ENDSEC was lost).
            if (раздел == Раздел::Объекты) r.конец();
            done = v == u"EOF";
            раздел = Раздел::Имя;
            return;
        }
        const bool end = code == 0 && v == u"ENDSEC";
        switch (раздел) {
        case Раздел::Нет:
            break;
        case Раздел::Имя:
            if (code == 2 && v == u"ENTITIES") {
                раздел = Раздел::Объекты;
                sawEntities = r.доОбъектов = true;
            } else {
                раздел = end ? Раздел::Нет : code == 2 && v == u"CLASSES" ? Раздел::Классы : Раздел::Другой;
            }
            break;
        case Раздел::Объекты:
            if (end) {
                r.конец();
                раздел = Раздел::Нет;
            } else {
                r.пара(code, v);
            }
            break;
        case Раздел::Классы:
            if (code == 1) r.классы.insert(v.toString()); // the entity name of a CLASS
            [[fallthrough]];
        case Раздел::Другой:
            if (end) раздел = Раздел::Нет;
            break;
        }
    });
    if (refusal.isEmpty() && !done && раздел == Раздел::Объекты)
        damaged(QStringLiteral("он обрывается на строке %1, раздел ENTITIES не закончен.").arg(line));
    if (refusal.isEmpty() && !sawEntities)
        damaged(QStringLiteral("в нем нет раздела ENTITIES с объектами чертежа."));
    if (refusal.isEmpty()) {
        r.классыПосле();
        приём.назвать();
        return;
    }
    приём.убратьС(pointsBefore);
    out.пропущено = skippedBefore;
    out.пропущеноОбъектов = objectsBefore;
    out.отказ = true;
    out.сообщение = refusal;
}
