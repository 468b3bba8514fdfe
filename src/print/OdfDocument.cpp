/*
 * Builds an ODF text document on top of a package. Shapes are recorded as service names with
 * property lists and pictures as file bytes, and nothing becomes XML until Сериализовать. That
 * method reparses content.xml and styles.xml from the package, adds one draw element per known
 * shape, either before the body's first content or inside a paragraph of a text, and shares
 * automatic styles, dash patterns and markers through Styles. Записать puts the new XML and the
 * pictures into a copy of the package; Сохранить writes an .odt directly or converts one made in a
 * temporary folder.
 */
#include "print/OdfDocument.h"

#include "platform/office/TreeBudget.h"

#include <QBuffer>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QTemporaryDir>
#include <QUrl>
#include <pugixml.hpp>

#include <cmath>
#include <cstdio>
#include <string>
#include <unordered_map>

namespace {

// Property names match whatever their case, so "setSize" and "SetSize" are one property.
bool sameName(const char* a, const char* b) {
    return qstricmp(a, b) == 0;
}

// The properties the serializer reads, known by the office's name (case ignored).
enum class Имя : unsigned char {
    Other,
    LineColor,
    LineWidth,
    LineStyle,
    LineDash,
    LineStartName,
    LineEndName,
    FillStyle,
    FillColor,
    TextWrap,
    LayerName,
    ZOrder,
    Position,
    Size,
    AnchorType,
    RelativeHorizontalPosition,
    RelativeVerticalPosition
};
// Unknown names are kept too, as Other, so each address is checked against the table once per
// thread; a pointer whose text later changes would keep its first answer.
Имя nameOf(const char* name) {
    // Names are literals of the services: the answer is kept by address.
    thread_local std::unordered_map<const char*, Имя> known;
    if (auto it = known.find(name); it != known.end()) return it->second;
    static const std::pair<const char*, Имя> table[] = {
        {"LineColor", Имя::LineColor},
        {"LineWidth", Имя::LineWidth},
        {"LineStyle", Имя::LineStyle},
        {"LineDash", Имя::LineDash},
        {"LineStartName", Имя::LineStartName},
        {"LineEndName", Имя::LineEndName},
        {"FillStyle", Имя::FillStyle},
        {"FillColor", Имя::FillColor},
        {"TextWrap", Имя::TextWrap},
        {"LayerName", Имя::LayerName},
        {"ZOrder", Имя::ZOrder},
        {"Position", Имя::Position},
        {"SetPosition", Имя::Position},
        {"Size", Имя::Size},
        {"setSize", Имя::Size},
        {"AnchorType", Имя::AnchorType},
        {"RelativeHorizontalPosition", Имя::RelativeHorizontalPosition},
        {"RelativeVerticalPosition", Имя::RelativeVerticalPosition},
    };
    Имя id = Имя::Other;
    for (const auto& [n, v] : table)
        if (sameName(n, name)) id = v;
    known.emplace(name, id);
    return id;
}

// Searched from the end, so when a property was set more than once the last value wins.
const ЗначениеСвойства* findIn(const std::vector<Свойство>& props, const char* name) {
    for (auto it = props.rbegin(); it != props.rend(); ++it)
        if (sameName(it->имя, name)) return &it->значение;
    return nullptr;
}

// Integers and doubles both count as numbers; any other kind of value, or none, gives the
// fallback.
double number(const ЗначениеСвойства* v, double fallback = 0) {
    if (!v) return fallback;
    if (const auto* i = std::get_if<std::int64_t>(v)) return double(*i);
    if (const auto* d = std::get_if<double>(v)) return *d;
    return fallback;
}

QString textOf(const ЗначениеСвойства* v) {
    if (const auto* s = v ? std::get_if<QString>(v) : nullptr) return *s;
    return {};
}

// Lengths and numbers are written with "." whatever the locale.
std::string fixed(double v, int digits) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.*f", digits, v);
    return buf;
}
// Office lengths are in hundredths of a millimetre: 2540 gives "25.40mm".
std::string mm(double hundredths) {
    return fixed(hundredths / 100.0, 2) + "mm";
}
std::string pt(double points) {
    return fixed(points, 2) + "pt";
}
// Only the low 24 bits are kept: 16711680 gives "#ff0000", and −1 wraps to "#ffffff".
std::string colour(double office) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "#%06x", unsigned(std::llround(office)) & 0xFFFFFFu);
    return buf;
}

// Which kind of element a service becomes.
enum class Вид { Line, Ellipse, Rect, Polygon, Text, Graphic, WordPicture, Unknown };
// Matched exactly, with case, unlike property names; any service not listed is Unknown and the
// serializer writes no element for it. The order of Вид must stay in step with the element table
// of Сериализовать, which is indexed by it.
Вид kindOf(const char* service) {
    static const std::pair<const char*, Вид> table[] = {
        {"com.sun.star.drawing.LineShape", Вид::Line},
        {"com.sun.star.drawing.EllipseShape", Вид::Ellipse},
        {"com.sun.star.drawing.RectangleShape", Вид::Rect},
        {"com.sun.star.drawing.PolyPolygonShape", Вид::Polygon},
        {"com.sun.star.drawing.TextShape", Вид::Text},
        {"com.sun.star.drawing.GraphicObjectShape", Вид::Graphic},
        {"Word.Shapes.AddPicture", Вид::WordPicture},
    };
    for (const auto& [name, kind] : table)
        if (std::strcmp(name, service) == 0) return kind;
    return Вид::Unknown;
}

const char* const kNamespaces[][2] = {
    {"xmlns:office", "urn:oasis:names:tc:opendocument:xmlns:office:1.0"},
    {"xmlns:style", "urn:oasis:names:tc:opendocument:xmlns:style:1.0"},
    {"xmlns:text", "urn:oasis:names:tc:opendocument:xmlns:text:1.0"},
    {"xmlns:draw", "urn:oasis:names:tc:opendocument:xmlns:drawing:1.0"},
    {"xmlns:fo", "urn:oasis:names:tc:opendocument:xmlns:xsl-fo-compatible:1.0"},
    {"xmlns:xlink", "http://www.w3.org/1999/xlink"},
    {"xmlns:svg", "urn:oasis:names:tc:opendocument:xmlns:svg-compatible:1.0"},
};

// Each prefix is declared only when the root lacks it, so declarations the package already has are
// kept.
void ensureNamespaces(pugi::xml_node root) {
    for (const auto& ns : kNamespaces)
        if (!root.attribute(ns[0])) root.append_attribute(ns[0]) = ns[1];
}

// An existing child is reused; `before` lets a new one go ahead of a sibling, as
// office:automatic-styles is put ahead of office:body.
pugi::xml_node child(pugi::xml_node parent, const char* name, pugi::xml_node before = {}) {
    if (pugi::xml_node c = parent.child(name)) return c;
    return before ? parent.insert_child_before(name, before) : parent.append_child(name);
}

// The automatic styles of content.xml and the named pieces of styles.xml
// (dash patterns, arrow heads), each made once per distinct value.
class Styles {
  public:
    // The names already in styles.xml are known from the start, so a marker of one of those names
    // is not made again.
    Styles(pugi::xml_node autoStyles, pugi::xml_node officeStyles)
        : auto_(autoStyles), office_(officeStyles) {
        for (pugi::xml_node n : officeStyles.children())
            if (const char* name = n.attribute("draw:name").value(); *name) officeNames_.emplace(name, name);
    }
    using Attrs = std::vector<std::pair<const char*, std::string>>;

    std::string graphic(const Attrs& attrs) {
        return style("graphic", "gr", "style:graphic-properties", attrs, {});
    }
    std::string paragraph(const Attrs& para, const Attrs& textProps) {
        return style("paragraph", "P", "style:paragraph-properties", para, textProps);
    }
    // The key holds all six values, so two dashes equal in all of them share one stroke-dash
    // element.
    std::string dash(const LineDashOO& d) {
        char key[160];
        std::snprintf(key, sizeof key, "dash %d %d %d %d %d %d", d.Style, d.Dots, d.DotLen, d.Dashes,
                      d.DashLen, d.Distance);
        auto it = officeNames_.find(key);
        if (it != officeNames_.end()) return it->second;
        const std::string name = "Dash_" + std::to_string(++dashes_);
        // Style is clamped to 0…3: 0 and 2 give square ends, 1 and 3 round ones.
        static const char* styles[] = {"rect", "round", "rect", "round"};
        pugi::xml_node n = office_.append_child("draw:stroke-dash");
        n.append_attribute("draw:name") = name.c_str();
        n.append_attribute("draw:style") = styles[std::clamp(d.Style, 0, 3)];
        if (d.Dots > 0) {
            n.append_attribute("draw:dots1") = d.Dots;
            n.append_attribute("draw:dots1-length") = mm(d.DotLen).c_str();
        }
        if (d.Dashes > 0) {
            n.append_attribute("draw:dots2") = d.Dashes;
            n.append_attribute("draw:dots2-length") = mm(d.DashLen).c_str();
        }
        n.append_attribute("draw:distance") = mm(d.Distance).c_str();
        officeNames_.emplace(key, name);
        return name;
    }
    // A marker is made once per name, always as the same triangle; the name itself only identifies
    // it.
    std::string marker(const std::string& name) {
        if (officeNames_.count(name)) return name;
        pugi::xml_node n = office_.append_child("draw:marker");
        n.append_attribute("draw:name") = name.c_str();
        n.append_attribute("svg:viewBox") = "0 0 20 30";
        n.append_attribute("svg:d") = "M10 0l-10 30h20z";
        officeNames_.emplace(name, name);
        return name;
    }

  private:
    // The key lists the attributes in their given order, so equal attributes in another order make
    // a second style. Names count per prefix: the first graphic style is gr1, the first paragraph
    // style P1.
    std::string style(const char* family, const char* prefix, const char* propsName, const Attrs& attrs,
                      const Attrs& textProps) {
        std::string key = family;
        for (const auto& [a, v] : attrs)
            key.append(1, '|').append(a).append(1, '=').append(v);
        key += "|T";
        for (const auto& [a, v] : textProps)
            key.append(1, '|').append(a).append(1, '=').append(v);
        auto it = names_.find(key);
        if (it != names_.end()) return it->second;
        std::string name = prefix + std::to_string(++counts_[prefix]);
        pugi::xml_node s = auto_.append_child("style:style");
        s.append_attribute("style:name") = name.c_str();
        s.append_attribute("style:family") = family;
        pugi::xml_node p = s.append_child(propsName);
        for (const auto& [a, v] : attrs)
            p.append_attribute(a) = v.c_str();
        // A text-properties element is written only when there are text properties.
        if (!textProps.empty()) {
            pugi::xml_node t = s.append_child("style:text-properties");
            for (const auto& [a, v] : textProps)
                t.append_attribute(a) = v.c_str();
        }
        names_.emplace(std::move(key), name);
        return name;
    }
    pugi::xml_node auto_, office_;
    std::unordered_map<std::string, std::string> names_, officeNames_;
    std::unordered_map<std::string, int> counts_;
    int dashes_ = 0;
};

// The graphic properties of a record: the property → attribute table.
Styles::Attrs graphicAttrs(const ЗаписьФигуры& r, Styles& styles, bool word) {
    Styles::Attrs a;
    a.reserve(16);
    bool stroke = false, fill = false;
    // Word places a picture from the margins unless told the page (1).
    const char* horizontal = word ? "page-content" : "page";
    const char* vertical = horizontal;
    for (const Свойство& p : r.свойства) {
        const ЗначениеСвойства* v = &p.значение;
        const Имя n = nameOf(p.имя);
        if (n == Имя::LineColor) {
            a.emplace_back("svg:stroke-color", colour(number(v)));
        } else if (n == Имя::LineWidth) {
            a.emplace_back("svg:stroke-width", mm(number(v)));
        } else if (n == Имя::LineStyle) {
            static const char* values[] = {"none", "solid", "dash"};
            // Out-of-range values are clamped: 7 gives "dash", −1 "none". stroke records that the
            // record chose its own outline.
            a.emplace_back("draw:stroke", values[std::clamp(int(number(v)), 0, 2)]);
            stroke = true;
        } else if (n == Имя::LineDash) {
            if (const auto* d = std::get_if<LineDashOO>(v))
                a.emplace_back("draw:stroke-dash", styles.dash(*d));
        } else if (n == Имя::LineStartName) {
            a.emplace_back("draw:marker-start", styles.marker(textOf(v).toStdString()));
            a.emplace_back("draw:marker-start-width", "0.2cm");
        } else if (n == Имя::LineEndName) {
            a.emplace_back("draw:marker-end", styles.marker(textOf(v).toStdString()));
            a.emplace_back("draw:marker-end-width", "0.2cm");
        } else if (n == Имя::FillStyle) {
            // 0 means no area; any other value a solid one.
            a.emplace_back("draw:fill", int(number(v)) == 0 ? "none" : "solid");
            fill = true;
        } else if (n == Имя::FillColor) {
            a.emplace_back("draw:fill-color", colour(number(v)));
        } else if (n == Имя::TextWrap) {
            static const char* values[] = {"none", "run-through", "parallel", "dynamic", "left", "right"};
            a.emplace_back("style:wrap", values[std::clamp(int(number(v)), 0, 5)]);
        } else if (n == Имя::LayerName) {
            a.emplace_back("style:run-through",
                           textOf(v) == QLatin1String("Hell") ? "background" : "foreground");
        } else if (n == Имя::ZOrder) { // Word: 5 sends behind the text, 4 brings in front of it
            const int z = int(number(v));
            a.emplace_back("style:wrap", "run-through");
            a.emplace_back("style:run-through", z == 5 || z == 1 ? "background" : "foreground");
        } else if (n == Имя::RelativeHorizontalPosition) {
            // 1 measures from the page, any other value from the page's content area.
            horizontal = int(number(v)) == 1 ? "page" : "page-content";
        } else if (n == Имя::RelativeVerticalPosition) {
            vertical = int(number(v)) == 1 ? "page" : "page-content";
        }
    }
    const Вид kind = kindOf(r.служба);
    // A text shape has neither outline nor area of its own; a picture no outline.
    if (!stroke && (kind == Вид::Text || kind == Вид::Graphic || kind == Вид::WordPicture))
        a.emplace_back("draw:stroke", "none");
    if (!fill && (kind == Вид::Text || kind == Вид::Graphic || kind == Вид::WordPicture))
        a.emplace_back("draw:fill", "none");
    // A text shape keeps the size it was given and puts its text at the top, without padding.
    if (kind == Вид::Text) {
        a.emplace_back("draw:auto-grow-height", "false");
        a.emplace_back("draw:auto-grow-width", "false");
        a.emplace_back("draw:textarea-vertical-align", "top");
        a.emplace_back("fo:padding", "0mm");
    }
    a.emplace_back("style:horizontal-pos", "from-left");
    a.emplace_back("style:horizontal-rel", horizontal);
    a.emplace_back("style:vertical-pos", "from-top");
    a.emplace_back("style:vertical-rel", vertical);
    return a;
}

void textAttrs(const ЗаписьФигуры& r, Styles::Attrs& para, Styles::Attrs& chars) {
    for (const Свойство& p : r.свойстваТекста) {
        const char* n = p.имя;
        const ЗначениеСвойства* v = &p.значение;
        // 2 is italic; every other value, 0 included, is normal.
        if (sameName(n, "CharPosture")) {
            chars.emplace_back("fo:font-style", int(number(v)) == 2 ? "italic" : "normal");
        } else if (sameName(n, "CharUnderline")) {
            const bool on = int(number(v)) != 0;
            chars.emplace_back("style:text-underline-style", on ? "solid" : "none");
            if (on) {
                chars.emplace_back("style:text-underline-width", "auto");
                chars.emplace_back("style:text-underline-color", "font-color");
            }
        } else if (sameName(n, "CharHeight")) {
            // One decimal: 12 gives "12.0pt".
            chars.emplace_back("fo:font-size", fixed(number(v), 1) + "pt");
        } else if (sameName(n, "CharColor")) {
            chars.emplace_back("fo:color", colour(number(v)));
        } else if (sameName(n, "ParaAdjust")) {
            static const char* values[] = {"start", "end", "justify", "center", "justify"};
            // 0 start, 1 end, 2 and 4 justify, 3 center; values outside 0…4 are clamped.
            para.emplace_back("fo:text-align", values[std::clamp(int(number(v)), 0, 4)]);
        } else if (sameName(n, "ParaLineSpacing")) {
            if (const auto* s = std::get_if<LineSpacingOO>(v)) {
                // Mode 0 is a percentage, 1 a minimum line height, 2 the spacing between lines,
                // any other an exact line height; the last three are lengths in hundredths of a
                // millimetre.
                switch (s->Mode) {
                case 0:
                    para.emplace_back("fo:line-height", std::to_string(s->height) + "%");
                    break;
                case 1:
                    para.emplace_back("style:line-height-at-least", mm(s->height));
                    break;
                case 2:
                    para.emplace_back("style:line-spacing", mm(s->height));
                    break;
                default:
                    para.emplace_back("fo:line-height", mm(s->height));
                    break;
                }
            }
        }
    }
}

// The values that make a record's graphic style, as bytes: records with equal
// keys share one style, found without formatting a single attribute.
void styleKey(const ЗаписьФигуры& r, const std::vector<Имя>& ids, Вид kind, bool word, std::string& key) {
    // ids must be the names of r.свойства in the same order, as Сериализовать builds them, since
    // value i is read from property i. Position, Size, AnchorType and unknown names are left out
    // because graphicAttrs writes nothing for them, so shapes differing only in those share a
    // style.
    key.clear();
    key.push_back(char(kind));
    key.push_back(word ? 'w' : 'p');
    for (size_t i = 0; i < ids.size(); ++i) {
        const Имя n = ids[i];
        if (n == Имя::Other || n == Имя::Position || n == Имя::Size || n == Имя::AnchorType) continue;
        key.push_back(char(n));
        const ЗначениеСвойства& v = r.свойства[i].значение;
        if (const auto* s = std::get_if<QString>(&v)) {
            // A string goes in as its UTF-16 bytes with a terminator, so "ab" followed by another
            // property cannot read the same as "a" followed by one.
            key.append(reinterpret_cast<const char*>(s->constData()), size_t(s->size()) * 2);
            key.push_back('\0');
        } else if (const auto* d = std::get_if<LineDashOO>(&v)) {
            key.append(reinterpret_cast<const char*>(d), sizeof *d);
        } else {
            // Any other kind of value, such as a point, counts as its number, which is 0 for
            // non-numbers.
            const double x = number(&v);
            key.append(reinterpret_cast<const char*>(&x), sizeof x);
        }
    }
}

// Widths and heights are written without sign, so a shape drawn leftward or upward still gets a
// positive box; x = false leaves the position to a transform.
void box(pugi::xml_node e, PointOO p, SizeOO s, bool x = true) {
    if (x) {
        e.append_attribute("svg:x") = mm(p.X).c_str();
        e.append_attribute("svg:y") = mm(p.Y).c_str();
    }
    e.append_attribute("svg:width") = mm(std::abs(s.width)).c_str();
    e.append_attribute("svg:height") = mm(std::abs(s.height)).c_str();
}

} // namespace

const ЗначениеСвойства* ЗаписьФигуры::найти(const char* name) const {
    return findIn(свойства, name);
}
const ЗначениеСвойства* ЗаписьФигуры::найтиВТексте(const char* name) const {
    return findIn(свойстваТекста, name);
}

ДокументODF::ДокументODF() : ДокументODF(office::ПакетODF::НовыйТекстовый()) {}

ДокументODF::ДокументODF(office::ПакетODF package) : package_(std::move(package)) {
    page_.документ = this;
}

ДокументODF::~ДокументODF() = default;

// The trees are not built here; only their elements are counted against one budget. On any failure
// the result is null, and error, when given, says why.
std::unique_ptr<ДокументODF> ДокументODF::Открыть(const QString& path, QString* error) {
    std::optional<office::ПакетODF> p = office::ПакетODF::Прочитать(path, error);
    if (!p) return nullptr;
    // The trees of its content and styles are made later, when the document
    // is written: their elements are counted now, before anything is built.
    office::БюджетДеревьев budget;
    QString why;
    for (const char* part : {"content.xml", "styles.xml"})
        if (!budget.взять(part, p->часть(QString::fromLatin1(part)), office::ЧтениеXML::Своё(), &why)) {
            if (error)
                *error = QStringLiteral("Документ ODF в файле ") + path + QStringLiteral(" не прочитан: ") +
                         why + u'.';
            return nullptr;
        }
    return std::unique_ptr<ДокументODF>(new ДокументODF(std::move(*p)));
}

// Texts are numbered from 1; number 0 is the text at the cursor, the body's first paragraph.
ТекстODF ДокументODF::НовыйТекст() {
    return ТекстODF{++texts_};
}

ТекстODF ДокументODF::ТекстКурсора() {
    return ТекстODF{0};
}

ЗаписьФигуры& ДокументODF::ДобавитьФигуру(const char* service, const ТекстODF* text) {
    ЗаписьФигуры& r = shapes_.emplace_back();
    r.служба = service;
    // −1 marks a shape of the page rather than of a text.
    r.текст = text ? text->номер : -1;
    r.свойства.reserve(12);
    return r;
}

QString ДокументODF::ЗарегистрироватьКартинку(const QString& fileUrl, const QString& internalName,
                                              int* errorNumber, QString* errorText) {
    // A file already registered gives its earlier name without being read again; a failed one is
    // not remembered, so it is read again next time.
    if (auto it = pictures_.constFind(fileUrl); it != pictures_.constEnd()) return *it;
    const auto fail = [&](int number, const QString& why) {
        if (errorNumber) *errorNumber = number;
        if (errorText) *errorText = why;
        return QString();
    };
    const QUrl url(fileUrl);
    const QString path = url.isLocalFile() ? url.toLocalFile() : fileUrl;
    QFile f(path);
    // A file that cannot be opened reports QImageReader's DeviceError; one that opens but is no
    // image, or an image of no size, reports the reader's own error.
    if (!f.open(QIODevice::ReadOnly))
        return fail(int(QImageReader::DeviceError), QStringLiteral("Файл не удалось прочитать."));
    const QByteArray bytes = f.readAll();
    QBuffer buffer;
    buffer.setData(bytes);
    QImageReader reader(&buffer);
    const QSize size = reader.size();
    if (!reader.canRead() || !size.isValid() || size.isEmpty())
        return fail(int(reader.error()), reader.errorString());
    // The extension comes from the format detected in the bytes; only when none is detected does
    // the file's suffix serve.
    QString ext = QString::fromLatin1(reader.format()).toLower();
    if (ext.isEmpty()) ext = QFileInfo(path).suffix().toLower();
    const QString stem = internalName.isEmpty() ? QStringLiteral("picture") : internalName;
    // Each picture under a name of its own: a second one never replaces the first.
    QString name;
    // With stem "logo" and a PNG the first picture is Pictures/logo.png, the next different file
    // Pictures/logo_1.png.
    for (int k = 0;; ++k) {
        name = QStringLiteral("Pictures/") + stem + (k ? u'_' + QString::number(k) : QString()) + u'.' + ext;
        if (!pictureData_.contains(name)) break;
    }
    pictureData_.insert(name, bytes);
    pictures_.insert(fileUrl, name);
    return name;
}

// Reads the size from the stored bytes; a name never registered gives an invalid QSize.
QSize ДокументODF::РазмерКартинки(const QString& internalUrl) const {
    const auto it = pictureData_.constFind(internalUrl);
    if (it == pictureData_.constEnd()) return {};
    QBuffer buffer;
    buffer.setData(*it);
    return QImageReader(&buffer).size();
}

QByteArray ДокументODF::Картинка(const QString& internalUrl) const {
    return pictureData_.value(internalUrl);
}

namespace {
// The page layout is that of the master page named Standard, or of the first master page when none
// is; styles.xml that does not parse, or a layout not found, gives 0. styles.xml is parsed anew on
// every call.
double pageMargin(const QByteArray& stylesXml, const char* attr) {
    pugi::xml_document styles;
    if (!styles.load_buffer(stylesXml.constData(), size_t(stylesXml.size()))) return 0;
    const pugi::xml_node root = styles.document_element();
    pugi::xml_node master = root.child("office:master-styles").child("style:master-page");
    for (pugi::xml_node m : root.child("office:master-styles").children("style:master-page"))
        if (std::strcmp(m.attribute("style:name").value(), "Standard") == 0) master = m;
    const char* layoutName = master.attribute("style:page-layout-name").value();
    for (pugi::xml_node l : root.child("office:automatic-styles").children("style:page-layout"))
        if (std::strcmp(l.attribute("style:name").value(), layoutName) == 0)
            return office::ДлинаODF(
                QString::fromUtf8(l.child("style:page-layout-properties").attribute(attr).value()));
    return 0;
}
} // namespace

double ДокументODF::ПолеСлева() const {
    return pageMargin(package_.часть(QStringLiteral("styles.xml")), "fo:margin-left");
}
double ДокументODF::ПолеСверху() const {
    return pageMargin(package_.часть(QStringLiteral("styles.xml")), "fo:margin-top");
}

// Every call starts again from the package's own parts, so the package is not changed and a second
// call gives the same XML.
ДокументODF::ЧастиXML ДокументODF::Сериализовать() const {
    pugi::xml_document content, stylesDoc;
    const QByteArray c = package_.часть(QStringLiteral("content.xml"));
    const QByteArray s = package_.часть(QStringLiteral("styles.xml"));
    content.load_buffer(c.constData(), size_t(c.size()));
    stylesDoc.load_buffer(s.constData(), size_t(s.size()));
    pugi::xml_node root = content.document_element();
    ensureNamespaces(root);
    pugi::xml_node body = child(root, "office:body");
    pugi::xml_node text = child(body, "office:text");
    pugi::xml_node autoStyles = child(root, "office:automatic-styles", body);
    pugi::xml_node stylesRoot = stylesDoc.document_element();
    // styles.xml without a root gets an empty office:document-styles to hold dashes and markers.
    if (!stylesRoot) stylesRoot = stylesDoc.append_child("office:document-styles");
    ensureNamespaces(stylesRoot);
    pugi::xml_node officeStyles = child(stylesRoot, "office:styles", stylesRoot.first_child());
    Styles styles(autoStyles, officeStyles);

    // Shapes of the page go before the body's first content; texts: the
    // first paragraph, then the paragraphs made for them at the end.
    pugi::xml_node first = text.first_child();
    // Declarations such as the sequence declarations stay first; shapes of the page go after them.
    while (first && std::string_view(first.name()).ends_with("-decls"))
        first = first.next_sibling();
    // Index 0 is the body's first paragraph, made when there is none; indices 1 to texts_ are new
    // paragraphs appended at the end, one for each НовыйТекст.
    std::vector<pugi::xml_node> paragraphs(size_t(texts_) + 1);
    {
        pugi::xml_node p = text.child("text:p");
        if (!p) p = text.append_child("text:p");
        paragraphs[0] = p;
        for (int k = 1; k <= texts_; ++k)
            paragraphs[size_t(k)] = text.append_child("text:p");
    }

    int z = 0;
    std::unordered_map<std::string, std::string> graphicStyles;
    std::string key;
    std::vector<Имя> ids;
    const char* lastService = nullptr;
    Вид lastKind = Вид::Unknown;
    for (const ЗаписьФигуры& r : shapes_) {
        // Records usually share a service pointer with the one before, so kindOf runs again only
        // when it changes.
        if (r.служба != lastService) {
            lastService = r.служба;
            lastKind = kindOf(r.служба);
        }
        const Вид kind = lastKind;
        // One look at the names; the anchor, position and size last set.
        ids.clear();
        // With no AnchorType the shape is anchored to the page (2).
        int anchor = 2;
        PointOO p;
        SizeOO sz;
        for (const Свойство& prop : r.свойства) {
            const Имя n = nameOf(prop.имя);
            ids.push_back(n);
            if (n == Имя::AnchorType) {
                anchor = int(number(&prop.значение, 2));
            } else if (n == Имя::Position) {
                if (const auto* q = std::get_if<PointOO>(&prop.значение)) p = *q;
            } else if (n == Имя::Size) {
                if (const auto* q = std::get_if<SizeOO>(&prop.значение)) sz = *q;
            }
        }
        // Unknown services are skipped after their properties are read, and take no z-index.
        if (kind == Вид::Unknown) continue;
        // A text number outside 0…texts_, −1 included, puts the shape on the page.
        const bool inText = r.текст >= 0 && r.текст < int(paragraphs.size());
        const bool word = kind == Вид::WordPicture;
        pugi::xml_node parent = inText ? paragraphs[size_t(r.текст)] : text;
        static const char* elements[] = {"draw:line",         "draw:ellipse", "draw:rect", "draw:polygon",
                                         "draw:custom-shape", "draw:frame",   "draw:frame"};
        // Shapes of a text go at the end of its paragraph; shapes of the page in front of the
        // first content, so they keep their order; an empty body appends them.
        pugi::xml_node e = (inText || !first) ? parent.append_child(elements[int(kind)])
                                              : text.insert_child_before(elements[int(kind)], first);
        styleKey(r, ids, kind, word, key);
        auto known = graphicStyles.find(key);
        // graphicAttrs runs only for a key not seen before; Styles also merges equal attribute
        // lists, so two keys may end with one style name.
        if (known == graphicStyles.end())
            known = graphicStyles.emplace(key, styles.graphic(graphicAttrs(r, styles, word))).first;
        e.append_attribute("draw:style-name") = known->second.c_str();
        static const char* anchors[] = {"paragraph", "as-char", "page", "frame", "char"};
        // 0 paragraph, 1 as-char, 2 page, 3 frame, 4 char; shapes of a text and Word pictures are
        // always anchored to the paragraph.
        e.append_attribute("text:anchor-type") =
            inText || word ? "paragraph" : anchors[std::clamp(anchor, 0, 4)];
        if (!inText && !word && anchor == 2) e.append_attribute("text:anchor-page-number") = 1;
        // Numbered in record order, so a later shape lies above an earlier one.
        e.append_attribute("draw:z-index") = z++;
        switch (kind) {
        case Вид::Line: {
            // The position is the upper left corner; the size keeps the direction.
            const double x1 = sz.width < 0 ? p.X - sz.width : p.X, x2 = sz.width < 0 ? p.X : p.X + sz.width;
            const double y1 = sz.height < 0 ? p.Y - sz.height : p.Y,
                         y2 = sz.height < 0 ? p.Y : p.Y + sz.height;
            e.append_attribute("svg:x1") = mm(x1).c_str();
            e.append_attribute("svg:y1") = mm(y1).c_str();
            e.append_attribute("svg:x2") = mm(x2).c_str();
            e.append_attribute("svg:y2") = mm(y2).c_str();
            break;
        }
        case Вид::Ellipse:
        case Вид::Rect:
            box(e, p, sz);
            break;
        case Вид::Polygon: {
            box(e, p, sz);
            std::vector<PointOO> pts;
            if (const auto* v = r.найти("PolyPolygon"))
                if (const auto* q = std::get_if<std::vector<PointOO>>(v)) pts = *q;
            // Points are written relative to the smallest x and y, and the view box spans them, at
            // least 1 each way: points (100,200), (400,200), (250,600) give "0 0 300 400" and "0,0
            // 300,0 150,400". No points give "0 0 1 1" and empty points.
            double minX = 0, minY = 0, maxX = 0, maxY = 0;
            for (size_t i = 0; i < pts.size(); ++i) {
                if (i == 0 || pts[i].X < minX) minX = pts[i].X;
                if (i == 0 || pts[i].Y < minY) minY = pts[i].Y;
                if (i == 0 || pts[i].X > maxX) maxX = pts[i].X;
                if (i == 0 || pts[i].Y > maxY) maxY = pts[i].Y;
            }
            std::string view =
                "0 0 " + fixed(std::max(maxX - minX, 1.0), 0) + ' ' + fixed(std::max(maxY - minY, 1.0), 0);
            e.append_attribute("svg:viewBox") = view.c_str();
            std::string points;
            for (const PointOO& q : pts) {
                if (!points.empty()) points += ' ';
                points += fixed(q.X - minX, 0) + ',' + fixed(q.Y - minY, 0);
            }
            e.append_attribute("draw:points") = points.c_str();
            break;
        }
        case Вид::Text: {
            const double angle = number(r.найти("RotateAngle"));
            if (angle == 0) {
                box(e, p, sz);
            } else {
                box(e, p, sz, false);
                // Turned about its centre, counter-clockwise as the page shows it.
                const double t = angle / 100.0 * M_PI / 180.0;
                const double hw = sz.width / 2, hh = sz.height / 2;
                const double tx = p.X + hw - (hw * std::cos(t) + hh * std::sin(t));
                const double ty = p.Y + hh - (-hw * std::sin(t) + hh * std::cos(t));
                const std::string tr =
                    "rotate (" + fixed(t, 12) + ") translate (" + mm(tx) + ' ' + mm(ty) + ')';
                e.append_attribute("draw:transform") = tr.c_str();
            }
            Styles::Attrs para, chars;
            textAttrs(r, para, chars);
            pugi::xml_node tp = e.append_child("text:p");
            tp.append_attribute("text:style-name") = styles.paragraph(para, chars).c_str();
            // The enhanced geometry below makes the custom shape a plain rectangle around this
            // paragraph.
            tp.text().set(r.строка.toUtf8().constData());
            pugi::xml_node g = e.append_child("draw:enhanced-geometry");
            g.append_attribute("svg:viewBox") = "0 0 21600 21600";
            g.append_attribute("draw:type") = "rectangle";
            g.append_attribute("draw:enhanced-path") = "M 0 0 L 21600 0 21600 21600 0 21600 0 0 Z N";
            break;
        }
        case Вид::Graphic:
        case Вид::WordPicture: {
            QString href;
            // A Word picture gives its position and size in points through Left, Top, Width and
            // Height; an office graphic uses the record's position and size.
            if (word) {
                href = textOf(r.найти("FileName"));
                e.append_attribute("svg:x") = pt(number(r.найти("Left"))).c_str();
                e.append_attribute("svg:y") = pt(number(r.найти("Top"))).c_str();
                e.append_attribute("svg:width") = pt(number(r.найти("Width"))).c_str();
                e.append_attribute("svg:height") = pt(number(r.найти("Height"))).c_str();
            } else {
                href = textOf(r.найти("GraphicUrl"));
                box(e, p, sz);
            }
            // Without a file name or URL the frame is written with no image in it.
            if (!href.isEmpty()) {
                pugi::xml_node img = e.append_child("draw:image");
                img.append_attribute("xlink:href") = href.toUtf8().constData();
                img.append_attribute("xlink:type") = "simple";
                img.append_attribute("xlink:show") = "embed";
                img.append_attribute("xlink:actuate") = "onLoad";
            }
            break;
        }
        case Вид::Unknown:
            break;
        }
    }
    // Collects pugixml's output in memory; format_raw adds no indentation.
    struct Writer : pugi::xml_writer {
        QByteArray out;
        void write(const void* data, size_t size) override {
            out.append(static_cast<const char*>(data), qsizetype(size));
        }
    };
    Writer cw, sw;
    cw.out.reserve(size_t(c.size()) + shapes_.size() * 320); // about what a shape takes
    content.save(cw, "", pugi::format_raw);
    stylesDoc.save(sw, "", pugi::format_raw);
    return {cw.out, sw.out};
}

bool ДокументODF::Записать(const QString& path, QString* error) const {
    // Works on a copy, so the document's package keeps its original parts and Записать can run
    // again.
    office::ПакетODF p = package_;
    const ЧастиXML xml = Сериализовать();
    p.задатьЧасть(QStringLiteral("content.xml"), xml.content);
    p.задатьЧасть(QStringLiteral("styles.xml"), xml.styles);
    // Pictures go in after the XML, each under the Pictures/ name ЗарегистрироватьКартинку gave
    // it.
    for (auto it = pictureData_.constBegin(); it != pictureData_.constEnd(); ++it)
        p.задатьЧасть(it.key(), it.value());
    return p.Записать(path, error);
}

// Any other extension is written as an .odt named after the target in a temporary folder, then
// converted: "report.pdf" goes through "report.odt". The folder is removed when dir goes out of
// scope, success or not.
bool ДокументODF::Сохранить(const QString& path, QString* error) const {
    if (QFileInfo(path).suffix().compare(QLatin1String("odt"), Qt::CaseInsensitive) == 0)
        return Записать(path, error);
    QTemporaryDir dir;
    const QString odt = dir.filePath(QFileInfo(path).completeBaseName() + QStringLiteral(".odt"));
    if (!dir.isValid() || !Записать(odt, error)) return false;
    const office::ИтогПреобразования r = office::ПреобразоватьДокумент(odt, path);
    // On a failed conversion, error takes the converter's description.
    if (r.ошибка != 0 && error) *error = r.описание;
    return r.ошибка == 0;
}
