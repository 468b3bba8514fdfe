#include "schema/EditorBox.h"

#include "schema/EditorText.h"

#include <QApplication>
#include <QClipboard>
#include <QFontDatabase>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMimeData>
#include <QMouseEvent>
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
    // The notices before each change, which move the display breaks (and
    // where the text laid in is still whole). Not those after it: the
    // library answers each of them with a count of the characters up to the
    // place of the change, tens of milliseconds at the end of a large file,
    // for every key and every display break put in.
    SendScintilla(SCI_SETMODEVENTMASK, static_cast<unsigned long>(SC_MOD_BEFOREINSERT | SC_MOD_BEFOREDELETE));
    // The text box's own case change leaves letters beyond Latin as they
    // are: Ctrl+U and Ctrl+Shift+U are the box's (keyPressEvent).
    for (const int command : {SCI_LOWERCASE, SCI_UPPERCASE})
        if (QsciCommand* c = standardCommands()->find(static_cast<QsciCommand::Command>(command))) {
            c->setKey(0);
            c->setAlternateKey(0);
        }
    connect(this, &QsciScintillaBase::SCN_MODIFIED, this,
            [this](int position, int type, const char*, int length) { modified(position, type, length); });
}

namespace {
// The text box's name of a kind of line end.
long scintillaEol(editortext::LineEnds::Eol eol) {
    using Eol = editortext::LineEnds::Eol;
    return eol == Eol::CrLf ? QsciScintillaBase::SC_EOL_CRLF
           : eol == Eol::Lf ? QsciScintillaBase::SC_EOL_LF
                            : QsciScintillaBase::SC_EOL_CR;
}
} // namespace

void EditorBox::setDocument(const QByteArray& utf8) {
    // The mark stays beside the text box; the text after it goes in.
    mark_ = utf8.startsWith("\xEF\xBB\xBF") ? QByteArray("\xEF\xBB\xBF") : QByteArray();
    const QByteArrayView text = QByteArrayView(utf8).sliced(mark_.size());
    lineEnds_ = editortext::lineEndsOf(text);
    // The display breaks go in as the text is laid in, not into a copy of it.
    const std::vector<qsizetype> places = editortext::displayBreakPlaces(text, editortext::kDisplayLineLimit);
    // New lines end as the document's own do.
    SendScintilla(SCI_SETEOLMODE, scintillaEol(lineEnds_.eol));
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
        append(&lineEnds_.breakByte, 1);
        copied = at;
    }
    append(text.data() + copied, text.size() - copied);
    SendScintilla(SCI_SETMODEVENTMASK, static_cast<unsigned long>(events));
    breaks_.assign(places.begin(), places.end());
    for (qsizetype i = 0; i < qsizetype(breaks_.size()); ++i)
        breaks_[size_t(i)] += i;
    SendScintilla(SCI_SETUNDOCOLLECTION, 1L);
    SendScintilla(SCI_EMPTYUNDOBUFFER);
    history_.clear();
    done_ = 0;
    pending_ = {};
    touchedFrom_ = 1;
    touchedTo_ = 0;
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
    const qsizetype at = position;
    if (!(type & (SC_MOD_BEFOREINSERT | SC_MOD_BEFOREDELETE))) return;
    unchanged_ = false;
    changedSince_ = true;
    const bool undone = type & SC_PERFORMED_UNDO, redone = type & SC_PERFORMED_REDO;
    // The change of the history that an undo or redo makes again, when it is
    // the one the history holds there; else the history is lost from here.
    const auto replayed = [&](bool insertion) -> const Change* {
        const size_t index = undone ? done_ - 1 : done_;
        if ((undone ? done_ > 0 : done_ < history_.size())) {
            const Change& c = history_[index];
            if (c.insertion == (insertion == redone) && c.position == at && c.length == length) {
                done_ = undone ? done_ - 1 : done_ + 1;
                return &c;
            }
        }
        history_.clear();
        done_ = 0;
        return nullptr;
    };
    const auto record = [&](bool insertion, std::vector<qsizetype> breaks) {
        history_.resize(done_);
        history_.push_back({insertion, at, length, std::move(breaks)});
        ++done_;
    };
    if (type & SC_MOD_BEFOREINSERT) {
        std::vector<qsizetype> brought;
        if (undone || redone) {
            if (const Change* c = replayed(true)) brought = c->breaks;
        } else {
            brought = insertedBreaks(at, length);
            record(true, brought);
            touch(at, length, 0);
        }
        const auto first = std::lower_bound(breaks_.begin(), breaks_.end(), at);
        for (auto i = first; i != breaks_.end(); ++i)
            *i += length;
        for (qsizetype& b : brought)
            b += at;
        breaks_.insert(first, brought.begin(), brought.end());
    } else {
        const auto from = std::lower_bound(breaks_.begin(), breaks_.end(), at);
        const auto to = std::lower_bound(from, breaks_.end(), at + length);
        if (undone || redone) {
            replayed(false);
        } else {
            std::vector<qsizetype> gone(from, to);
            for (qsizetype& b : gone)
                b -= at;
            record(false, std::move(gone));
            touch(at, 0, length);
        }
        for (auto i = breaks_.erase(from, to); i != breaks_.end(); ++i)
            *i -= length;
    }
    // A change that no command of the box's own made (the menu's Delete, a
    // program's insertion, an undo asked of the library): its lines are seen
    // to, and it is told, once it is over.
    if (editDepth_ == 0 && !settleQueued_) {
        settleQueued_ = true;
        QMetaObject::invokeMethod(
            this,
            [this] {
                settleQueued_ = false;
                if (editDepth_ == 0) editing(Edit::AsItComes, [] {});
            },
            Qt::QueuedConnection);
    }
}

std::vector<qsizetype> EditorBox::insertedBreaks(qsizetype at, qsizetype length) {
    if (pending_.position == at && pending_.length == length) {
        std::vector<qsizetype> b = std::move(pending_.breaks);
        pending_ = {};
        return b;
    }
    // A selection duplicated is put in again right after itself: the breaks
    // of that text.
    if (!duplicating_ || at < length) return {};
    const auto from = std::lower_bound(breaks_.begin(), breaks_.end(), at - length);
    const auto to = std::lower_bound(from, breaks_.end(), at);
    std::vector<qsizetype> b(from, to);
    for (qsizetype& place : b)
        place -= at - length;
    return b;
}

void EditorBox::touch(qsizetype at, qsizetype inserted, qsizetype deleted) {
    if (breaking_) return;
    if (touchedFrom_ <= touchedTo_) {
        // The stretch moves with the text after the change.
        const auto moved = [&](qsizetype p) {
            if (deleted > 0) return p <= at ? p : p < at + deleted ? at : p - deleted;
            return p < at ? p : p + inserted;
        };
        touchedFrom_ = std::min(moved(touchedFrom_), at);
        touchedTo_ = std::max(moved(touchedTo_), at + inserted);
    } else {
        touchedFrom_ = at;
        touchedTo_ = at + inserted;
    }
}

template <typename Run> void EditorBox::editing(Edit edit, Run run) {
    if (editDepth_ > 0) {
        run();
        return;
    }
    struct Depth {
        int& depth;
        explicit Depth(int& d) : depth(d) { ++depth; }
        ~Depth() { --depth; }
    } depth(editDepth_);
    if (edit == Edit::OneStep) SendScintilla(SCI_BEGINUNDOACTION);
    run();
    if (edit != Edit::History) breakLongLines(edit == Edit::AsItComes);
    if (edit == Edit::OneStep) SendScintilla(SCI_ENDUNDOACTION);
    if (changedSince_) {
        changedSince_ = false;
        Q_EMIT changed();
    }
}

bool EditorBox::mayMakeLongLine(qsizetype added) const {
    auto* self = const_cast<EditorBox*>(this);
    const long lines = self->SendScintilla(SCI_GETLINECOUNT);
    const auto length = [&](long line) -> qsizetype {
        if (line < 0 || line >= lines) return 0;
        return self->SendScintilla(SCI_GETLINEENDPOSITION, static_cast<unsigned long>(line)) -
               self->SendScintilla(SCI_POSITIONFROMLINE, static_cast<unsigned long>(line));
    };
    const int count = int(self->SendScintilla(SCI_GETSELECTIONS));
    for (int i = 0; i < count; ++i) {
        const long a = self->SendScintilla(SCI_GETSELECTIONNSTART, static_cast<unsigned long>(i));
        const long b = self->SendScintilla(SCI_GETSELECTIONNEND, static_cast<unsigned long>(i));
        const long first = self->SendScintilla(SCI_LINEFROMPOSITION, static_cast<unsigned long>(a));
        const long last = self->SendScintilla(SCI_LINEFROMPOSITION, static_cast<unsigned long>(b));
        // A line end deleted before or after joins two lines; text replacing
        // the selection joins its first line with its last.
        qsizetype joined = std::max(length(first - 1) + length(first), length(last) + length(last + 1));
        if (first != last) joined = std::max(joined, length(first) + length(last));
        if (joined + added > editortext::kLongestShownLine) return true;
    }
    return false;
}

void EditorBox::breakLongLines(bool ownStep) {
    if (touchedFrom_ > touchedTo_) return;
    const qsizetype length = SendScintilla(SCI_GETLENGTH);
    const qsizetype from = std::clamp<qsizetype>(touchedFrom_, 0, length);
    const qsizetype to = std::clamp<qsizetype>(touchedTo_, 0, length);
    touchedFrom_ = 1;
    touchedTo_ = 0;
    // The places of the breaks, from the last on: a break put in moves no
    // place before it.
    std::vector<qsizetype> places;
    const long first = SendScintilla(SCI_LINEFROMPOSITION, static_cast<unsigned long>(from));
    for (long line = SendScintilla(SCI_LINEFROMPOSITION, static_cast<unsigned long>(to)); line >= first;
         --line) {
        const qsizetype start = SendScintilla(SCI_POSITIONFROMLINE, static_cast<unsigned long>(line));
        const qsizetype end = SendScintilla(SCI_GETLINEENDPOSITION, static_cast<unsigned long>(line));
        if (end - start <= editortext::kLongestShownLine) continue;
        const std::vector<qsizetype> at =
            editortext::displayBreakPlaces(rangeBytes(start, end), editortext::kDisplayLineLimit);
        for (auto p = at.rbegin(); p != at.rend(); ++p)
            places.push_back(start + *p);
    }
    if (places.empty()) return;
    breaking_ = true;
    if (ownStep) SendScintilla(SCI_BEGINUNDOACTION);
    for (const qsizetype at : places)
        insertBreak(at);
    if (ownStep) SendScintilla(SCI_ENDUNDOACTION);
    breaking_ = false;
}

void EditorBox::insertBreak(qsizetype at) {
    pending_ = {at, 1, {0}};
    SendScintilla(SCI_SETTARGETRANGE, static_cast<unsigned long>(at), static_cast<long>(at));
    SendScintilla(SCI_REPLACETARGET, 1UL, &lineEnds_.breakByte);
    pending_ = {};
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

std::vector<EditorBox::Piece> EditorBox::rangePieces(qsizetype from, qsizetype to) const {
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
    if (from < gap && gap < to) {
        read(from, gap);
        read(gap, to);
    } else {
        read(from, to);
    }
    return out;
}

std::vector<EditorBox::Piece> EditorBox::documentPieces(qsizetype from, qsizetype to) const {
    std::vector<Piece> out;
    const auto add = [&](qsizetype a, qsizetype b) {
        for (const Piece& p : rangePieces(a, b))
            out.push_back(p);
    };
    const std::vector<qsizetype>& b = breaks_;
    qsizetype pos = from;
    for (auto i = std::lower_bound(b.begin(), b.end(), from); i != b.end() && *i < to; ++i) {
        add(pos, *i);
        pos = *i + 1;
    }
    add(pos, to);
    return out;
}

std::vector<EditorBox::Piece> EditorBox::documentPieces() const {
    return documentPieces(0, const_cast<EditorBox*>(this)->SendScintilla(SCI_GETLENGTH));
}

namespace {
// The pieces laid side by side, into room made once for them all.
template <typename Pieces> QByteArray joined(const Pieces& pieces) {
    qsizetype length = 0;
    for (const auto& p : pieces)
        length += p.size;
    QByteArray out(length, Qt::Uninitialized);
    char* at = out.data();
    for (const auto& p : pieces) {
        std::memcpy(at, p.data, size_t(p.size));
        at += p.size;
    }
    return out;
}
} // namespace

QByteArray EditorBox::documentBytes(qsizetype from, qsizetype to) const {
    return joined(documentPieces(from, to));
}

QByteArray EditorBox::rangeBytes(qsizetype from, qsizetype to) const {
    return joined(rangePieces(from, to));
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

QByteArray EditorBox::copiedDocument(const QByteArray& text) const {
    if (breaks_.empty()) return text;
    auto* self = const_cast<EditorBox*>(this);
    using Ranges = std::vector<std::pair<qsizetype, qsizetype>>;
    // What the text box copies: the selection, range after range in their
    // order; the whole lines of the selection (Ctrl+Shift+T).
    Ranges selection;
    for (int i = 0, n = int(self->SendScintilla(SCI_GETSELECTIONS)); i < n; ++i)
        selection.push_back({self->SendScintilla(SCI_GETSELECTIONNSTART, static_cast<unsigned long>(i)),
                             self->SendScintilla(SCI_GETSELECTIONNEND, static_cast<unsigned long>(i))});
    const auto lineStart = [&](long position, long lines) {
        return qsizetype(self->SendScintilla(
            SCI_POSITIONFROMLINE,
            static_cast<unsigned long>(self->SendScintilla(SCI_LINEFROMPOSITION, position) + lines)));
    };
    const qsizetype from = lineStart(self->SendScintilla(SCI_GETSELECTIONSTART), 0);
    const qsizetype to = lineStart(self->SendScintilla(SCI_GETSELECTIONEND), 1);
    const Ranges lines{{from, to < from ? self->SendScintilla(SCI_GETLENGTH) : to}};
    for (const Ranges& ranges : {selection, lines}) {
        qsizetype at = 0;
        bool same = true;
        for (const auto& [a, b] : ranges)
            for (const Piece& p : rangePieces(a, b)) {
                same = same && at + p.size <= text.size() &&
                       std::memcmp(p.data, text.data() + at, size_t(p.size)) == 0;
                at += p.size;
            }
        if (!same || at != text.size()) continue;
        QByteArray out;
        out.reserve(text.size());
        for (const auto& [a, b] : ranges)
            for (const Piece& p : documentPieces(a, b))
                out.append(p.data, p.size);
        return out;
    }
    return text;
}

QMimeData* EditorBox::toMimeData(const QByteArray& text, bool rectangular) const {
    // A rectangle holds no line end but those the copy puts between its rows.
    return QsciScintilla::toMimeData(rectangular ? text : copiedDocument(text), rectangular);
}

QByteArray EditorBox::fromMimeData(const QMimeData* source, bool& rectangular) const {
    const QByteArray text = QsciScintilla::fromMimeData(source, rectangular);
    if (text.isNull()) return text;
    return editortext::fromOutside(text, lineEnds_.eolBytes(), leftOut_);
}

void EditorBox::tellLeftOut() {
    // A box that cannot be edited put nothing in.
    if (!leftOut_.empty() && !isReadOnly()) Q_EMIT leftOut(editortext::leftOutNote(leftOut_));
    leftOut_ = {};
}

void EditorBox::keyPressEvent(QKeyEvent* e) {
    const Qt::KeyboardModifiers mods = e->modifiers() & ~Qt::KeypadModifier;
    if (e->key() == Qt::Key_U &&
        (mods == Qt::ControlModifier || mods == (Qt::ControlModifier | Qt::ShiftModifier))) {
        editing(Edit::OneStep, [&] { changeCase(mods & Qt::ShiftModifier); });
        e->accept();
        return;
    }
    // The keypad's Enter is Enter.
    const Qt::Key k = e->key() == Qt::Key_Enter ? Qt::Key_Return : Qt::Key(e->key());
    const QsciCommand* command = standardCommands()->boundTo(QKeyCombination(mods, k).toCombined());
    const QsciCommand::Command c = command ? command->command() : QsciCommand::Command(0);
    if (c == QsciCommand::Paste) {
        pasteFrom(QApplication::clipboard()->mimeData(QClipboard::Clipboard),
                  [&] { QsciScintilla::keyPressEvent(e); });
        e->accept();
        return;
    }
    // An undo or redo gives back a text with the breaks it had.
    if (c == QsciCommand::Undo || c == QsciCommand::Redo) {
        editing(Edit::History, [&] { QsciScintilla::keyPressEvent(e); });
        return;
    }
    // A selection duplicated brings its breaks; a line duplicated puts in a
    // line end of the document and the text of a shown line, which holds none.
    duplicating_ = c == QsciCommand::SelectionDuplicate && !SendScintilla(SCI_GETSELECTIONEMPTY);
    const bool copies = c == QsciCommand::SelectionDuplicate || c == QsciCommand::LineDuplicate;
    // Enter puts in a line end that makes one new line where the selection is.
    if (c == QsciCommand::Newline) SendScintilla(SCI_SETEOLMODE, scintillaEol(newLineAtSelection()));
    editing(copies || mayMakeLongLine(8 + 4 * e->text().size()) ? Edit::OneStep : Edit::AsItComes,
            [&] { QsciScintilla::keyPressEvent(e); });
    SendScintilla(SCI_SETEOLMODE, scintillaEol(lineEnds_.eol));
    duplicating_ = false;
}

editortext::LineEnds::Eol EditorBox::newLineAtSelection() const {
    auto* self = const_cast<EditorBox*>(this);
    // The main selection's text goes first; its neighbours then stand on either side.
    const unsigned long main = static_cast<unsigned long>(self->SendScintilla(SCI_GETMAINSELECTION));
    const long from = self->SendScintilla(SCI_GETSELECTIONNSTART, main);
    const long to = self->SendScintilla(SCI_GETSELECTIONNEND, main);
    const auto byteAt = [&](long at) {
        return at < 0 || at >= self->SendScintilla(SCI_GETLENGTH)
                   ? '\0'
                   : char(self->SendScintilla(SCI_GETCHARAT, static_cast<unsigned long>(at)));
    };
    return lineEnds_.newLineBetween(byteAt(from - 1), byteAt(to));
}

void EditorBox::inputMethodEvent(QInputMethodEvent* e) {
    // Text being composed is put in and taken out again by the library as
    // a step of its own: never joined to a step of the box's.
    const bool oneStep = e->preeditString().isEmpty() && mayMakeLongLine(8 + 4 * e->commitString().size());
    editing(oneStep ? Edit::OneStep : Edit::AsItComes, [&] { QsciScintilla::inputMethodEvent(e); });
}

void EditorBox::dropEvent(QDropEvent* e) {
    leftOut_ = {};
    editing(Edit::OneStep, [&] { QsciScintilla::dropEvent(e); });
    tellLeftOut();
}

void EditorBox::mousePressEvent(QMouseEvent* e) {
    // The middle button pastes the selection of the system where it is pressed.
    QClipboard* clipboard = QApplication::clipboard();
    if (e->button() == Qt::MiddleButton && (seams::selection || clipboard->supportsSelection())) {
        setFocus();
        const QPoint at = e->position().toPoint();
        SendScintilla(SCI_SETEMPTYSELECTION, static_cast<unsigned long>(SendScintilla(
                                                 SCI_POSITIONFROMPOINT, static_cast<unsigned long>(at.x()),
                                                 static_cast<long>(at.y()))));
        pasteFrom(seams::selection ? seams::selection : clipboard->mimeData(QClipboard::Selection),
                  [&] { QsciScintilla::mousePressEvent(e); });
        e->accept();
        return;
    }
    editing(Edit::AsItComes, [&] { QsciScintilla::mousePressEvent(e); });
}

void EditorBox::paste() {
    pasteFrom(QApplication::clipboard()->mimeData(QClipboard::Clipboard), [&] { QsciScintilla::paste(); });
}

// The text goes in as the library puts it (the selection's text replaced by
// it, the caret after it), but the caret is brought into view only once the
// display breaks are in: the library would lay out the line it leaves the
// caret on whole, a pasted line of megabytes in seconds. A rectangle, or text
// pasted into several selections, is the library's to put in.
template <typename Library> void EditorBox::pasteFrom(const QMimeData* source, Library library) {
    leftOut_ = {};
    bool rectangular = false;
    const bool stream = SendScintilla(SCI_GETSELECTIONS) == 1 && !SendScintilla(SCI_SELECTIONISRECTANGLE);
    const QByteArray text =
        stream && source && canInsertFromMimeData(source) ? fromMimeData(source, rectangular) : QByteArray();
    if (text.isNull() || rectangular || isReadOnly()) {
        editing(Edit::OneStep, library);
        tellLeftOut();
        return;
    }
    editing(Edit::OneStep, [&] {
        const long from = SendScintilla(SCI_GETSELECTIONSTART), to = SendScintilla(SCI_GETSELECTIONEND);
        if (to > from)
            SendScintilla(SCI_DELETERANGE, static_cast<unsigned long>(from), static_cast<long>(to - from));
        SendScintilla(SCI_SETTARGETRANGE, static_cast<unsigned long>(from), static_cast<long>(from));
        SendScintilla(SCI_REPLACETARGET, static_cast<unsigned long>(text.size()), text.constData());
        SendScintilla(SCI_SETEMPTYSELECTION, static_cast<unsigned long>(from + text.size()));
    });
    SendScintilla(SCI_SCROLLCARET);
    tellLeftOut();
}

void EditorBox::cut() {
    editing(mayMakeLongLine(0) ? Edit::OneStep : Edit::AsItComes, [&] { QsciScintilla::cut(); });
}

void EditorBox::undo() {
    editing(Edit::History, [&] { QsciScintilla::undo(); });
}

void EditorBox::redo() {
    editing(Edit::History, [&] { QsciScintilla::redo(); });
}

// Each selection's text mapped piece by piece between its display breaks,
// which stay breaks; only the stretch from the first character that changes
// to the last is written, in one step of the undo history, and the selection
// then holds the text mapped.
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
        const QByteArray was = rangeBytes(from, to);
        // The breaks, by their places in the text before and after.
        std::vector<qsizetype> wasBreaks(std::lower_bound(breaks_.begin(), breaks_.end(), from),
                                         std::lower_bound(breaks_.begin(), breaks_.end(), to));
        QByteArray now;
        std::vector<qsizetype> nowBreaks;
        qsizetype piece = from;
        for (qsizetype& b : wasBreaks) {
            const QString text = QString::fromUtf8(was.constData() + piece - from, b - piece);
            now += (upper ? text.toUpper() : text.toLower()).toUtf8();
            nowBreaks.push_back(now.size());
            now += lineEnds_.breakByte;
            piece = b + 1;
            b -= from;
        }
        const QString rest = QString::fromUtf8(was.constData() + piece - from, to - piece);
        now += (upper ? rest.toUpper() : rest.toLower()).toUtf8();
        if (now == was) continue;
        const auto breakAt = [](const std::vector<qsizetype>& breaks, qsizetype at) {
            return std::binary_search(breaks.begin(), breaks.end(), at);
        };
        // The bytes alike at either end, breaks where breaks stand, whole characters of them.
        const auto alike = [&](qsizetype w, qsizetype n) {
            return was[w] == now[n] && breakAt(wasBreaks, w) == breakAt(nowBreaks, n);
        };
        const auto continuation = [](char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; };
        qsizetype head = 0;
        while (head < was.size() && head < now.size() && alike(head, head))
            ++head;
        while (head > 0 && ((head < was.size() && continuation(was[head])) ||
                            (head < now.size() && continuation(now[head]))))
            --head;
        qsizetype tail = 0;
        while (tail < was.size() - head && tail < now.size() - head &&
               alike(was.size() - 1 - tail, now.size() - 1 - tail))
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
        pending_ = {from + head, middle.size(), {}};
        for (const qsizetype b : nowBreaks)
            if (b >= head && b < head + middle.size()) pending_.breaks.push_back(b - head);
        SendScintilla(SCI_REPLACETARGET, static_cast<unsigned long>(middle.size()), middle.constData());
        pending_ = {};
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
