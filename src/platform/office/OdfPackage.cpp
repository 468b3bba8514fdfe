/*
 * Holds an ODF package as an ordered list of name and byte pairs, made blank, read from a zip file
 * or written to one. Reading makes two passes over the archive: first every entry's declared size
 * and the declared total are checked against limits, then each entry is unpacked under its own
 * limit, with directories and repeated names skipped and the stored manifest dropped. Writing
 * rebuilds the archive in memory with mimetype first and stored and a fresh manifest last, and
 * hands the bytes to the atomic writer. ПреобразоватьДокумент runs the replaceable converter into
 * a temporary folder and copies its output to the target in the same atomic way.
 */
#include "platform/office/OdfPackage.h"

#include "platform/Cp1251.h"
#include "platform/office/ZipArchive.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <QTemporaryDir>
#include <zip.h>

#include <memory>
#include <new>

namespace office {

namespace {

// The unpacked-size cap for any part whose name ends in .xml; other parts use МаксРазмерЧасти.
constexpr std::uint64_t kMaxXmlBytes = 64u * 1024 * 1024;

const char* kContent = R"(<?xml version="1.0" encoding="UTF-8"?>
<office:document-content xmlns:office="urn:oasis:names:tc:opendocument:xmlns:office:1.0" xmlns:style="urn:oasis:names:tc:opendocument:xmlns:style:1.0" xmlns:text="urn:oasis:names:tc:opendocument:xmlns:text:1.0" xmlns:table="urn:oasis:names:tc:opendocument:xmlns:table:1.0" xmlns:draw="urn:oasis:names:tc:opendocument:xmlns:drawing:1.0" xmlns:fo="urn:oasis:names:tc:opendocument:xmlns:xsl-fo-compatible:1.0" xmlns:xlink="http://www.w3.org/1999/xlink" xmlns:svg="urn:oasis:names:tc:opendocument:xmlns:svg-compatible:1.0" office:version="1.3"><office:automatic-styles/><office:body><office:text><text:p/></office:text></office:body></office:document-content>
)";

const char* kStyles = R"(<?xml version="1.0" encoding="UTF-8"?>
<office:document-styles xmlns:office="urn:oasis:names:tc:opendocument:xmlns:office:1.0" xmlns:style="urn:oasis:names:tc:opendocument:xmlns:style:1.0" xmlns:text="urn:oasis:names:tc:opendocument:xmlns:text:1.0" xmlns:draw="urn:oasis:names:tc:opendocument:xmlns:drawing:1.0" xmlns:fo="urn:oasis:names:tc:opendocument:xmlns:xsl-fo-compatible:1.0" xmlns:svg="urn:oasis:names:tc:opendocument:xmlns:svg-compatible:1.0" office:version="1.3"><office:styles/><office:automatic-styles><style:page-layout style:name="pm1"><style:page-layout-properties fo:page-width="21cm" fo:page-height="29.7cm" style:print-orientation="portrait" fo:margin-top="2cm" fo:margin-bottom="2cm" fo:margin-left="2cm" fo:margin-right="2cm"/></style:page-layout></office:automatic-styles><office:master-styles><style:master-page style:name="Standard" style:page-layout-name="pm1"/></office:master-styles></office:document-styles>
)";

const char* kMeta = R"(<?xml version="1.0" encoding="UTF-8"?>
<office:document-meta xmlns:office="urn:oasis:names:tc:opendocument:xmlns:office:1.0" office:version="1.3"><office:meta/></office:document-meta>
)";

// The extension is lower-cased first, so "Photo.JPG" gives image/jpeg; an unknown or missing
// extension gives application/octet-stream.
QString mediaType(const QString& name) {
    const QString ext = QFileInfo(name).suffix().toLower();
    if (ext == QLatin1String("xml")) return QStringLiteral("text/xml");
    if (ext == QLatin1String("png")) return QStringLiteral("image/png");
    if (ext == QLatin1String("jpg") || ext == QLatin1String("jpeg")) return QStringLiteral("image/jpeg");
    if (ext == QLatin1String("gif")) return QStringLiteral("image/gif");
    if (ext == QLatin1String("bmp")) return QStringLiteral("image/bmp");
    if (ext == QLatin1String("tif") || ext == QLatin1String("tiff")) return QStringLiteral("image/tiff");
    if (ext == QLatin1String("svg")) return QStringLiteral("image/svg+xml");
    return QStringLiteral("application/octet-stream");
}

// The root entry carries the document's own type. Every other part gets one entry, except mimetype
// and META-INF/ parts, which the manifest does not list.
QByteArray manifest(const QString& type, const QStringList& parts) {
    QByteArray m =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<manifest:manifest "
        "xmlns:manifest=\"urn:oasis:names:tc:opendocument:xmlns:manifest:1.0\" manifest:version=\"1.3\">"
        "<manifest:file-entry manifest:full-path=\"/\" manifest:version=\"1.3\" manifest:media-type=\"" +
        type.toUtf8() + "\"/>";
    for (const QString& p : parts) {
        if (p == QLatin1String("mimetype") || p.startsWith(QLatin1String("META-INF/"))) continue;
        // Names are HTML-escaped, so a part named "a&b.png" still yields well-formed XML.
        m += "<manifest:file-entry manifest:full-path=\"" + p.toHtmlEscaped().toUtf8() +
             "\" manifest:media-type=\"" + mediaType(p).toUtf8() + "\"/>";
    }
    return m + "</manifest:manifest>\n";
}

} // namespace

ПакетODF ПакетODF::НовыйТекстовый() {
    ПакетODF p;
    // The type goes in without a trailing newline; типДокумента trims anyway.
    p.задатьЧасть(QStringLiteral("mimetype"), "application/vnd.oasis.opendocument.text");
    p.задатьЧасть(QStringLiteral("content.xml"), kContent);
    p.задатьЧасть(QStringLiteral("styles.xml"), kStyles);
    p.задатьЧасть(QStringLiteral("meta.xml"), kMeta);
    return p;
}

// An allocation failure while unpacking is turned into a failure with a message instead of
// escaping the call.
std::optional<ПакетODF> ПакетODF::Прочитать(const QString& path, QString* error) {
    try {
        return read(path, error);
    } catch (const std::bad_alloc&) {
        if (error)
            *error = QStringLiteral("Документ \"") + path +
                     QStringLiteral("\" не прочитан: не хватило памяти, чтобы распаковать его части.");
        return std::nullopt;
    }
}

std::optional<ПакетODF> ПакетODF::read(const QString& path, QString* error) {
    const auto fail = [&](const QString& why) -> std::optional<ПакетODF> {
        if (error) *error = why;
        return std::nullopt;
    };
    const auto notRead = [&](const QString& why) {
        return fail(QStringLiteral("Документ \"") + path + QStringLiteral("\" не прочитан: ") + why + u'.');
    };
    АрхивZip archive(path);
    if (!archive.открыт())
        return fail(QStringLiteral("Файл \"") + path +
                    QStringLiteral("\" не удалось прочитать как документ ODF: ") + archive.причина() + u'.');
    // What each part declares, and all of them together, is checked before any of them is unpacked.
    const auto limitOf = [](const QString& name) {
        return name.endsWith(QLatin1String(".xml")) ? kMaxXmlBytes : МаксРазмерЧасти;
    };
    // The first pass uses only the sizes the archive declares. Entries whose name or size libzip
    // cannot report are skipped here and judged only when the second pass unpacks them.
    for (zip_int64_t i = 0, n = zip_get_num_entries(archive.архив(), 0); i < n; ++i) {
        zip_stat_t st;
        if (zip_stat_index(archive.архив(), zip_uint64_t(i), 0, &st) != 0 || !(st.valid & ZIP_STAT_NAME) ||
            !(st.valid & ZIP_STAT_SIZE))
            continue;
        const QString name = QString::fromUtf8(st.name);
        // A content.xml that declares 100 MB exceeds the 64 MB XML cap, so the read stops before
        // anything is unpacked.
        if (st.size > limitOf(name))
            return notRead(QStringLiteral("часть \"") + name +
                           QStringLiteral("\" занимает после распаковки ") + РазмерТекстом(st.size) +
                           QStringLiteral(", а часть документа может занимать не больше ") +
                           РазмерТекстом(limitOf(name)));
    }
    // The total is checked separately, because many parts each under their own cap can still add
    // up past it.
    if (archive.объявленоВсего() > МаксРазмерЧастей)
        return notRead(QStringLiteral("части документа занимают после распаковки больше ") +
                       РазмерТекстом(МаксРазмерЧастей));
    ПакетODF p;
    QSet<QString> seen; // a name the archive holds twice is the first of them, as libzip finds it
    const zip_int64_t n = zip_get_num_entries(archive.архив(), 0);
    for (zip_int64_t i = 0; i < n; ++i) {
        const char* entry = zip_get_name(archive.архив(), zip_uint64_t(i), 0);
        const QString name = entry ? QString::fromUtf8(entry) : QString();
        // Empty names and directory entries, whose names end in '/', carry no data and are
        // skipped.
        if (name.isEmpty() || name.endsWith(u'/') || seen.contains(name)) continue;
        seen.insert(name);
        // An XML part larger than a document can hold is refused unread.
        const АрхивZip::Часть part = archive.прочитатьПоНомеру(zip_uint64_t(i), limitOf(name));
        if (!part.ok()) return notRead(part.причина);
        // The stored manifest is still unpacked under its limit before being dropped, so a damaged
        // one fails the read.
        if (name == QLatin1String("META-INF/manifest.xml")) continue; // made anew on writing
        p.parts_.emplace_back(name, part.байты);
    }
    // A package without content.xml is refused even when every part unpacked.
    if (!p.естьЧасть(QStringLiteral("content.xml")))
        return fail(QStringLiteral("В файле \"") + path +
                    QStringLiteral("\" нет содержимого документа ODF."));
    return p;
}

QString ПакетODF::типДокумента() const {
    // Trimming lets a mimetype part with a trailing newline or spaces still match the type.
    return QString::fromUtf8(часть(QStringLiteral("mimetype"))).trimmed();
}

bool ПакетODF::естьЧасть(const QString& name) const {
    // A linear search: names stay unique because задатьЧасть replaces and read skips repeats, so
    // the first match is the only one.
    for (const auto& [n, b] : parts_)
        if (n == name) return true;
    return false;
}

QByteArray ПакетODF::часть(const QString& name) const {
    for (const auto& [n, b] : parts_)
        if (n == name) return b;
    // An absent part reads as an empty array, the same as an empty part; use естьЧасть to tell
    // them apart.
    return {};
}

void ПакетODF::задатьЧасть(const QString& name, const QByteArray& bytes) {
    // An existing part is replaced in place, keeping its position; a new one goes to the end.
    for (auto& [n, b] : parts_)
        if (n == name) {
            b = bytes;
            return;
        }
    parts_.emplace_back(name, bytes);
}

QStringList ПакетODF::части() const {
    QStringList r;
    for (const auto& [n, b] : parts_)
        r << n;
    return r;
}

bool ПакетODF::Записать(const QString& path, QString* error) const {
    try {
        return write(path, error);
    } catch (const std::bad_alloc&) {
        if (error)
            *error =
                QStringLiteral("Документ \"") + path + QStringLiteral("\" не записан: не хватило памяти.");
        return false;
    }
}

bool ПакетODF::write(const QString& path, QString* error) const {
    const auto fail = [&](const QString& why) {
        if (error) *error = QStringLiteral("Документ \"") + path + QStringLiteral("\" не записан: ") + why;
        return false;
    };
    // The archive is made in memory and written by the program's atomic
    // writer: a temporary file beside the target renamed over it, which the
    // next save of the same file replaces when a save was cut short. What an
    // earlier save through libzip's own temporary file left is removed too.
    QDir().mkpath(QFileInfo(path).absolutePath());
    УдалитьОстаткиЗаписиZip(path);
    std::vector<ЧастьАрхива> parts;
    // Two more entries than parts_: the mimetype, which may not be in parts_, and the manifest.
    parts.reserve(parts_.size() + 2);
    // The mimetype is written first and stored uncompressed, taken from типДокумента, so a
    // "mimetype" entry in parts_ is skipped below to avoid writing it twice.
    parts.push_back({QStringLiteral("mimetype"), типДокумента().toUtf8(), Сжатие::Хранить});
    for (const auto& [n, b] : parts_)
        if (n != QLatin1String("mimetype"))
            parts.push_back(
                {n, b, n.startsWith(QLatin1String("Pictures/")) ? Сжатие::Хранить : Сжатие::Обычное});
    parts.push_back(
        {QStringLiteral("META-INF/manifest.xml"), manifest(типДокумента(), части()), Сжатие::Обычное});
    QString why;
    // The whole archive is built in memory, so no partial zip ever reaches the disk.
    const std::optional<QByteArray> bytes = СобратьАрхивZip(parts, &why);
    if (!bytes) return fail(why + u'.');
    if (!cp1251::writeFileAtomically(path, *bytes, &why)) return fail(why + u'.');
    return true;
}

ИтогПреобразования ПреобразоватьДокумент(const QString& source, const QString& target) {
    ИтогПреобразования r;
    // The format is the target's lower-cased suffix: for "out/Report.PDF" it is "pdf", and
    // messages show "PDF".
    const QString format = QFileInfo(target).suffix().toLower();
    // The temporary folder and the converter's output in it are removed when dir goes out of scope
    // on every return path.
    QTemporaryDir dir;
    if (!dir.isValid()) {
        r.ошибка = ОшибкаПреобразования;
        r.описание = QStringLiteral("Не удалось создать временную папку для преобразования документа.");
        return r;
    }
    const ИтогПреобразования converted = преобразователь()(source, format, dir.path());
    // A missing LibreOffice gets its own message, which points to Writer because ODF files are
    // written without it.
    if (converted.ошибка == ОшибкаНетLibreOffice) {
        r.ошибка = converted.ошибка;
        r.описание = QStringLiteral("Документ не сохранен в формате ") + format.toUpper() +
                     QStringLiteral(": для преобразования нужен LibreOffice, а он не установлен. Печатайте в "
                                    "Writer: документ ODF программа записывает сама.");
        return r;
    }
    // A converter that reports success but leaves no file is still treated as a failed conversion.
    if (converted.ошибка != 0 || !QFileInfo(converted.файл).isFile()) {
        r.ошибка = converted.ошибка != 0 ? converted.ошибка : ОшибкаПреобразования;
        r.описание = QStringLiteral("Документ не сохранен в формате ") + format.toUpper() +
                     QStringLiteral(": LibreOffice не смог преобразовать его.");
        return r;
    }
    // Into place by the atomic writer: a temporary file beside the target and a rename.
    QFile in(converted.файл);
    QDir().mkpath(QFileInfo(target).absolutePath());
    QString why;
    // The converted file is read whole and written through the atomic writer, so a failure leaves
    // the target untouched.
    if (!in.open(QIODevice::ReadOnly) || !cp1251::writeFileAtomically(target, in.readAll(), &why)) {
        r.ошибка = ОшибкаПреобразования;
        r.описание = QStringLiteral("Документ \"") + target + QStringLiteral("\" не удалось записать") +
                     (why.isEmpty() ? QString() : QStringLiteral(": ") + why) + u'.';
        return r;
    }
    r.файл = target;
    return r;
}

} // namespace office
