#include "schema/EditorText.h"

#include "platform/Cp1251.h"
#include "platform/OutsideText.h"

#include <QStringDecoder>
#include <QStringEncoder>
#include <cstring>

namespace editortext {

namespace {

bool namesWindows1251(const QByteArray& name) {
    return name == "windows-1251" || name == "cp1251" || name == "cp-1251" || name == "x-cp1251";
}

// The codec library reads the declared encoding, and reads ASCII as ASCII
// (the declaration itself is in it).
bool readable(const QByteArray& name) {
    QStringDecoder decoder(name.constData());
    if (!decoder.isValid()) return false;
    static const QByteArray ascii =
        "\t\r\n <>?=\"'/!-:._0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";
    return QString(decoder.decode(ascii)) == QLatin1String(ascii) && !decoder.hasError();
}

// The bytes read in the codec and written back in it are the bytes: a save of
// the unchanged text gives back the file.
bool readsBack(QByteArrayView bytes, const QByteArray& name) {
    QStringDecoder decoder(name.constData());
    const QString text = decoder.decode(bytes);
    if (decoder.hasError()) return false;
    QStringEncoder encoder(name.constData());
    const QByteArray back = encoder.encode(text);
    return !encoder.hasError() && back == bytes;
}

} // namespace

Encoding encodingOf(QByteArrayView bytes, const QString& fileName) {
    const QByteArray declared = outsidetext::xmlDeclaredEncoding(bytes);
    const bool declaredUtf8 = declared == "utf-8" || declared == "utf8";
    const bool declaredOther = !declared.isEmpty() && !declaredUtf8 && !namesWindows1251(declared);
    const outsidetext::Utf8Scan scan = outsidetext::scanUtf8(bytes);
    const outsidetext::Reading reading =
        outsidetext::reading(bytes, scan,
                             declared.isEmpty() ? outsidetext::Stated::Nothing
                             : declaredUtf8     ? outsidetext::Stated::Utf8
                                                : outsidetext::Stated::SingleByte);
    Encoding e;
    if (reading == outsidetext::Reading::Utf8) {
        e.utf8 = true;
        if (!declared.isEmpty() && !declaredUtf8)
            e.note = QStringLiteral("В файле указана кодировка ") + QString::fromLatin1(declared) +
                     QStringLiteral(", но его текст в кодировке UTF-8: он открыт в ней.");
        return e;
    }
    if (declaredOther) {
        if (readable(declared) && readsBack(bytes, declared)) {
            e.codec = declared;
            if (scan.evidence > 0)
                e.note = outsidetext::notUtf8Note(fileName, scan, QString::fromLatin1(declared));
            return e;
        }
        e.note = QStringLiteral("В файле указана кодировка ") + QString::fromLatin1(declared.left(40)) +
                 QStringLiteral(", которую программа не читает: он открыт в кодировке Windows-1251.");
        return e;
    }
    if (reading == outsidetext::Reading::SingleByte) {
        // Declared Windows-1251.
        if (scan.evidence > 0)
            e.note = outsidetext::notUtf8Note(fileName, scan, QString::fromLatin1(declared));
    } else if (reading == outsidetext::Reading::Damaged) {
        e.note = QStringLiteral("Текст файла в кодировке UTF-8 поврежден, первое поврежденное место: ") +
                 outsidetext::badPlaceText(scan) + QStringLiteral(". Файл открыт в кодировке Windows-1251.");
    } else if (scan.evidence > 0) {
        e.note = outsidetext::notUtf8Note(fileName, scan);
    } else if (declaredUtf8) {
        e.note = QStringLiteral("В файле указана кодировка UTF-8, но его текст не в ней: он открыт в "
                                "кодировке Windows-1251.");
    }
    return e;
}

bool isUtf8(QByteArrayView bytes) {
    return encodingOf(bytes).utf8;
}

namespace {
// The text of bytes that are not UTF-8: in the declared codec, else in Windows-1251.
QString decodedOther(QByteArrayView bytes, const Encoding& encoding) {
    if (encoding.codec.isEmpty()) return cp1251::decode(bytes);
    QStringDecoder decoder(encoding.codec.constData());
    return decoder.decode(bytes);
}
} // namespace

QByteArray asUtf8(QByteArrayView bytes, const Encoding& encoding) {
    return encoding.utf8 ? bytes.toByteArray() : decodedOther(bytes, encoding).toUtf8();
}

Decoded decode(QByteArrayView bytes) {
    Decoded d;
    const Encoding encoding = encodingOf(bytes);
    if (encoding.utf8) {
        QStringDecoder utf8(QStringDecoder::Utf8,
                            QStringDecoder::Flag::Stateless | QStringDecoder::Flag::ConvertInitialBom);
        d.text = utf8.decode(bytes);
        d.utf8 = true;
        return d;
    }
    d.text = decodedOther(bytes, encoding);
    d.codec = encoding.codec;
    return d;
}

std::optional<QByteArray> encode(const QString& text, bool utf8, QString* error, const QByteArray& codec) {
    if (utf8) return text.toUtf8();
    if (!codec.isEmpty()) {
        QStringEncoder encoder(codec.constData());
        QByteArray bytes = encoder.encode(text);
        // A character the encoding has no place for is not written as another.
        QStringDecoder decoder(codec.constData());
        if (!encoder.hasError() && QString(decoder.decode(bytes)) == text) return bytes;
        if (error)
            *error = QStringLiteral("Текст содержит символы, которые нельзя записать в кодировке ") +
                     QString::fromLatin1(codec) + QStringLiteral(". Файл не сохранен.");
        return std::nullopt;
    }
    bool lossy = false;
    QByteArray bytes = cp1251::encode(text, &lossy);
    if (lossy) {
        if (error)
            *error =
                QStringLiteral("Текст содержит символы, которые нельзя записать в кодировке Windows-1251. "
                               "Файл не сохранен.");
        return std::nullopt;
    }
    return bytes;
}

std::vector<qsizetype> displayBreakPlaces(QByteArrayView utf8, qsizetype limit) {
    std::vector<qsizetype> places;
    const char* data = utf8.data();
    const qsizetype n = utf8.size();
    qsizetype i = 0;
    while (i < n) {
        const void* nl = std::memchr(data + i, '\n', size_t(n - i));
        const qsizetype lineEnd = nl ? static_cast<const char*>(nl) - data : n;
        // Break this line after "><" each time it has run past the limit.
        qsizetype from = i + limit;
        while (from < lineEnd) {
            const char* hit = nullptr;
            for (const char* p = data + from; p + 1 < data + lineEnd; ++p) {
                p = static_cast<const char*>(std::memchr(p, '>', size_t(data + lineEnd - p)));
                if (!p || p + 1 >= data + lineEnd) break;
                if (p[1] == '<') {
                    hit = p;
                    break;
                }
            }
            if (!hit) break;
            const qsizetype at = hit - data + 1;
            places.push_back(at);
            from = at + limit;
        }
        i = lineEnd + 1;
    }
    return places;
}

QStringView withoutTrailingBreaks(QStringView text) {
    do {
        if (text.endsWith(u"\r\n"))
            text.chop(2);
        else if (text.endsWith(u'\n'))
            text.chop(1);
        else
            break;
    } while (text.size() > 2);
    return text;
}

bool sameText(QStringView shown, QStringView reference) {
    return withoutTrailingBreaks(shown) == withoutTrailingBreaks(reference);
}

namespace {
// More than two characters: a UTF-8 character takes at most four bytes.
bool moreThanTwoCharacters(QByteArrayView utf8) {
    return utf8.size() > 8 || QString::fromUtf8(utf8).size() > 2;
}
} // namespace

QByteArrayView withoutTrailingBreaks(QByteArrayView text) {
    do {
        if (text.endsWith("\r\n"))
            text.chop(2);
        else if (text.endsWith('\n'))
            text.chop(1);
        else
            break;
    } while (moreThanTwoCharacters(text));
    return text;
}

bool sameText(QByteArrayView shown, QByteArrayView reference) {
    return withoutTrailingBreaks(shown) == withoutTrailingBreaks(reference);
}

int countSubStrings(QStringView text, QStringView sub, int start) {
    if (sub.isEmpty()) return 0;
    int count = 0;
    qsizetype pos = std::max(0, start - 1);
    while ((pos = text.indexOf(sub, pos)) >= 0) {
        ++count;
        pos += sub.size();
    }
    return count;
}

std::optional<qsizetype> findNext(QStringView lowerText, QStringView lowerNeedle, qsizetype selectionStart) {
    if (lowerNeedle.isEmpty()) return std::nullopt;
    qsizetype p = std::clamp<qsizetype>(selectionStart, 0, lowerText.size());
    if (lowerText.indexOf(lowerNeedle, p) == p) p += lowerNeedle.size();
    qsizetype hit = lowerText.indexOf(lowerNeedle, p);
    if (hit < 0) hit = lowerText.indexOf(lowerNeedle, 0);
    if (hit < 0) return std::nullopt;
    return hit;
}

} // namespace editortext
