#include "import/coordinates/CoordinateText.h"

#include "platform/Cp1251.h"
#include "platform/OutsideText.h"

#include <QStringDecoder>
#include <optional>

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

КодировкаФайла кодоваяСтраница(const QByteArray& name) {
    if (name.compare("windows-1251", Qt::CaseInsensitive) == 0) return {Вид::Windows1251, {}};
    if (!QStringDecoder(name.constData()).isValid()) return {};
    return {Вид::КодоваяСтраница, name};
}

int hexDigit(QChar c) {
    const char16_t u = c.unicode();
    if (u >= u'0' && u <= u'9') return u - u'0';
    if (u >= u'A' && u <= u'F') return u - u'A' + 10;
    if (u >= u'a' && u <= u'f') return u - u'a' + 10;
    return -1;
}

} // namespace

КодировкаФайла КодировкаDXF(QByteArrayView bytes) {
    const QByteArray version = переменнаяDXF(bytes, "$ACADVER");
    if (version.size() > 2 && version.startsWith("AC")) {
        bool number = false;
        if (version.mid(2).toInt(&number) >= 1021 && number) return {Вид::Utf8, {}};
    }
    const QByteArray page = переменнаяDXF(bytes, "$DWGCODEPAGE").toUpper();
    if (page.startsWith("ANSI_")) return кодоваяСтраница("windows-" + page.mid(5));
    if (page.startsWith("DOS")) return кодоваяСтраница("IBM" + page.mid(3));
    if (page == "UTF8" || page == "UTF-8") return {Вид::Utf8, {}};
    return {};
}

КодировкаФайла КодировкаMIF(QByteArrayView bytes) {
    // The clauses of the header, up to the DATA line.
    for (qsizetype at = 0; at < bytes.size(); at = следующаяСтрока(bytes, at)) {
        QByteArrayView line = bytes.sliced(at, следующаяСтрока(bytes, at) - at).trimmed();
        if (line.size() >= 4 && line.first(4).toByteArray().toUpper() == "DATA") break;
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

ТекстФайлаКоординат ТекстКоординат(const QString& path, QByteArrayView bytes,
                                   const КодировкаФайла& encoding) {
    ТекстФайлаКоординат out;
    switch (encoding.вид) {
    case Вид::Windows1251:
        out.текст = cp1251::decode(bytes);
        return out;
    case Вид::КодоваяСтраница: {
        QStringDecoder decoder(encoding.имя.constData());
        out.текст = decoder.decode(bytes);
        return out;
    }
    case Вид::Utf8:
    case Вид::ПоБайтам:
        break;
    }
    const outsidetext::Utf8Scan scan = outsidetext::scanUtf8(bytes);
    if (outsidetext::brokenUtf8(scan)) {
        out.ошибка =
            QStringLiteral("Файл \"") + path +
            QStringLiteral("\" не прочитан: его текст в кодировке UTF-8, но в нем есть байты не этой "
                           "кодировки (") +
            outsidetext::badPlaceText(scan) +
            QStringLiteral("). Сохраните файл в кодировке UTF-8 или Windows-1251 и повторите импорт.");
        return out;
    }
    const bool utf8 = scan.valid() && (scan.bom || scan.nonAscii || encoding.вид == Вид::Utf8);
    out.текст =
        outsidetext::decode(bytes, utf8 ? outsidetext::Encoding::Utf8 : outsidetext::Encoding::Cp1251);
    if (encoding.вид == Вид::Utf8 && !utf8)
        out.примечание = QStringLiteral("В файле \"") + path +
                         QStringLiteral("\" указана кодировка UTF-8, но его текст не в ней: он прочитан в "
                                        "кодировке Windows-1251.");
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
            if (digits == 4) {
                out += QChar(code);
                i += 6;
                continue;
            }
        }
        out += text[i];
    }
    return out;
}
