#include "schema/EditorText.h"

#include "platform/Cp1251.h"

#include <QStringDecoder>
#include <cstring>

namespace editortext {

namespace {

bool containsUtf8Label(QByteArrayView bytes) {
    const char* p = bytes.data();
    const char* end = p + bytes.size();
    while (end - p >= 5) {
        const void* hit = std::memchr(p, '-', size_t(end - p));
        if (!hit) return false;
        const char* dash = static_cast<const char*>(hit);
        if (dash - p >= 3 && dash + 1 < end && dash[1] == '8' && (dash[-3] | 0x20) == 'u' &&
            (dash[-2] | 0x20) == 't' && (dash[-1] | 0x20) == 'f')
            return true;
        p = dash + 1;
    }
    return false;
}

} // namespace

bool isUtf8(QByteArrayView bytes) {
    return containsUtf8Label(bytes) && bytes.isValidUtf8();
}

Decoded decode(QByteArrayView bytes) {
    Decoded d;
    if (isUtf8(bytes)) {
        QStringDecoder utf8(QStringDecoder::Utf8,
                            QStringDecoder::Flag::Stateless | QStringDecoder::Flag::ConvertInitialBom);
        d.text = utf8.decode(bytes);
        d.utf8 = true;
        return d;
    }
    d.text = cp1251::decode(bytes);
    return d;
}

std::optional<QByteArray> encode(const QString& text, bool utf8, QString* error) {
    if (utf8) return text.toUtf8();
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
