#include "mainwindow/DocumentFile.h"

#include "core/Globals.h"
#include "core/Records.h"
#include "core/Text.h"
#include "definitions/Definitions.h"
#include "platform/Cp1251.h"
#include "platform/FileSystem.h"
#include "platform/ProgramFolder.h"

#include <QFile>
#include <QFileInfo>
#include <climits>
#include <cmath>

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

// The UTF-8 reading of bytes: none when they are not well-formed UTF-8.
std::optional<QString> utf8Text(const QByteArray& bytes) {
    const qsizetype n = bytes.size();
    for (qsizetype i = 0; i < n;) {
        const unsigned char b = (unsigned char)bytes[i];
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
            return std::nullopt;
        if (i + extra >= n) return std::nullopt;
        for (int k = 1; k <= extra; ++k)
            if (((unsigned char)bytes[i + k] & 0xC0) != 0x80) return std::nullopt;
        i += extra + 1;
    }
    return QString::fromUtf8(bytes);
}

// True when the values of the records are Russian text written in UTF-8 by
// another program: every value is well-formed UTF-8 and some hold Cyrillic
// letters that way. Russian text in Windows-1251 is practically never
// well-formed UTF-8. Only the values count, so that what is written back from
// the records is judged the same way.
bool valuesInUtf8(const std::vector<DocumentRecord>& records) {
    bool cyrillic = false;
    for (const DocumentRecord& r : records)
        for (const QString& f : r.fields) {
            const QByteArray bytes = cp1251::encode(f);
            bool high = false;
            for (char ch : bytes)
                high = high || (unsigned char)ch >= 0x80;
            if (!high) continue;
            const std::optional<QString> text = utf8Text(bytes);
            if (!text) return false;
            for (QChar c : *text)
                cyrillic = cyrillic || (c.unicode() >= 0x0400 && c.unicode() <= 0x04FF);
        }
    return cyrillic;
}

// True when the values hold more control characters than any text does.
bool valuesBinary(const std::vector<DocumentRecord>& records) {
    qsizetype control = 0, total = 0;
    for (const DocumentRecord& r : records)
        for (const QString& f : r.fields) {
            total += f.size();
            for (QChar c : f)
                if (c.unicode() < 0x20 && c != u'\t' && c != u'\r' && c != u'\n') ++control;
        }
    return control > 16 && control * 100 > total;
}

DocumentReadResult failure(int number, const QString& description) {
    DocumentReadResult r;
    r.error = {number, description};
    return r;
}

qint8 flag(const QStringList& f, qint64 index) {
    if (index < 0 || index >= f.size()) return -1;
    return f[index] == QStringLiteral("1") ? 1 : 0;
}

double numberOrZero(const QStringList& f, int index) {
    return decimalNumber(f.value(index)).value_or(0.0);
}

// A section record as read; false when its count cannot be read.
bool readSection(DocumentRecord& r) {
    const QStringList& f = r.fields;
    if (f.size() < 3) return false;
    const std::optional<double> n = decimalNumber(f[2]);
    if (!n) return false;
    const double declared = std::nearbyint(*n);
    // The flag lists are placed by the count as written; only copies 1 … 300 are kept.
    const qint64 N = declared < 0 ? 0 : declared > 1e9 ? qint64(1e9) : qint64(declared);
    r.count = int(std::min<qint64>(N, МаксЭкземпляров));
    r.added.assign(size_t(r.count), -1);
    r.print.assign(size_t(r.count), -1);
    for (int i = 1; i <= r.count; ++i)
        r.added[size_t(i - 1)] = flag(f, i + 2);
    if (f.size() > N + 3)
        for (int i = 1; i <= r.count; ++i)
            r.print[size_t(i - 1)] = flag(f, N + 2 + i);
    return true;
}

// A raster record as read; false when its copy lies beyond the copies a document has.
bool readRaster(DocumentRecord& r) {
    const QStringList& f = r.fields;
    if (f.size() < 3) return false;
    int copy = leadingWholeNumber(f[2]);
    if (copy == 0) copy = 1;
    if (copy > МаксЭкземпляров) return false;
    r.copy = copy;
    РастрРаздела& x = r.raster;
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
    x.Зарегистрирован = true;
    return true;
}

} // namespace

// ---- values ----

QString ПутьФайлаРастра(const QString& stored) {
    const FileSystemService& fs = ФайловаяСистема();
    const QString name = локальныйПуть(stored);
    if (fs.GetFileName(name).compare(name, Qt::CaseInsensitive) != 0) return name;
    QString folder = ПапкаПрограммы();
    if (const QString rasters = fs.BuildPath(folder, QStringLiteral("Растры")); fs.FolderExists(rasters))
        folder = rasters;
    return folder + u'/' + name;
}

QString encodeFieldValue(const QString& value) {
    return breaksAsMarks(value, true);
}

QString decodeFieldValue(const QString& stored) {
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
        out += slashes == 0 ? QStringLiteral("\r\n") : mark(slashes - 1);
        i = close;
    }
    return out;
}

QString encodeCellText(const QString& text) {
    return breaksAsMarks(text, false);
}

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
    t.replace(u',', u'.');
    // Only plain decimal notation (with an optional exponent): no group
    // separators, no words such as "inf" or "nan".
    for (QChar c : t)
        if (!(ЭтоЦифра(c) || c == u'.' || c == u'-' || c == u'+' || c == u'e' || c == u'E'))
            return std::nullopt;
    bool ok = false;
    const double v = t.toDouble(&ok);
    if (!ok || !std::isfinite(v)) return std::nullopt;
    return v;
}

QString decimalText(double value) {
    QString s = ЧислоВТекст(value);
    s.replace(u'.', u',');
    return s;
}

std::optional<QDate> documentDate(const QString& text) {
    const QString t = text.trimmed();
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
    return text.toUpper() == QStringLiteral("ДА");
}

// ---- records ----

DocumentRecord signatureRecord() {
    DocumentRecord r;
    r.kind = DocumentRecordKind::Signature;
    r.fields = {ТекстПодписиФайла, QString(), ВерсияПрограммы()};
    return r;
}

DocumentRecord sectionRecord(const QString& key, int count, const std::vector<bool>& added,
                             const std::vector<bool>& print) {
    DocumentRecord r;
    r.kind = DocumentRecordKind::Section;
    count = std::clamp(count, 0, МаксЭкземпляров);
    r.fields = {kSection, key, QString::number(count)};
    auto flagText = [](const std::vector<bool>& v, int i) {
        return size_t(i) < v.size() && v[size_t(i)] ? QStringLiteral("1") : QStringLiteral("0");
    };
    for (int i = 0; i < count; ++i)
        r.fields << flagText(added, i);
    for (int i = 0; i < count; ++i)
        r.fields << flagText(print, i);
    readSection(r);
    return r;
}

DocumentRecord rasterRecord(const QString& key, int copy, const РастрРаздела& x) {
    DocumentRecord r;
    r.kind = DocumentRecordKind::Raster;
    r.fields = {kRaster, key, QString::number(copy)};
    for (double v :
         {x.ВысотаРастра, x.ШиринаРастра, x.XНижнегоКрая, x.XВерхнегоКрая, x.YЛевогоКрая, x.YПравогоКрая})
        r.fields << decimalText(v);
    for (size_t i = 0; i < 2; ++i)
        for (double v :
             {x.КоординатаX[i], x.КоординатаY[i], x.ПоложениеПоВертикали[i], x.ПоложениеПоГоризонтали[i]})
            r.fields << decimalText(v);
    r.fields << encodeFieldValue(x.ИмяФайла);
    readRaster(r);
    return r;
}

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
    r.fields = {section, QString::number(copy), table, QString::number(row), column, encodeCellText(text)};
    return r;
}

// ---- reading ----

DocumentReadResult readDocumentFile(const QString& path) {
    const QFileInfo info(path);
    if (info.size() > kMaxDocumentBytes)
        return failure(kErrorTooLarge, QStringLiteral("Файл слишком велик для документа техплана (") +
                                           QString::number(info.size() / (1024 * 1024)) +
                                           QStringLiteral(" МБ)."));
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return failure(kErrorAccess,
                       QStringLiteral("Нет доступа к файлу (") + f.errorString() + QStringLiteral(")."));
    const QByteArray bytes = f.read(kMaxDocumentBytes + 1);
    if (f.error() != QFileDevice::NoError)
        return failure(kErrorAccess, QStringLiteral("Файл не удалось прочитать (") + f.errorString() +
                                         QStringLiteral(")."));
    if (bytes.size() > kMaxDocumentBytes)
        return failure(kErrorTooLarge, QStringLiteral("Файл слишком велик для документа техплана."));
    return parseDocument(bytes);
}

DocumentReadResult parseDocument(const QByteArray& bytes) {
    if (bytes.startsWith("\xEF\xBB\xBF") || bytes.startsWith("\xFF\xFE") || bytes.startsWith("\xFE\xFF"))
        return failure(kErrorNotText, QStringLiteral("Файл сохранен в кодировке Юникод, а документ техплана "
                                                     "хранится в кодировке Windows-1251."));
    if (bytes.contains('\0'))
        return failure(kErrorNotText, QStringLiteral("Файл не является текстовым документом техплана "
                                                     "(в нем есть двоичные данные)."));

    QString text = cp1251::decode(bytes);
    // A carriage return on its own ends a line as well: no record is written
    // with one inside, and a value cut there could not be written back as read.
    if (text.contains(u'\r'))
        text.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(u'\r', u'\n');
    const QStringList lines = cp1251::splitLines(text);
    if (!text.endsWith(u'\n') && !lines.isEmpty() && lines.last().count(u'"') % 2 == 1)
        return failure(kErrorTruncated, QStringLiteral("Файл оборван: его последняя запись не закончена. "
                                                       "Возможно, файл был записан не полностью."));

    DocumentModel m;
    m.lineBreaks = int(std::min<qsizetype>(text.count(u'\n'), INT_MAX));
    for (qsizetype i = 0; i < lines.size(); ++i) {
        DocumentRecord r;
        r.line = int(i + 1);
        r.fields = ПоляВКавычках(lines[i]);
        if (r.fields.isEmpty()) continue;
        const QString& head = r.fields[0];
        if (head.startsWith(QStringLiteral("Тирлант:"))) {
            r.kind = DocumentRecordKind::Signature;
            if (m.records.empty() && head == ТекстПодписиФайла) m.hasSignature = true;
        } else if (head == kSection) {
            r.kind = DocumentRecordKind::Section;
            if (!readSection(r)) {
                ++m.droppedRecords;
                continue;
            }
        } else if (head == kRaster) {
            r.kind = DocumentRecordKind::Raster;
            if (!readRaster(r)) {
                ++m.droppedRecords;
                continue;
            }
        } else {
            r.kind = DocumentRecordKind::Field;
            if (r.fields.size() > 1 && leadingWholeNumber(r.fields[1]) > МаксЭкземпляров) {
                ++m.droppedRecords;
                continue;
            }
        }
        m.records.push_back(std::move(r));
    }
    if (valuesBinary(m.records))
        return failure(kErrorNotText, QStringLiteral("Файл не является текстовым документом техплана "
                                                     "(в нем есть двоичные данные)."));
    if (valuesInUtf8(m.records))
        return failure(kErrorNotText, QStringLiteral("Файл сохранен в кодировке UTF-8, а документ техплана "
                                                     "хранится в кодировке Windows-1251."));
    if (m.records.empty())
        return failure(kErrorTruncated, lines.isEmpty()
                                            ? QStringLiteral("Файл пуст.")
                                            : QStringLiteral("В файле нет ни одной записи документа "
                                                             "техплана."));
    DocumentReadResult result;
    result.model = std::move(m);
    return result;
}

// ---- writing ----

QStringList documentLines(const DocumentModel& model) {
    QStringList lines;
    lines.reserve(qsizetype(model.records.size()));
    for (const DocumentRecord& r : model.records)
        lines << ЗаписьВКавычках(r.fields);
    return lines;
}

bool writeDocumentFile(const QString& path, const DocumentModel& model, QString* error, bool* lossy) {
    const QStringList lines = documentLines(model);
    if (lossy) {
        *lossy = false;
        for (const QString& l : lines) {
            bool lost = false;
            cp1251::encode(l, &lost);
            if (lost) {
                *lossy = true;
                break;
            }
        }
    }
    return cp1251::writeLines(path, lines, error);
}

// ---- version ----

bool isKnownVersion(int code) {
    return code == 2 || code == 3 || code == 6 || code == 33 || code == 63;
}

DocumentVersion documentVersion(const DocumentModel& model) {
    DocumentVersion v;
    for (const DocumentRecord& r : model.records) {
        if (r.kind != DocumentRecordKind::Field) continue;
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
    int code = int(ЗначениеЧисла(НайтиВКлассификаторе(v.text, QStringLiteral("dVersion"), false)));
    if (code == 0) {
        const double digits = ЧислоИзЦифр(v.text);
        code = digits > 1e6 ? -1 : int(digits);
    }
    v.fileCode = code;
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
    return {};
}

// ---- progress ----

int progressStep(int lineBreaks) {
    return std::max(1, lineBreaks / 50);
}

QString progressText(int marks) {
    marks = std::clamp(marks, 0, 50);
    return QStringLiteral("Открытие файла: ") + QString::number(2 * marks) + QStringLiteral("% ") +
           QString(marks, u':') + QString(50 - marks, u'.');
}
