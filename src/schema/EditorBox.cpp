#include "schema/EditorBox.h"

#include "schema/EditorText.h"

#include <QFontDatabase>
#include <algorithm>
#include <cstring>
#include <vector>

namespace {
constexpr int kBreakIndicator = QsciScintillaBase::INDIC_CONTAINER;
}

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
    SendScintilla(SCI_INDICSETSTYLE, kBreakIndicator, INDIC_HIDDEN);
    // Plain text: no styling pass over the document before the part shown.
    SendScintilla(SCI_SETLEXER, SCLEX_NULL);
    SendScintilla(SCI_SETEOLMODE, SC_EOL_CRLF);
    // The notice before a change, where the text laid in is still whole, and
    // those of the changes, which move the display breaks.
    SendScintilla(SCI_SETMODEVENTMASK, static_cast<unsigned long>(SendScintilla(SCI_GETMODEVENTMASK)) |
                                           SC_MOD_BEFOREINSERT | SC_MOD_BEFOREDELETE | SC_MOD_INSERTTEXT |
                                           SC_MOD_DELETETEXT | SC_MOD_CHANGEINDICATOR);
    connect(this, &QsciScintillaBase::SCN_MODIFIED, this,
            [this](int position, int type, const char*, int length) { modified(position, type, length); });
}

void EditorBox::setDocument(const QByteArray& utf8) {
    // The display breaks go in as the text is laid in, not into a copy of it.
    const std::vector<qsizetype> places = editortext::displayBreakPlaces(utf8, editortext::kDisplayLineLimit);
    // New lines end as the document's own do.
    const qsizetype lf = utf8.indexOf('\n');
    SendScintilla(SCI_SETEOLMODE, lf < 0 || (lf > 0 && utf8[lf - 1] == '\r') ? SC_EOL_CRLF : SC_EOL_LF);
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
    const qsizetype shown = utf8.size() + qsizetype(places.size());
    const qsizetype room = 64 * 1024 + std::min<qsizetype>(shown / 32, 4 * 1024 * 1024);
    SendScintilla(SCI_ALLOCATE, static_cast<unsigned long>(shown + room));
    const auto append = [this](const char* from, qsizetype length) {
        if (length > 0) SendScintilla(SCI_APPENDTEXT, static_cast<unsigned long>(length), from);
    };
    SendScintilla(SCI_SETINDICATORCURRENT, kBreakIndicator);
    SendScintilla(SCI_SETINDICATORVALUE, 1);
    qsizetype copied = 0;
    for (qsizetype at : places) {
        append(utf8.constData() + copied, at - copied);
        const qsizetype shownAt = SendScintilla(SCI_GETLENGTH);
        append("\n", 1);
        SendScintilla(SCI_INDICATORFILLRANGE, static_cast<unsigned long>(shownAt), 1L);
        copied = at;
    }
    append(utf8.constData() + copied, utf8.size() - copied);
    SendScintilla(SCI_SETMODEVENTMASK, static_cast<unsigned long>(events));
    breaks_.assign(places.begin(), places.end());
    for (qsizetype i = 0; i < qsizetype(breaks_.size()); ++i)
        breaks_[size_t(i)] += i;
    breaksKnown_ = true;
    SendScintilla(SCI_SETUNDOCOLLECTION, 1L);
    SendScintilla(SCI_EMPTYUNDOBUFFER);
    undoable_.clear();
    redoable_.clear();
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

void EditorBox::modified(int position, int type, int length) {
    // The breaks move with an edit, and one deleted goes; the indicator is read
    // again only when it is set.
    if (type & SC_MOD_CHANGEINDICATOR) breaksKnown_ = false;
    if (breaksKnown_ && (type & SC_MOD_INSERTTEXT)) {
        for (auto i = std::lower_bound(breaks_.begin(), breaks_.end(), qsizetype(position));
             i != breaks_.end(); ++i)
            *i += length;
    } else if (breaksKnown_ && (type & SC_MOD_DELETETEXT)) {
        const auto from = std::lower_bound(breaks_.begin(), breaks_.end(), qsizetype(position));
        const auto to = std::lower_bound(from, breaks_.end(), qsizetype(position) + length);
        for (auto i = breaks_.erase(from, to); i != breaks_.end(); ++i)
            *i -= length;
    }
    if (type & (SC_MOD_BEFOREINSERT | SC_MOD_BEFOREDELETE)) unchanged_ = false;
    // A new edit ends what could be redone, in the history and here.
    if ((type & SC_PERFORMED_USER) && (type & (SC_MOD_BEFOREINSERT | SC_MOD_BEFOREDELETE))) redoable_.clear();
    if ((type & SC_MOD_BEFOREDELETE) && !(type & SC_PERFORMED_UNDO)) {
        // Undoing an insertion deletes text typed or given back, which the
        // history holds as a deletion of its own: not counted here.
        if ((type & SC_PERFORMED_REDO) && !redoable_.empty()) redoable_.pop_back();
        Deletion d{position, length, {}};
        const std::vector<qsizetype>& b = breakPlaces();
        for (auto i = std::lower_bound(b.begin(), b.end(), qsizetype(position));
             i != b.end() && *i < qsizetype(position) + length; ++i)
            d.breaks.push_back(*i - position);
        undoable_.push_back(std::move(d));
    } else if ((type & SC_MOD_INSERTTEXT) && (type & SC_PERFORMED_UNDO) && !undoable_.empty()) {
        Deletion d = std::move(undoable_.back());
        undoable_.pop_back();
        if (d.at == position && d.length == length) {
            SendScintilla(SCI_SETINDICATORCURRENT, kBreakIndicator);
            SendScintilla(SCI_SETINDICATORVALUE, 1);
            for (qsizetype offset : d.breaks)
                if (SendScintilla(SCI_GETCHARAT, static_cast<unsigned long>(position + offset)) == '\n')
                    SendScintilla(SCI_INDICATORFILLRANGE, static_cast<unsigned long>(position + offset), 1L);
        }
        redoable_.push_back(std::move(d));
    }
    if (type & (SC_MOD_INSERTTEXT | SC_MOD_DELETETEXT)) Q_EMIT changed();
}

const std::vector<qsizetype>& EditorBox::breakPlaces() const {
    if (breaksKnown_) return breaks_;
    auto* self = const_cast<EditorBox*>(this);
    breaks_.clear();
    const qsizetype length = self->SendScintilla(SCI_GETLENGTH);
    qsizetype pos = 0;
    while (pos < length) {
        qsizetype end =
            self->SendScintilla(SCI_INDICATOREND, kBreakIndicator, static_cast<unsigned long>(pos));
        if (end <= pos || end > length) end = length;
        if (self->SendScintilla(SCI_INDICATORVALUEAT, kBreakIndicator, static_cast<unsigned long>(pos)) != 0)
            for (qsizetype at = pos; at < end; ++at)
                breaks_.push_back(at);
        pos = end;
    }
    breaksKnown_ = true;
    return breaks_;
}

qsizetype EditorBox::breaksBefore(qsizetype pos, bool atPos) const {
    const std::vector<qsizetype>& b = breakPlaces();
    return (atPos ? std::upper_bound(b.begin(), b.end(), pos) : std::lower_bound(b.begin(), b.end(), pos)) -
           b.begin();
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
    const qsizetype shown = length - tail.size() + kept;
    const QByteArrayView reference = editortext::withoutTrailingBreaks(QByteArrayView(loaded_));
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
    const std::vector<qsizetype>& b = breakPlaces();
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
    return documentBytes(0, const_cast<EditorBox*>(this)->SendScintilla(SCI_GETLENGTH));
}

qsizetype EditorBox::displayBreaks() const {
    return qsizetype(breakPlaces().size());
}

QString EditorBox::toPlainText() const {
    return editortext::fromUtf8KeepingMark(documentBytes());
}

void EditorBox::setPlainText(const QString& text) {
    setDocument(text.toUtf8());
}

// The place in the text box `charPos` UTF-16 units of the document on: the
// breaks passed on the way are counted in until no more are passed. At a
// display break the place after it.
qsizetype EditorBox::bytePosOfChar(qsizetype charPos) const {
    auto* self = const_cast<EditorBox*>(this);
    const qsizetype length = self->SendScintilla(SCI_GETLENGTH);
    // Positions past the end come back as 0.
    const auto relative = [&](qsizetype from, qsizetype units) -> qsizetype {
        if (units <= 0) return from;
        const qsizetype to = self->SendScintilla(SCI_POSITIONRELATIVECODEUNITS,
                                                 static_cast<unsigned long>(from), static_cast<long>(units));
        return to > from ? to : length;
    };
    qsizetype pos = relative(0, charPos), counted = 0;
    for (;;) {
        const qsizetype passed = breaksBefore(pos, true);
        if (passed <= counted || pos >= length) return pos;
        pos = relative(pos, passed - counted);
        counted = passed;
    }
}

qsizetype EditorBox::charPosOfByte(qsizetype bytePos) const {
    return const_cast<EditorBox*>(this)->SendScintilla(SCI_COUNTCODEUNITS, 0UL, static_cast<long>(bytePos)) -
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
    auto* self = const_cast<EditorBox*>(this);
    const qsizetype from = self->SendScintilla(SCI_GETSELECTIONSTART);
    const qsizetype to = self->SendScintilla(SCI_GETSELECTIONEND);
    if (!rectangular && to - from == text.size() && breaksBefore(to) > breaksBefore(from))
        return QsciScintilla::toMimeData(documentBytes(from, to), false);
    return QsciScintilla::toMimeData(text, rectangular);
}

void EditorBox::selectChars(qsizetype start, qsizetype length) {
    qsizetype from = bytePosOfChar(start);
    qsizetype to = bytePosOfChar(start + length);
    // A selection ends before a display break at its end, and one that is
    // empty stands after it.
    if (length > 0 && breaksBefore(to) > breaksBefore(to - 1)) --to;
    from = std::min(from, to);
    SendScintilla(SCI_SETSEL, static_cast<unsigned long>(from), static_cast<long>(to));
}

int EditorBox::lineOfSelectionEnd() const {
    auto* self = const_cast<EditorBox*>(this);
    const qsizetype end = self->SendScintilla(SCI_GETSELECTIONEND);
    return int(self->SendScintilla(SCI_LINEFROMPOSITION, static_cast<unsigned long>(end)) -
               breaksBefore(end)) +
           1;
}
