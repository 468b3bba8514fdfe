// The grid-row writer prunes and copies elements of a template it did not
// build, and loads compound values from cells the user typed: any template
// and any cells must leave a sound tree. Input: the template, then the cells
// of two rows, all separated by the byte 0x01; the first byte picks the row
// positions and the kind of table.
#include "address/AddressConvert.h"
#include "content/GridRowXml.h"
#include "core/DocumentState.h"
#include "core/Protocol.h"
#include "definitions/AddressTypes.h"
#include "definitions/Definitions.h"
#include "platform/Dialogs.h"

#include <QDir>
#include <cstddef>
#include <cstdint>
#include <sstream>

namespace {

// Fills the global field and column definitions once for every run: one tab, "Стр", and nine
// columns. Each column appends exactly one item to each of the six column lists, so the lists stay
// in step by index. One list row is added under "dKinds", the name the third column points to.
void defineTable() {
    // Both sets are replaced with empty ones before anything is appended, so the parallel lists
    // start at the same length.
    ОписаниеПолей = НаборОписанияПолей{};
    ОписаниеГраф = НаборОписанияГраф{};
    ОписаниеПолей.Закладка << QStringLiteral("Стр");
    ОписаниеПолей.Наименование << QStringLiteral("Строки");
    // One entry holds two space-separated paths and the two flags "0 1", so the writer also meets
    // that form.
    const struct {
        const char* path;
        const char* required;
        const char* list;
    } cols[] = {
        {"T/R/Row/@a", "1", ""},
        {"T/R/Row/A", "", ""},
        {"T/R/Row/A/B", "1", "dKinds"},
        {"T/R/Row/P", "", "ЧастиЭтажи"},
        {"T/R/Row/@d", "", ""},
        {"T/R/Row/Location/Address", "", ""},
        {"X/Y T/R/Row/@n", "0 1", ""},
        {"T/R/Row/F", "", "dVibratPDF"},
        {"T/R/Row/Location/Address/Note", "", ""},
    };
    for (const auto& c : cols) {
        ОписаниеГраф.Таблица << QStringLiteral("Стр");
        ОписаниеГраф.Графа << QStringLiteral("ХНомерОкруга");
        ОписаниеГраф.Наименование << QStringLiteral("Графа");
        ОписаниеГраф.Справочник << QString::fromUtf8(c.list);
        ОписаниеГраф.ПутьXML << QString::fromUtf8(c.path);
        ОписаниеГраф.ОбязательностьXML << QString::fromUtf8(c.required);
    }
    // The four list fields are appended together, so index 0 of each describes the same row, code
    // "01".
    Справочники.Справочник << QStringLiteral("dKinds");
    Справочники.Код << QStringLiteral("01");
    Справочники.Текст << QStringLiteral("Жилое");
    Справочники.Признак << QString();
}

} // namespace

// Runs once before any input. It points ZVT_HOME at a temporary folder and creates that folder,
// turns on scripted dialogs, and defines the table and the address element types the writer needs.
extern "C" int LLVMFuzzerInitialize(int*, char***) {
    qputenv("ZVT_HOME", QDir::tempPath().toUtf8() + "/zvt-fuzz-grid-row");
    QDir().mkpath(QDir::tempPath() + QStringLiteral("/zvt-fuzz-grid-row"));
    dlg::script::enable(true);
    defineTable();
    ЗаполнитьТипыАдресныхЭлементов();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1) return 0;
    const uint8_t choice = data[0];
    const QList<QByteArray> parts =
        QByteArray(reinterpret_cast<const char*>(data + 1), qsizetype(size - 1)).split('\x01');
    pugi::xml_document doc;
    // The split always yields at least one part, so parts[0] exists even when size is 1. A
    // template that does not parse ends the run.
    if (!doc.load_buffer(parts[0].constData(), size_t(parts[0].size()))) return 0;
    // If there is no /T/R node, the root element stands in, so any parsed template still reaches
    // the writer.
    pugi::xml_node main = doc.select_node("/T/R").node();
    if (!main) main = doc.document_element();
    if (!main) return 0;

    ProtocolArgs start;
    start.start = true;
    start.xmlUpload = true;
    ЗаписатьПротокол(start);
    // Clears what the protocol start may have put in the dialog script, so each input starts from
    // an empty script.
    dlg::script::clear();

    ВерсияДокумента = (choice & 0x40) ? 2 : 6;
    КонтекстВыгрузкиXML context;
    context.ВыгрузкаГраф.ПутьXML = ОписаниеГраф.ПутьXML;
    context.ВыгрузкаГраф.ОбязательностьXML = ОписаниеГраф.ОбязательностьXML;
    // Only the fourth column's fragment flag varies, through bit 0x80.
    context.ВыгрузкаГраф.ФрагментОбязателен = QStringList({"", "", "", (choice & 0x80) ? "1" : ""});
    context.ИмяОбъектаXML = QStringLiteral("Building");
    context.ПутиОтКорняZIP = choice & 0x20;
    context.АдресВXML = [](pugi::xml_node address, const QStringList& parts, bool removeEmpty) {
        АдресВXML(address, parts, removeEmpty);
    };
    const QString nods[] = {QStringLiteral("Row"), QStringLiteral("SubConstructions"),
                            QStringLiteral("Sub_Building"), QStringLiteral("SubBuildings")};
    // The two low bits pick one of the four row node names.
    const QString nod = nods[choice & 3];
    // Index 0 of the cells is an empty placeholder, so cells[5] is the fifth column ("@d"), and
    // that column is the one headed "Дата".
    const QStringList header = {"", "", "", "", "", "Дата", "", "", "", ""};
    for (int row = 0; row < 2; ++row) {
        QStringList cells = {QString()};
        // Row 0 takes parts 1 to 9 and row 1 takes parts 10 to 18. A row stops at ten cells, the
        // placeholder plus nine, or earlier when the parts run out.
        for (qsizetype i = 1 + row * 9; i < parts.size() && cells.size() < 10; ++i)
            cells << QString::fromUtf8(parts[i]);
        // Rows use bits 2–3 and bits 4–5. For example, choice 0x24 gives row 0 a vsego of 1+1=2
        // and row 1 a vsego of 1+2=3. Bit 0x20 is shared with ПутиОтКорняZIP.
        const int vsego = 1 + ((choice >> (2 + row * 2)) & 3);
        AddStroka(QStringLiteral("T/R"), header, cells, row + 1, nod, main, vsego, 0, context);
    }
    // The tree must still be whole.
    std::ostringstream out;
    // Saving walks every node of the tree. The output itself is discarded.
    doc.save(out, "", pugi::format_raw);
    return 0;
}
