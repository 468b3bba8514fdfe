// The registry imports on large files, against the bare parse of the same
// bytes. The parcels of an older plan of territory: a plan of about 10 and
// 40 MB, made by repeating the parcel records of a trimmed registry sample
// under a version 07 envelope, read and imported with scripted dialogs and
// every parcel ticked. Against the file parsed and every ordinate visited:
// the time with the point table's write left out (no grid), and the whole run
// into a real main window (medians of alternating pairs; the time a MB at 40
// against at 10 MB; the peak memory above the start against the file); the
// peak memory of the run without the grid against the bare parse's. The same time and memory for a newer plan
// of 40 MB under the sample's own version 08 envelope, its block boundary and boundaries chosen too, and for
// the register's own plan of territory (the v11 sample of the shared reference set, else one made of the test
// slice): every parcel, boundary and zone chosen. A construction-object document of 50,000 contour units (50
// spatial elements) and 5,000 parcel numbers: loading and every field rule, the contour through the engine
// into the points table, over a window of plain tables; and how the time a unit grows from 10,000 to 50,000
// units. The count of the 40 MB plan's tree, made before the tree is built,
// against a bare pass over its bytes that counts their "<" (memchr). The peak
// memory of loading files of 280 MiB of short elements in Windows-1251 (declared
// or not) and ISO-8859-1, which the loader converts, against the tree bound and
// the file, and above their UTF-8 twin's.
// Run: scripts/bench extract_import; for a profiler, N imports of the
// older plan of M MB into the main window in one process:
// bench_extract_import --repeat N M; the load peaks alone, of files of M MiB:
// bench_extract_import --registry-peaks M
#include "../tests/fuzz/TablesWindow.h"
#include "BenchSupport.h"
#include "BenchWindow.h"

#include "core/DialogState.h"
#include "core/DocumentState.h"
#include "core/GridHelpers.h"
#include "definitions/Definitions.h"
#include "geometry/DrawingRecords.h"
#include "import/coordinates/frmImKoor.h"
#include "import/extracts/ExtractXml.h"
#include "import/extracts/ImportOks.h"
#include "import/extracts/ImportState.h"
#include "import/extracts/ParcelImportXml.h"
#include "import/extracts/PlanImport.h"
#include "import/extracts/PlanImportNew.h"
#include "import/extracts/frmXMLDial.h"
#include "mainwindow/MainWindowImport.h"
#include "platform/FlexGrid.h"
#include "platform/TabStrip.h"
#include "platform/office/TreeBudget.h"

#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <malloc.h>
#include <memory>
#include <pugixml.hpp>
#include <vector>
#include <zip.h>

namespace {

constexpr qint64 kMiB = 1024 * 1024;

// A window with one drawing tab and no grids: the contour engine runs, the
// rows are only counted.
class CountingWindow : public QuietWindow {
  public:
    long long parcels = 0;
    long long boundaries = 0; // boundary contours read by a newer plan's run
    int ЧислоВкладок() const override { return 1; }
    QString ТегВкладки(int) const override { return QStringLiteral("Чертеж"); }
    QString ЗаголовокВкладки(int) const override { return QStringLiteral("Чертеж"); }
    int ВыбраннаяВкладка() const override { return 1; }
    void Статус(const QString& text) override {
        parcels += text.startsWith(QStringLiteral("Импорт участка "));
        boundaries += text.startsWith(QStringLiteral("Импорт границ субъектов "));
    }
};

// The sample's parcel records, repeated with numbers of their own until the
// file holds about `mib` MiB, between a head and a tail: the sample's own
// (version 08) when both are empty.
QString repeatedParcels(const QString& name, int mib, QByteArray head = {}, QByteArray tail = {}) {
    const QString path = bench::folder().path() + u'/' + name;
    if (QFile::exists(path)) return path;
    QFile sample(QStringLiteral(ZVT_SOURCE_DIR) +
                 QStringLiteral("/tests/fixtures/import/Region_Cadastr_v08_trimmed.xml"));
    sample.open(QIODevice::ReadOnly);
    const QByteArray s = sample.readAll();
    const qsizetype from = s.indexOf("<Parcels>") + 9, to = s.lastIndexOf("</Parcels>");
    const QByteArray records = s.mid(from, to - from);
    if (head.isEmpty()) {
        head = s.left(from);
        tail = s.mid(to);
    }
    QFile out(path);
    out.open(QIODevice::WriteOnly);
    out.write(head);
    for (int copy = 0; out.size() < qint64(mib) * kMiB; ++copy) {
        QByteArray r = records;
        r.replace("CadastralNumber=\"72:17:0201001:",
                  "CadastralNumber=\"72:17:" + QByteArray::number(copy) + ":");
        out.write(r);
    }
    out.write(tail);
    return path;
}

// The older plan of about `mib` MiB: the sample's parcels under a version 07 envelope.
QString planFile(int mib) {
    return repeatedParcels(
        QStringLiteral("plan07_%1.xml").arg(mib), mib,
        "<?xml version=\"1.0\" encoding=\"utf-8\"?><Region_Cadastr><eDocument CodeType=\"014\" "
        "Version=\"07\"/><Package><Federal><Cadastral_Regions><Cadastral_Region><Cadastral_Districts>"
        "<Cadastral_District><Cadastral_Blocks><Cadastral_Block CadastralNumber=\"72:17:0201001\"><Parcels>",
        "</Parcels></Cadastral_Block></Cadastral_Blocks></Cadastral_District></Cadastral_Districts>"
        "</Cadastral_Region></Cadastral_Regions></Federal></Package></Region_Cadastr>");
}

// A registry file of about `mib` MiB stating UTF-8 in its declaration or, as
// registry files can, stating nothing: the sample's parcels, its own head
// with the declaration left out.
QString registryFile(int mib, bool declared) {
    QFile sample(QStringLiteral(ZVT_SOURCE_DIR) +
                 QStringLiteral("/tests/fixtures/import/Region_Cadastr_v08_trimmed.xml"));
    sample.open(QIODevice::ReadOnly);
    const QByteArray s = sample.readAll();
    const qsizetype from = s.indexOf("<Parcels>") + 9, to = s.lastIndexOf("</Parcels>");
    const QByteArray head = s.left(from).mid(s.indexOf("?>") + 2);
    return repeatedParcels(QStringLiteral("registry_%1_%2.xml").arg(mib).arg(declared ? "utf8" : "none"), mib,
                           (declared ? "<?xml version=\"1.0\" encoding=\"utf-8\"?>" : "") + head, s.mid(to));
}

// The "<" of the bytes, found by memchr: the least a pass that looks at
// every byte does.
std::uint64_t openingsOf(const QByteArray& bytes) {
    std::uint64_t n = 0;
    const char* p = bytes.constData();
    const char* end = p + bytes.size();
    while ((p = static_cast<const char*>(std::memchr(p, '<', size_t(end - p))))) {
        ++n;
        ++p;
    }
    return n;
}

// The least a reader of the plan's points does: the file parsed and every
// ordinate visited, its two coordinates read as numbers (the walk goes down
// and along the tree without recursion). Gives the count of ordinates.
long long parseAndVisit(const QString& path) {
    pugi::xml_document doc;
    if (!doc.load_file(path.toLocal8Bit().constData())) return -1;
    long long ordinates = 0;
    double sum = 0;
    pugi::xml_node n = doc.first_child();
    while (n) {
        if (n.type() == pugi::node_element) {
            const char* name = n.name();
            const char* colon = std::strrchr(name, ':');
            if (std::strcmp(colon ? colon + 1 : name, "Ordinate") == 0) {
                sum += n.attribute("X").as_double() + n.attribute("Y").as_double();
                ++ordinates;
            }
        }
        if (pugi::xml_node c = n.first_child()) {
            n = c;
            continue;
        }
        while (n && !n.next_sibling())
            n = n.parent();
        if (n) n = n.next_sibling();
    }
    benchmark::DoNotOptimize(sum);
    return ordinates;
}

void tickAll() {
    СостояниеВыбораУчастков& v = ВыборИмпорта;
    QString& list = v.ВыборЧастейРежим ? v.ВыборЧастей : v.ВыборУчастков;
    QString answer;
    const QStringList pieces = list.split(QStringLiteral("/*/"));
    for (qsizetype i = 1; i < pieces.size(); ++i)
        answer +=
            QStringLiteral("/*/") +
            (v.ВыборЧастейРежим ? QString::number(i - 1) : pieces[i].mid(pieces[i].lastIndexOf(u"--") + 2));
    list = answer;
    // As OK of the window left with its proposals: the parcels' own coordinates, all parts, one tab.
    if (!v.ВыборЧастейРежим) {
        v.ИмпортКоординатУчастка = true;
        v.РежимЧастей = v.ЕстьЧасти ? 0 : 2;
        v.УчасткиНаРазныеВкладки = false;
    }
    РезультатДиалога = -1;
}

void scriptDialogs(bool tableQuestion) {
    dlg::script::clear();
    if (tableQuestion) dlg::script::answer(dlg::Answer::Yes);
    dlg::script::modal([](QDialog& d) {
        dynamic_cast<frmImKoor&>(d).OKButton_Click();
        return int(QDialog::Accepted);
    });
    dlg::script::modal([](QDialog& d) {
        dynamic_cast<frmXMLDial&>(d).OKButton_Click();
        return int(QDialog::Accepted);
    });
}

// The whole run: the file read once, then the importer.
long long importInto(MainWindowImport& window, const QString& path, bool tableQuestion) {
    scriptDialogs(tableQuestion);
    pugi::xml_document doc;
    if (!ЗагрузитьФайлXML(doc, path).ok()) return -1;
    ЗапускИмпорта.НачатьЗапуск();
    ИмпортУчастковСВыбором(window, doc, 0, tickAll);
    ТочкиЧертежа.clear();
    return ЗапускИмпорта.ИмпортВыполнен ? 1 : 0;
}

// ---- the newer plan of territory ----

// The newer plan of about `mib` MiB: the sample's parcels repeated with numbers
// of their own under the sample's own version 08 envelope (its block boundary,
// both boundaries and certification after the parcels).
QString planFile08(int mib) {
    return repeatedParcels(QStringLiteral("plan08_%1.xml").arg(mib), mib);
}

// "Параметры импорта КПТ" answered with the block boundary and every boundary and zone.
void tickAllBounds() {
    for (QString* list : {&ВыборГраницЗон.СписокГраниц, &ВыборГраницЗон.СписокЗон}) {
        QString answer;
        const qsizetype n = list->split(QStringLiteral("/*/")).size();
        for (qsizetype i = 1; i < n; ++i)
            answer += QStringLiteral("/*/") + QString::number(i - 1);
        *list = answer;
    }
    ВыборГраницЗон.ИмпортГраницыКвартала = ВыборГраницЗон.ЕстьГраницаКвартала;
    РезультатДиалога = -1;
}

// ---- the register's own plan of territory ----

// The v11 plan of the shared reference set (about 11.7 MB), unpacked from its
// archive; without the set, one made of the test slice's records repeated to
// about 12 MB.
QString unifiedPlanFile() {
    const QString path = bench::folder().path() + QStringLiteral("/egrn_kpt_v11.xml");
    if (QFile::exists(path)) return path;
    const QString source = QStringLiteral(ZVT_SOURCE_DIR);
    QByteArray xml;
    for (const QString& candidate : {source + QStringLiteral("/../shared/reference/samples/"),
                                     source + QStringLiteral("/../../shared/reference/samples/")}) {
        const QByteArray zipPath =
            QFile::encodeName(candidate + QStringLiteral("KPT_v11_78-34-0436501_2021-06-02_kpt11.xml.zip"));
        int code = 0;
        zip_t* archive = zip_open(zipPath.constData(), ZIP_RDONLY, &code);
        if (!archive) continue;
        zip_stat_t st;
        if (zip_stat_index(archive, 0, 0, &st) == 0 && (st.valid & ZIP_STAT_SIZE)) {
            if (zip_file_t* f = zip_fopen_index(archive, 0, 0)) {
                xml.resize(qsizetype(st.size));
                if (zip_fread(f, xml.data(), st.size) != zip_int64_t(st.size)) xml.clear();
                zip_fclose(f);
            }
        }
        zip_close(archive);
        if (!xml.isEmpty()) break;
    }
    if (xml.isEmpty()) {
        QFile slice(source + QStringLiteral("/tests/fixtures/import/territory/egrn_kpt_v11_cut.xml"));
        slice.open(QIODevice::ReadOnly);
        const QByteArray s = slice.readAll();
        const qsizetype from = s.indexOf("<land_records>") + 14, to = s.indexOf("</land_records>");
        const QByteArray records = s.mid(from, to - from);
        xml = s.left(from);
        for (int copy = 0; xml.size() < 12 * kMiB; ++copy) {
            QByteArray r = records;
            r.replace("<cad_number>78:34:0436501:", "<cad_number>78:34:" + QByteArray::number(copy) + ":");
            xml += r;
        }
        xml += s.mid(to);
    }
    QFile out(path);
    out.open(QIODevice::WriteOnly);
    out.write(xml);
    return path;
}

// The whole run of the register's plan: the file read once, every parcel,
// boundary and zone chosen.
long long importUnified(MainWindowImport& window, const QString& path) {
    scriptDialogs(false);
    pugi::xml_document doc;
    if (!ЗагрузитьФайлXML(doc, path).ok()) return -1;
    ЗапускИмпорта.НачатьЗапуск();
    ИмпортУчастковXMLСВыбором(window, doc, true, tickAll, tickAllBounds);
    ТочкиЧертежа.clear();
    return ЗапускИмпорта.ИмпортВыполнен ? 1 : 0;
}

// The whole run of a newer plan: the file read once, then the importer.
long long importNewInto(MainWindowImport& window, const QString& path) {
    scriptDialogs(false);
    pugi::xml_document doc;
    if (!ЗагрузитьФайлXML(doc, path).ok()) return -1;
    ЗапускИмпорта.НачатьЗапуск();
    ИмпортКПТСВыбором(window, doc, 0, tickAll, tickAllBounds);
    ТочкиЧертежа.clear();
    return ЗапускИмпорта.ИмпортВыполнен ? 1 : 0;
}

// The drawing tab selected, as an engineer imports into it.
void showDrawingTab(Form1& form) {
    for (int i = 1; i <= form.TS1->Count(); ++i)
        if (form.TS1->Tag(i) == QStringLiteral("Чертеж")) form.TS1->setSelectedItem(i);
}

// The whole run into the main window; a run after the first finds the rows of
// the one before and clears them ("Да").
void importIntoWindow(Form1& form, const QString& path) {
    const FlexGrid* table = form.таблицаПоля(НомерЗакладки(QStringLiteral("ЧУТочки")));
    importInto(form, path, table && !ТаблицаПустая(table, 0));
}

// In a process of its own: the peak memory of the run or of the bare parse, in KiB above the start.
int measurePeak(const char* what, const QString& path) {
    // The window is there before the start is taken.
    if (std::strcmp(what, "window") == 0) {
        showDrawingTab(bench::shownWindow());
        QApplication::processEvents();
    }
    bench::restartPeak();
    const qint64 before = bench::statusKiB("VmRSS:");
    if (std::strcmp(what, "parse") == 0) {
        pugi::xml_document doc;
        doc.load_file(path.toLocal8Bit().constData());
    } else if (std::strcmp(what, "load") == 0) {
        pugi::xml_document doc;
        if (!ЗагрузитьФайлXML(doc, path).ok()) {
            std::printf("-1\n");
            return 0;
        }
        std::printf("%lld\n", (long long)(bench::statusKiB("VmHWM:") - before));
        return 0;
    } else if (std::strcmp(what, "window") == 0) {
        importIntoWindow(bench::shownWindow(), path);
    } else if (std::strcmp(what, "unified") == 0) {
        CountingWindow window;
        importUnified(window, path);
    } else if (std::strcmp(what, "run08") == 0) {
        CountingWindow window;
        importNewInto(window, path);
    } else {
        CountingWindow window;
        importInto(window, path, false);
    }
    std::printf("%lld\n", (long long)(bench::statusKiB("VmHWM:") - before));
    std::fflush(stdout);
    bench::closeWindow();
    return 0;
}

// In a process of its own: the first import of a session into the main window
// (shown, its drawing tab selected), in ms.
int measureFirst(const QString& path) {
    Form1& form = bench::shownWindow();
    showDrawingTab(form);
    QApplication::processEvents();
    const auto t0 = std::chrono::steady_clock::now();
    importIntoWindow(form, path);
    QApplication::processEvents();
    std::printf("%.1f\n",
                std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count());
    std::fflush(stdout);
    bench::closeWindow();
    return 0;
}

// In a process of its own, for a profiler: `count` imports of the older plan
// of `mib` MB into the main window one after another, each after the first
// clearing the rows of the one before, as the window's pairs below run them;
// prints each one's time in ms.
int measureRepeated(int count, int mib) {
    mallopt(M_MMAP_MAX, 0);
    mallopt(M_TRIM_THRESHOLD, INT_MAX);
    const QString path = planFile(mib);
    Form1& form = bench::shownWindow();
    showDrawingTab(form);
    QApplication::processEvents();
    for (int i = 0; i < count; ++i) {
        const auto t0 = std::chrono::steady_clock::now();
        importIntoWindow(form, path);
        std::printf("%.1f\n",
                    std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count());
    }
    std::fflush(stdout);
    bench::closeWindow();
    return 0;
}

qint64 peakOf(const char* self, const char* what, const QString& path) {
    QProcess p;
    p.start(QString::fromLocal8Bit(self), {QStringLiteral("--peak"), QString::fromLatin1(what), path});
    p.waitForFinished(-1);
    return p.readAllStandardOutput().trimmed().toLongLong();
}

// ---- registry files in a single-byte code page ----

// A registry-like file of about `mib` MiB of short elements ("<a>№0000000000042ю</a>", 22 bytes
// of Windows-1251 an element, a tree counted at about 6.95 times the file): as Windows-1251 with
// its declaration or without one, as ISO-8859-1 ("é" for both letters), or the UTF-8 the first
// becomes, the same elements in more bytes.
enum class Page { Declared1251, Undeclared1251, Latin1, Utf8 };

QByteArray elementsOf(Page page, int count, long long first) {
    QByteArray b;
    b.reserve(qsizetype(count) * 26);
    for (long long n = first; n < first + count; ++n) {
        const QByteArray number = QByteArray::number(n).rightJustified(13, '0');
        switch (page) {
        case Page::Declared1251:
        case Page::Undeclared1251:
            b += "<a>\xB9" + number + "\xFE</a>";
            break;
        case Page::Latin1:
            b += "<a>\xE9" + number + "\xE9</a>";
            break;
        case Page::Utf8:
            b += "<a>\xE2\x84\x96" + number + "\xD1\x8E</a>";
            break;
        }
    }
    return b;
}

// Written in pieces of 64 Ki elements, not held whole.
QString registryFile(Page page, int mib) {
    static const char* names[] = {"1251", "1251-undeclared", "latin1", "utf8"};
    const QString path =
        bench::folder().path() +
        QStringLiteral("/registry-%1-%2.xml").arg(QString::fromLatin1(names[int(page)])).arg(mib);
    QFile out(path);
    if (!out.open(QIODevice::WriteOnly)) return QString();
    if (page == Page::Declared1251) out.write("<?xml version=\"1.0\" encoding=\"windows-1251\"?>\n");
    if (page == Page::Latin1) out.write("<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>\n");
    out.write("<r>");
    // As many elements as the Windows-1251 file of `mib` MiB holds, in every encoding.
    const long long elements = qint64(mib) * kMiB / 22;
    constexpr int piece = 64 * 1024;
    for (long long n = 0; n < elements; n += piece)
        out.write(elementsOf(page, int(std::min<long long>(piece, elements - n)), n));
    out.write("</r>");
    return path;
}

// The peak memory of each file's load through the registry loader (in a
// process of its own), against what the loader may hold: the tree bound of
// the file (7 times it, at most 2 GiB) and the file itself; and how much more
// a file of a code page takes than its UTF-8 twin, against the file. One file
// on disk at a time.
void registryPeaks(const char* self, int mib) {
    static const char* labels[] = {"windows-1251 declared", "windows-1251 undeclared", "ISO-8859-1",
                                   "UTF-8 twin"};
    qint64 peaks[4] = {0, 0, 0, 0};
    double sizes[4] = {0, 0, 0, 0};
    for (const Page page : {Page::Utf8, Page::Declared1251, Page::Undeclared1251, Page::Latin1}) {
        const QString path = registryFile(page, mib);
        QByteArray bytes;
        if (QFile f(path); f.open(QIODevice::ReadOnly)) bytes = f.readAll();
        static const office::ДлиныUTF8 cp1251Lengths = office::ДлиныСтраницы(cp1251::decode);
        const office::ДлиныUTF8& lengths = page == Page::Utf8     ? office::ДлиныКакЕсть()
                                           : page == Page::Latin1 ? office::ДлиныLatin1()
                                                                  : cp1251Lengths;
        const double counted =
            double(office::ПамятьДерева(office::СосчитатьXML(bytes, office::ЧтениеXML::ПоБайтам(lengths))));
        const double size = double(bytes.size());
        bytes = QByteArray();
        const qint64 peak = peakOf(self, "load", path);
        QFile::remove(path);
        const double allowed = double(office::ПределДереваФайла(std::uint64_t(size))) + size;
        sizes[int(page)] = size;
        peaks[int(page)] = peak;
        if (peak <= 0) {
            std::printf("registry file, %s: the load failed: NOT MET\n", labels[int(page)]);
            continue;
        }
        bench::printRatio(bench::format("registry file, %.0f MiB, ", size / kMiB) + labels[int(page)] +
                              ": peak of the load / (tree bound + file)",
                          double(peak) * 1024 / allowed, 1,
                          bench::format("%.0f MiB peak, tree counted at %.2f times the file",
                                        double(peak) / 1024, counted / size));
    }
    for (const Page page : {Page::Declared1251, Page::Undeclared1251, Page::Latin1}) {
        const qint64 peak = peaks[int(page)], twin = peaks[int(Page::Utf8)];
        if (peak > 0 && twin > 0)
            bench::printRatio(
                std::string("registry file, ") + labels[int(page)] +
                    ": peak above its UTF-8 twin's / file size",
                double(peak - twin) * 1024 / sizes[int(page)], 1.25,
                bench::format("%.0f MiB against %.0f MiB", double(peak) / 1024, double(twin) / 1024));
    }
}

// A construction-object document: the object's contour of `units` units in
// 50 spatial elements, one parcel number for every ten units.
QByteArray objectDocument(int units) {
    QByteArray t = "<?xml version=\"1.0\" encoding=\"UTF-8\"?><KPOKS><Realty><Uncompleted "
                   "CadastralNumber=\"40:27:040101:500\"><CadastralBlocks><CadastralBlock>40:27:040101"
                   "</CadastralBlock></CadastralBlocks><ParentCadastralNumbers>";
    for (int i = 0; i < units / 10; ++i)
        t += "<CadastralNumber>40:27:040101:" + QByteArray::number(i) + "</CadastralNumber>";
    t +=
        "</ParentCadastralNumbers><AssignationName>Жилой дом</AssignationName><EntitySpatial EntSys=\"ID0\">";
    const int perElement = units / 50;
    for (int e = 0; e < 50; ++e) {
        t += "<SpatialElement>";
        for (int k = 0; k < perElement; ++k)
            t += "<SpelementUnit TypeUnit=\"Точка\" SuNmb=\"" + QByteArray::number(k + 1) +
                 "\"><Ordinate X=\"" + QByteArray::number(499000 + e * 100 + k % 97) + ".15\" Y=\"" +
                 QByteArray::number(1324000 + k) + ".19\" DeltaGeopoint=\"0.1\"/></SpelementUnit>";
        t += "</SpatialElement>";
    }
    t += "</EntitySpatial><DegreeReadiness>45</DegreeReadiness></Uncompleted></Realty>"
         "<CoordSystems><CoordSystem Name=\"МСК-40\" CsId=\"ID0\"/></CoordSystems></KPOKS>";
    return t;
}

// The definition set the run reads, switched between the two cases outside the timed work.
void useVersion(int version) {
    if (ВерсияДокумента == version) return;
    ВерсияДокумента = version;
    ПрименитьВерсиюОписаний();
}

struct ObjectRun {
    QByteArray bytes;
    std::unique_ptr<TablesWindow> window;
    std::unique_ptr<pugi::xml_document> doc;
    void fresh() {
        useVersion(3);
        TablesWindow::ВсеРазделыДобавлены();
        window = std::make_unique<TablesWindow>();
        doc = std::make_unique<pugi::xml_document>();
    }
    void import() {
        if (!ЗагрузитьXML(*doc, bytes).ok()) std::abort();
        КопииИмпортаОКС copies;
        copies.копия.fill(1);
        ЗапускИмпорта = СостояниеИмпорта{};
        ИмпортХарактеристикОКС(*window, doc->document_element(), true, QStringLiteral("KPOKS"), copies);
    }
    void bare() {
        if (!doc->load_buffer(bytes.constData(), size_t(bytes.size()))) std::abort();
    }
};

void registerObject(int units, int pairs) {
    auto run = std::make_shared<ObjectRun>();
    run->bytes = objectDocument(units);
    bench::compare("object_import/" + std::to_string(units),
                   "object import / bare pugixml load, " + std::to_string(units) + " units", 1.5,
                   {[run] { run->fresh(); }, [run] { run->import(); }, {}},
                   {[run] { run->fresh(); }, [run] { run->bare(); }, {}}, pairs);
}

} // namespace

int main(int argc, char** argv) {
    bench::Environment env(argc, argv);
    ВерсияДокумента = 6;
    ЗагрузитьОписаниеПолей();
    if (argc == 4 && std::strcmp(argv[1], "--peak") == 0)
        return measurePeak(argv[2], QString::fromLocal8Bit(argv[3]));
    if (argc == 3 && std::strcmp(argv[1], "--first") == 0)
        return measureFirst(QString::fromLocal8Bit(argv[2]));
    if (argc == 4 && std::strcmp(argv[1], "--repeat") == 0)
        return measureRepeated(std::atoi(argv[2]), std::atoi(argv[3]));
    if (argc == 3 && std::strcmp(argv[1], "--registry-peaks") == 0) {
        registryPeaks(argv[0], std::atoi(argv[2]));
        bench::printTally();
        return 0;
    }
    // Memory freed by one run stays with the process for the next: every run
    // and every bare parse finds its pages at hand, none pays the system again
    // for pages another gave back (on a virtual machine that costs more than
    // the parse itself and falls on whichever side comes first).
    mallopt(M_MMAP_MAX, 0);
    mallopt(M_TRIM_THRESHOLD, INT_MAX);
    const QString p10 = planFile(10), p40 = planFile(40);

    CountingWindow counting;
    long long imported = 0;
    bench::compare("extract_import/40MB", "older plan, 40 MB: import without the grid write / parse + visit",
                   1.5,
                   {[] { useVersion(6); }, [&] { imported = importInto(counting, p40, false); }, nullptr},
                   {nullptr, [&] { parseAndVisit(p40); }, nullptr}, 5);
    const QString n40 = planFile08(40);
    CountingWindow newer;
    long long importedNew = 0;
    bench::compare("extract_import/08_40MB", "newer plan, 40 MB: import without the grid write / bare parse",
                   1.5, {nullptr, [&] { importedNew = importNewInto(newer, n40); }, nullptr},
                   {nullptr,
                    [&] {
                        pugi::xml_document doc;
                        doc.load_file(n40.toLocal8Bit().constData());
                    },
                    nullptr},
                   5);
    const QString unified = unifiedPlanFile();
    CountingWindow countingUnified;
    long long importedUnified = 0;
    bench::compare("extract_import/unified",
                   "register's plan of territory: import without the grid write / bare parse", 1.5,
                   {nullptr, [&] { importedUnified = importUnified(countingUnified, unified); }, nullptr},
                   {nullptr,
                    [&] {
                        pugi::xml_document doc;
                        doc.load_file(unified.toLocal8Bit().constData());
                    },
                    nullptr},
                   5);
    // The count of the plan's tree that the loader makes before the tree is
    // built, against the least pass over the same bytes: their "<" counted.
    QByteArray planBytes;
    if (QFile f(p40); f.open(QIODevice::ReadOnly)) planBytes = f.readAll();
    std::uint64_t counted = 0, opens = 0;
    bench::compare(
        "extract_import/tree_count", "older plan, 40 MB: tree count / bare count of its \"<\"", 1.5,
        {nullptr,
         [&] {
             counted =
                 office::СосчитатьXML(planBytes, office::ЧтениеXML::ПоБайтам(office::ДлиныКакЕсть())).узлы;
         },
         nullptr},
        {nullptr, [&] { opens = openingsOf(planBytes); }, nullptr}, 15);
    // What telling UTF-8 from Windows-1251 costs a registry file that states
    // no encoding: the load of the same file stating UTF-8, where nothing is weighed.
    // The files are written when the row first runs.
    const auto load = [](bool declared) {
        static const QString paths[2] = {registryFile(280, false), registryFile(280, true)};
        pugi::xml_document doc;
        const ЗагрузкаXML r = ЗагрузитьФайлXML(doc, paths[declared]);
        if (!r.ok() || r.НеРешено || r.КакWindows1251)
            std::printf("the registry file of 280 MiB was not read as UTF-8: NOT MET\n");
    };
    bench::compare("extract_import/280MiB_undeclared",
                   "registry file, 280 MiB of UTF-8 stating no encoding / the same stating UTF-8: load", 1.05,
                   {nullptr, [=] { load(false); }, nullptr}, {nullptr, [=] { load(true); }, nullptr}, 5);
    registerObject(10000, 7);
    registerObject(50000, 5);
    bench::runAndReport();
    if (imported != 1) std::printf("the import took nothing: NOT MET\n");
    if (importedNew != 1) std::printf("the newer plan's import took nothing: NOT MET\n");
    if (importedUnified != 1) std::printf("the register's plan imported nothing: NOT MET\n");
    if (counted == 0 || opens == 0) std::printf("the tree count or the bare pass found nothing: NOT MET\n");
    const auto& c = bench::comparisons();
    // The object cases are the last two registered.
    const bench::Comparison* c10 = c.size() >= 2 ? c[c.size() - 2].get() : nullptr;
    const bench::Comparison* c50 = c.empty() ? nullptr : c.back().get();
    if (c10 && c50 && c10->ran && c50->ran) {
        const double small = bench::median(c10->programMs) / 10000,
                     large = bench::median(c50->programMs) / 50000;
        if (small > 0 && large > 0)
            bench::printRatio("object import: time a unit at 50,000 / at 10,000 units", large / small, 1.5,
                              bench::format("%.2f / %.2f us a unit", large * 1e3, small * 1e3));
    }
    useVersion(6);

    const double file = double(QFile(p40).size()) / 1024;
    std::printf("plan files: %.1f MiB and %.1f MiB, %lld parcels imported from the larger\n",
                double(QFile(p10).size()) / kMiB, file / 1024, counting.parcels);
    const qint64 run = peakOf(argv[0], "run", p40), parse = peakOf(argv[0], "parse", p40);
    if (run > 0 && parse > 0)
        bench::printRatio(
            "peak memory of the run above the bare parse's / file size", double(run - parse) / file, 2,
            bench::format("%.1f MiB against %.1f MiB", double(run) / 1024, double(parse) / 1024));
    {
        const double newFile = double(QFile(n40).size()) / 1024;
        std::printf("newer plan: %.1f MiB, %lld parcels and %lld boundaries imported\n", newFile / 1024,
                    newer.parcels, newer.boundaries);
        const qint64 runNew = peakOf(argv[0], "run08", n40), parseNew = peakOf(argv[0], "parse", n40);
        if (runNew > 0 && parseNew > 0)
            bench::printRatio(
                "newer plan: peak memory of the run above the bare parse's / file size",
                double(runNew - parseNew) / newFile, 2,
                bench::format("%.1f MiB against %.1f MiB", double(runNew) / 1024, double(parseNew) / 1024));
    }

    {
        const double size = double(QFile(unified).size()) / 1024;
        std::printf("register's plan: %.1f MiB, %lld parcels imported\n", size / 1024,
                    countingUnified.parcels);
        const qint64 runU = peakOf(argv[0], "unified", unified), parseU = peakOf(argv[0], "parse", unified);
        if (runU > 0 && parseU > 0)
            bench::printRatio(
                "register's plan: peak memory of the run above the bare parse's / file size",
                double(runU - parseU) / size, 2,
                bench::format("%.1f MiB against %.1f MiB", double(runU) / 1024, double(parseU) / 1024));
    }

    // Files of 280 MiB in a code page, loaded as the registry import loads them.
    registryPeaks(argv[0], 280);

    // Into a real main window, grid write included: against parse + visit in
    // alternating pairs, and the time a MB at 40 MB against at 10 MB.
    Form1& form = bench::shownWindow();
    showDrawingTab(form);
    double perMiB[2] = {0, 0};
    int k = 0;
    for (const QString& path : {p10, p40}) {
        const double mib = double(QFile(path).size()) / kMiB;
        bench::Comparison c;
        c.label = bench::format("older plan, %.0f MB, into the main window / parse + visit", mib);
        c.target = 4.2;
        c.program = {nullptr, [&] { importIntoWindow(form, path); }, nullptr};
        c.baseline = {nullptr, [&] { parseAndVisit(path); }, nullptr};
        c.warmAndCheck();
        for (int i = 0; i < 9; ++i)
            c.pair(i);
        c.ran = true;
        c.print();
        const FlexGrid* grid = form.таблицаПоля(НомерЗакладки(QStringLiteral("ЧУТочки")));
        std::printf("  %.0f rows written%s\n", grid ? double(grid->Rows() - 1) : -1.0,
                    ЗапускИмпорта.ИмпортВыполнен ? "" : ", NOTHING IMPORTED");
        perMiB[k++] = bench::median(c.programMs) / mib;
    }
    if (perMiB[0] > 0)
        bench::printRatio("into the main window: time a MB at 40 MB / at 10 MB", perMiB[1] / perMiB[0], 1.2,
                          bench::format("%.1f / %.1f ms a MB, medians of 9 runs", perMiB[1], perMiB[0]));
    {
        const double file = double(QFile(p40).size()) / 1024;
        const qint64 peak = peakOf(argv[0], "window", p40);
        if (peak > 0)
            bench::printRatio(
                "older plan, 40 MB, into the main window: peak memory above the start / file size",
                double(peak) / file, 4, bench::format("%.1f MiB", double(peak) / 1024));
        // The first import of a session, as an engineer meets it (no verdict:
        // a fresh process pays the system for every page it takes).
        std::vector<double> first;
        for (int run = 0; run < 3; ++run) {
            QProcess p;
            p.start(QString::fromLocal8Bit(argv[0]), {QStringLiteral("--first"), p40});
            p.waitForFinished(-1);
            if (const double ms = p.readAllStandardOutput().trimmed().toDouble(); ms > 0) first.push_back(ms);
        }
        if (!first.empty())
            std::printf("%-62s %8.2f ms   (median of %zu processes)\n",
                        "older plan, 40 MB, into the main window, first in a process", bench::median(first),
                        first.size());
    }
    bench::closeWindow();
    bench::printTally();
    return 0;
}
