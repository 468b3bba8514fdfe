#include "platform/office/TreeBudget.h"

#include "platform/office/ZipArchive.h"

#include <cstring>

namespace office {

namespace {

bool blank(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

} // namespace

СоставXML СосчитатьXML(QByteArrayView xml) {
    // One pass, no recursion: markup is told by its first characters, and a
    // text between two pieces of markup that is not all blanks is a node.
    // Comments, CDATA and processing instructions are skipped to their ends;
    // anything the count cannot tell counts as more, never as less.
    СоставXML c;
    const char* p = xml.data();
    const char* const end = p + xml.size();
    bool text = false;
    const auto skipTo = [&](const char* from, const char* mark) {
        const QByteArrayView rest(from, end - from);
        const qsizetype at = rest.indexOf(QByteArrayView(mark));
        return at < 0 ? end : from + at + qsizetype(std::strlen(mark));
    };
    while (p < end) {
        if (*p != '<') {
            const char* lt = static_cast<const char*>(std::memchr(p, '<', size_t(end - p)));
            if (!lt) lt = end;
            for (; !text && p < lt; ++p)
                text = !blank(*p);
            p = lt;
            continue;
        }
        if (text) ++c.узлы;
        text = false;
        const QByteArrayView rest(p, end - p);
        if (rest.startsWith("<!--")) {
            p = skipTo(p + 4, "-->");
            continue;
        }
        if (rest.startsWith("<![CDATA[")) {
            ++c.узлы;
            p = skipTo(p + 9, "]]>");
            continue;
        }
        if (rest.startsWith("<?")) {
            p = skipTo(p + 2, "?>");
            continue;
        }
        if (rest.size() > 1 && rest[1] != '/' && rest[1] != '!') ++c.узлы;
        // The tag to its end; an "=" outside quoted values is an attribute.
        for (++p; p < end; ++p) {
            if (*p == '"' || *p == '\'') {
                const char* close = static_cast<const char*>(std::memchr(p + 1, *p, size_t(end - p - 1)));
                if (!close) {
                    p = end;
                    break;
                }
                p = close;
            } else if (*p == '=') {
                ++c.атрибуты;
            } else if (*p == '>') {
                ++p;
                break;
            }
        }
    }
    if (text) ++c.узлы;
    return c;
}

std::uint64_t ПамятьДерева(std::uint64_t bytes, const СоставXML& parts) {
    return bytes + parts.узлы * 64 + parts.атрибуты * 40;
}

bool БюджетДеревьев::взять(const char* name, QByteArrayView xml, QString* why) {
    const СоставXML parts = СосчитатьXML(xml);
    const std::uint64_t cost = ПамятьДерева(std::uint64_t(xml.size()), parts);
    if (taken_ + cost <= limit_) {
        taken_ += cost;
        return true;
    }
    if (why) {
        *why = QStringLiteral("часть \"") + QString::fromUtf8(name) + QStringLiteral("\" из ") +
               QString::number(parts.узлы) + QStringLiteral(" элементов XML заняла бы в памяти ") +
               РазмерТекстом(cost) + QStringLiteral(", а части документа вместе могут занимать не больше ") +
               РазмерТекстом(limit_);
        if (taken_ > 0) *why += QStringLiteral(" (прочитанные уже занимают ") + РазмерТекстом(taken_) + u')';
    }
    return false;
}

} // namespace office
