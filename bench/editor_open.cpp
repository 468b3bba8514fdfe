// Opening a 50 MB registry XML in the viewer-editor (ОткрытьФайл until the
// window has painted, the kind included) beside pugixml's bare parse of the
// same file, in pairs with both sides keeping their memory from run to run,
// once with a line per element and once on one line as several registry
// documents come; the same open in a fresh process, its time and peak memory, and the peak once the first
// keystroke is typed; the first keystroke in the middle of the one-line document, against a later one; a
// 40 MB document whose base64 attachment is one line against its twin in lines of 76, each opened in fresh
// processes; a registry envelope whose lines end in CR LF and LF in turn, with a base64 line of 5 MB and of
// 20 MB, against its twin in CR LF, opened in fresh processes and typed at the end of the long line, and
// the same key after the whole text cut and pasted back; the 5 MB line pasted from outside into a short
// line of its envelope, and a key after it, against the envelope holding it opened; and the schema
// analyser building the technical plan v06 tree in its load. Run: scripts/bench editor_open
#include "BenchSupport.h"

#include "core/DialogState.h"
#include "schema/EditorBox.h"
#include "schema/FrmSH.h"
#include "schema/SchemaCommands.h"
#include "schema/frmEditor.h"

#include <QClipboard>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QProcess>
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

// A registry document of 40 MB whose attachment is base64, on one line or in
// lines of 76 characters (its twin, as mail and most writers break base64).
QString makeAttachmentDocument(bool oneLine) {
    const QString path = bench::folder().path() + (oneLine ? QStringLiteral("/attachment_oneline.xml")
                                                           : QStringLiteral("/attachment_lines.xml"));
    if (QFile::exists(path)) return path;
    QByteArray raw(30 * 1000 * 1000, Qt::Uninitialized);
    quint32 x = 1;
    for (char& c : raw) {
        x = x * 1103515245u + 12345u;
        c = char(x >> 23);
    }
    const QByteArray base64 = raw.toBase64();
    raw = QByteArray();
    QByteArray out;
    out.reserve(base64.size() + base64.size() / 76 * 2 + 4096);
    out += "<?xml version=\"1.0\" encoding=\"utf-8\"?>\r\n"
           "<TechnicalPlan xmlns=\"urn://x-artefacts-rosreestr-ru/incoming/technical-plan/1.0.0\">\r\n"
           "<Package><AppliedFile Kind=\"01\" Name=\"plan.pdf\">\r\n<Content>";
    if (oneLine) {
        out += base64;
    } else {
        for (qsizetype at = 0; at < base64.size(); at += 76)
            out += base64.mid(at, 76) + "\r\n";
    }
    out += "</Content>\r\n</AppliedFile></Package>\r\n</TechnicalPlan>\r\n";
    QFile f(path);
    if (f.open(QIODevice::WriteOnly)) f.write(out);
    return path;
}

// A registry envelope with a scan in base64 on one line of `megabytes` MB,
// its lines ending in CR LF and LF in turn (`mixed`: as a file saved by two
// programs comes) or all in CR LF (its twin).
QString makeEnvelope(int megabytes, bool mixed) {
    const QString path = bench::folder().path() +
                         QStringLiteral("/envelope_%1_%2.xml").arg(megabytes).arg(mixed ? "mixed" : "crlf");
    if (QFile::exists(path)) return path;
    QByteArray raw(qsizetype(megabytes) * 750 * 1000, Qt::Uninitialized);
    quint32 x = 7;
    for (char& c : raw) {
        x = x * 1103515245u + 12345u;
        c = char(x >> 23);
    }
    const QList<QByteArray> lines = {"<?xml version=\"1.0\" encoding=\"utf-8\"?>",
                                     "<TechnicalPlan xmlns=\"urn://x-artefacts-rosreestr-ru/incoming/"
                                     "technical-plan/1.0.0\">",
                                     "<Package>",
                                     "<AppliedFile Kind=\"01\" Name=\"scan.pdf\">",
                                     "<Content>" + raw.toBase64() + "</Content>",
                                     "</AppliedFile>",
                                     "</Package>",
                                     "</TechnicalPlan>"};
    QByteArray out;
    for (qsizetype i = 0; i < lines.size(); ++i)
        out += lines[i] + (mixed && i % 2 ? "\n" : "\r\n");
    QFile f(path);
    if (f.open(QIODevice::WriteOnly)) f.write(out);
    return path;
}

// The least the same open can cost: the file read and parsed by pugixml in
// place. Its buffer and document are kept from run to run, as the window keeps
// its own between opens: both sides reuse the memory of their last run.
void bareParse(const QString& path) {
    static QByteArray bytes;
    static pugi::xml_document doc;
    QFile f(path);
    f.open(QIODevice::ReadOnly);
    bytes.resize(f.size());
    f.read(bytes.data(), bytes.size());
    benchmark::DoNotOptimize(doc.load_buffer_inplace(bytes.data(), size_t(bytes.size())));
}

// The program's side: the file opened into a window that stays open between
// runs (ОткрытьФайл until the window has painted, the kind included).
std::unique_ptr<frmEditor> keptEditor;

void openInWindow(const QString& path) {
    if (!keptEditor) {
        keptEditor = std::make_unique<frmEditor>();
        keptEditor->show();
        (void)QTest::qWaitForWindowExposed(keptEditor.get(), 1000);
    }
    keptEditor->ОткрытьФайл(path);
    QApplication::processEvents();
}

void registerOpen(bool oneLine) {
    const std::string what = oneLine ? "on one line" : "in lines";
    bench::compare(std::string("open/") + (oneLine ? "oneline" : "lines"),
                   "editor open / pugixml parse, 50 MB " + what, 5,
                   {{}, [oneLine] { openInWindow(makeDocument(oneLine)); }, {}},
                   {{}, [oneLine] { bareParse(makeDocument(oneLine)); }, {}}, 5);
}

// A character typed in the middle of the document, in the text box of the window.
void typeInTheMiddle(frmEditor& editor) {
    const long middle = editor.Text1->SendScintilla(QsciScintilla::SCI_GETLENGTH) / 2;
    editor.Text1->SendScintilla(QsciScintilla::SCI_GOTOPOS, static_cast<unsigned long>(middle));
    QTest::keyClick(editor.Text1, Qt::Key_A);
    QApplication::processEvents();
}

// In a process of its own: opening the file into a new window, as an engineer
// opens it after starting the program; prints the time in ms and the peak
// memory above the start in KiB, then the peak once the first keystroke is typed.
int measureFresh(const QString& path) {
    frmEditor editor;
    bench::restartPeak();
    const qint64 before = bench::statusKiB("VmRSS:");
    const auto t0 = std::chrono::steady_clock::now();
    editor.ОткрытьФайл(path);
    editor.show();
    QApplication::processEvents();
    (void)QTest::qWaitForWindowExposed(&editor, 1000);
    const double ms =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
    const qint64 opened = bench::statusKiB("VmHWM:") - before;
    typeInTheMiddle(editor);
    std::printf("%.1f %lld %lld\n", ms, (long long)opened, (long long)(bench::statusKiB("VmHWM:") - before));
    std::fflush(stdout);
    return 0;
}

// The envelope at `path` with nothing in its <Content>: a short line there.
QString emptyEnvelope(const QString& path) {
    const QString empty = QString(path).replace(QStringLiteral(".xml"), QStringLiteral("_empty.xml"));
    if (QFile::exists(empty)) return empty;
    QFile in(path), out(empty);
    if (!in.open(QIODevice::ReadOnly) || !out.open(QIODevice::WriteOnly)) return {};
    QByteArray bytes = in.readAll();
    const qsizetype from = bytes.indexOf("<Content>") + 9;
    out.write(bytes.remove(from, bytes.indexOf("</Content>") - from));
    return empty;
}

// How the envelope comes into the window: opened; opened, then the whole text
// cut and pasted back (Ctrl+A, Ctrl+X, Ctrl+V), as a scan's base64 is put into
// a document; or its twin with nothing in its <Content> opened, and the
// envelope's base64 line pasted from outside into that short line (Ctrl+V).
enum class Comes { Opened, CutAndPasted, PastedIntoAShortLine };

// In a process of its own: the envelope opened into a new window (until it has
// painted), pasted as `comes` says (timed too, until the window has painted),
// then keys typed at the end of its long line, each until the window has
// painted again: its median.
int measureKeys(const QString& path, Comes comes) {
    frmEditor editor;
    EditorBox* box = editor.Text1;
    QByteArray line;
    if (comes == Comes::PastedIntoAShortLine) {
        QFile f(path);
        if (!f.open(QIODevice::ReadOnly)) return 1;
        const QByteArray bytes = f.readAll();
        const qsizetype from = bytes.indexOf("<Content>") + 9;
        line = bytes.mid(from, bytes.indexOf("</Content>") - from);
    }
    const auto t0 = std::chrono::steady_clock::now();
    editor.ОткрытьФайл(comes == Comes::PastedIntoAShortLine ? emptyEnvelope(path) : path);
    editor.show();
    QApplication::processEvents();
    (void)QTest::qWaitForWindowExposed(&editor, 1000);
    const auto since = [](std::chrono::steady_clock::time_point t) {
        return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t).count();
    };
    bench::printFigure("open", since(t0));
    if (comes == Comes::PastedIntoAShortLine) {
        QGuiApplication::clipboard()->setText(QString::fromLatin1(line));
        line = QByteArray();
        box->selectChars(box->toPlainText().indexOf(QStringLiteral("</Content>")), 0);
        QApplication::processEvents();
        const auto t1 = std::chrono::steady_clock::now();
        QTest::keyClick(box, Qt::Key_V, Qt::ControlModifier);
        QApplication::processEvents();
        bench::printFigure("paste", since(t1));
    } else if (comes == Comes::CutAndPasted) {
        const auto t1 = std::chrono::steady_clock::now();
        for (const Qt::Key k : {Qt::Key_A, Qt::Key_X, Qt::Key_V})
            QTest::keyClick(box, k, Qt::ControlModifier);
        QApplication::processEvents();
        bench::printFigure("paste", since(t1));
    }
    // The end of the long line: before "</Content>".
    const QString text = box->toPlainText();
    box->selectChars(text.indexOf(QStringLiteral("</Content>")), 0);
    QApplication::processEvents();
    std::vector<double> keys;
    for (int i = 0; i < 9; ++i) {
        const auto t = std::chrono::steady_clock::now();
        QTest::keyClick(box, Qt::Key_A);
        QApplication::processEvents();
        keys.push_back(since(t));
    }
    bench::printFigure("key", bench::median(keys));
    return 0;
}

// The envelopes of mixed line ends against their CR LF twins, in fresh
// processes whose order alternates: the open and a key at the end of the long
// line each within 1.5 times the twin's; and after the text is cut and pasted
// back, a key at the end of the pasted 5 MB line within 1.5 times the key in
// the CR LF twin as opened.
void reportMixedLineEnds() {
    struct Figures {
        std::vector<double> open, key, paste, keyAfterPaste;
    };
    for (const int megabytes : {5, 20}) {
        Figures f[2]; // [mixed]
        for (int run = 0; run < 6; ++run) {
            const bool mixed = (run % 2 == 0) == (run / 2 % 2 == 0);
            const QString path = makeEnvelope(megabytes, mixed);
            const auto opened = bench::childFigures({QStringLiteral("--keys"), path});
            if (opened.size() != 2) return;
            f[mixed].open.push_back(opened.at("open"));
            f[mixed].key.push_back(opened.at("key"));
            if (megabytes != 5) continue;
            const auto pasted = bench::childFigures({QStringLiteral("--paste"), path});
            if (pasted.size() != 3) return;
            f[mixed].paste.push_back(pasted.at("paste"));
            f[mixed].keyAfterPaste.push_back(pasted.at("key"));
        }
        const std::string size = std::to_string(megabytes) + " MB base64 line";
        const auto ratio = [&](const std::string& label, const std::vector<double>& a,
                               const std::vector<double>& b) {
            const double x = bench::median(a), y = bench::median(b);
            bench::printRatio(label, x / y, 1.5,
                              bench::format("%.1f ms / %.1f ms, median of 3 processes each", x, y));
        };
        ratio("editor open, lines ending in CR LF and LF / in CR LF, " + size, f[1].open, f[0].open);
        ratio("editor key at the end of the long line, CR LF and LF / CR LF, " + size, f[1].key, f[0].key);
        if (megabytes != 5) continue;
        ratio("editor key at the end of a pasted line, CR LF and LF / CR LF as opened, " + size,
              f[1].keyAfterPaste, f[0].key);
        ratio("editor key at the end of a pasted line, CR LF / CR LF as opened, " + size, f[0].keyAfterPaste,
              f[0].key);
        std::printf("editor Ctrl+A, Ctrl+X, Ctrl+V of the %s: %.0f ms (CR LF and LF), %.0f ms (CR LF)\n",
                    size.c_str(), bench::median(f[1].paste), bench::median(f[0].paste));
    }
}

// The 5 MB base64 line pasted from outside into a short line of its envelope,
// against the envelope holding it opened, in fresh processes whose order
// alternates: the paste within 2 times the open, and a key at the end of the
// pasted line within 1.5 times the key at the end of the line opened.
void reportPasteIntoAShortLine() {
    const QString path = makeEnvelope(5, false);
    std::vector<double> open, key, paste, keyAfterPaste;
    for (int run = 0; run < 6; ++run) {
        if ((run % 2 == 0) == (run / 2 % 2 == 0)) {
            const auto opened = bench::childFigures({QStringLiteral("--keys"), path});
            if (opened.size() != 2) return;
            open.push_back(opened.at("open"));
            key.push_back(opened.at("key"));
        } else {
            const auto pasted = bench::childFigures({QStringLiteral("--paste-line"), path});
            if (pasted.size() != 3) return;
            paste.push_back(pasted.at("paste"));
            keyAfterPaste.push_back(pasted.at("key"));
        }
    }
    const double p = bench::median(paste), o = bench::median(open);
    bench::printRatio("editor paste of a 5 MB base64 line into a short line / open of the file holding it",
                      p / o, 2, bench::format("%.0f ms / %.0f ms, median of 3 processes each", p, o));
    const double k = bench::median(keyAfterPaste), ko = bench::median(key);
    bench::printRatio(
        "editor key at the end of a 5 MB line pasted into a short line / in the file holding it", k / ko, 1.5,
        bench::format("%.1f ms / %.1f ms, median of 3 processes each", k, ko));
}

void reportFresh(const char* self) {
    for (bool oneLine : {false, true}) {
        const QString path = makeDocument(oneLine);
        const std::string what = oneLine ? "on one line" : "in lines";
        std::vector<double> ms, kib, typed;
        for (int run = 0; run < 3; ++run) {
            QProcess p;
            p.start(QString::fromLocal8Bit(self), {QStringLiteral("--fresh"), path});
            p.waitForFinished(-1);
            const QList<QByteArray> figures = p.readAllStandardOutput().trimmed().split(' ');
            if (figures.size() != 3) return;
            ms.push_back(figures[0].toDouble());
            kib.push_back(figures[1].toDouble());
            typed.push_back(figures[2].toDouble());
        }
        const double file = double(QFileInfo(path).size()) / 1024;
        bench::printLimit("editor open in a fresh process, 50 MB " + what, bench::median(ms), 1000,
                          "median of 3 processes");
        bench::printRatio(
            "editor open peak memory / file size, 50 MB " + what, bench::median(kib) / file, 4,
            bench::format("%.1f MiB for a %.1f MiB file", bench::median(kib) / 1024, file / 1024));
        bench::printRatio(
            "editor open + first keystroke peak memory / file size, 50 MB " + what,
            bench::median(typed) / file, 4,
            bench::format("%.1f MiB for a %.1f MiB file", bench::median(typed) / 1024, file / 1024));
    }
}

// The attachment on one line against its twin in lines, each opened in fresh
// processes whose order alternates: the time and the peak memory an engineer
// meets when a file of long lines comes.
void reportLongLine(const char* self) {
    std::vector<double> ms[2], kib[2];
    for (int run = 0; run < 6; ++run) {
        const bool oneLine = (run % 2 == 0) == (run / 2 % 2 == 0);
        QProcess p;
        p.start(QString::fromLocal8Bit(self), {QStringLiteral("--fresh"), makeAttachmentDocument(oneLine)});
        p.waitForFinished(-1);
        const QList<QByteArray> figures = p.readAllStandardOutput().trimmed().split(' ');
        if (figures.size() != 3) return;
        ms[oneLine].push_back(figures[0].toDouble());
        kib[oneLine].push_back(figures[1].toDouble());
    }
    const double oneLine = bench::median(ms[1]), lines = bench::median(ms[0]);
    bench::printRatio("editor open, 40 MB base64 on one line / in lines of 76", oneLine / lines, 3,
                      bench::format("%.0f ms / %.0f ms, median of 3 processes each", oneLine, lines));
    const double file = double(QFileInfo(makeAttachmentDocument(true)).size()) / 1024;
    bench::printRatio(
        "editor open peak memory / file size, 40 MB base64 on one line", bench::median(kib[1]) / file, 7,
        bench::format("%.1f MiB for a %.1f MiB file", bench::median(kib[1]) / 1024, file / 1024));
}

// The first character typed in the middle of the one-line document, the
// change mark set by it: each run in a window the file was just opened into.
void BM_EditorFirstKeystroke(benchmark::State& state) {
    std::unique_ptr<frmEditor> editor;
    for (auto _ : state) {
        state.PauseTiming();
        editor.reset();
        editor = std::make_unique<frmEditor>();
        editor->ОткрытьФайл(makeDocument(true));
        editor->show();
        QApplication::processEvents();
        state.ResumeTiming();
        typeInTheMiddle(*editor);
    }
}
BENCHMARK(BM_EditorFirstKeystroke)->Unit(benchmark::kMillisecond)->Iterations(5);

// A later character typed there, the mark set already.
void BM_EditorKeystroke(benchmark::State& state) {
    frmEditor editor;
    editor.ОткрытьФайл(makeDocument(true));
    editor.show();
    QApplication::processEvents();
    typeInTheMiddle(editor);
    for (auto _ : state)
        typeInTheMiddle(editor);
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
    if (argc == 3 && std::strcmp(argv[1], "--fresh") == 0) {
        bench::Environment env(argc, argv);
        return measureFresh(QString::fromLocal8Bit(argv[2]));
    }
    if (argc == 3 && (std::strcmp(argv[1], "--keys") == 0 || std::strcmp(argv[1], "--paste") == 0 ||
                      std::strcmp(argv[1], "--paste-line") == 0)) {
        bench::Environment env(argc, argv);
        return measureKeys(QString::fromLocal8Bit(argv[2]),
                           std::strcmp(argv[1], "--keys") == 0    ? Comes::Opened
                           : std::strcmp(argv[1], "--paste") == 0 ? Comes::CutAndPasted
                                                                  : Comes::PastedIntoAShortLine);
    }
    bench::Environment env(argc, argv);
    registerOpen(false);
    registerOpen(true);
    bench::RatioReporter reporter;
    bench::runAndReport(&reporter);
    reporter.ratio("editor first keystroke / a later one, 50 MB on one line",
                   "BM_EditorFirstKeystroke/iterations:5", "BM_EditorKeystroke/iterations:20", 1.5);
    keptEditor.reset();
    reportFresh(argv[0]);
    reportLongLine(argv[0]);
    reportMixedLineEnds();
    reportPasteIntoAShortLine();
    bench::printTally();
    return 0;
}
