#include "schema/EditorBox.h"

#include "schema/EditorText.h"

#include <QFontDatabase>
#include <QStringDecoder>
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
    // The notice before a change, where the text laid in is still whole.
    SendScintilla(SCI_SETMODEVENTMASK, static_cast<unsigned long>(SendScintilla(SCI_GETMODEVENTMASK)) |
                                           SC_MOD_BEFOREINSERT | SC_MOD_BEFOREDELETE);
    connect(this, &QsciScintillaBase::SCN_MODIFIED, this, [this](int, int type) { beforeChange(type); });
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

void EditorBox::beforeChange(int type) {
    if (type & (SC_MOD_BEFOREINSERT | SC_MOD_BEFOREDELETE)) unchanged_ = false;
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

std::vector<EditorBox::Piece> EditorBox::documentPieces() const {
    auto* self = const_cast<EditorBox*>(this);
    const qsizetype length = self->SendScintilla(SCI_GETLENGTH);
    // The text box keeps a gap in its buffer where the last edit was: a
    // stretch is read as the parts on either side of it, and the gap stays
    // where it is (moving it would move half the text).
    const qsizetype gap = self->SendScintilla(SCI_GETGAPPOSITION);
    std::vector<Piece> out;
    const auto read = [&](qsizetype from, qsizetype to) {
        if (to <= from) return;
        const long pointer = self->SendScintilla(SCI_GETRANGEPOINTER, static_cast<unsigned long>(from),
                                                 static_cast<long>(to - from));
        if (pointer) out.push_back({reinterpret_cast<const char*>(pointer), to - from});
    };
    qsizetype pos = 0;
    while (pos < length) {
        qsizetype end =
            self->SendScintilla(SCI_INDICATOREND, kBreakIndicator, static_cast<unsigned long>(pos));
        if (end <= pos || end > length) end = length;
        const bool isBreak =
            self->SendScintilla(SCI_INDICATORVALUEAT, kBreakIndicator, static_cast<unsigned long>(pos)) != 0;
        if (!isBreak) {
            if (pos < gap && gap < end) {
                read(pos, gap);
                read(gap, end);
            } else {
                read(pos, end);
            }
        }
        pos = end;
    }
    return out;
}

QByteArray EditorBox::documentBytes() const {
    const std::vector<Piece> pieces = documentPieces();
    qsizetype length = 0;
    for (const Piece& p : pieces)
        length += p.size;
    // Laid into room made once for the whole text.
    QByteArray out(length, Qt::Uninitialized);
    char* to = out.data();
    for (const Piece& p : pieces) {
        std::memcpy(to, p.data, size_t(p.size));
        to += p.size;
    }
    return out;
}

qsizetype EditorBox::displayBreaks() const {
    auto* self = const_cast<EditorBox*>(this);
    const qsizetype length = self->SendScintilla(SCI_GETLENGTH);
    qsizetype n = 0, pos = 0;
    while (pos < length) {
        qsizetype end =
            self->SendScintilla(SCI_INDICATOREND, kBreakIndicator, static_cast<unsigned long>(pos));
        if (end <= pos || end > length) end = length;
        if (self->SendScintilla(SCI_INDICATORVALUEAT, kBreakIndicator, static_cast<unsigned long>(pos)) != 0)
            n += end - pos;
        pos = end;
    }
    return n;
}

QString EditorBox::toPlainText() const {
    // A byte order mark is text like any other here: it stays, and goes back to the file.
    QStringDecoder utf8(QStringDecoder::Utf8,
                        QStringDecoder::Flag::Stateless | QStringDecoder::Flag::ConvertInitialBom);
    return utf8.decode(documentBytes());
}

void EditorBox::setPlainText(const QString& text) {
    setDocument(text.toUtf8());
}

qsizetype EditorBox::bytePosOfChar(qsizetype charPos) const {
    return const_cast<EditorBox*>(this)->SendScintilla(SCI_POSITIONRELATIVECODEUNITS, 0UL,
                                                       static_cast<long>(charPos));
}

qsizetype EditorBox::charPosOfByte(qsizetype bytePos) const {
    return const_cast<EditorBox*>(this)->SendScintilla(SCI_COUNTCODEUNITS, 0UL, static_cast<long>(bytePos));
}

qsizetype EditorBox::selectionStartChar() const {
    return charPosOfByte(const_cast<EditorBox*>(this)->SendScintilla(SCI_GETSELECTIONSTART));
}

QString EditorBox::selectedPlainText() const {
    return selectedText();
}

void EditorBox::selectChars(qsizetype start, qsizetype length) {
    const qsizetype from = bytePosOfChar(start);
    const qsizetype to = bytePosOfChar(start + length);
    SendScintilla(SCI_SETSEL, static_cast<unsigned long>(from), static_cast<long>(to));
}

int EditorBox::lineOfSelectionEnd() const {
    auto* self = const_cast<EditorBox*>(this);
    const long end = self->SendScintilla(SCI_GETSELECTIONEND);
    return int(self->SendScintilla(SCI_LINEFROMPOSITION, static_cast<unsigned long>(end))) + 1;
}
