#include "platform/Cp1251.h"

#include <QFile>
#include <QSaveFile>
#include <array>
#include <iconv.h>
#include <unordered_map>

namespace cp1251 {
namespace {

// The code page is a single-byte table; iconv fills it once, after which
// decoding and encoding are table lookups.
struct Table {
    std::array<char16_t, 256> toUnicode{};
    std::unordered_map<char16_t, unsigned char> fromUnicode;
    Table() {
        iconv_t cd = iconv_open("UTF-16LE", "CP1251");
        for (int b = 0; b < 256; ++b) {
            char in = char(b);
            char out[4] = {0, 0, 0, 0};
            char* pin = &in;
            char* pout = out;
            size_t inLeft = 1, outLeft = sizeof out;
            char16_t u = 0xFFFD;
            if (cd != iconv_t(-1) && iconv(cd, &pin, &inLeft, &pout, &outLeft) != size_t(-1) && outLeft == 2)
                u = char16_t((unsigned char)out[0] | ((unsigned char)out[1] << 8));
            else if (b < 128)
                u = char16_t(b);
            toUnicode[b] = u;
            if (u != 0xFFFD) fromUnicode.emplace(u, (unsigned char)b);
        }
        if (cd != iconv_t(-1)) iconv_close(cd);
    }
};

const Table& table() {
    static const Table t;
    return t;
}

} // namespace

QString decode(const QByteArray& bytes) {
    const auto& t = table();
    QString s(bytes.size(), Qt::Uninitialized);
    QChar* d = s.data();
    for (qsizetype i = 0; i < bytes.size(); ++i) d[i] = QChar(t.toUnicode[(unsigned char)bytes[i]]);
    return s;
}

QByteArray encode(const QString& text, bool* lossy) {
    const auto& t = table();
    QByteArray out(text.size(), Qt::Uninitialized);
    bool lost = false;
    for (qsizetype i = 0; i < text.size(); ++i) {
        char16_t u = text[i].unicode();
        if (u < 128) {
            out[i] = char(u);
            continue;
        }
        auto it = t.fromUnicode.find(u);
        if (it == t.fromUnicode.end()) {
            out[i] = '?';
            lost = true;
        } else {
            out[i] = char(it->second);
        }
    }
    if (lossy) *lossy = lost;
    return out;
}

QStringList splitLines(const QString& text) {
    QStringList lines;
    qsizetype start = 0;
    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n; ++i) {
        if (text[i] == u'\n') {
            qsizetype end = i;
            if (end > start && text[end - 1] == u'\r') --end;
            lines.append(text.mid(start, end - start));
            start = i + 1;
        }
    }
    if (start < n) {
        QString last = text.mid(start);
        if (last.endsWith(u'\r')) last.chop(1);
        lines.append(last);
    }
    return lines;
}

std::optional<QString> readText(const QString& path, QString* error) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) {
        if (error) *error = f.errorString();
        return std::nullopt;
    }
    return decode(f.readAll());
}

ReadResult readLines(const QString& path) {
    ReadResult r;
    auto text = readText(path, &r.error);
    if (!text) {
        if (r.error.isEmpty()) r.error = QStringLiteral("не удалось прочитать файл");
        return r;
    }
    r.lines = splitLines(*text);
    return r;
}

QString toCrlf(const QString& text) {
    QString out;
    out.reserve(text.size() + text.size() / 16);
    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n; ++i) {
        QChar c = text[i];
        if (c == u'\r') {
            out += QStringLiteral("\r\n");
            if (i + 1 < n && text[i + 1] == u'\n') ++i;
        } else if (c == u'\n') {
            out += QStringLiteral("\r\n");
        } else {
            out += c;
        }
    }
    return out;
}

bool writeText(const QString& path, const QString& text, QString* error) {
    QSaveFile f(path);
    if (!f.open(QIODevice::WriteOnly)) {
        if (error) *error = f.errorString();
        return false;
    }
    const QByteArray bytes = encode(toCrlf(text));
    if (f.write(bytes) != bytes.size()) {
        if (error) *error = f.errorString();
        f.cancelWriting();
        return false;
    }
    if (!f.commit()) {
        if (error) *error = f.errorString();
        return false;
    }
    return true;
}

bool writeLines(const QString& path, const QStringList& lines, QString* error) {
    QString text;
    for (const QString& l : lines) {
        text += l;
        text += QStringLiteral("\r\n");
    }
    return writeText(path, text, error);
}

bool appendText(const QString& path, const QString& text, bool create, QString* error) {
    QFile f(path);
    if (!create && !f.exists()) {
        if (error) *error = QStringLiteral("файл не существует");
        return false;
    }
    if (!f.open(QIODevice::WriteOnly | QIODevice::Append)) {
        if (error) *error = f.errorString();
        return false;
    }
    const QByteArray bytes = encode(toCrlf(text));
    if (f.write(bytes) != bytes.size()) {
        if (error) *error = f.errorString();
        return false;
    }
    return true;
}

} // namespace cp1251
