#include "schema/EditorBox.h"

#include "schema/EditorText.h"

#include <QFontDatabase>
#include <QKeyEvent>
#include <Qsci/qscicommand.h>
#include <Qsci/qscicommandset.h>
#include <algorithm>
#include <cstring>
#include <vector>

EditorBox::EditorBox(QWidget* parent) : QsciScintilla(parent) {
    // First, as the settings below belong to the document. Nothing styles the text, so the document keeps no
    // style byte beside each byte of text: a large file takes half the memory and is laid in faster.
    const long plain = SendScintilla(SCI_CREATEDOCUMENT, 0UL, long(SC_DOCUMENTOPTION_STYLES_NONE));
    SendScintilla(SCI_SETDOCPOINTER, 0UL, plain);
    SendScintilla(SCI_RELEASEDOCUMENT, 0UL, plain);
    setUtf8(true);
    setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    setMarginWidth(1, 0);
    setWrapMode(WrapNone);
    // Plain text: no styling pass over the document before the part shown.
    SendScintilla(SCI_SETLEXER, SCLEX_NULL);
    SendScintilla(SCI_SETEOLMODE, SC_EOL_CRLF);
    // The notice before a change, where the text laid in is still whole, and
    // those of the changes, which move the display breaks.
    SendScintilla(SCI_SETMODEVENTMASK, static_cast<unsigned long>(SendScintilla(SCI_GETMODEVENTMASK)) |
                                           SC_MOD_BEFOREINSERT | SC_MOD_BEFOREDELETE | SC_MOD_INSERTTEXT |
                                           SC_MOD_DELETETEXT);
    // The text box's own case change leaves letters beyond Latin as they
    // are: Ctrl+U and Ctrl+Shift+U are the box's (keyPressEvent).
    for (const int command : {SCI_LOWERCASE, SCI_UPPERCASE})
        if (QsciCommand* c = standardCommands()->find(static_cast<QsciCommand::Command>(command))) {
            c->setKey(0);
            c->setAlternateKey(0);
        }
    connect(this, &QsciScintillaBase::SCN_MODIFIED, this,
            [this](int position, int type, const char* text, int length) {
                modified(position, type, text, length);
            });
}

void EditorBox::setDocument(const QByteArray& utf8) {
    // The mark stays beside the text box; the text after it goes in.
    mark_ = utf8.startsWith("\xEF\xBB\xBF") ? QByteArray("\xEF\xBB\xBF") : QByteArray();
    const QByteArrayView text = QByteArrayView(utf8).sliced(mark_.size());
    breakByte_ = editortext::breakByteOf(text);
    // The display breaks go in as the text is laid in, not into a copy of it.
    const std::vector<qsizetype> places =
        breakByte_.byte != 0 ? editortext::displayBreakPlaces(text, editortext::kDisplayLineLimit)
                             : std::vector<qsizetype>();
    // New lines end as the document's own do.
    using Eol = editortext::BreakByte::Eol;
    SendScintilla(SCI_SETEOLMODE, breakByte_.eol == Eol::CrLf ? SC_EOL_CRLF
                                  : breakByte_.eol == Eol::Lf ? SC_EOL_LF
                                                              : SC_EOL_CR);
    SendScintilla(SCI_SETUNDOCOLLECTION, 0L);
    // Laying in a new text tells no one of the change: the notice of the
    // insertion carries the whole text, which would be converted once more.
    const long events = SendScintilla(SCI_GETMODEVENTMASK);
    SendScintilla(SCI_SETMODEVENTMASK, 0UL);
    // By length: a NUL byte in the file must not end the text.
    SendScintilla(SCI_CLEARALL);
    // Room for the whole text at once rather than a buffer grown and moved as
    // it fills, and for the first edits: a text box filled to the last byte
    // would make the first keystroke take a new buffer and move the whole text.
    const qsizetype shown = text.size() + qsizetype(places.size());
    const qsizetype room = 64 * 1024 + std::min<qsizetype>(shown / 32, 4 * 1024 * 1024);
    SendScintilla(SCI_ALLOCATE, static_cast<unsigned long>(shown + room));
    const auto append = [this](const char* from, qsizetype length) {
        if (length > 0) SendScintilla(SCI_APPENDTEXT, static_cast<unsigned long>(length), from);
    };
    qsizetype copied = 0;
    for (qsizetype at : places) {
        append(text.data() + copied, at - copied);
        append(&breakByte_.byte, 1);
        copied = at;
    }
    append(text.data() + copied, text.size() - copied);
    SendScintilla(SCI_SETMODEVENTMASK, static_cast<unsigned long>(events));
    breaks_.assign(places.begin(), places.end());
    for (qsizetype i = 0; i < qsizetype(breaks_.size()); ++i)
        breaks_[size_t(i)] += i;
    SendScintilla(SCI_SETUNDOCOLLECTION, 1L);
    SendScintilla(SCI_EMPTYUNDOBUFFER);
    SendScintilla(SCI_SETSAVEPOINT);
    SendScintilla(SCI_GOTOPOS, 0UL);
    // The bytes laid in are the text compared with: kept as they were handed
    // over (the caller's own bytes, shared, not copied), so that the first
    // keystroke copies nothing.
    unchanged_ = true;
    loaded_ = utf8;
}

void EditorBox::takeAsLoaded() {
    unchanged_ = true;
    loaded_ = QByteArray(); // let go before the copy: the text is not held three times
    loaded_ = documentBytes();
}

void EditorBox::modified(int position, int type, const char* text, int length) {
    const qsizetype at = position;
    if (type & (SC_MOD_BEFOREINSERT | SC_MOD_BEFOREDELETE)) unchanged_ = false;
    if (type & SC_MOD_INSERTTEXT) {
        auto first = std::lower_bound(breaks_.begin(), breaks_.end(), at);
        for (auto i = first; i != breaks_.end(); ++i)
            *i += length;
        // The breaks the text brings: whatever copied it took them along as
        // the byte that shows them.
        const char b = breakByte_.byte;
        if (b != 0 && text && length > 0 && std::memchr(text, b, size_t(length))) {
            std::vector<qsizetype> found;
            for (const char* p = text;
                 (p = static_cast<const char*>(std::memchr(p, b, size_t(text + length - p)))); ++p) {
                const char before =
                    p > text ? p[-1]
                    : at > 0 ? char(SendScintilla(SCI_GETCHARAT, static_cast<unsigned long>(at - 1)))
                             : '\0';
                if (breakByte_.isBreak(*p, before)) found.push_back(at + (p - text));
            }
            breaks_.insert(first, found.begin(), found.end());
        }
    } else if (type & SC_MOD_DELETETEXT) {
        const auto from = std::lower_bound(breaks_.begin(), breaks_.end(), at);
        const auto to = std::lower_bound(from, breaks_.end(), at + length);
        for (auto i = breaks_.erase(from, to); i != breaks_.end(); ++i)
            *i -= length;
    }
    if (type & (SC_MOD_INSERTTEXT | SC_MOD_DELETETEXT)) Q_EMIT changed();
}

qsizetype EditorBox::breaksBefore(qsizetype pos, bool atPos) const {
    const auto end = atPos ? std::upper_bound(breaks_.begin(), breaks_.end(), pos)
                           : std::lower_bound(breaks_.begin(), breaks_.end(), pos);
    return end - breaks_.begin();
}

bool EditorBox::differsFromLoaded() const {
    if (unchanged_) return false;
    // Compared where the text lies, without a copy of it.
    const std::vector<Piece> pieces = documentPieces();
    qsizetype length = 0;
    for (const Piece& p : pieces)
        length += p.size;
    // The line breaks at the end that the comparison leaves out are found in
    // the last bytes; a text that is short, or ends in more breaks than
    // those, is compared whole.
    constexpr qsizetype kTail = 64;
    QByteArray tail(std::min(length, kTail), Qt::Uninitialized);
    qsizetype at = tail.size();
    for (auto p = pieces.rbegin(); p != pieces.rend() && at > 0; ++p) {
        const qsizetype n = std::min(at, p->size);
        std::memcpy(tail.data() + at - n, p->data + p->size - n, size_t(n));
        at -= n;
    }
    const qsizetype kept = editortext::withoutTrailingBreaks(QByteArrayView(tail)).size();
    if (length <= kTail || kept <= 8)
        return !editortext::sameText(QByteArrayView(documentBytes()), QByteArrayView(loaded_));
    if (!loaded_.startsWith(mark_)) return true;
    const qsizetype shown = length - tail.size() + kept;
    const QByteArrayView reference = editortext::withoutTrailingBreaks(
        QByteArrayView(loaded_).sliced(std::min(mark_.size(), loaded_.size())));
    if (reference.size() != shown) return true;
    qsizetype pos = 0;
    for (const Piece& p : pieces) {
        const qsizetype n = std::min(p.size, shown - pos);
        if (n <= 0) break;
        if (std::memcmp(p.data, reference.data() + pos, size_t(n)) != 0) return true;
        pos += n;
    }
    return false;
}

std::vector<EditorBox::Piece> EditorBox::documentPieces(qsizetype from, qsizetype to) const {
    auto* self = const_cast<EditorBox*>(this);
    // The text box keeps a gap in its buffer where the last edit was: a
    // stretch is read as the parts on either side of it, and the gap stays
    // where it is (moving it would move half the text).
    const qsizetype gap = self->SendScintilla(SCI_GETGAPPOSITION);
    std::vector<Piece> out;
    const auto read = [&](qsizetype a, qsizetype b) {
        if (b <= a) return;
        const long pointer =
            self->SendScintilla(SCI_GETRANGEPOINTER, static_cast<unsigned long>(a), static_cast<long>(b - a));
        if (pointer) out.push_back({reinterpret_cast<const char*>(pointer), b - a});
    };
    const auto readAroundGap = [&](qsizetype a, qsizetype b) {
        if (a < gap && gap < b) {
            read(a, gap);
            read(gap, b);
        } else {
            read(a, b);
        }
    };
    const std::vector<qsizetype>& b = breaks_;
    qsizetype pos = from;
    for (auto i = std::lower_bound(b.begin(), b.end(), from); i != b.end() && *i < to; ++i) {
        readAroundGap(pos, *i);
        pos = *i + 1;
    }
    readAroundGap(pos, to);
    return out;
}

std::vector<EditorBox::Piece> EditorBox::documentPieces() const {
    return documentPieces(0, const_cast<EditorBox*>(this)->SendScintilla(SCI_GETLENGTH));
}

QByteArray EditorBox::documentBytes(qsizetype from, qsizetype to) const {
    const std::vector<Piece> pieces = documentPieces(from, to);
    qsizetype length = 0;
    for (const Piece& p : pieces)
        length += p.size;
    // Laid into room made once for the whole text.
    QByteArray out(length, Qt::Uninitialized);
    char* at = out.data();
    for (const Piece& p : pieces) {
        std::memcpy(at, p.data, size_t(p.size));
        at += p.size;
    }
    return out;
}

QByteArray EditorBox::documentBytes() const {
    if (mark_.isEmpty()) return documentBytes(0, const_cast<EditorBox*>(this)->SendScintilla(SCI_GETLENGTH));
    return mark_ + documentBytes(0, const_cast<EditorBox*>(this)->SendScintilla(SCI_GETLENGTH));
}

qsizetype EditorBox::displayBreaks() const {
    return qsizetype(breaks_.size());
}

QString EditorBox::toPlainText() const {
    return editortext::fromUtf8KeepingMark(documentBytes());
}

void EditorBox::setPlainText(const QString& text) {
    setDocument(text.toUtf8());
}

// Walked stretch by stretch between the display breaks, each counted in
// UTF-16 units as the document has it: a character of four bytes is two units
// there as in the document.
qsizetype EditorBox::bytePosOfChar(qsizetype charPos, bool afterBreaks) const {
    auto* self = const_cast<EditorBox*>(this);
    qsizetype from = 0, units = 0;
    for (qsizetype b : breaks_) {
        const qsizetype n =
            self->SendScintilla(SCI_COUNTCODEUNITS, static_cast<unsigned long>(from), static_cast<long>(b));
        if (units + n > charPos || (units + n == charPos && !afterBreaks)) break;
        units += n;
        from = b + 1;
    }
    const qsizetype rest = charPos - units;
    if (rest <= 0) return from;
    const auto relative = [&](qsizetype n) -> qsizetype {
        return n <= 0 ? from
                      : self->SendScintilla(SCI_POSITIONRELATIVECODEUNITS, static_cast<unsigned long>(from),
                                            static_cast<long>(n));
    };
    const qsizetype to = relative(rest);
    if (to > from) return to;
    // Not found: past the end, or between the two units of a character (the place before it then).
    const qsizetype before = relative(rest - 1);
    return before < from ? self->SendScintilla(SCI_GETLENGTH) : before;
}

qsizetype EditorBox::charPosOfByte(qsizetype bytePos) const {
    return markUnits() +
           const_cast<EditorBox*>(this)->SendScintilla(SCI_COUNTCODEUNITS, 0UL, static_cast<long>(bytePos)) -
           breaksBefore(bytePos);
}

qsizetype EditorBox::selectionStartChar() const {
    return charPosOfByte(const_cast<EditorBox*>(this)->SendScintilla(SCI_GETSELECTIONSTART));
}

QString EditorBox::selectedPlainText() const {
    auto* self = const_cast<EditorBox*>(this);
    return editortext::fromUtf8KeepingMark(
        documentBytes(self->SendScintilla(SCI_GETSELECTIONSTART), self->SendScintilla(SCI_GETSELECTIONEND)));
}

QMimeData* EditorBox::toMimeData(const QByteArray& text, bool rectangular) const {
    return QsciScintilla::toMimeData(editortext::withoutBreaks(text, breakByte_), rectangular);
}

QByteArray EditorBox::fromMimeData(const QMimeData* source, bool& rectangular) const {
    const QByteArray text = QsciScintilla::fromMimeData(source, rectangular);
    if (text.isNull()) return text;
    return editortext::withLineEnds(text, breakByte_.eolBytes());
}

void EditorBox::keyPressEvent(QKeyEvent* e) {
    const Qt::KeyboardModifiers mods = e->modifiers() & ~Qt::KeypadModifier;
    if (e->key() == Qt::Key_U &&
        (mods == Qt::ControlModifier || mods == (Qt::ControlModifier | Qt::ShiftModifier))) {
        changeCase(mods & Qt::ShiftModifier);
        e->accept();
        return;
    }
    QsciScintilla::keyPressEvent(e);
}

// Each selection's text mapped as a whole, the bytes that show breaks among
// it (no letters) staying what they are; only the stretch from the first
// character that changes to the last is written, in one step of the undo
// history, and the selection then holds the text mapped.
void EditorBox::changeCase(bool upper) {
    if (isReadOnly()) return;
    struct Range {
        qsizetype anchor, caret;
    };
    const int count = int(SendScintilla(SCI_GETSELECTIONS));
    std::vector<std::pair<int, Range>> ranges;
    for (int i = 0; i < count; ++i)
        ranges.push_back({i,
                          {SendScintilla(SCI_GETSELECTIONNANCHOR, static_cast<unsigned long>(i)),
                           SendScintilla(SCI_GETSELECTIONNCARET, static_cast<unsigned long>(i))}});
    // From the last in the text to the first: a change moves no range before it.
    std::sort(ranges.begin(), ranges.end(), [](const auto& a, const auto& b) {
        return std::min(a.second.anchor, a.second.caret) > std::min(b.second.anchor, b.second.caret);
    });
    std::vector<std::pair<qsizetype, qsizetype>> grown; // (place, bytes added) of each change
    bool begun = false;
    for (auto& [index, r] : ranges) {
        const qsizetype from = std::min(r.anchor, r.caret), to = std::max(r.anchor, r.caret);
        if (to <= from) continue;
        const long pointer = SendScintilla(SCI_GETRANGEPOINTER, static_cast<unsigned long>(from),
                                           static_cast<long>(to - from));
        if (!pointer) continue;
        const QByteArray was(reinterpret_cast<const char*>(pointer), to - from);
        const QString text = QString::fromUtf8(was);
        const QByteArray now = (upper ? text.toUpper() : text.toLower()).toUtf8();
        if (now == was) continue;
        // The bytes alike at either end, whole characters of them.
        const auto continuation = [](char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; };
        qsizetype head = 0;
        while (head < was.size() && head < now.size() && was[head] == now[head])
            ++head;
        while (head > 0 && ((head < was.size() && continuation(was[head])) ||
                            (head < now.size() && continuation(now[head]))))
            --head;
        qsizetype tail = 0;
        while (tail < was.size() - head && tail < now.size() - head &&
               was[was.size() - 1 - tail] == now[now.size() - 1 - tail])
            ++tail;
        while (tail > 0 && (continuation(was[was.size() - tail]) || continuation(now[now.size() - tail])))
            --tail;
        if (!begun) {
            SendScintilla(SCI_BEGINUNDOACTION);
            begun = true;
        }
        SendScintilla(SCI_SETTARGETRANGE, static_cast<unsigned long>(from + head),
                      static_cast<long>(to - tail));
        const QByteArray middle = now.mid(head, now.size() - head - tail);
        SendScintilla(SCI_REPLACETARGET, static_cast<unsigned long>(middle.size()), middle.constData());
        const qsizetype added = now.size() - was.size();
        grown.push_back({from, added});
        (r.anchor > r.caret ? r.anchor : r.caret) += added;
    }
    if (!begun) return;
    SendScintilla(SCI_ENDUNDOACTION);
    // Each range moved by the changes before it in the text.
    for (const auto& [index, r] : ranges) {
        qsizetype shift = 0;
        for (const auto& [place, added] : grown)
            if (place < std::min(r.anchor, r.caret)) shift += added;
        SendScintilla(SCI_SETSELECTIONNANCHOR, static_cast<unsigned long>(index),
                      static_cast<long>(r.anchor + shift));
        SendScintilla(SCI_SETSELECTIONNCARET, static_cast<unsigned long>(index),
                      static_cast<long>(r.caret + shift));
    }
}

void EditorBox::selectChars(qsizetype start, qsizetype length) {
    // The mark is no place of the text box: a selection from it begins after it.
    start -= markUnits();
    if (start < 0) {
        length = std::max<qsizetype>(0, length + start);
        start = 0;
    }
    // A selection begins after the display breaks at its start and ends
    // before those at its end; one that is empty stands after them.
    const qsizetype from = bytePosOfChar(start, true);
    const qsizetype to = length > 0 ? std::max(from, bytePosOfChar(start + length, false)) : from;
    SendScintilla(SCI_SETSEL, static_cast<unsigned long>(from), static_cast<long>(to));
}

int EditorBox::lineOfSelectionEnd() const {
    auto* self = const_cast<EditorBox*>(this);
    const qsizetype end = self->SendScintilla(SCI_GETSELECTIONEND);
    return int(self->SendScintilla(SCI_LINEFROMPOSITION, static_cast<unsigned long>(end)) -
               breaksBefore(end)) +
           1;
}
