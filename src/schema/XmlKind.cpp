#include "schema/XmlKind.h"

#include <QFile>
#include <QStringDecoder>
#include <array>
#include <cstring>
#include <string_view>
#include <vector>

// The kind is told by one forward scan over the bytes: tags are read as they
// come, open elements are kept on a stack of names pointing into the bytes, and
// no document tree is built. The scan keeps the rules of the XML reader used
// elsewhere in the program: a NUL ends the input, text outside the root
// element is skipped, and the file is XML when every element is closed in
// order and there is a root element.
namespace {

constexpr std::string_view kInspection201 = "urn://x-artefacts-rosreestr-ru/incoming/inspection/2.0.1";

// What each byte may be: a blank, the start of a name, a later character of a name.
enum : unsigned char { kSpace = 1, kNameStart = 2, kName = 4 };
constexpr auto kClass = [] {
    std::array<unsigned char, 256> t{};
    for (int c = 0; c < 256; ++c) {
        const bool start =
            c >= 0x80 || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_' || c == ':';
        t[size_t(c)] = static_cast<unsigned char>(
            (c == ' ' || c == '\t' || c == '\r' || c == '\n' ? kSpace : 0) |
            (start ? kNameStart | kName : 0) | ((c >= '0' && c <= '9') || c == '-' || c == '.' ? kName : 0));
    }
    return t;
}();

bool is(char c, unsigned char what) {
    return kClass[static_cast<unsigned char>(c)] & what;
}

class Scanner {
  public:
    explicit Scanner(std::string_view text) : s_(text.data()), end_(text.data() + text.size()) {
        // A NUL ends the input.
        if (const void* nul = std::memchr(s_, 0, text.size())) end_ = static_cast<const char*>(nul);
    }

    XmlKind run() {
        XmlKind r;
        if (!scan() || !root_) return r;
        r.xml = true;
        if (statementGkn_)
            r.kind = 77;
        else if (requests_)
            r.kind = 1;
        else if (stdTp_)
            r.kind = 2;
        else if (inspection_)
            r.kind = ns201_ ? 8 : 3;
        else if (tp_)
            r.kind = tpV06_ ? 7 : 4;
        else if (linear_)
            r.kind = 5;
        else if (conditional_)
            r.kind = 6;
        return r;
    }

  private:
    const char* s_;
    const char* end_;
    std::vector<std::string_view> open_;
    bool root_ = false;
    bool statementGkn_ = false, requests_ = false, stdTp_ = false, inspection_ = false, ns201_ = false;
    bool tp_ = false, tpV06_ = false, linear_ = false, conditional_ = false;

    bool skipPast(std::string_view mark) {
        const std::string_view rest(s_, size_t(end_ - s_));
        const size_t at = rest.find(mark);
        if (at == std::string_view::npos) return false;
        s_ += at + mark.size();
        return true;
    }
    void skipSpace() {
        while (s_ < end_ && is(*s_, kSpace))
            ++s_;
    }
    std::string_view name() {
        const char* from = s_;
        if (s_ < end_ && is(*s_, kNameStart))
            while (s_ < end_ && is(*s_, kName))
                ++s_;
        return {from, size_t(s_ - from)};
    }
    bool starts(std::string_view with) const {
        return size_t(end_ - s_) >= with.size() && std::memcmp(s_, with.data(), with.size()) == 0;
    }

    bool scan() {
        while (s_ < end_) {
            const void* lt = std::memchr(s_, '<', size_t(end_ - s_));
            if (!lt) break;
            s_ = static_cast<const char*>(lt) + 1;
            if (s_ >= end_) return false;
            bool ok = true;
            if (*s_ == '?')
                ok = skipPast("?>");
            else if (starts("!--"))
                ok = skipPast("-->");
            else if (starts("![CDATA["))
                ok = skipPast("]]>");
            else if (starts("!DOCTYPE"))
                ok = open_.empty() && doctype();
            else if (*s_ == '/')
                ok = endTag();
            else
                ok = startTag();
            if (!ok) return false;
        }
        return open_.empty();
    }

    bool doctype() {
        // An internal subset in brackets may hold '>' of its own.
        for (int brackets = 0; s_ < end_; ++s_) {
            const char c = *s_;
            if (c == '"' || c == '\'') {
                const void* q = std::memchr(s_ + 1, c, size_t(end_ - s_ - 1));
                if (!q) return false;
                s_ = static_cast<const char*>(q);
            } else if (c == '[')
                ++brackets;
            else if (c == ']')
                --brackets;
            else if (c == '>' && brackets <= 0) {
                ++s_;
                return true;
            }
        }
        return false;
    }

    bool endTag() {
        ++s_;
        const std::string_view n = name();
        skipSpace();
        if (n.empty() || s_ >= end_ || *s_ != '>' || open_.empty() || open_.back() != n) return false;
        ++s_;
        open_.pop_back();
        return true;
    }

    bool startTag() {
        const std::string_view n = name();
        if (n.empty()) return false;
        root_ = true;
        const bool firstTp = !tp_ && n == "TP";
        element(n);
        for (;;) {
            const char* before = s_;
            skipSpace();
            if (s_ >= end_) return false;
            if (*s_ == '>') {
                ++s_;
                open_.push_back(n);
                return true;
            }
            if (*s_ == '/') {
                ++s_;
                if (s_ >= end_ || *s_ != '>') return false;
                ++s_;
                return true;
            }
            if (s_ == before) return false; // attributes are set apart by blanks
            const std::string_view an = name();
            if (an.empty()) return false;
            skipSpace();
            if (s_ >= end_ || *s_ != '=') return false;
            ++s_;
            skipSpace();
            if (s_ >= end_ || (*s_ != '"' && *s_ != '\'')) return false;
            const char quote = *s_++;
            const void* close = std::memchr(s_, quote, size_t(end_ - s_));
            if (!close) return false;
            const std::string_view value(s_, size_t(static_cast<const char*>(close) - s_));
            s_ = static_cast<const char*>(close) + 1;
            if (firstTp && an == "Version" && value == "06") tpV06_ = true;
            if (an.substr(0, 5) == "xmlns" && (an.size() == 5 || an[5] == ':') && value == kInspection201)
                ns201_ = true;
        }
    }

    // What the element's name tells, its parent and grandparent being the
    // last two names on the stack.
    void element(std::string_view n) {
        if (n == "StatementGKN")
            statementGkn_ = true;
        else if (n == "Requests_GZK_Realty")
            requests_ = true;
        else if (n == "STD_TP")
            stdTp_ = true;
        else if (n == "InspectionAct")
            inspection_ = true;
        else if (n == "TP")
            tp_ = true;
        else if (n == "NewAllLinear" || n == "ExistAllLinear")
            linear_ = true;
        else if (n == "SubConstructions" && open_.size() >= 2 && open_.back() == "Package" &&
                 open_[open_.size() - 2] == "TPLinear")
            linear_ = true;
        else if (n == "NewConditionalPart" || n == "ExistConditionalPart" || n == "ExistSubConstruction")
            conditional_ = true;
    }
};

} // namespace

XmlKind XmlKind::ofBytes(QByteArrayView bytes) {
    if (bytes.isEmpty()) return {};
    // UTF-16 and UTF-32 files are scanned as UTF-8; element names are ASCII.
    const std::optional<QStringConverter::Encoding> enc = QStringConverter::encodingForData(bytes, u'<');
    if (enc && *enc != QStringConverter::Utf8) {
        QStringDecoder decode(*enc);
        const QByteArray utf8 = QString(decode(bytes)).toUtf8();
        return Scanner(std::string_view(utf8.constData(), size_t(utf8.size()))).run();
    }
    std::string_view text(bytes.data(), size_t(bytes.size()));
    if (text.substr(0, 3) == "\xEF\xBB\xBF") text.remove_prefix(3);
    return Scanner(text).run();
}

XmlKind XmlKind::ofFile(const QString& path) {
    QFile f(path);
    if (path.isEmpty() || !f.open(QIODevice::ReadOnly) || f.size() == 0) return {};
    // Mapped, the file is read from the page cache without a copy.
    if (const uchar* mapped = f.map(0, f.size()))
        return ofBytes(QByteArrayView(reinterpret_cast<const char*>(mapped), f.size()));
    return ofBytes(f.readAll());
}
