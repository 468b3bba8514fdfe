// The drawing of a Writer print document: 10,000 point signs with a segment
// to the next point, recorded by the primitives and serialized into the
// document's XML, against pugixml appending the same elements with the same
// attributes to a bare document and saving it. Run: scripts/bench print_shapes
#include "BenchSupport.h"

#include "print/WriterShapes.h"

#include <benchmark/benchmark.h>
#include <cstdio>
#include <pugixml.hpp>
#include <string>

namespace {

// 10,000 points lie on a grid of 100 columns and 100 rows.
constexpr int Points = 10000;

// Columns 150 apart from 2000 and rows 200 apart from 3000: i = 250 is at (9500, 3400). The
// segment from the last point reaches i = 10,000, the first point of a row past the grid.
double px(int i) {
    return 2000 + (i % 100) * 150;
}
double py(int i) {
    return 3000 + (i / 100) * 200;
}

// A new document each iteration; every point gets a sign and a segment to the next point, then the
// whole document is serialized. The size passed to DoNotOptimize keeps that work from being
// dropped.
void BM_SignsRecordedAndSerialized(benchmark::State& state) {
    const QString sign = QStringLiteral("окружн."), line = QStringLiteral("сплошная"),
                  colour = QStringLiteral("красный");
    for (auto _ : state) {
        ДокументODF doc;
        for (int i = 0; i < Points; ++i) {
            oo::PointOO(doc, doc.DrawPage(), px(i), py(i), sign, colour, 0, nullptr);
            oo::ЛинияOO(doc, doc.DrawPage(), px(i), py(i), px(i + 1), py(i + 1), line, colour, false, 0, 0,
                        nullptr);
        }
        const ДокументODF::ЧастиXML xml = doc.Сериализовать();
        benchmark::DoNotOptimize(xml.content.size());
    }
}
BENCHMARK(BM_SignsRecordedAndSerialized)->Unit(benchmark::kMillisecond);

// Divides by 100 and prints two decimals: 9500 becomes "95.00mm".
std::string mm(double v) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.2fmm", v / 100);
    return buf;
}

void BM_BareElements(benchmark::State& state) {
    // Collects pugixml's output in one string, as a serializer into memory would.
    struct Writer : pugi::xml_writer {
        std::string out;
        void write(const void* data, size_t size) override {
            out.append(static_cast<const char*>(data), size);
        }
    };
    for (auto _ : state) {
        pugi::xml_document doc;
        pugi::xml_node text = doc.append_child("office:document-content")
                                  .append_child("office:body")
                                  .append_child("office:text");
        // One counter over both kinds, so ellipses get even z-indexes and lines odd ones.
        int z = 0;
        for (int i = 0; i < Points; ++i) {
            pugi::xml_node e = text.append_child("draw:ellipse");
            e.append_attribute("draw:style-name") = "gr1";
            e.append_attribute("text:anchor-type") = "page";
            e.append_attribute("text:anchor-page-number") = 1;
            e.append_attribute("draw:z-index") = z++;
            // The 150-wide ellipse box starts 75 before the point, so it is centred on it.
            e.append_attribute("svg:x") = mm(px(i) - 75).c_str();
            e.append_attribute("svg:y") = mm(py(i) - 75).c_str();
            e.append_attribute("svg:width") = mm(150).c_str();
            e.append_attribute("svg:height") = mm(150).c_str();
            pugi::xml_node l = text.append_child("draw:line");
            l.append_attribute("draw:style-name") = "gr2";
            l.append_attribute("text:anchor-type") = "page";
            l.append_attribute("text:anchor-page-number") = 1;
            l.append_attribute("draw:z-index") = z++;
            l.append_attribute("svg:x1") = mm(px(i)).c_str();
            l.append_attribute("svg:y1") = mm(py(i)).c_str();
            l.append_attribute("svg:x2") = mm(px(i + 1)).c_str();
            l.append_attribute("svg:y2") = mm(py(i + 1)).c_str();
        }
        Writer w;
        w.out.reserve(size_t(2 * Points) * 320); // as the document's serializer reserves
        // Raw format writes no indentation or line breaks.
        doc.save(w, "", pugi::format_raw);
        benchmark::DoNotOptimize(w.out.size());
    }
}
BENCHMARK(BM_BareElements)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    bench::Environment env(argc, argv);
    return bench::runWithRatios([](const bench::RatioReporter& reporter) {
        reporter.ratio("10,000 signs and segments recorded + serialized / bare pugixml",
                       "BM_SignsRecordedAndSerialized", "BM_BareElements", 3);
    });
}
