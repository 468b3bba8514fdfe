#include "import/coordinates/CoordinateText.h"

#include "platform/Cp1251.h"
#include "platform/OutsideText.h"

#include <QStringDecoder>
#include <cstdint>
#include <optional>
#include <utility>

namespace {

using Вид = КодировкаФайла::Вид;

bool конецСтроки(char c) {
    return c == '\r' || c == '\n';
}

// From `at`, past the rest of its line and the line break after it.
qsizetype следующаяСтрока(QByteArrayView bytes, qsizetype at) {
    while (at < bytes.size() && !конецСтроки(bytes[at]))
        ++at;
    if (at < bytes.size() && bytes[at] == '\r') ++at;
    if (at < bytes.size() && bytes[at] == '\n') ++at;
    return at;
}

// The value of a header variable of a DXF drawing: the line after the group
// code that follows the line of its name ("  9", "$ACADVER", "  1", "AC1021").
QByteArray переменнаяDXF(QByteArrayView bytes, QByteArrayView name) {
    for (qsizetype at = bytes.indexOf(name); at >= 0; at = bytes.indexOf(name, at + 1)) {
        const qsizetype end = at + name.size();
        const bool whole = (at == 0 || конецСтроки(bytes[at - 1]) || bytes[at - 1] == ' ') &&
                           (end == bytes.size() || конецСтроки(bytes[end]) || bytes[end] == ' ');
        if (!whole) continue;
        const qsizetype value = следующаяСтрока(bytes, следующаяСтрока(bytes, at));
        return bytes.sliced(value, следующаяСтрока(bytes, value) - value).toByteArray().trimmed();
    }
    return {};
}

// The single-byte code pages a drawing states in $DWGCODEPAGE, with the
// name the codec library knows them by. Every other page (UTF-7, UTF-16,
// EBCDIC, the pages of several bytes a character) is not followed.
constexpr std::pair<const char*, const char*> СтраницыDXF[] = {
    {"ANSI_874", "windows-874"},   {"ANSI_1250", "windows-1250"}, {"ANSI_1251", "windows-1251"},
    {"ANSI_1252", "windows-1252"}, {"ANSI_1253", "windows-1253"}, {"ANSI_1254", "windows-1254"},
    {"ANSI_1255", "windows-1255"}, {"ANSI_1256", "windows-1256"}, {"ANSI_1257", "windows-1257"},
    {"ANSI_1258", "windows-1258"}, {"DOS437", "IBM437"},          {"DOS737", "IBM737"},
    {"DOS775", "IBM775"},          {"DOS850", "IBM850"},          {"DOS852", "IBM852"},
    {"DOS855", "IBM855"},          {"DOS857", "IBM857"},          {"DOS860", "IBM860"},
    {"DOS861", "IBM861"},          {"DOS862", "IBM862"},          {"DOS863", "IBM863"},
    {"DOS864", "IBM864"},          {"DOS865", "IBM865"},          {"DOS866", "IBM866"},
    {"DOS869", "IBM869"},
};

// The page reads the characters a drawing's structure is written in (codes,
// names of entities, numbers, escapes) as ASCII does.
bool какASCII(const char* name) {
    QStringDecoder decoder(name);
    if (!decoder.isValid()) return false;
    static const QByteArray structure =
        "\t\r\n 0123456789+-.,_$\\ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";
    return QString(decoder.decode(structure)) == QLatin1String(structure);
}

КодировкаФайла кодоваяСтраница(const QByteArray& stated) {
    const QByteArray page = stated.toUpper();
    if (page.isEmpty()) return {};
    if (page == "UTF8" || page == "UTF-8" || page == "ANSI_65001") return {Вид::Utf8, {}};
    if (page == "ANSI_1251") return {Вид::Windows1251, {}};
    for (const auto& [dxf, codec] : СтраницыDXF)
        if (page == dxf && какASCII(codec)) return {Вид::КодоваяСтраница, codec};
    return {Вид::НеЧитается, stated};
}

int hexDigit(QChar c) {
    const char16_t u = c.unicode();
    if (u >= u'0' && u <= u'9') return u - u'0';
    if (u >= u'A' && u <= u'F') return u - u'A' + 10;
    if (u >= u'a' && u <= u'f') return u - u'a' + 10;
    return -1;
}

// A character that ends a line or has no look of its own, or half a surrogate pair.
bool управляющий(char16_t c) {
    return c < 0x20 || (c >= 0x7F && c <= 0x9F) || c == 0x2028 || c == 0x2029 || (c >= 0xD800 && c <= 0xDFFF);
}

// A mark of UTF-16 or UTF-32 at the start of the bytes, as the library reads
// marks: it decides the encoding. The mark of UTF-32LE begins as UTF-16LE's
// does and wins.
struct ШирокаяМетка {
    QStringConverter::Encoding encoding;
    qsizetype unit; // bytes
    bool bigEndian;
};
std::optional<ШирокаяМетка> широкаяМетка(QByteArrayView bytes) {
    using E = QStringConverter::Encoding;
    switch (QStringConverter::encodingForData(bytes).value_or(E::Utf8)) {
    case E::Utf32BE:
        return ШирокаяМетка{E::Utf32BE, 4, true};
    case E::Utf32LE:
        return ШирокаяМетка{E::Utf32LE, 4, false};
    case E::Utf16BE:
        return ШирокаяМетка{E::Utf16BE, 2, true};
    case E::Utf16LE:
        return ШирокаяМетка{E::Utf16LE, 2, false};
    default:
        return std::nullopt;
    }
}

// The offset (after the mark) of the first unit that is no character of the
// encoding: half a surrogate pair, a value past U+10FFFF, or the bytes ending
// inside a unit; -1 when every unit is sound.
qsizetype первыйНеверный(QByteArrayView body, const ШирокаяМетка& mark) {
    const auto* p = reinterpret_cast<const unsigned char*>(body.data());
    const qsizetype whole = body.size() - body.size() % mark.unit;
    const auto unitAt = [&](qsizetype at) {
        std::uint32_t v = 0;
        for (qsizetype k = 0; k < mark.unit; ++k)
            v |= std::uint32_t(p[at + k]) << (8 * (mark.bigEndian ? mark.unit - 1 - k : k));
        return v;
    };
    for (qsizetype at = 0; at < whole; at += mark.unit) {
        const std::uint32_t u = unitAt(at);
        if (mark.unit == 4) {
            if (u > 0x10FFFF || (u >= 0xD800 && u <= 0xDFFF)) return at;
        } else if (u >= 0xD800 && u <= 0xDBFF) {
            if (at + 2 >= whole) return at;
            const std::uint32_t low = unitAt(at + 2);
            if (low < 0xDC00 || low > 0xDFFF) return at;
            at += 2;
        } else if (u >= 0xDC00 && u <= 0xDFFF) {
            return at;
        }
    }
    return whole < body.size() ? whole : -1;
}

// The text of a file whose mark says UTF-16 or UTF-32, or why it is not read.
ТекстФайлаКоординат широкийТекст(const QString& path, QByteArrayView bytes, const ШирокаяМетка& mark) {
    const QByteArrayView body = bytes.sliced(mark.unit); // the mark is one unit long
    const qsizetype bad = первыйНеверный(body, mark);
    QStringDecoder decoder(mark.encoding, QStringConverter::Flag::Stateless);
    ТекстФайлаКоординат out;
    if (bad < 0) {
        out.текст = decoder.decode(body);
        return out;
    }
    // The line and the character of the bad unit, in the text before it.
    const QString before = decoder.decode(body.first(bad));
    qsizetype line = 1, column = 1;
    for (qsizetype i = 0; i < before.size(); ++i) {
        const QChar c = before[i];
        if (c == u'\r' || c == u'\n') {
            if (c == u'\r' && i + 1 < before.size() && before[i + 1] == u'\n') ++i;
            ++line;
            column = 1;
        } else if (!c.isLowSurrogate()) {
            ++column;
        }
    }
    out.ошибка = QStringLiteral("Файл \"") + path +
                 QStringLiteral("\" не прочитан: метка в его начале говорит о кодировке ") +
                 QString::fromLatin1(QStringConverter::nameForEncoding(mark.encoding)) + QStringLiteral(", но в нем есть байты не этой кодировки (строка ") +
                 QString::number(line) + QStringLiteral(", позиция ") + QString::number(column) +
                 QStringLiteral("). Сохраните файл в кодировке UTF-8 или Windows-1251 и повторите импорт.");
    return out;
}

} // namespace

КодировкаФайла КодировкаDXF(QByteArrayView bytes) {
    const QByteArray version = переменнаяDXF(bytes, "$ACADVER");
    if (version.size() > 2 && version.startsWith("AC")) {
        bool number = false;
        if (version.mid(2).toInt(&number) >= 1021 && number) return {Вид::Utf8, {}};
    }
    return кодоваяСтраница(переменнаяDXF(bytes, "$DWGCODEPAGE"));
}

КодировкаФайла КодировкаMIF(QByteArrayView bytes) {
    // A file marked UTF-16 or UTF-32 states its Charset (for its MID) in that encoding.
    if (const std::optional<ШирокаяМетка> mark = широкаяМетка(bytes)) {
        const ТекстФайлаКоординат text = широкийТекст({}, bytes, *mark);
        return text.ok() ? КодировкаMIF(text.текст.toUtf8()) : КодировкаФайла{};
    }
    // The clauses of the header, up to the DATA line.
    for (qsizetype at = 0; at < bytes.size(); at = следующаяСтрока(bytes, at)) {
        QByteArrayView line = bytes.sliced(at, следующаяСтрока(bytes, at) - at).trimmed();
        if (line.toByteArray().toUpper() == "DATA") break;
        if (line.size() < 7 || line.first(7).toByteArray().toUpper() != "CHARSET") continue;
        line = line.sliced(7).trimmed();
        if (line.startsWith('"')) line = line.sliced(1);
        if (const qsizetype quote = line.indexOf('"'); quote >= 0) line = line.first(quote);
        const QByteArray charset = line.trimmed().toByteArray().toLower();
        if (charset == "windowscyrillic") return {Вид::Windows1251, {}};
        if (charset == "utf-8" || charset == "utf8") return {Вид::Utf8, {}};
        return {};
    }
    return {};
}

namespace {

QString вФайле(const QString& path) {
    return QStringLiteral("В файле \"") + path + QStringLiteral("\" указана ");
}

// What a file states, in a note: "кодировка Windows-1251", "кодовая страница ANSI_65000".
QString заявлено(const КодировкаФайла& encoding) {
    switch (encoding.вид) {
    case Вид::Windows1251:
        return QStringLiteral("кодировка Windows-1251");
    case Вид::КодоваяСтраница:
        return QStringLiteral("кодировка ") + QString::fromLatin1(encoding.имя);
    case Вид::НеЧитается:
        return QStringLiteral("кодовая страница ") + outsidetext::shownName(encoding.имя.left(40));
    case Вид::Utf8:
    case Вид::ПоБайтам:
        break;
    }
    return QStringLiteral("кодировка UTF-8");
}

} // namespace

ТекстФайлаКоординат ТекстКоординат(const QString& path, QByteArrayView bytes,
                                   const КодировкаФайла& encoding) {
    // A mark of UTF-16 or UTF-32 decides, whatever the format states.
    if (const std::optional<ШирокаяМетка> mark = широкаяМетка(bytes)) return широкийТекст(path, bytes, *mark);
    ТекстФайлаКоординат out;
    const outsidetext::Utf8Scan scan = outsidetext::scanUtf8(bytes);
    const bool singleByte = encoding.вид == Вид::Windows1251 || encoding.вид == Вид::КодоваяСтраница;
    // The codec of a stated page other than Windows-1251, which the readings are weighed in.
    const QByteArray page = encoding.вид == Вид::КодоваяСтраница ? encoding.имя : QByteArray();
    const outsidetext::Reading reading =
        outsidetext::reading(bytes, scan,
                             singleByte                  ? outsidetext::Stated::SingleByte
                             : encoding.вид == Вид::Utf8 ? outsidetext::Stated::Utf8
                                                         : outsidetext::Stated::Nothing,
                             page);
    if (reading == outsidetext::Reading::SingleByte) {
        if (encoding.вид == Вид::Windows1251) {
            out.текст = cp1251::decode(bytes);
        } else {
            QStringDecoder decoder(encoding.имя.constData());
            out.текст = decoder.decode(bytes);
        }
        if (scan.evidence > 0)
            out.примечание = outsidetext::notUtf8Note(
                path, outsidetext::differenceOf(bytes, scan, false, page),
                encoding.вид == Вид::Windows1251 ? QStringLiteral("Windows-1251")
                                                 : QString::fromLatin1(encoding.имя));
        return out;
    }
    if (reading == outsidetext::Reading::Damaged) {
        out.ошибка =
            QStringLiteral("Файл \"") + path +
            QStringLiteral("\" не прочитан: его текст в кодировке UTF-8, но в нем есть байты не этой "
                           "кодировки (") +
            outsidetext::badPlaceText(scan) +
            QStringLiteral("). Сохраните файл в кодировке UTF-8 или Windows-1251 и повторите импорт.");
        return out;
    }
    // Plain ASCII reads alike either way: it is told as Windows-1251 unless UTF-8 is stated.
    const bool undecided = reading == outsidetext::Reading::Utf8Undecided;
    const bool utf8 = outsidetext::inUtf8(reading) && (scan.nonAscii || encoding.вид == Вид::Utf8);
    out.текст =
        outsidetext::decode(bytes, utf8 ? outsidetext::Encoding::Utf8 : outsidetext::Encoding::Cp1251);
    if (encoding.вид == Вид::НеЧитается)
        out.примечание = вФайле(path) + заявлено(encoding) +
                         QStringLiteral(", которую программа не читает: текст прочитан в кодировке ") +
                         (utf8 ? QStringLiteral("UTF-8.") : QStringLiteral("Windows-1251."));
    else if (undecided)
        out.примечание = outsidetext::undecidedNote(path, outsidetext::differenceOf(bytes, scan, true));
    else if (!utf8 && scan.evidence > 0)
        out.примечание = outsidetext::notUtf8Note(path, outsidetext::differenceOf(bytes, scan, false));
    else if (encoding.вид == Вид::Utf8 && !utf8)
        out.примечание = вФайле(path) + QStringLiteral("кодировка UTF-8, но его текст не в ней (") +
                         outsidetext::badPlaceText(scan) +
                         QStringLiteral("): он прочитан в кодировке Windows-1251.");
    else if (singleByte)
        out.примечание = вФайле(path) + заявлено(encoding) +
                         QStringLiteral(", но его текст в кодировке UTF-8: он прочитан в ней.");
    return out;
}

QString РаскрытьЭкраныDXF(const QString& text) {
    if (!text.contains(QLatin1String("\\U+"))) return text;
    QString out;
    out.reserve(text.size());
    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n; ++i) {
        if (text[i] == u'\\' && i + 6 < n && text[i + 1] == u'U' && text[i + 2] == u'+') {
            char16_t code = 0;
            int digits = 0;
            for (; digits < 4; ++digits) {
                const int d = hexDigit(text[i + 3 + digits]);
                if (d < 0) break;
                code = char16_t(code * 16 + d);
            }
            if (digits == 4 && !управляющий(code)) {
                out += QChar(code);
                i += 6;
                continue;
            }
        }
        out += text[i];
    }
    return out;
}
