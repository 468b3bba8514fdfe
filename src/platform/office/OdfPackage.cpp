#include "platform/office/OdfPackage.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QTemporaryDir>
#include <zip.h>

#include <memory>

namespace office {

namespace {

constexpr zip_uint64_t kMaxXmlBytes = 64u * 1024 * 1024;

const char* kContent = R"(<?xml version="1.0" encoding="UTF-8"?>
<office:document-content xmlns:office="urn:oasis:names:tc:opendocument:xmlns:office:1.0" xmlns:style="urn:oasis:names:tc:opendocument:xmlns:style:1.0" xmlns:text="urn:oasis:names:tc:opendocument:xmlns:text:1.0" xmlns:table="urn:oasis:names:tc:opendocument:xmlns:table:1.0" xmlns:draw="urn:oasis:names:tc:opendocument:xmlns:drawing:1.0" xmlns:fo="urn:oasis:names:tc:opendocument:xmlns:xsl-fo-compatible:1.0" xmlns:xlink="http://www.w3.org/1999/xlink" xmlns:svg="urn:oasis:names:tc:opendocument:xmlns:svg-compatible:1.0" office:version="1.3"><office:automatic-styles/><office:body><office:text><text:p/></office:text></office:body></office:document-content>
)";

const char* kStyles = R"(<?xml version="1.0" encoding="UTF-8"?>
<office:document-styles xmlns:office="urn:oasis:names:tc:opendocument:xmlns:office:1.0" xmlns:style="urn:oasis:names:tc:opendocument:xmlns:style:1.0" xmlns:text="urn:oasis:names:tc:opendocument:xmlns:text:1.0" xmlns:draw="urn:oasis:names:tc:opendocument:xmlns:drawing:1.0" xmlns:fo="urn:oasis:names:tc:opendocument:xmlns:xsl-fo-compatible:1.0" xmlns:svg="urn:oasis:names:tc:opendocument:xmlns:svg-compatible:1.0" office:version="1.3"><office:styles/><office:automatic-styles><style:page-layout style:name="pm1"><style:page-layout-properties fo:page-width="21cm" fo:page-height="29.7cm" style:print-orientation="portrait" fo:margin-top="2cm" fo:margin-bottom="2cm" fo:margin-left="2cm" fo:margin-right="2cm"/></style:page-layout></office:automatic-styles><office:master-styles><style:master-page style:name="Standard" style:page-layout-name="pm1"/></office:master-styles></office:document-styles>
)";

const char* kMeta = R"(<?xml version="1.0" encoding="UTF-8"?>
<office:document-meta xmlns:office="urn:oasis:names:tc:opendocument:xmlns:office:1.0" office:version="1.3"><office:meta/></office:document-meta>
)";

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

QByteArray manifest(const QString& type, const QStringList& parts) {
    QByteArray m =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<manifest:manifest "
        "xmlns:manifest=\"urn:oasis:names:tc:opendocument:xmlns:manifest:1.0\" manifest:version=\"1.3\">"
        "<manifest:file-entry manifest:full-path=\"/\" manifest:version=\"1.3\" manifest:media-type=\"" +
        type.toUtf8() + "\"/>";
    for (const QString& p : parts) {
        if (p == QLatin1String("mimetype") || p.startsWith(QLatin1String("META-INF/"))) continue;
        m += "<manifest:file-entry manifest:full-path=\"" + p.toHtmlEscaped().toUtf8() +
             "\" manifest:media-type=\"" + mediaType(p).toUtf8() + "\"/>";
    }
    return m + "</manifest:manifest>\n";
}

} // namespace

ПакетODF ПакетODF::НовыйТекстовый() {
    ПакетODF p;
    p.задатьЧасть(QStringLiteral("mimetype"), "application/vnd.oasis.opendocument.text");
    p.задатьЧасть(QStringLiteral("content.xml"), kContent);
    p.задатьЧасть(QStringLiteral("styles.xml"), kStyles);
    p.задатьЧасть(QStringLiteral("meta.xml"), kMeta);
    return p;
}

std::optional<ПакетODF> ПакетODF::Прочитать(const QString& path, QString* error) {
    int code = 0;
    std::unique_ptr<zip_t, int (*)(zip_t*)> archive(
        zip_open(QFile::encodeName(path).constData(), ZIP_RDONLY, &code), zip_close);
    const auto fail = [&](const QString& why) -> std::optional<ПакетODF> {
        if (error) *error = why;
        return std::nullopt;
    };
    if (!archive)
        return fail(QStringLiteral("Файл \"") + path + QStringLiteral("\" не является документом ODF."));
    ПакетODF p;
    const zip_int64_t n = zip_get_num_entries(archive.get(), 0);
    for (zip_int64_t i = 0; i < n; ++i) {
        zip_stat_t st;
        if (zip_stat_index(archive.get(), zip_uint64_t(i), 0, &st) != 0 || !(st.valid & ZIP_STAT_SIZE) ||
            !(st.valid & ZIP_STAT_NAME))
            continue;
        const QString name = QString::fromUtf8(st.name);
        if (name.endsWith(u'/')) continue;
        // The size the archive declares bounds what is unpacked: an XML part
        // that would unpack into more than a document can hold is refused unread.
        if (name.endsWith(QLatin1String(".xml")) && st.size > kMaxXmlBytes)
            return fail(QStringLiteral("Часть \"") + name + QStringLiteral("\" документа \"") + path +
                        QStringLiteral("\" слишком велика: ") + QString::number(st.size / (1024 * 1024)) +
                        QStringLiteral(" МБ после распаковки."));
        std::unique_ptr<zip_file_t, int (*)(zip_file_t*)> f(
            zip_fopen_index(archive.get(), zip_uint64_t(i), 0), zip_fclose);
        if (!f)
            return fail(QStringLiteral("Часть \"") + name +
                        QStringLiteral("\" документа не удалось прочитать."));
        QByteArray bytes(qsizetype(st.size), '\0');
        zip_int64_t got = 0;
        while (got < zip_int64_t(st.size)) {
            const zip_int64_t k = zip_fread(f.get(), bytes.data() + got, st.size - zip_uint64_t(got));
            if (k <= 0) break;
            got += k;
        }
        if (got != zip_int64_t(st.size))
            return fail(QStringLiteral("Часть \"") + name + QStringLiteral("\" документа повреждена."));
        if (name == QLatin1String("META-INF/manifest.xml")) continue; // made anew on writing
        p.задатьЧасть(name, bytes);
    }
    if (!p.естьЧасть(QStringLiteral("content.xml")))
        return fail(QStringLiteral("В файле \"") + path +
                    QStringLiteral("\" нет содержимого документа ODF."));
    return p;
}

QString ПакетODF::типДокумента() const {
    return QString::fromUtf8(часть(QStringLiteral("mimetype"))).trimmed();
}

bool ПакетODF::естьЧасть(const QString& name) const {
    for (const auto& [n, b] : parts_)
        if (n == name) return true;
    return false;
}

QByteArray ПакетODF::часть(const QString& name) const {
    for (const auto& [n, b] : parts_)
        if (n == name) return b;
    return {};
}

void ПакетODF::задатьЧасть(const QString& name, const QByteArray& bytes) {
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
    const auto fail = [&](const QString& why) {
        if (error) *error = QStringLiteral("Документ \"") + path + QStringLiteral("\" не записан: ") + why;
        return false;
    };
    // libzip writes the archive into a temporary file beside the target and
    // renames it over the target on close; a failure leaves the target alone.
    QDir().mkpath(QFileInfo(path).absolutePath());
    int code = 0;
    zip_t* z = zip_open(QFile::encodeName(path).constData(), ZIP_CREATE | ZIP_TRUNCATE, &code);
    if (!z) return fail(QStringLiteral("файл не удалось создать."));
    // The sources borrow the bytes: everything added stays alive until zip_close.
    std::vector<QByteArray> keep;
    keep.reserve(parts_.size() + 2);
    const auto add = [&](const QString& name, const QByteArray& bytes, bool store) {
        keep.push_back(bytes);
        zip_source_t* src =
            zip_source_buffer(z, keep.back().constData(), zip_uint64_t(keep.back().size()), 0);
        if (!src) return false;
        const zip_int64_t i =
            zip_file_add(z, name.toUtf8().constData(), src, ZIP_FL_OVERWRITE | ZIP_FL_ENC_UTF_8);
        if (i < 0) {
            zip_source_free(src);
            return false;
        }
        if (store) zip_set_file_compression(z, zip_uint64_t(i), ZIP_CM_STORE, 0);
        return true;
    };
    bool ok = add(QStringLiteral("mimetype"), типДокумента().toUtf8(), true);
    for (const auto& [n, b] : parts_)
        if (ok && n != QLatin1String("mimetype")) ok = add(n, b, n.startsWith(QLatin1String("Pictures/")));
    ok = ok && add(QStringLiteral("META-INF/manifest.xml"), manifest(типДокумента(), части()), false);
    if (!ok) {
        zip_discard(z);
        return fail(QStringLiteral("ошибка архива."));
    }
    if (zip_close(z) != 0) {
        const QString why = QString::fromUtf8(zip_strerror(z));
        zip_discard(z);
        return fail(why + u'.');
    }
    return true;
}

ИтогПреобразования ПреобразоватьДокумент(const QString& source, const QString& target) {
    ИтогПреобразования r;
    const QString format = QFileInfo(target).suffix().toLower();
    QTemporaryDir dir;
    if (!dir.isValid()) {
        r.ошибка = ОшибкаПреобразования;
        r.описание = QStringLiteral("Не удалось создать временную папку для преобразования документа.");
        return r;
    }
    const ИтогПреобразования converted = преобразователь()(source, format, dir.path());
    if (converted.ошибка == ОшибкаНетLibreOffice) {
        r.ошибка = converted.ошибка;
        r.описание = QStringLiteral("Документ не сохранен в формате ") + format.toUpper() +
                     QStringLiteral(": для преобразования нужен LibreOffice, а он не установлен. Печатайте в "
                                    "Writer: документ ODF программа записывает сама.");
        return r;
    }
    if (converted.ошибка != 0 || !QFileInfo(converted.файл).isFile()) {
        r.ошибка = converted.ошибка != 0 ? converted.ошибка : ОшибкаПреобразования;
        r.описание = QStringLiteral("Документ не сохранен в формате ") + format.toUpper() +
                     QStringLiteral(": LibreOffice не смог преобразовать его.");
        return r;
    }
    // Into place by a copy to a temporary file beside the target and a rename.
    QFile in(converted.файл);
    QSaveFile out(target);
    QDir().mkpath(QFileInfo(target).absolutePath());
    if (!in.open(QIODevice::ReadOnly) || !out.open(QIODevice::WriteOnly) || out.write(in.readAll()) < 0 ||
        !out.commit()) {
        r.ошибка = ОшибкаПреобразования;
        r.описание = QStringLiteral("Документ \"") + target + QStringLiteral("\" не удалось записать.");
        return r;
    }
    r.файл = target;
    return r;
}

} // namespace office
