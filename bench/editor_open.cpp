// Opening a 50 MB registry XML in the viewer-editor (ОткрытьФайл until the
// window is shown, the kind included) beside pugixml's bare parse of the same
// file, once with a line per element and once on one line as several registry
// documents come; a keystroke in the middle of the one-line document; and the
// schema analyser building the technical plan v06 tree in its load.
// Run: scripts/bench editor_open
#include "BenchSupport.h"

#include "core/DialogState.h"
#include "schema/EditorBox.h"
#include "schema/FrmSH.h"
#include "schema/SchemaCommands.h"
#include "schema/frmEditor.h"

#include <QFile>
#include <QTest>
#include <benchmark/benchmark.h>
#include <pugixml.hpp>

namespace {

constexpr qsizetype kSize = 50 * 1000 * 1000;

// A cadastral plan of territory: parcels with their contours of points.
QString makeDocument(bool oneLine) {
    const QString path = bench::folder().path() +
                         (oneLine ? QStringLiteral("/kpt_oneline.xml") : QStringLiteral("/kpt_lines.xml"));
    if (QFile::exists(path)) return path;
    const QByteArray nl = oneLine ? QByteArray() : QByteArray("\r\n");
    QByteArray out;
    out.reserve(kSize + 4096);
    out += "<?xml version=\"1.0\" encoding=\"utf-8\"?>" + nl;
    out += "<KPT xmlns=\"urn://x-artefacts-rosreestr-ru/outgoing/kpt/10.0.1\" "
           "xmlns:Spa2=\"urn://x-artefacts-rosreestr-ru/commons/complex-types/entity-spatial/2.0.1\">" +
           nl;
    for (int parcel = 1; out.size() < kSize; ++parcel) {
        out += "<Parcel CadastralNumber=\"47:20:0835002:" + QByteArray::number(parcel) +
               "\" Name=\"01\" State=\"06\">" + nl;
        out +=
            "<Area><Area>" + QByteArray::number(600 + parcel % 900) + "</Area><Unit>055</Unit></Area>" + nl;
        out += QStringLiteral("<Location><Address><Note>Ленинградская область, Гатчинский район, участок ")
                   .toUtf8() +
               QByteArray::number(parcel) + "</Note></Address></Location>" + nl;
        out += "<EntitySpatial EntSys=\"ID1\"><Spa2:SpatialElement>" + nl;
        for (int p = 0; p < 12; ++p)
            out += "<Spa2:SpelementUnit TypeUnit=\"Точка\" SuNmb=\"" + QByteArray::number(p + 1) +
                   "\"><Spa2:Ordinate X=\"" + QByteArray::number(412000 + parcel % 997) + "." +
                   QByteArray::number(p) + "\" Y=\"" + QByteArray::number(2210000 + parcel % 991) +
                   ".5\" OrdNmb=\"" + QByteArray::number(p + 1) +
                   "\" DeltaGeopoint=\"0.1\"/></Spa2:SpelementUnit>" + nl;
        out += "</Spa2:SpatialElement></EntitySpatial></Parcel>" + nl;
    }
    out += "</KPT>" + nl;
    QFile f(path);
    if (f.open(QIODevice::WriteOnly)) f.write(out);
    return path;
}

long rssMb() {
    QFile f(QStringLiteral("/proc/self/status"));
    if (!f.open(QIODevice::ReadOnly)) return 0;
    for (const QByteArray& line : f.readAll().split('\n'))
        if (line.startsWith("VmRSS:")) return line.mid(6).trimmed().split(' ').first().toLong() / 1024;
    return 0;
}

void BM_PugixmlParse(benchmark::State& state) {
    const QString path = makeDocument(state.range(0) == 1);
    for (auto _ : state) {
        QFile f(path);
        f.open(QIODevice::ReadOnly);
        const QByteArray bytes = f.readAll();
        pugi::xml_document doc;
        benchmark::DoNotOptimize(doc.load_buffer(bytes.constData(), size_t(bytes.size())));
    }
}
BENCHMARK(BM_PugixmlParse)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_EditorOpen(benchmark::State& state) {
    const QString path = makeDocument(state.range(0) == 1);
    const long before = rssMb();
    long grown = 0;
    for (auto _ : state) {
        frmEditor editor;
        editor.ОткрытьФайл(path);
        editor.show();
        QApplication::processEvents();
        (void)QTest::qWaitForWindowExposed(&editor, 1000);
        grown = std::max(grown, rssMb() - before);
        state.PauseTiming();
        editor.hide();
        state.ResumeTiming();
    }
    state.counters["MB_memory"] = double(grown);
}
BENCHMARK(BM_EditorOpen)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(3);

// A character typed in the middle of the one-line document, the change mark set.
void BM_EditorKeystroke(benchmark::State& state) {
    frmEditor editor;
    editor.ОткрытьФайл(makeDocument(true));
    editor.show();
    QApplication::processEvents();
    const long middle = editor.Text1->SendScintilla(QsciScintilla::SCI_GETLENGTH) / 2;
    editor.Text1->SendScintilla(QsciScintilla::SCI_GOTOPOS, static_cast<unsigned long>(middle));
    QTest::keyClick(editor.Text1, Qt::Key_Space);
    for (auto _ : state) {
        QTest::keyClick(editor.Text1, Qt::Key_A);
        QApplication::processEvents();
    }
}
BENCHMARK(BM_EditorKeystroke)->Unit(benchmark::kMillisecond)->Iterations(20);

void BM_SchemaWindowTpV06(benchmark::State& state) {
    schema::УстановитьСхемыПрограммы();
    qsizetype nodes = 0;
    for (auto _ : state) {
        ПараметрДиалога = schema::КодСхемыВерсии(6);
        FrmSH window(nullptr);
        window.Form_Load();
        nodes = window.nodes.size();
    }
    state.counters["nodes"] = double(nodes);
}
BENCHMARK(BM_SchemaWindowTpV06)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace

int main(int argc, char** argv) {
    bench::Environment env(argc, argv);
    return bench::runWithRatios([](const bench::RatioReporter& reporter) {
        reporter.ratio("editor open / pugixml parse, 50 MB in lines", "BM_EditorOpen/0/iterations:3",
                       "BM_PugixmlParse/0/iterations:3", 5);
        reporter.ratio("editor open / pugixml parse, 50 MB on one line", "BM_EditorOpen/1/iterations:3",
                       "BM_PugixmlParse/1/iterations:3", 5);
    });
}
