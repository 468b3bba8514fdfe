/*
 * Reads and writes technical-plan document files, whose lines are records of quoted fields.
 * parseDocument takes the file's bytes, picks Windows-1251 or UTF-8 by their content, and gathers
 * the fields in place into one shared DocumentText. Each line becomes a signature, section, raster
 * or field record. Section and raster records also get their flags or raster decoded into details.
 * Field values keep line breaks as "<ENTER>" marks, with extra slashes escaping marks that were
 * literal text. Writing goes either into memory (documentBytes) or to a file through
 * DocumentFileWriter's buffer; both paths report characters Windows-1251 cannot hold. Version
 * detection and progress texts for opening a file complete the file.
 */
#include "mainwindow/DocumentFile.h"

#include "core/Globals.h"
#include "core/Records.h"
#include "core/Text.h"
#include "definitions/Definitions.h"
#include "platform/Cp1251.h"
#include "platform/FileSystem.h"
#include "platform/OutsideFile.h"
#include "platform/ProgramFolder.h"

#include <array>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstring>

namespace {

const QString kEnterMark = QStringLiteral("<ENTER");
const QString kSection = QStringLiteral("Раздел");
const QString kRaster = QStringLiteral("Растр");
const QString kVersionKey = QStringLiteral("МПВерсияXML");
// The version text of 2017 files made for plans over several cadastral districts.
const QString kVersion20173 = QStringLiteral("Версия 2017 (>1 кад. округа)");

// Failure numbers, as the program has always numbered such failures.
constexpr int kErrorAccess = 75;    // the file cannot be read
constexpr int kErrorTooLarge = 7;   // no room to read it
constexpr int kErrorNotText = 13;   // the content is not a document text
constexpr int kErrorTruncated = 62; // the file ends inside a record

// At "<ENTER" followed by slashes and ">" at position i: the number of slashes
// and the position of ">"; -1 when the text there is not such a mark.
int markAt(const QString& s, qsizetype i, qsizetype& close) {
    // For example, "<ENTER//>" at i gives 2 and sets close to the index of ">", while "<ENTERx"
    // gives -1 and leaves close as it was.
    if (!QStringView(s).mid(i).startsWith(kEnterMark)) return -1;
    qsizetype j = i + kEnterMark.size();
    int slashes = 0;
    while (j < s.size() && s[j] == u'/') {
        ++j;
        ++slashes;
    }
    if (j >= s.size() || s[j] != u'>') return -1;
    close = j;
    return slashes;
}

QString mark(int slashes) {
    // mark(0) is "<ENTER>" and mark(2) is "<ENTER//>".
    return kEnterMark + QString(slashes, u'/') + u'>';
}

// Every line break (CR LF, a lone CR or LF) as "<ENTER>"; NUL characters cannot
// stand in a record and are dropped.
QString breaksAsMarks(const QString& text, bool escapeMarks) {
    QString out;
    out.reserve(text.size() + 8);
    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = text[i];
        if (c == u'\r') {
            out += mark(0);
            // A CR LF pair becomes one mark, not two.
            if (i + 1 < n && text[i + 1] == u'\n') ++i;
        } else if (c == u'\n') {
            out += mark(0);
        } else if (c == QChar(0)) {
            continue;
        } else if (escapeMarks && c == u'<') {
            qsizetype close = 0;
            const int slashes = markAt(text, i, close);
            if (slashes < 0) {
                out += c;
                continue;
            }
            out += mark(slashes + 1);
            i = close;
        } else {
            out += c;
        }
    }
    return out;
}

// True when the bytes are well-formed UTF-8 that holds Cyrillic letters: Russian
// text written by another program in UTF-8. Russian text in Windows-1251 is
// practically never well-formed UTF-8.
bool utf8WithCyrillic(QByteArrayView bytes) {
    // Checks only the lead-byte ranges and that the continuation bytes follow. Pure ASCII gives
    // false, which is harmless because ASCII reads the same in Windows-1251.
    const unsigned char* p = reinterpret_cast<const unsigned char*>(bytes.data());
    const qsizetype n = bytes.size();
    bool cyrillic = false;
    for (qsizetype i = 0; i < n;) {
        const unsigned char b = p[i];
        if (b < 0x80) {
            ++i;
            continue;
        }
        int extra = 0;
        if (b >= 0xC2 && b <= 0xDF)
            extra = 1;
        else if (b >= 0xE0 && b <= 0xEF)
            extra = 2;
        else if (b >= 0xF0 && b <= 0xF4)
            extra = 3;
        else
            return false;
        // A sequence cut off by the end of the bytes rejects the whole text.
        if (i + extra >= n) return false;
        for (int k = 1; k <= extra; ++k)
            if ((p[i + k] & 0xC0) != 0x80) return false;
        // U+0400 … U+04FF are the two-byte sequences led by D0 … D3.
        if (b >= 0xD0 && b <= 0xD3) cyrillic = true;
        i += extra + 1;
    }
    return cyrillic;
}

DocumentReadResult failure(int number, const QString& description) {
    // The result holds only the error, with no model.
    DocumentReadResult r;
    r.error = {number, description};
    return r;
}

qint8 flag(const QStringList& f, qint64 index) {
    // A field missing from the list gives -1, "1" gives 1, and any other text gives 0.
    if (index < 0 || index >= f.size()) return -1;
    return f[index] == QStringLiteral("1") ? 1 : 0;
}

double numberOrZero(const QStringList& f, int index) {
    // A missing or unreadable field gives 0.
    return decimalNumber(f.value(index)).value_or(0.0);
}

// A section record as read; false when its count cannot be read.
bool readSection(DocumentRecord& r) {
    // The layout is "Раздел", key, count, then count added flags, then count print flags. For
    // example, ["Раздел","K","2","1","0","0","1"] gives count 2, added {1,0} and print {0,1}.
    const QStringList f = r.fields.toList();
    if (f.size() < 3) return false;
    const std::optional<double> n = decimalNumber(f[2]);
    if (!n) return false;
    // The count is rounded to the nearest whole number. A negative count reads as 0, and a count
    // over 1e9 is held at 1e9 so the qint64 index arithmetic stays in range.
    const double declared = std::nearbyint(*n);
    // The flag lists are placed by the count as written; only copies 1 … 300 are kept.
    const qint64 N = declared < 0 ? 0 : declared > 1e9 ? qint64(1e9) : qint64(declared);
    r.count = int(std::min<qint64>(N, МаксЭкземпляров));
    auto d = std::make_shared<DocumentRecordDetails>();
    d->added.assign(size_t(r.count), -1);
    d->print.assign(size_t(r.count), -1);
    for (int i = 1; i <= r.count; ++i)
        d->added[size_t(i - 1)] = flag(f, i + 2);
    // The print flags are placed after N, the count as written, not the clamped r.count, so a
    // record declaring more than МаксЭкземпляров copies still finds them. When the record ends
    // with the added flags, every print flag stays -1.
    if (f.size() > N + 3)
        for (int i = 1; i <= r.count; ++i)
            d->print[size_t(i - 1)] = flag(f, N + 2 + i);
    r.details = std::move(d);
    return true;
}

// A raster record as read; false when its copy lies beyond the copies a document has.
bool readRaster(DocumentRecord& r) {
    const QStringList f = r.fields.toList();
    if (f.size() < 3) return false;
    // An unreadable copy number reads as 0, and 0 is taken as copy 1.
    int copy = leadingWholeNumber(f[2]);
    if (copy == 0) copy = 1;
    if (copy > МаксЭкземпляров) return false;
    r.copy = copy;
    auto d = std::make_shared<DocumentRecordDetails>();
    РастрРаздела& x = d->raster;
    // Fields 3 to 8 are the size and the edges, fields 9 to 16 the two registration points, and
    // field 17 the file name. rasterRecord writes them in this same order.
    x.ВысотаРастра = numberOrZero(f, 3);
    x.ШиринаРастра = numberOrZero(f, 4);
    x.XНижнегоКрая = numberOrZero(f, 5);
    x.XВерхнегоКрая = numberOrZero(f, 6);
    x.YЛевогоКрая = numberOrZero(f, 7);
    x.YПравогоКрая = numberOrZero(f, 8);
    // Positions 11 and 15 are the vertical ones, 12 and 16 the horizontal.
    for (int i = 0; i < 2; ++i) {
        x.КоординатаX[size_t(i)] = numberOrZero(f, 9 + 4 * i);
        x.КоординатаY[size_t(i)] = numberOrZero(f, 10 + 4 * i);
        x.ПоложениеПоВертикали[size_t(i)] = numberOrZero(f, 11 + 4 * i);
        x.ПоложениеПоГоризонтали[size_t(i)] = numberOrZero(f, 12 + 4 * i);
    }
    x.ИмяФайла = decodeFieldValue(f.value(17));
    // A raster read from a record always counts as registered.
    x.Зарегистрирован = true;
    r.details = std::move(d);
    return true;
}

} // namespace

// ---- values ----

QString ПутьФайлаРастра(const QString& stored) {
    const FileSystemService& fs = ФайловаяСистема();
    const QString name = локальныйПуть(stored);
    // A stored name that carries a folder part is resolved through путьОтПапкиПрограммы. A bare
    // file name is looked for in the program folder's "Растры" subfolder when that folder exists,
    // otherwise in the program folder itself.
    if (fs.GetFileName(name).compare(name, Qt::CaseInsensitive) != 0) return путьОтПапкиПрограммы(name);
    QString folder = ПапкаПрограммы();
    if (const QString rasters = fs.BuildPath(folder, QStringLiteral("Растры")); fs.FolderExists(rasters))
        folder = rasters;
    return folder + u'/' + name;
}

QString encodeFieldValue(const QString& value) {
    return breaksAsMarks(value, true);
}

QString decodeFieldValue(const QString& stored) {
    // Text without a mark is returned unchanged.
    if (!stored.contains(kEnterMark)) return stored;
    QString out;
    out.reserve(stored.size());
    const qsizetype n = stored.size();
    for (qsizetype i = 0; i < n; ++i) {
        qsizetype close = 0;
        const int slashes = stored[i] == u'<' ? markAt(stored, i, close) : -1;
        if (slashes < 0) {
            out += stored[i];
            continue;
        }
        // "<ENTER>" becomes CR LF, and each longer mark loses one slash. This undoes
        // encodeFieldValue: "<ENTER/>" reads back as "<ENTER>".
        out += slashes == 0 ? QStringLiteral("\r\n") : mark(slashes - 1);
        i = close;
    }
    return out;
}

QString encodeCellText(const QString& text) {
    // Unlike field values, marks already in the cell text are not escaped here.
    return breaksAsMarks(text, false);
}

// Leading spaces are skipped and digits are read up to the first non-digit, so "  12ab" gives 12.
// An empty text, a sign or a leading letter gives 0, and a number past INT_MAX gives INT_MAX.
int leadingWholeNumber(const QString& text) {
    qint64 v = 0;
    qsizetype i = 0;
    while (i < text.size() && text[i] == u' ')
        ++i;
    for (; i < text.size(); ++i) {
        const QChar c = text[i];
        if (!ЭтоЦифра(c)) break;
        v = v * 10 + (c.unicode() - u'0');
        if (v > INT_MAX) return INT_MAX;
    }
    return int(v);
}

std::optional<double> decimalNumber(const QString& text) {
    QString t = text.trimmed();
    if (t.isEmpty()) return std::nullopt;
    // The comma is the decimal separator, so "3,5" reads as 3.5, while "1 000" fails because of
    // the inner space.
    t.replace(u',', u'.');
    // Only plain decimal notation (with an optional exponent): no group
    // separators, no words such as "inf" or "nan".
    for (QChar c : t)
        if (!(ЭтоЦифра(c) || c == u'.' || c == u'-' || c == u'+' || c == u'e' || c == u'E'))
            return std::nullopt;
    bool ok = false;
    const double v = t.toDouble(&ok);
    // An out-of-range value such as "1e999" gives nothing rather than infinity.
    if (!ok || !std::isfinite(v)) return std::nullopt;
    return v;
}

QString decimalText(double value) {
    // The number is written with a comma, the way decimalNumber reads it back.
    QString s = ЧислоВТекст(value);
    s.replace(u'.', u',');
    return s;
}

std::optional<QDate> documentDate(const QString& text) {
    const QString t = text.trimmed();
    // The dotted day.month.year form is tried first, then year-month-day; any other form gives
    // nothing.
    QDate d = QDate::fromString(t, QStringLiteral("d.M.yyyy"));
    if (!d.isValid()) d = QDate::fromString(t, QStringLiteral("yyyy-MM-dd"));
    if (!d.isValid()) return std::nullopt;
    return d;
}

std::optional<QTime> documentTime(const QString& text) {
    const QString t = text.trimmed();
    QTime time = QTime::fromString(t, QStringLiteral("H:mm:ss"));
    if (!time.isValid()) time = QTime::fromString(t, QStringLiteral("H:mm"));
    if (!time.isValid()) return std::nullopt;
    return time;
}

QString dateText(const QDate& date) {
    return date.toString(QStringLiteral("dd.MM.yyyy"));
}
QString timeText(const QTime& time) {
    return time.toString(QStringLiteral("HH:mm:ss"));
}
QString checkText(bool ticked) {
    return ticked ? QStringLiteral("Да") : QStringLiteral("Нет");
}
bool checkValue(const QString& text) {
    // The comparison ignores case, and any text but "да" reads as unticked.
    return text.toUpper() == QStringLiteral("ДА");
}

// ---- records ----

QString DocumentText::field(quint32 index) const {
    const QByteArrayView b = raw(index);
    // A field's bytes are decoded in the encoding of the text they belong to.
    return utf8 ? QString::fromUtf8(b) : cp1251::decode(b);
}

// Builds a UTF-8 text with one start offset per field plus a closing end offset, so field k spans
// starts[k] to starts[k+1]. For example, ["ab","в"] gives starts {0,2,4}.
DocumentFields::DocumentFields(const QStringList& list) : count_(quint32(list.size())) {
    auto t = std::make_shared<DocumentText>();
    t->utf8 = true;
    t->starts.reserve(size_t(list.size()) + 1);
    for (const QString& f : list) {
        t->starts.push_back(quint32(t->bytes.size()));
        t->bytes += f.toUtf8();
    }
    t->starts.push_back(quint32(t->bytes.size()));
    text_ = std::move(t);
}

QStringList DocumentFields::toList() const {
    QStringList l;
    l.reserve(size());
    for (qsizetype i = 0; i < size(); ++i)
        l << (*this)[i];
    return l;
}

bool DocumentFields::operator==(const DocumentFields& o) const {
    if (size() != o.size()) return false;
    // Fields in the same encoding are compared byte by byte; otherwise their decoded texts are
    // compared.
    const bool sameCode = utf8() == o.utf8();
    for (qsizetype i = 0; i < size(); ++i)
        if (sameCode ? raw(i) != o.raw(i) : (*this)[i] != o[i]) return false;
    return true;
}

namespace {
// Records without details, such as field and signature records, read as empty flag lists and a
// default raster.
const DocumentRecordDetails& noDetails() {
    static const DocumentRecordDetails none;
    return none;
}
} // namespace

const std::vector<qint8>& DocumentRecord::added() const {
    return (details ? *details : noDetails()).added;
}
const std::vector<qint8>& DocumentRecord::print() const {
    return (details ? *details : noDetails()).print;
}
const РастрРаздела& DocumentRecord::raster() const {
    return (details ? *details : noDetails()).raster;
}

DocumentRecord signatureRecord() {
    DocumentRecord r;
    r.kind = DocumentRecordKind::Signature;
    // The signature record is the signature text, an empty field and the program version.
    r.fields = {ТекстПодписиФайла, QString(), ВерсияПрограммы()};
    return r;
}

DocumentRecord sectionRecord(const QString& key, int count, const std::vector<bool>& added,
                             const std::vector<bool>& print) {
    DocumentRecord r;
    r.kind = DocumentRecordKind::Section;
    // The count is clamped, and a flag missing from either list is written as "0". readSection
    // then fills the details, so the record reads like one parsed from a file.
    count = std::clamp(count, 0, МаксЭкземпляров);
    QStringList f{kSection, key, QString::number(count)};
    auto flagText = [](const std::vector<bool>& v, int i) {
        return size_t(i) < v.size() && v[size_t(i)] ? QStringLiteral("1") : QStringLiteral("0");
    };
    for (int i = 0; i < count; ++i)
        f << flagText(added, i);
    for (int i = 0; i < count; ++i)
        f << flagText(print, i);
    r.fields = f;
    readSection(r);
    return r;
}

DocumentRecord rasterRecord(const QString& key, int copy, const РастрРаздела& x) {
    DocumentRecord r;
    r.kind = DocumentRecordKind::Raster;
    QStringList f{kRaster, key, QString::number(copy)};
    for (double v :
         {x.ВысотаРастра, x.ШиринаРастра, x.XНижнегоКрая, x.XВерхнегоКрая, x.YЛевогоКрая, x.YПравогоКрая})
        f << decimalText(v);
    for (size_t i = 0; i < 2; ++i)
        for (double v :
             {x.КоординатаX[i], x.КоординатаY[i], x.ПоложениеПоВертикали[i], x.ПоложениеПоГоризонтали[i]})
            f << decimalText(v);
    f << encodeFieldValue(x.ИмяФайла);
    r.fields = f;
    readRaster(r);
    return r;
}

// A field record has four fields: section, copy, key and the encoded value.
DocumentRecord fieldRecord(const QString& section, int copy, const QString& key, const QString& value) {
    DocumentRecord r;
    r.kind = DocumentRecordKind::Field;
    r.fields = {section, QString::number(copy), key, encodeFieldValue(value)};
    return r;
}

DocumentRecord cellRecord(const QString& section, int copy, const QString& table, int row,
                          const QString& column, const QString& text) {
    DocumentRecord r;
    r.kind = DocumentRecordKind::Field;
    // A cell record has six fields; its text keeps line breaks as marks without escaping marks.
    r.fields = {section, QString::number(copy), table, QString::number(row), column, encodeCellText(text)};
    return r;
}

// ---- reading ----

DocumentReadResult readDocumentFile(const QString& path) {
    // Only a file read in full goes on to parsing; each other outcome becomes its failure number
    // and message.
    outside::Чтение read = outside::считать(path, kMaxDocumentBytes);
    switch (read.итог) {
    case outside::Чтение::Итог::Прочитан:
        break;
    case outside::Чтение::Итог::Ошибка:
        return failure(kErrorAccess, QStringLiteral("Файл не удалось прочитать: ") + read.причина() + u'.');
    case outside::Чтение::Итог::Велик:
        // A negative size means the reader stopped at the limit without learning the size, so the
        // message names the limit instead.
        return failure(kErrorTooLarge,
                       QStringLiteral("Файл слишком велик для документа техплана (") +
                           (read.размер < 0 ? QStringLiteral("больше ") + outside::размер(kMaxDocumentBytes)
                                            : outside::размер(read.размер)) +
                           QStringLiteral(")."));
    case outside::Чтение::Итог::НетПамяти:
        return failure(kErrorTooLarge, QStringLiteral("Не хватило памяти, чтобы прочитать файл размером ") +
                                           outside::размер(read.размер) + u'.');
    }
    return parseDocument(std::move(read.байты));
}

namespace {

// The heads of records as the bytes of either encoding spell them.
struct Heads {
    QByteArray section, raster, signature;
    // The heads are spelled in the file's encoding, so lines are compared as bytes without
    // decoding each one.
    explicit Heads(bool utf8) {
        auto bytes = [utf8](const QString& s) { return utf8 ? s.toUtf8() : cp1251::encode(s); };
        section = bytes(kSection);
        raster = bytes(kRaster);
        signature = bytes(QStringLiteral("Тирлант:"));
    }
};

// What the reader makes of a byte: 0 text, 1 a control byte (counted), a
// quote, or the end of a line.
constexpr quint8 kQuote = 2, kLineEnd = 3;
// Bytes below 0x20 count as control bytes, except tab, which is text. CR and LF end a line, and
// every byte from 0x20 up is text except the quote.
constexpr std::array<quint8, 256> kByteKinds = [] {
    std::array<quint8, 256> k{};
    for (int b = 0; b < 0x20; ++b)
        k[size_t(b)] = 1;
    k['\t'] = 0;
    k['"'] = kQuote;
    k['\n'] = k['\r'] = kLineEnd;
    return k;
}();

// The quotes of the bytes and their line breaks (LF, CR LF or a lone CR).
void countMarks(QByteArrayView bytes, qsizetype& quotes, qsizetype& lines) {
    // The counts only size the reserves of parseDocument. quotes is added to the caller's value,
    // while lines is set. For example, "a\r\nb\rc\n" gives LF 2, CR 2 and CR LF 1, so 3 lines.
    const char* p = bytes.data();
    const qsizetype n = bytes.size();
    qsizetype lf = 0, cr = 0, crlf = 0, i = 0;
    // Blocks of a fixed length, which the compiler counts many bytes at a time.
    constexpr qsizetype block = 128;
    for (; i + block <= n; i += block) {
        // A 128-byte block can count at most 128, so eight-bit counters cannot overflow.
        quint8 q = 0, l = 0, c = 0;
        for (qsizetype k = 0; k < block; ++k) {
            q += p[i + k] == '"';
            l += p[i + k] == '\n';
            c += p[i + k] == '\r';
        }
        quotes += q;
        lf += l;
        cr += c;
    }
    for (; i < n; ++i) {
        quotes += p[i] == '"';
        lf += p[i] == '\n';
        cr += p[i] == '\r';
    }
    if (cr > 0)
        for (const char* at = p; (at = static_cast<const char*>(std::memchr(at, '\r', size_t(p + n - at))));
             ++at)
            crlf += at + 1 < p + n && at[1] == '\n';
    lines = lf + cr - crlf;
}

} // namespace

// The byte form of leadingWholeNumber, reading ASCII digits only.
int leadingWholeNumberOfBytes(QByteArrayView b) {
    qint64 v = 0;
    qsizetype i = 0;
    while (i < b.size() && b[i] == ' ')
        ++i;
    for (; i < b.size() && b[i] >= '0' && b[i] <= '9'; ++i) {
        v = v * 10 + (b[i] - '0');
        if (v > INT_MAX) return INT_MAX;
    }
    return int(v);
}

namespace {

const QString kNotDocument = QStringLiteral("Файл не является документом техплана: в нем нет записей его "
                                            "разделов.");

} // namespace

DocumentReadResult parseDocument(QByteArray bytes) {
    // A byte-order mark of UTF-8 or of either UTF-16 order rejects the file before anything is
    // parsed.
    if (bytes.startsWith("\xEF\xBB\xBF") || bytes.startsWith("\xFF\xFE") || bytes.startsWith("\xFE\xFF"))
        return failure(kErrorNotText, QStringLiteral("Файл сохранен в кодировке Юникод, а документ техплана "
                                                     "хранится в кодировке Windows-1251."));
    if (bytes.contains('\0'))
        return failure(kErrorNotText, QStringLiteral("Файл не является текстовым документом техплана "
                                                     "(в нем есть двоичные данные)."));

    // A file is judged by its own bytes: Russian text in well-formed UTF-8 was
    // written by another program in that encoding, anything else is Windows-1251.
    auto text = std::make_shared<DocumentText>();
    text->utf8 = utf8WithCyrillic(bytes);
    const Heads heads(text->utf8);
    const qsizetype n = bytes.size();
    // Distinguishes a file of blanks only from one whose text simply yields no records.
    const bool anyText = std::any_of(bytes.cbegin(), bytes.cend(),
                                     [](char c) { return c != ' ' && c != '\t' && c != '\r' && c != '\n'; });

    DocumentModel m;
    qsizetype lineCount = 0, quoteCount = 0;
    countMarks(bytes, quoteCount, lineCount);
    // There is at most one record per line. Each field start follows a closing quote or opens a
    // line, hence half the quotes plus the lines.
    m.records.reserve(size_t(lineCount) + 1);
    std::vector<quint32>& starts = text->starts;
    starts.reserve(size_t(quoteCount / 2 + lineCount) + 2);

    // The fields are gathered in place: undoing quote pairs and dropping what
    // stands outside the quotes only ever shortens a line, so the bytes of the
    // file become the text the records point into.
    char* d = bytes.data();
    // The write position w never passes the read position i, so memmove never overwrites bytes not
    // yet read.
    qsizetype w = 0;
    qsizetype control = 0, total = 0;
    bool recognised = false, lastLineOpen = false;
    // Only a head different from the last one judged is looked up again.
    QByteArray lastHead; // the head of the last field record judged by its section
    int line = 0;
    qsizetype i = 0;
    while (i < n) {
        ++line;
        const qsizetype lineStartW = w;
        const size_t firstStart = starts.size();
        starts.push_back(quint32(w));
        bool inside = false, endsWithSeparator = false;
        qsizetype collected = 0, quotes = 0, lineControl = 0;
        while (i < n) {
            const quint8 k = kByteKinds[(unsigned char)d[i]];
            if (k == kLineEnd) break;
            if (k == kQuote) {
                ++quotes;
                // Inside a field, a doubled quote becomes one literal quote.
                if (inside && i + 1 < n && d[i + 1] == '"') {
                    d[w++] = '"';
                    ++collected;
                    endsWithSeparator = false;
                    i += 2;
                    ++quotes;
                    continue;
                }
                // Each closing quote ends a field and opens the next one at w. Commas and spaces
                // between fields stand outside the quotes and are skipped. For example, "a","b"
                // gives starts {0,1,2} before the last start is dropped.
                if (inside) {
                    starts.push_back(quint32(w));
                    ++collected;
                    endsWithSeparator = true;
                }
                inside = !inside;
                ++i;
                continue;
            }
            // A run of bytes up to the next quote or line end: kept inside a
            // field (control bytes counted), skipped outside.
            const qsizetype from = i;
            qsizetype controls = 0;
            for (; i < n; ++i) {
                const quint8 b = kByteKinds[(unsigned char)d[i]];
                if (b >= kQuote) break;
                controls += b;
            }
            // Bytes outside quotes are dropped, along with their control count.
            if (!inside) continue;
            const qsizetype length = i - from;
            std::memmove(d + w, d + from, size_t(length));
            w += length;
            collected += length;
            lineControl += controls;
            endsWithSeparator = false;
        }
        const bool terminated = i < n;
        if (terminated) i += d[i] == '\r' && i + 1 < n && d[i + 1] == '\n' ? 2 : 1;
        // A file whose last line ends with a field still open is reported as cut off.
        lastLineOpen = !terminated && quotes % 2 == 1;
        // A closing quote at the end ends the last field; a line whose only
        // field is empty reads as two empty fields, as the program always read it.
        if (collected > 1 && endsWithSeparator) starts.pop_back();
        auto drop = [&] {
            starts.resize(firstStart);
            w = lineStartW;
        };
        // A line that gives nothing, such as a blank line or one with text only outside quotes, is
        // dropped with its starts.
        if (collected == 0) {
            drop();
            continue;
        }
        DocumentRecord r;
        r.line = line;
        // The record points into the shared text by its first start and field count.
        r.fields = DocumentFields(text, quint32(firstStart), quint32(starts.size() - firstStart));
        // The record's fields as they stand in the bytes gathered so far (the
        // text it shares with the other records is complete at the end).
        const QByteArrayView head(d + starts[firstStart],
                                  (starts.size() > firstStart + 1 ? qsizetype(starts[firstStart + 1]) : w) -
                                      qsizetype(starts[firstStart]));
        const auto field = [&](size_t k) {
            const size_t at = firstStart + k;
            const qsizetype end = at + 1 < starts.size() ? qsizetype(starts[at + 1]) : w;
            return QByteArrayView(d + starts[at], end - qsizetype(starts[at]));
        };
        if (head.startsWith(heads.signature)) {
            r.kind = DocumentRecordKind::Signature;
            recognised = true;
            // The file counts as signed only when the first record's whole first field equals
            // ТекстПодписиФайла.
            if (m.records.empty() &&
                (text->utf8 ? QString::fromUtf8(head) : cp1251::decode(head)) == ТекстПодписиФайла)
                m.hasSignature = true;
        } else if (head == heads.section || head == heads.raster) {
            r.kind = head == heads.section ? DocumentRecordKind::Section : DocumentRecordKind::Raster;
            // Their numbers are read from a text of their own.
            const quint32 count = quint32(starts.size() - firstStart);
            QStringList fields;
            for (quint32 k = 0; k < count; ++k) {
                const QByteArrayView b = field(k);
                fields << (text->utf8 ? QString::fromUtf8(b) : cp1251::decode(b));
            }
            // Section and raster records get a text of their own, so their gathered bytes are
            // taken back out of the shared text.
            r.fields = fields;
            const bool ok = r.kind == DocumentRecordKind::Section ? readSection(r) : readRaster(r);
            drop();
            if (!ok) {
                ++m.droppedRecords;
                continue;
            }
            recognised = true;
            control += lineControl;
            total += collected;
            m.records.push_back(std::move(r));
            continue;
        } else {
            r.kind = DocumentRecordKind::Field;
            // A field record whose copy number, its second field, exceeds МаксЭкземпляров is
            // dropped and counted.
            if (starts.size() - firstStart > 1 && leadingWholeNumberOfBytes(field(1)) > МаксЭкземпляров) {
                drop();
                ++m.droppedRecords;
                continue;
            }
            // Until a record is recognised, the file is judged by whether a field record's head is
            // a known section key.
            if (!recognised && head != QByteArrayView(lastHead)) {
                lastHead = head.toByteArray();
                recognised = НомерРаздела(text->utf8 ? QString::fromUtf8(head) : cp1251::decode(head)) >= 0;
            }
        }
        control += lineControl;
        total += collected;
        m.records.push_back(std::move(r));
    }
    // The final end offset closes the last field. The shortened bytes then become the shared text
    // that every record made earlier already points to.
    starts.push_back(quint32(w));
    bytes.truncate(w);
    bytes.squeeze();
    text->bytes = std::move(bytes);
    m.lineBreaks = int(std::min<qsizetype>(lineCount, INT_MAX));

    // More than 16 control bytes, and over one per hundred bytes gathered, means binary: 20
    // control bytes among 1500 gathered fails, since 2000 exceeds 1500.
    if (control > 16 && control * 100 > total)
        return failure(kErrorNotText, QStringLiteral("Файл не является текстовым документом техплана "
                                                     "(в нем есть двоичные данные)."));
    // These checks run in order: binary content, then a file empty or of blanks only, then no
    // recognised record, then a cut-off end.
    if (m.records.empty() && !anyText)
        return failure(kErrorTruncated, n == 0 ? QStringLiteral("Файл пуст.")
                                               : QStringLiteral("В файле нет ни одной записи документа "
                                                                "техплана."));
    if (!recognised) return failure(kErrorNotText, kNotDocument);
    if (lastLineOpen)
        return failure(kErrorTruncated, QStringLiteral("Файл оборван: его последняя запись не закончена. "
                                                       "Возможно, файл был записан не полностью."));
    DocumentReadResult result;
    result.model = std::move(m);
    return result;
}

// ---- writing ----

QStringList documentLines(const DocumentModel& model) {
    QStringList lines;
    lines.reserve(qsizetype(model.records.size()));
    for (const DocumentRecord& r : model.records)
        lines << ЗаписьВКавычках(r.fields.toList());
    return lines;
}

namespace {

// Bytes written into a byte array made large beforehand: it grows by doubling
// and is cut to what was written at the end.
struct Sink {
    // The array comes presized by the caller, and room grows it to at least double its size or to
    // what is needed.
    QByteArray& out;
    qsizetype used = 0;
    char* room(qsizetype n) {
        if (used + n > out.size()) out.resize(std::max(out.size() * 2, used + n));
        return out.data() + used;
    }
    void put(QByteArrayView v) {
        std::memcpy(room(v.size()), v.data(), size_t(v.size()));
        used += v.size();
    }
    bool encode(QStringView s) {
        // Room is taken for one byte per UTF-16 unit; the result tells whether a character was
        // lost.
        const bool lost = cp1251::encodeInto(s, room(s.size()));
        used += s.size();
        return lost;
    }
};

// A field as a record line holds it: line breaks as "<ENTER>", quotes doubled.
// Written in Windows-1251; true when some character had no place.
template <class Out> bool putField(QByteArrayView b, bool utf8, Out& out) {
    bool plain = true;
    for (char c : b)
        if (c == '"' || c == '\r' || c == '\n') {
            plain = false;
            break;
        }
    // A Windows-1251 field without quotes or line breaks is copied byte for byte; a plain UTF-8
    // field is only re-encoded.
    if (!utf8 && plain) {
        out.put(b);
        return false;
    }
    if (plain) return out.encode(QString::fromUtf8(b));
    QString v = utf8 ? QString::fromUtf8(b) : cp1251::decode(b);
    return out.encode(ЭкранироватьПереводы(v));
}

} // namespace

QByteArray documentBytes(const DocumentModel& model, bool* lossy) {
    // Each record is estimated as the span of its field bytes, three separator bytes per field and
    // two for the line end; Sink grows if the encoding needs more.
    qsizetype size = 16;
    for (const DocumentRecord& r : model.records)
        size += (r.fields.size() ? r.fields.raw(r.fields.size() - 1).end() - r.fields.raw(0).begin() : 0) +
                3 * r.fields.size() + 2;
    QByteArray out(size, Qt::Uninitialized);
    Sink sink{out};
    bool lost = false;
    for (const DocumentRecord& r : model.records) {
        // A record is written as a quote, its fields joined by "," in quotes, then a quote and CR
        // LF.
        sink.put(QByteArrayView("\"", 1));
        const bool utf8 = r.fields.utf8();
        for (qsizetype k = 0; k < r.fields.size(); ++k) {
            if (k) sink.put(QByteArrayView("\",\"", 3));
            lost |= putField(r.fields.raw(k), utf8, sink);
        }
        sink.put(QByteArrayView("\"\r\n", 3));
    }
    out.truncate(sink.used);
    if (lossy) *lossy = lost;
    return out;
}

// Buffers one mebibyte before each write; the file is created with mode 0666.
DocumentFileWriter::DocumentFileWriter(const QString& path, cp1251::AtLink atLink, const QString& reachedBy,
                                       const cp1251::SaveLock* held)
    : file_(path, 0666, atLink, reachedBy, held), buffer_(1 << 20, Qt::Uninitialized) {}

char* DocumentFileWriter::room(qsizetype n) {
    // A full buffer is flushed first; a single piece larger than the whole buffer enlarges it.
    if (used_ + n > buffer_.size()) {
        flush();
        if (n > buffer_.size()) buffer_.resize(n);
    }
    return buffer_.data() + used_;
}

void DocumentFileWriter::flush() {
    file_.write(buffer_.constData(), used_);
    used_ = 0;
}

void DocumentFileWriter::put(QByteArrayView bytes) {
    std::memcpy(room(bytes.size()), bytes.data(), size_t(bytes.size()));
    used_ += bytes.size();
}

bool DocumentFileWriter::encode(QStringView text) {
    const bool lost = cp1251::encodeInto(text, room(text.size()));
    used_ += text.size();
    return lost;
}

void DocumentFileWriter::add(const DocumentRecord& r) {
    put(QByteArrayView("\"", 1));
    const bool utf8 = r.fields.utf8();
    for (qsizetype k = 0; k < r.fields.size(); ++k) {
        if (k) put(QByteArrayView("\",\"", 3));
        lost_ |= putField(r.fields.raw(k), utf8, *this);
    }
    put(QByteArrayView("\"\r\n", 3));
}

// Writes a cell record straight from section, copy and table bytes that are already encoded,
// without building a DocumentRecord.
void DocumentFileWriter::addCell(QByteArrayView section, QByteArrayView copy, QByteArrayView table, int row,
                                 QStringView column, const QString& text) {
    char digits[16];
    const int n = std::snprintf(digits, sizeof digits, "%d", row);
    const QByteArrayView separator("\",\"", 3);
    put(QByteArrayView("\"", 1));
    put(section);
    put(separator);
    put(copy);
    put(separator);
    put(table);
    put(separator);
    put(QByteArrayView(digits, n));
    put(separator);
    lost_ |= encode(column);
    put(separator);
    bool plain = true;
    for (QChar c : text)
        if (c == u'"' || c == u'\r' || c == u'\n' || c == QChar(0)) {
            plain = false;
            break;
        }
    if (plain) {
        lost_ |= encode(text);
    } else {
        QString v = encodeCellText(text);
        lost_ |= encode(ЭкранироватьПереводы(v));
    }
    put(QByteArrayView("\"\r\n", 3));
}

bool DocumentFileWriter::finish(QString* error, bool* lossy) {
    // The buffer is flushed and lossy set before commit, so lossy is reported even when commit
    // fails.
    flush();
    if (lossy) *lossy = lost_;
    return file_.commit(error);
}

bool writeDocumentFile(const QString& path, const DocumentModel& model, QString* error, bool* lossy) {
    DocumentFileWriter w(path);
    for (const DocumentRecord& r : model.records)
        w.add(r);
    return w.finish(error, lossy);
}

// ---- version ----

bool isKnownVersion(int code) {
    // The schema versions the program works with.
    return code == 2 || code == 3 || code == 6 || code == 33 || code == 63;
}

DocumentVersion documentVersion(const DocumentModel& model) {
    DocumentVersion v;
    for (const DocumentRecord& r : model.records) {
        if (r.kind != DocumentRecordKind::Field) continue;
        // The first field record whose third field is the version key gives the version text.
        if (r.fields.size() < 3 || r.fields[2] != kVersionKey) continue;
        v.recordFound = true;
        v.text = decodeFieldValue(r.fields.value(3));
        break;
    }
    if (!v.recordFound) {
        v.notice = DocumentVersion::Notice::Missing;
        return v;
    }
    if (v.text == kVersion20173) {
        // Plans of the 2017 rules over several cadastral districts: converted
        // like every 2017 plan, the conversion knowing them by their own code.
        v.fileCode = 20173;
        v.convert = true;
        return v;
    }
    // The classifier code is tried first. When it gives 0, ЧислоИзЦифр of the text is used
    // instead, and a result over 1e6 becomes -1, which is reported as unknown.
    int code = int(ЗначениеЧисла(НайтиВКлассификаторе(v.text, QStringLiteral("dVersion"), false)));
    if (code == 0) {
        const double digits = ЧислоИзЦифр(v.text);
        code = digits > 1e6 ? -1 : int(digits);
    }
    v.fileCode = code;
    // 2017 is converted, 0 and 1 read as missing, a known code such as 33 is kept, and any other
    // code, including -1, is unknown.
    if (code == 2017) {
        v.convert = true;
    } else if (code >= 0 && code < 2) {
        v.notice = DocumentVersion::Notice::Missing;
    } else if (isKnownVersion(code)) {
        v.version = code;
    } else {
        v.notice = DocumentVersion::Notice::Unknown;
    }
    return v;
}

QString versionNoticeText(const DocumentVersion& v) {
    switch (v.notice) {
    case DocumentVersion::Notice::Missing:
        return QStringLiteral(
            "При открытии в файле не найдено сведений о версии XML-схемы. Выбрана версия \"06\" "
            "по умолчанию.");
    case DocumentVersion::Notice::Unknown:
        return QStringLiteral("В файле указана версия XML-схемы, с которой программа не работает (\"") +
               v.text + QStringLiteral("\"). Выбрана версия \"06\" по умолчанию.");
    case DocumentVersion::Notice::None:
        break;
    }
    // No notice gives empty text.
    return {};
}

// ---- progress ----

int progressStep(int lineBreaks) {
    // One progress mark per fiftieth of the line breaks, at least 1: 120 lines step 2, 30 lines
    // step 1.
    return std::max(1, lineBreaks / 50);
}

QString progressText(int marks) {
    // Each of the 50 marks is 2 percent; 20 marks give "40% ", 20 colons and 30 dots.
    marks = std::clamp(marks, 0, 50);
    return QStringLiteral("Открытие файла: ") + QString::number(2 * marks) + QStringLiteral("% ") +
           QString(marks, u':') + QString(50 - marks, u'.');
}
