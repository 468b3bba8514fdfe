// The stored exchange log before it is XML: the file as the program finds it
// beside itself, sealed or not, damaged, or sealed by this run with any content.
// The log must either load or be refused with a message, never crash, and a
// loaded log must be stored again so that the next run reads the same text.
// The first byte picks: 0, the rest is the stored file as it stands; 1, the rest
// is the log's text (Windows-1251) sealed under the user's secret.
#include "exchange/ExchangeLog.h"
#include "exchange/LogFile.h"
#include "exchange/Secrets.h"
#include "platform/Dialogs.h"
#include "platform/Settings.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <sstream>

namespace {

// Every store is flushed to the disk: a folder in memory keeps runs fast.
QString memoryFolder() {
    return QDir(QStringLiteral("/dev/shm")).exists() ? QStringLiteral("/dev/shm/zvt-fuzz-XXXXXX") : QString();
}

struct Setup {
    QTemporaryDir home{memoryFolder()};
    Setup() {
        qputenv("ZVT_HOME", home.path().toUtf8());
        settings::useFile(home.path() + QStringLiteral("/zvt.ini"));
        dlg::script::enable(true);
    }
};

void write(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    if (f.open(QIODevice::WriteOnly | QIODevice::Truncate)) f.write(bytes);
}

// The log element's XML: the stored text gains a declaration the file may lack.
std::string xmlOf(const pugi::xml_document& doc) {
    std::ostringstream out;
    doc.document_element().print(out, "", pugi::format_raw, pugi::encoding_utf8);
    return out.str();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    static Setup setup;
    (void)setup;
    const QByteArray bytes(reinterpret_cast<const char*>(data + 1), qsizetype(size - 1));
    QByteArray stored = bytes;
    if (data[0] % 2 == 1) {
        const std::optional<QString> sealed = Запечатать(bytes, КлючЗапечатывания::НаЗапуск);
        if (!sealed) std::abort(); // the secret is made when missing
        stored = sealed->toLatin1();
    }
    dlg::script::clear();
    ЗабытьЖурнал();
    QFile::remove(КопияФайлаЖурнала());
    write(ФайлЖурнала(), stored);
    if (ЖурналЗагружен(true)) {
        // Loaded: stored (stamped with the version) and read back the same by the next run.
        const std::string first = xmlOf(ЖурналОбмена);
        ЗабытьЖурнал();
        if (!ЖурналЗагружен(true) || xmlOf(ЖурналОбмена) != first) std::abort();
    } else if (dlg::script::asked().empty() && !stored.isEmpty()) {
        std::abort(); // a file that is not read is told
    }
    return 0;
}
