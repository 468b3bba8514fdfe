// The drawing primitives of Writer print documents: the shape records they
// append (services, the office's property names and values, in order), and
// what the serializer makes of them in the document's XML.
#include "print/WriterShapes.h"
#include "testsupport.h"

#include <QImage>
#include <QLocale>
#include <QUrl>
#include <gtest/gtest.h>
#include <pugixml.hpp>

namespace {

// Reads a numeric property as a double, whether it was stored as int64 or as double, so one
// comparison serves both; -12345 means the property is absent (the case tables use it for "not
// set") and -999 means it holds another type.
double num(const ЗаписьФигуры& r, const char* name) {
    const ЗначениеСвойства* v = r.найти(name);
    if (!v) return -12345;
    if (const auto* i = std::get_if<std::int64_t>(v)) return double(*i);
    if (const auto* d = std::get_if<double>(v)) return *d;
    return -999;
}
// Returns an empty string both when the property is missing and when it holds no string, so an
// expected "" covers absence as well.
QString str(const ЗаписьФигуры& r, const char* name) {
    const ЗначениеСвойства* v = r.найти(name);
    return v && std::holds_alternative<QString>(*v) ? std::get<QString>(*v) : QString();
}
// Keeps the order in which the properties were appended, so comparing the list pins the order the
// record is built in, not just its contents.
QStringList names(const ЗаписьФигуры& r) {
    QStringList n;
    for (const Свойство& p : r.свойства)
        n << p.имя;
    return n;
}
// A missing property, or one of another alternative, comes back as a default-constructed T.
template <class T> T get(const ЗаписьФигуры& r, const char* name) {
    const ЗначениеСвойства* v = r.найти(name);
    return v && std::holds_alternative<T>(*v) ? std::get<T>(*v) : T{};
}
// Keeps what follows the last dot of the service name, so "com.sun.star.drawing.LineShape" becomes
// "LineShape".
QString service(const ЗаписьФигуры& r) {
    return QString::fromLatin1(r.служба).section(u'.', -1);
}

class WriterShapes : public ::testing::Test {
  protected:
    // The Russian locale makes the length labels use a decimal comma ("12,34"); TearDown restores
    // the saved default so later tests keep their own.
    void SetUp() override {
        saved = QLocale();
        QLocale::setDefault(QLocale(QLocale::Russian, QLocale::Russia));
    }
    void TearDown() override { QLocale::setDefault(saved); }
    // doc must stay declared before page: members are built in declaration order, and page is a
    // reference taken from doc's DrawPage().
    ДокументODF doc;
    СтраницаODF& page = doc.DrawPage();
    const std::vector<ЗаписьФигуры>& shapes() const { return doc.фигуры(); }
    QLocale saved;
};

// Line styles are 1 solid, 2 dashed, 0 none, as the serializer test later maps them. Type names
// match regardless of case ("Пунктирная" here, "пунктирная" below). A number with a decimal comma
// is taken as a width times 100: "0,5" gives 50, "1" gives 100. "-1" and an unknown word leave
// LineWidth unset but still draw a solid line.
TEST_F(WriterShapes, LineTypesGiveTheirWidthStyleDashAndArrows) {
    struct Case {
        const char* type;
        double width; // -12345: not set
        int style;
        LineDashOO dash;
        const char* start;
        const char* end;
    };
    const Case cases[] = {
        {"сплошная", 20, 1, {}, "", ""},
        {"Пунктирная", 20, 2, {1, 1, 111, 0, 0, 56}, "", ""},
        {"длин.пунктир", 30, 2, {1, 1, 222, 0, 0, 83}, "", ""},
        {"шир.пунктир", 80, 2, {1, 1, 389, 0, 0, 139}, "", ""},
        {"пунктир 1 т.", 20, 2, {1, 1, 11, 1, 111, 56}, "", ""},
        {"пунктир 2 т.", 20, 2, {1, 2, 11, 1, 111, 44}, "", ""},
        {"стрелка влево", 20, 1, {}, "Arrow", ""},
        {"стрелка вправо", 20, 1, {}, "", "Arrow"},
        {"0,5", 50, 1, {}, "", ""},
        {"1", 100, 1, {}, "", ""},
        {"-1", -12345, 1, {}, "", ""},
        {"толстая", -12345, 1, {}, "", ""},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.type);
        // A fresh document per case keeps the single record at index 0.
        ДокументODF d;
        oo::ЛинияOO(d, d.DrawPage(), 0, 0, 1000, 500, k.type, "красный", false, 0, 0, nullptr);
        ASSERT_EQ(d.фигуры().size(), 1u);
        const ЗаписьФигуры& r = d.фигуры()[0];
        EXPECT_EQ(service(r), "LineShape");
        EXPECT_EQ(num(r, "LineWidth"), k.width);
        EXPECT_EQ(num(r, "LineStyle"), k.style);
        EXPECT_EQ(get<LineDashOO>(r, "LineDash"), k.dash);
        // "красный" becomes 16711680, i.e. 0xFF0000.
        EXPECT_EQ(num(r, "LineColor"), 16711680);
        EXPECT_EQ(str(r, "LineStartName"), k.start);
        EXPECT_EQ(str(r, "LineEndName"), k.end);
    }
    // The placement order, and the layer before the line style.
    oo::ЛинияOO(doc, page, 0, 0, 1000, 500, "пунктирная", "черный", false, 0, 0, nullptr);
    // Placement comes first, then the colour and layer, and only then width, style and dash.
    EXPECT_EQ(names(shapes()[0]),
              QStringList({"AnchorType", "TextWrap", "setSize", "SetPosition", "LineColor", "LayerID",
                           "LayerName", "LineWidth", "LineStyle", "LineDash"}));
}

TEST_F(WriterShapes, DirectionsDoublesAndLabels) {
    // Right to left and upwards: placed at the far corner with a negative size.
    oo::ЛинияOO(doc, page, 3000, 4000, 1000, 1000, "сплошная", "", false, 0, 0, nullptr);
    // From (3000, 4000) to (1000, 1000): the position is the smaller corner (1000, 1000) and the
    // size is end minus start, (-2000, -3000).
    EXPECT_EQ(get<PointOO>(shapes()[0], "SetPosition"), (PointOO{1000, 1000}));
    EXPECT_EQ(get<SizeOO>(shapes()[0], "setSize"), (SizeOO{-2000, -3000}));

    // "двойная": the wide unstroked line and two solid strokes 0.5 mm to either side.
    for (const char* type : {"двойная", "дв.пунктир"}) {
        SCOPED_TRACE(type);
        ДокументODF d;
        oo::ЛинияOO(d, d.DrawPage(), 0, 1000, 2000, 1000, type, "", false, 0, 0, nullptr);
        // A double line is three records: the wide unstroked line (width 100, style 0) first, then
        // the two strokes.
        ASSERT_EQ(d.фигуры().size(), 3u);
        EXPECT_EQ(num(d.фигуры()[0], "LineWidth"), 100);
        EXPECT_EQ(num(d.фигуры()[0], "LineStyle"), 0);
        // The strokes of "двойная" are solid (1), those of "дв.пунктир" dashed (2).
        const int strokeStyle = QString(type) == "двойная" ? 1 : 2;
        std::vector<double> ys;
        for (int i : {1, 2}) {
            const ЗаписьФигуры& s = d.фигуры()[size_t(i)];
            EXPECT_EQ(num(s, "LineWidth"), 20);
            EXPECT_EQ(num(s, "LineStyle"), strokeStyle);
            EXPECT_NEAR(get<SizeOO>(s, "setSize").width, 2000, 1e-6);
            EXPECT_NEAR(get<SizeOO>(s, "setSize").height, 0, 1e-6);
            ys.push_back(get<PointOO>(s, "SetPosition").Y);
        }
        // The test does not fix which stroke comes first, so the Ys are sorted; 1000 ± 50 is 0.5
        // mm either side in hundredths of a millimetre.
        std::sort(ys.begin(), ys.end());
        EXPECT_NEAR(ys[0], 950, 1e-6);
        EXPECT_NEAR(ys[1], 1050, 1e-6);
    }

    // Length labels: along the segment, never upside down; "нет" draws the label only.
    struct Label {
        double x1, y1, x2, y2;
        double rotation; // -12345: none set
    };
    // Rotation is in hundredths of a degree: the down-right diagonal gives -4500, up-right 4500,
    // up 9000. A right-to-left horizontal line sets no rotation at all, so its label is not turned
    // upside down.
    for (const Label& k : {Label{0, 0, 1000, 1000, -4500}, Label{0, 0, 1000, -1000, 4500},
                           Label{1000, 0, 0, 0, -12345}, Label{0, 0, 0, -1000, 9000}}) {
        SCOPED_TRACE(testing::Message() << k.x2 << "," << k.y2);
        ДокументODF d;
        // With "НЕТ" as the type, no line is drawn, only the label, so there is a single TextShape
        // record.
        oo::ЛинияOO(d, d.DrawPage(), k.x1, k.y1, k.x2, k.y2, "НЕТ", "синий", true, 8, 12.345, nullptr);
        ASSERT_EQ(d.фигуры().size(), 1u);
        const ЗаписьФигуры& t = d.фигуры()[0];
        EXPECT_EQ(service(t), "TextShape");
        EXPECT_EQ(num(t, "RotateAngle"), k.rotation);
        EXPECT_EQ(t.строка, "12,34"); // a half goes to the even digit
        // The 2000×1000 label box is centred horizontally on the midpoint, with its top 400 above
        // it.
        EXPECT_EQ(get<PointOO>(t, "Position"), (PointOO{(k.x1 + k.x2) / 2 - 1000, (k.y1 + k.y2) / 2 - 400}));
        EXPECT_EQ(get<SizeOO>(t, "Size"), (SizeOO{2000, 1000}));
    }
    ДокументODF d;
    oo::ЛинияOO(d, d.DrawPage(), 0, 0, 1000, 0, "сплошная", "красный", true, 7, 3, nullptr);
    // A drawn line with a label gives the line record first and the TextShape at index 1.
    ASSERT_EQ(d.фигуры().size(), 2u);
    const ЗаписьФигуры& t = d.фигуры()[1];
    QStringList textProps;
    for (const Свойство& p : t.свойстваТекста)
        textProps << p.имя;
    // Character and paragraph properties live in a separate list from the shape's own, in this
    // order.
    EXPECT_EQ(textProps, QStringList({"CharPosture", "CharUnderline", "CharHeight", "ParaAdjust", "CharColor",
                                      "ParaLineSpacing"}));
    EXPECT_EQ(t.строка, "3,00");
    EXPECT_EQ(std::get<std::int64_t>(*t.найтиВТексте("ParaAdjust")), 3);
    // The label takes the line's colour: "красный" gives 16711680.
    EXPECT_EQ(std::get<std::int64_t>(*t.найтиВТексте("CharColor")), 16711680);
    EXPECT_EQ(std::get<LineSpacingOO>(*t.найтиВТексте("ParaLineSpacing")), oo::MakeLineSpacing(100, 2));
}

// Exactly two decimals with the comma of the locale set in SetUp; 0.125 and 0.375 are exact in
// binary, so "0,12" and "0,38" show halves going to the even digit, and 12345.678 shows there is
// no group separator.
TEST_F(WriterShapes, LengthTextRoundsHalvesToEvenInTheUsersLocale) {
    for (const auto& [v, t] : std::vector<std::pair<double, const char*>>{
             {0.125, "0,12"}, {0.375, "0,38"}, {3, "3,00"}, {0.5, "0,50"}, {12345.678, "12345,68"}})
        EXPECT_EQ(oo::ТекстДлины(v), t) << v;
}

// Sizes are in hundredths of a millimetre around the centre: the millimetres in the sign's name
// set the size unless a non-zero radius is given ("квадрат 2 мм" with radius 500 gives a 1000
// side). Triangles ignore the radius. An empty sign, "нет", "радиус..." and a sign with a leading
// blank draw nothing. Lines have no FillStyle, marked by -1.
TEST_F(WriterShapes, PointSignsDrawTheirShapesInOrder) {
    struct Shape {
        const char* service;
        double left, top, width, height;
        int fill; // -1: not set
        double fillColour;
    };
    constexpr double red = 16711680, white = 16777215;
    struct Case {
        const char* sign;
        double radius;
        std::vector<Shape> shapes;
    };
    // Centre (1000, 2000). Lines give their start corner and size.
    const Case cases[] = {
        {"окружн. зал. 1 мм", 0, {{"EllipseShape", 950, 1950, 100, 100, 1, red}}},
        {"ОКРУЖН.", 0, {{"EllipseShape", 925, 1925, 150, 150, 0, red}}},
        {"кв.зал. 3 мм", 0, {{"RectangleShape", 850, 1850, 300, 300, 1, red}}},
        {"точка", 0, {{"EllipseShape", 970, 1970, 60, 60, 1, red}}},
        {"квадрат 2 мм", 500, {{"RectangleShape", 500, 1500, 1000, 1000, 0, red}}},
        {"станция",
         0,
         {{"LineShape", 750, 2000, 500, 0, -1, 0},
          {"LineShape", 1000, 1750, 0, 500, -1, 0},
          {"EllipseShape", 850, 1850, 300, 300, 1, white},
          {"EllipseShape", 970, 1970, 60, 60, 1, red}}},
        {"квадрат пол.",
         0,
         {{"RectangleShape", 850, 1850, 300, 300, 1, red},
          {"PolyPolygonShape", 850, 1850, 300, 300, 1, white}}},
        {"треуг. вверх", 500, {{"PolyPolygonShape", 850, 1850, 300, 300, 0, -12345}}},
        {"треуг. вниз", 0, {{"PolyPolygonShape", 850, 1850, 300, 300, 0, -12345}}},
        {"треуг. зал. вверх", 0, {{"PolyPolygonShape", 900, 1900, 200, 200, 1, red}}},
        {"треуг. 3 мм с точкой",
         0,
         {{"EllipseShape", 985, 1985, 30, 30, 1, red}, {"PolyPolygonShape", 850, 1850, 300, 300, 0, -12345}}},
        {"окруж. 1 мм с точкой",
         200,
         {{"EllipseShape", 800, 1800, 400, 400, 0, red}, {"EllipseShape", 985, 1985, 30, 30, 1, red}}},
        {"квадр. 2 мм с точкой",
         0,
         {{"RectangleShape", 900, 1900, 200, 200, 0, red}, {"EllipseShape", 985, 1985, 30, 30, 1, red}}},
        {"", 0, {}},
        {"нет", 0, {}},
        {"радиус...", 100, {}},
        {" окружн.", 0, {}},
    };
    // A fresh document per sign, so the records of each case start at index 0.
    for (const Case& k : cases) {
        SCOPED_TRACE(k.sign);
        ДокументODF d;
        oo::PointOO(d, d.DrawPage(), 1000, 2000, k.sign, "красный", k.radius, nullptr);
        ASSERT_EQ(d.фигуры().size(), k.shapes.size());
        for (size_t i = 0; i < k.shapes.size(); ++i) {
            SCOPED_TRACE(i);
            const ЗаписьФигуры& r = d.фигуры()[i];
            const Shape& s = k.shapes[i];
            EXPECT_EQ(service(r), s.service);
            // Filled shapes carry "Position" while lines carry "SetPosition"; the test reads
            // whichever the record has.
            const PointOO p =
                r.найти("Position") ? get<PointOO>(r, "Position") : get<PointOO>(r, "SetPosition");
            const SizeOO z = get<SizeOO>(r, "setSize");
            EXPECT_EQ(p, (PointOO{s.left, s.top}));
            EXPECT_EQ(z, (SizeOO{s.width, s.height}));
            EXPECT_EQ(num(r, "FillStyle"), s.fill == -1 ? -12345 : s.fill);
            if (s.fill != -1) EXPECT_EQ(num(r, "FillColor"), s.fillColour);
            EXPECT_EQ(num(r, "LineWidth"), 20);
            EXPECT_EQ(num(r, "LineColor"), red);
            // Every shape of a sign goes to the "Heaven" layer, whatever its service.
            EXPECT_EQ(str(r, "LayerName"), "Heaven");
        }
    }
    // The white triangle of the half-filled square has no outline and lies below the diagonal.
    ДокументODF d;
    oo::PointOO(d, d.DrawPage(), 0, 0, "квадрат пол.", "красный", 0, nullptr);
    const ЗаписьФигуры& tri = d.фигуры()[1];
    EXPECT_EQ(num(tri, "LineStyle"), 0);
    // The points are relative to the centre: right-top, right-bottom, left-bottom. That is the
    // lower right half, so the red square still shows above the diagonal.
    EXPECT_EQ(get<std::vector<PointOO>>(tri, "PolyPolygon"),
              (std::vector<PointOO>{{150, -150}, {150, 150}, {-150, 150}}));
    // Unlike a line, a sign shape appends its fill and line properties before placement and layer.
    EXPECT_EQ(names(tri),
              QStringList({"FillStyle", "FillColor", "LineStyle", "LineWidth", "PolyPolygon", "LineColor",
                           "AnchorType", "TextWrap", "Position", "setSize", "LayerID", "LayerName"}));
    // A palette number has its red and blue bytes exchanged.
    ДокументODF p;
    // "255" is a palette number: its low byte lands in the red byte, giving 0xFF0000.
    oo::PointOO(p, p.DrawPage(), 0, 0, "точка", "255", 0, nullptr);
    EXPECT_EQ(num(p.фигуры()[0], "FillColor"), 16711680);
}

// ---- the serializer ----

struct Xml {
    pugi::xml_document content, styles;
    // EXPECT rather than ASSERT: a part that fails to parse leaves an empty document, and the
    // later lookups then yield empty strings.
    explicit Xml(const ДокументODF& d) {
        const ДокументODF::ЧастиXML x = d.Сериализовать();
        EXPECT_TRUE(content.load_buffer(x.content.constData(), size_t(x.content.size())));
        EXPECT_TRUE(styles.load_buffer(x.styles.constData(), size_t(x.styles.size())));
    }
    // Finds a shape by its draw:z-index, which follows the order of the records, so shape(0) is
    // the first record.
    pugi::xml_node shape(int n) const {
        const std::string q = "//*[@draw:z-index='" + std::to_string(n) + "']";
        return content.select_node(q.c_str()).node();
    }
    pugi::xml_node style(const char* name, const char* props) const {
        const std::string q = std::string("//style:style[@style:name='") + name + "']/" + props;
        return content.select_node(q.c_str()).node();
    }
    // Follows shape → its draw:style-name → that style's graphic properties. pugixml returns empty
    // nodes and "" values along the way, so a missing link reads as "".
    std::string graphic(int n, const char* attr) const {
        return style(shape(n).attribute("draw:style-name").value(), "style:graphic-properties")
            .attribute(attr)
            .value();
    }
};

TEST_F(WriterShapes, SerializerMapsPropertiesToAttributes) {
    struct Case {
        Свойство property;
        const char* attribute;
        const char* value;
    };
    // Widths in hundredths of a millimetre become millimetres with two decimals, from int64 and
    // double alike; colours become lowercase hex; the "Heaven" layer becomes run-through
    // foreground.
    const Case cases[] = {
        {{"LineColor", std::int64_t(0x12ab34)}, "svg:stroke-color", "#12ab34"},
        {{"LineWidth", std::int64_t(20)}, "svg:stroke-width", "0.20mm"},
        {{"LineWidth", 50.0}, "svg:stroke-width", "0.50mm"},
        {{"LineStyle", std::int64_t(0)}, "draw:stroke", "none"},
        {{"LineStyle", std::int64_t(1)}, "draw:stroke", "solid"},
        {{"LineStyle", std::int64_t(2)}, "draw:stroke", "dash"},
        {{"LineStartName", QStringLiteral("Arrow")}, "draw:marker-start", "Arrow"},
        {{"LineEndName", QStringLiteral("Arrow")}, "draw:marker-end", "Arrow"},
        {{"FillStyle", std::int64_t(0)}, "draw:fill", "none"},
        {{"FillStyle", std::int64_t(1)}, "draw:fill", "solid"},
        {{"FillColor", std::int64_t(16777215)}, "draw:fill-color", "#ffffff"},
        {{"TextWrap", std::int64_t(1)}, "style:wrap", "run-through"},
        {{"LayerName", QStringLiteral("Heaven")}, "style:run-through", "foreground"},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.property.имя);
        ДокументODF d;
        // A bare record holding one property, so the attribute can come only from that property;
        // vertical-rel "page" is written whatever the property is.
        ЗаписьФигуры& r = d.ДобавитьФигуру("com.sun.star.drawing.RectangleShape", nullptr);
        r.свойства.push_back(k.property);
        Xml x(d);
        EXPECT_EQ(x.graphic(0, k.attribute), k.value);
        EXPECT_EQ(x.graphic(0, "style:vertical-rel"), "page");
    }
    // A dash pattern becomes a named stroke-dash of the styles, made once.
    oo::ЛинияOO(doc, page, 0, 0, 1000, 0, "пунктир 1 т.", "", false, 0, 0, nullptr);
    oo::ЛинияOO(doc, page, 0, 500, 1000, 500, "пунктир 1 т.", "", false, 0, 0, nullptr);
    oo::ЛинияOO(doc, page, 0, 0, 1000, 0, "стрелка вправо", "", false, 0, 0, nullptr);
    Xml x(doc);
    const std::string dash = x.graphic(0, "draw:stroke-dash");
    EXPECT_EQ(dash, x.graphic(1, "draw:stroke-dash"));
    EXPECT_EQ(x.shape(0).attribute("draw:style-name").value(),
              std::string(x.shape(1).attribute("draw:style-name").value()));
    const pugi::xml_node d =
        x.styles.select_node(("//draw:stroke-dash[@draw:name='" + dash + "']").c_str()).node();
    ASSERT_TRUE(d);
    EXPECT_STREQ(d.attribute("draw:style").value(), "round");
    EXPECT_STREQ(d.attribute("draw:dots1").value(), "1");
    // The hundredths of "пунктир 1 т." (11, 111, 56) become 0.11, 1.11 and 0.56 mm.
    EXPECT_STREQ(d.attribute("draw:dots1-length").value(), "0.11mm");
    EXPECT_STREQ(d.attribute("draw:dots2").value(), "1");
    EXPECT_STREQ(d.attribute("draw:dots2-length").value(), "1.11mm");
    EXPECT_STREQ(d.attribute("draw:distance").value(), "0.56mm");
    EXPECT_EQ(x.styles.select_nodes("//draw:stroke-dash").size(), 1u);
    EXPECT_TRUE(x.styles.select_node("//draw:marker[@draw:name='Arrow']"));
    // Lines keep their direction; on the page they are anchored to page 1.
    const pugi::xml_node line = x.shape(0);
    EXPECT_STREQ(line.name(), "draw:line");
    EXPECT_STREQ(line.attribute("text:anchor-type").value(), "page");
    EXPECT_STREQ(line.attribute("text:anchor-page-number").value(), "1");
    EXPECT_STREQ(line.parent().name(), "office:text");
}

TEST_F(WriterShapes, SerializerWritesTextBoxesPolygonsAndShapesInsideATexts) {
    // Passing &cell puts the box inside a paragraph of that text instead of on the page.
    const ТекстODF cell = doc.НовыйТекст();
    oo::НадписьOO(doc, page, {1000, 2000}, {2000, 1000}, "Подпись & <знак>", "зеленый", 3, true, true, 9,
                  9000, &cell);
    oo::PointOO(doc, page, 1000, 1000, "треуг. вниз", "синий", 0, nullptr);
    Xml x(doc);
    const pugi::xml_node box = x.shape(0);
    EXPECT_STREQ(box.name(), "draw:custom-shape");
    // Inside a text: anchored to its paragraph, placed on the page.
    EXPECT_STREQ(box.attribute("text:anchor-type").value(), "paragraph");
    EXPECT_STREQ(box.parent().name(), "text:p");
    EXPECT_EQ(x.graphic(0, "style:horizontal-rel"), "page");
    EXPECT_FALSE(box.attribute("svg:x"));
    // A width of 2000 hundredths becomes 20.00mm; inside a text no svg:x is written, only the
    // transform.
    EXPECT_STREQ(box.attribute("svg:width").value(), "20.00mm");
    // Turned 90° counter-clockwise about its centre (20, 25 mm): the corner goes to (15, 35 mm).
    EXPECT_STREQ(box.attribute("draw:transform").value(),
                 "rotate (1.570796326795) translate (15.00mm 35.00mm)");
    const pugi::xml_node p = box.child("text:p");
    // The & and < are escaped on writing and read back unchanged.
    EXPECT_STREQ(p.text().get(), "Подпись & <знак>");
    const pugi::xml_node para = x.style(p.attribute("text:style-name").value(), "style:paragraph-properties");
    const pugi::xml_node chars = x.style(p.attribute("text:style-name").value(), "style:text-properties");
    EXPECT_STREQ(para.attribute("fo:text-align").value(), "center");
    EXPECT_STREQ(para.attribute("style:line-spacing").value(), "1.00mm");
    EXPECT_STREQ(chars.attribute("fo:font-style").value(), "italic");
    EXPECT_STREQ(chars.attribute("style:text-underline-style").value(), "solid");
    // A size of 9 is written as 9.0pt.
    EXPECT_STREQ(chars.attribute("fo:font-size").value(), "9.0pt");
    EXPECT_STREQ(chars.attribute("fo:color").value(), "#00ff00");
    EXPECT_TRUE(box.child("draw:enhanced-geometry"));

    const pugi::xml_node tri = x.shape(1);
    EXPECT_STREQ(tri.name(), "draw:polygon");
    // The downward triangle at centre x 1000 with half-size 150 starts at 850, written as 8.50mm.
    // Its apex (150,300) lies at the bottom of the 300×300 viewBox.
    EXPECT_STREQ(tri.attribute("svg:x").value(), "8.50mm");
    EXPECT_STREQ(tri.attribute("svg:viewBox").value(), "0 0 300 300");
    EXPECT_STREQ(tri.attribute("draw:points").value(), "150,300 0,0 300,0");
    EXPECT_EQ(x.graphic(1, "draw:fill"), "none");
    // "синий" is written as #00007f, not #0000ff.
    EXPECT_EQ(x.graphic(1, "svg:stroke-color"), "#00007f");
}

TEST_F(WriterShapes, EachPictureKeepsItsOwnNameInThePackage) {
    // Two real images of different sizes and a .png file that holds text, so each stored picture
    // can be told apart on reading.
    const QString dir = testsupport::freshDir("картинки");
    QImage red(4, 2, QImage::Format_RGB32), blue(2, 4, QImage::Format_RGB32);
    red.fill(Qt::red);
    blue.fill(Qt::blue);
    ASSERT_TRUE(red.save(dir + "/первая.png"));
    ASSERT_TRUE(blue.save(dir + "/вторая.png"));
    testsupport::writeBytes(dir + "/не картинка.png", "text");
    const QString u1 = QUrl::fromLocalFile(dir + "/первая.png").toString();
    const QString u2 = QUrl::fromLocalFile(dir + "/вторая.png").toString();
    oo::ГрафикаOO(doc, page, {0, 0}, {1000, 500}, u1, nullptr);
    oo::ГрафикаOO(doc, page, {0, 1000}, {500, 1000}, u2, nullptr);
    oo::ГрафикаOO(doc, page, {0, 2000}, {1000, 500}, u1, nullptr);
    const QString h1 = str(shapes()[0], "GraphicUrl"), h2 = str(shapes()[1], "GraphicUrl");
    // Stored pictures are named from the given base "DBGif", with a numeric suffix for each later
    // distinct file.
    EXPECT_EQ(h1, "Pictures/DBGif.png");
    EXPECT_EQ(h2, "Pictures/DBGif_1.png");
    EXPECT_EQ(str(shapes()[2], "GraphicUrl"), h1); // the same file is stored once
    // A file that is not an image, and a missing one, both give an empty name rather than an
    // entry.
    EXPECT_EQ(
        oo::LoadGraphicIntoDocument(doc, QUrl::fromLocalFile(dir + "/не картинка.png").toString(), "DBGif"),
        "");
    EXPECT_EQ(oo::LoadGraphicIntoDocument(doc, QUrl::fromLocalFile(dir + "/нет.png").toString(), "DBGif"),
              "");

    const QString path = dir + "/документ.odt";
    QString error;
    ASSERT_TRUE(doc.Записать(path, &error)) << error.toStdString();
    const auto package = office::ПакетODF::Прочитать(path);
    ASSERT_TRUE(package);
    // The mimetype entry must come first in the package; the pictures read back keep their sizes
    // and pixels.
    EXPECT_EQ(package->части().first(), "mimetype");
    EXPECT_EQ(package->типДокумента(), "application/vnd.oasis.opendocument.text");
    QImage back1, back2;
    back1.loadFromData(package->часть(h1));
    back2.loadFromData(package->часть(h2));
    EXPECT_EQ(back1.size(), QSize(4, 2));
    EXPECT_EQ(back2.size(), QSize(2, 4));
    EXPECT_EQ(back2.pixelColor(0, 0), QColor(Qt::blue));
    const QByteArray content = package->часть("content.xml");
    // content.xml links the second picture by its package name.
    EXPECT_TRUE(content.contains("xlink:href=\"Pictures/DBGif_1.png\""));
}

// A package whose content would unpack into more than 64 MB is refused before it is read.
TEST(OdfPackage, OversizedXmlPartIsRefusedUnread) {
    // 65 MB of blanks is over the 64 MB limit, so reading fails with a message naming the part and
    // both sizes; bytes that start like a ZIP but are not one fail with their own message.
    const QString path = testsupport::freshDir("пакет") + "/большой.odt";
    office::ПакетODF big = office::ПакетODF::НовыйТекстовый();
    big.задатьЧасть("content.xml", QByteArray(65 * 1024 * 1024, ' '));
    ASSERT_TRUE(big.Записать(path));
    QString error;
    EXPECT_FALSE(office::ПакетODF::Прочитать(path, &error));
    EXPECT_EQ(error, "Документ \"" + path +
                         "\" не прочитан: часть \"content.xml\" занимает после распаковки 65 МБ, а часть "
                         "документа может занимать не больше 64 МБ.");
    // Not a package at all.
    testsupport::writeBytes(path, "PK? no");
    EXPECT_FALSE(office::ПакетODF::Прочитать(path, &error));
    EXPECT_EQ(error, "Файл \"" + path +
                         "\" не удалось прочитать как документ ODF: файл не является архивом ZIP, а документ "
                         "этого формата хранится в таком архиве.");
}

} // namespace
