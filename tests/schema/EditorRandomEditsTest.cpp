// The viewer-editor's text box as a whole: a seeded run of random edits made
// as a user makes them (keys typed, Enter, Delete, Backspace, selections made
// by the mouse or by Shift and the arrows, a whole shown line deleted, cut,
// copy and paste, a long line pasted from outside, undo and redo, the search
// and the selection it makes, the case changed, the selection or line
// duplicated, lines swapped, whole lines cut, copied or deleted), beside the
// same edits made to a plain model of what the box shows. After every step
// the box shows what the model shows, holds the document the model holds and
// has the selection the model has; each save writes the model's document in
// the file's encoding. The files have long lines, so display breaks stand
// among the edits, and lines that end in one way or in several.
// ZVT_EDITOR_SEED=<n> runs one seed of choice.
#include "platform/Cp1251.h"
#include "platform/Dialogs.h"
#include "schema/EditorBox.h"
#include "schema/EditorText.h"
#include "schema/frmEditor.h"
#include "testsupport.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QStringEncoder>
#include <QTest>
#include <algorithm>
#include <deque>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <random>
#include <sstream>

namespace {

// What the text box shows: the document's text with the display breaks
// standing between its characters, each break a unit of its own.
struct Shown {
    QString text;                  // the breaks as `shownBy`
    std::vector<qsizetype> breaks; // their places in `text`, ascending
    QChar shownBy = u'\n';         // editortext::LineEnds::breakByte

    bool isBreak(qsizetype k) const { return std::binary_search(breaks.begin(), breaks.end(), k); }
    QString document() const {
        QString out = text;
        for (auto b = breaks.rbegin(); b != breaks.rend(); ++b)
            out.remove(*b, 1);
        return out;
    }
    // Units of the document before the shown place `k`.
    qsizetype documentBefore(qsizetype k) const {
        return k - (std::lower_bound(breaks.begin(), breaks.end(), k) - breaks.begin());
    }
    // The shown place `c` units of the document on: after the breaks that
    // stand there, or before them.
    qsizetype placeOf(qsizetype c, bool afterBreaks) const {
        qsizetype k = c;
        for (const qsizetype b : breaks) {
            if (b < k || (b == k && afterBreaks))
                ++k;
            else
                break;
        }
        return k;
    }
    // Text put in at `k` goes before a break standing there.
    void insert(qsizetype k, const QString& s) {
        text.insert(k, s);
        for (qsizetype& b : breaks)
            if (b >= k) b += s.size();
    }
    // Text with breaks of its own (`part.breaks`) put in at `k`.
    void insert(qsizetype k, const Shown& part) {
        insert(k, part.text);
        for (const qsizetype b : part.breaks)
            breaks.push_back(k + b);
        std::sort(breaks.begin(), breaks.end());
    }
    Shown mid(qsizetype from, qsizetype to) const {
        Shown part{text.mid(from, to - from), {}, shownBy};
        for (const qsizetype b : breaks)
            if (b >= from && b < to) part.breaks.push_back(b - from);
        return part;
    }
    void remove(qsizetype from, qsizetype to) {
        text.remove(from, to - from);
        std::vector<qsizetype> kept;
        for (const qsizetype b : breaks)
            if (b < from)
                kept.push_back(b);
            else if (b >= to)
                kept.push_back(b - (to - from));
        breaks = kept;
    }
    // A CR before an LF is one line end to the text box, whether either is a break or not.
    bool crlfAt(qsizetype k) const { return k + 1 < text.size() && text[k] == u'\r' && text[k + 1] == u'\n'; }
    // The units of the character (a CR LF is one) after and before `k`.
    qsizetype unitsAfter(qsizetype k) const {
        if (k >= text.size()) return 0;
        return crlfAt(k) || text[k].isHighSurrogate() ? 2 : 1;
    }
    qsizetype unitsBefore(qsizetype k) const {
        if (k <= 0) return 0;
        return (k >= 2 && crlfAt(k - 2)) || text[k - 1].isLowSurrogate() ? 2 : 1;
    }
    // A place between characters at `k` or before it.
    qsizetype boundary(qsizetype k) const {
        k = std::clamp<qsizetype>(k, 0, text.size());
        while (k > 0 && (text[k - 1].isHighSurrogate() || crlfAt(k - 1)))
            --k;
        return k;
    }
    // The end of the shown line `k` is on, before its line end or break.
    qsizetype lineEnd(qsizetype k) const {
        while (k < text.size() && text[k] != u'\r' && text[k] != u'\n')
            ++k;
        return k;
    }
    qsizetype lineStart(qsizetype k) const {
        while (k > 0 && text[k - 1] != u'\r' && text[k - 1] != u'\n')
            --k;
        return k;
    }
    // The start of the shown line after the one `k` is on (a CR LF one line
    // end, as the text box has it), or the end of the text.
    qsizetype nextLineStart(qsizetype k) const {
        k = lineEnd(k);
        if (k >= text.size()) return k;
        return k + (text[k] == u'\r' && k + 1 < text.size() && text[k + 1] == u'\n' ? 2 : 1);
    }
};

// Bytes of the UTF-8 of `text`.
qsizetype utf8Size(QStringView text) {
    qsizetype n = 0;
    for (const QChar c : text)
        n += c.unicode() < 0x80    ? 1
             : c.unicode() < 0x800 ? 2
             : c.isHighSurrogate() ? 4
             : c.isLowSurrogate()  ? 0
                                   : 3;
    return n;
}

// A place of a plain text between characters at `c` or before it.
qsizetype boundaryOf(const QString& text, qsizetype c) {
    return Shown{text, {}}.boundary(c);
}

struct FileKind {
    const char* what;
    QByteArray codec; // empty: UTF-8
    QString typed;    // the characters typed, a pair of surrogates one character
    QString text;
    QByteArray bytes(const QString& document) const {
        if (codec.isEmpty()) return document.toUtf8();
        if (codec == "windows-1251") return cp1251::encode(document);
        return QStringEncoder(codec.constData()).encode(document);
    }
};

// Base64 of bytes that do not repeat: a long line with no "><" and no blank.
QString base64Line(qsizetype length, quint32 x) {
    QByteArray raw(length, Qt::Uninitialized);
    for (char& c : raw) {
        x = x * 1103515245u + 12345u;
        c = char(x >> 23);
    }
    return QString::fromLatin1(raw.toBase64().left(length));
}

std::vector<FileKind> fileKinds() {
    const QString far =
        (QStringLiteral("участок№квартал").repeated(12) + QStringLiteral("\U0001F600")).repeated(32);
    // The lines end in the line ends given, in turn.
    const auto xml = [](const char* encoding, const QStringList& eols, const QString& note) {
        const QStringList lines = {QStringLiteral("<?xml version=\"1.0\" encoding=\"") +
                                       QLatin1String(encoding) + QStringLiteral("\"?>"),
                                   "<Doc>", "<Attachment>" + base64Line(12000, 7) + "</Attachment>",
                                   "<Note>" + note + "</Note>", "</Doc>"};
        QString out;
        for (qsizetype i = 0; i < lines.size(); ++i)
            out += lines[i] + eols[i % eols.size()];
        return out;
    };
    const QString typed = QStringLiteral("aZ<>/=09жЫёЁщ№");
    const QString fourBytes = QStringLiteral("\U0001F600\U0001D538");
    const QString words = QStringLiteral("земельный участок ").repeated(300);
    return {
        {"UTF-8, CR LF", {}, typed + fourBytes, xml("utf-8", {"\r\n"}, far)},
        {"Windows-1251, LF", "windows-1251", typed, xml("windows-1251", {"\n"}, words)},
        {"UTF-16LE, CR LF", "UTF-16LE", typed + fourBytes, xml("UTF-16", {"\r\n"}, far)},
        {"UTF-8, CR LF and LF in turn", {}, typed + fourBytes, xml("utf-8", {"\r\n", "\n"}, far)},
        {"Windows-1251, LF, CR LF and CR", "windows-1251", typed,
         xml("windows-1251", {"\n", "\r\n", "\r"}, words)},
        {"UTF-8, CR", {}, typed, xml("utf-8", {"\r"}, far)},
        {"UTF-8, CR and LF in turn", {}, typed + fourBytes, xml("utf-8", {"\r", "\n"}, far)},
    };
}

class RandomRun {
  public:
    RandomRun(unsigned seed, const FileKind& kind, const QString& dir)
        : seed_(seed), kind_(kind), rng_(seed), path_(dir + "/random.xml") {
        testsupport::writeBytes(path_, kind.bytes(kind.text));
        e_ = std::make_unique<frmEditor>();
        if (!e_->ОткрытьФайл(path_)) {
            fail("not opened");
            return;
        }
        box_ = e_->Text1;
        QObject::connect(box_, &QsciScintillaBase::SCN_MODIFIED, box_, [this](int, int type) {
            if (type & (QsciScintillaBase::SC_MOD_BEFOREINSERT | QsciScintillaBase::SC_MOD_BEFOREDELETE))
                ++actions_;
        });
        opened(kind.text);
    }

    bool ok() const { return ok_; }

    void step(int n) {
        step_ = n;
        // Each edit with its weight; some first select or place the caret.
        const auto placed = [this](void (RandomRun::*edit)()) {
            return [this, edit] {
                place(randomSelection(3));
                (this->*edit)();
            };
        };
        const std::pair<int, std::function<void()>> edits[] = {
            {20, placed(&RandomRun::typeRandom)},
            {6, placed(&RandomRun::enter)},
            {4, [&] { enterBesideALineEnd(); }},
            {8, placed(&RandomRun::deleteKey)},
            {8, placed(&RandomRun::backspace)},
            {6, [&] { deleteShownLine(); }},
            {8, [&] { shiftArrows(); }},
            {5, [&] { cutOrCopy(true); }},
            {3, [&] { cutOrCopy(false); }},
            {6, [&] { paste(); }},
            {2, [&] { pasteLong(); }},
            {12, [&] { undoOrRedo(true, 1 + pick(3)); }},
            {6, [&] { undoOrRedo(false, 1 + pick(2)); }},
            {8, [&] { search(); }},
            {6, [&] { selectChars(); }},
            {4, [&] { changeCase(true); }},
            {4, [&] { changeCase(false); }},
            {5, [&] { duplicate(); }},
            {3, [&] { transposeLines(); }},
            {3, [&] { cutOrCopyLines(true); }},
            {2, [&] { cutOrCopyLines(false); }},
            {2, [&] { deleteLine(); }},
            {2, [&] { save(); }},
        };
        int total = 0;
        for (const auto& edit : edits)
            total += edit.first;
        int chosen = pick(total);
        for (const auto& [weight, edit] : edits)
            if ((chosen -= weight) < 0) return edit();
    }

    void save() {
        log("save");
        key(Qt::Key_S, Qt::ControlModifier);
        if (testsupport::readBytes(path_) != kind_.bytes(m_.document()))
            fail("the file saved is not the model's");
    }
    // Saved and opened again: the edits wear the display breaks away, and the
    // file opened again has them anew where its lines are long. The file is
    // written afresh once its edits have left too few of them, or have taken
    // away what tells its encoding (the declaration of a UTF-16 file, the
    // last Russian letter and the declaration of a Windows-1251 one, which
    // is then plain ASCII, read as UTF-8).
    void saveAndOpenAgain(int n) {
        step_ = n;
        save();
        log("open again");
        QString document = m_.document();
        const editortext::Decoded read = editortext::decode(kind_.bytes(document));
        if (editortext::displayBreakPlaces(document.toUtf8(), editortext::kDisplayLineLimit).size() < 4 ||
            read.text != document || read.utf8 != kind_.codec.isEmpty()) {
            document = kind_.text;
            testsupport::writeBytes(path_, kind_.bytes(document));
        }
        if (!ok_ || !e_->ОткрытьФайл(path_)) return fail("not opened again");
        opened(document);
    }

  private:
    struct Selection {
        qsizetype anchor, caret;
        qsizetype from() const { return std::min(anchor, caret); }
        qsizetype to() const { return std::max(anchor, caret); }
        bool empty() const { return anchor == caret; }
    };

    // The model's breaks are where the file's bytes put them; the history
    // starts afresh. Enter puts in the line end of the document's first line
    // (CR LF where it has none). A break is shown by a byte that makes no
    // line end with those of the document: a CR where its lines end in lone
    // CRs and in no lone LF, or where its first line ends in a lone CR; else
    // an LF.
    void opened(const QString& document) {
        const QByteArray utf8 = document.toUtf8();
        const QString withoutCrLf = QString(document).replace(QStringLiteral("\r\n"), QString());
        loneCr_ = withoutCrLf.contains(u'\r');
        const bool loneLf = withoutCrLf.contains(u'\n');
        qsizetype firstEnd = 0;
        while (firstEnd < document.size() && document[firstEnd] != u'\r' && document[firstEnd] != u'\n')
            ++firstEnd;
        eol_ = document.mid(firstEnd, 2) == u"\r\n" || firstEnd == document.size()
                   ? QStringLiteral("\r\n")
                   : document.mid(firstEnd, 1);
        m_ = {document, {}, loneCr_ && (!loneLf || eol_ == u"\r") ? u'\r' : u'\n'};
        for (const qsizetype at : editortext::displayBreakPlaces(utf8, editortext::kDisplayLineLimit)) {
            const qsizetype k = QString::fromUtf8(utf8.left(at)).size() + qsizetype(m_.breaks.size());
            m_.text.insert(k, m_.shownBy);
            m_.breaks.push_back(k);
        }
        if (m_.breaks.size() < 4) fail("the file has too few display breaks");
        history_ = {m_};
        current_ = 0;
        sel_ = {0, 0};
        check("opened");
    }

    int pick(int n) { return int(rng_() % unsigned(n)); }
    // A place between characters, one time in two beside a display break.
    qsizetype randomPlace() {
        if (!m_.breaks.empty() && pick(2) == 0)
            return m_.boundary(m_.breaks[size_t(pick(int(m_.breaks.size())))] + pick(7) - 3);
        return m_.boundary(pick(int(m_.text.size()) + 1));
    }
    // Empty one time in `emptyOneIn`; else up to a place near or beyond a break.
    Selection randomSelection(int emptyOneIn) {
        const qsizetype anchor = randomPlace();
        if (pick(emptyOneIn) == 0) return {anchor, anchor};
        const qsizetype caret = pick(2) == 0 ? randomPlace() : m_.boundary(anchor + pick(80) - 40);
        return {anchor, caret};
    }
    qsizetype bytePos(qsizetype k) const { return utf8Size(QStringView(m_.text).left(k)); }
    void place(Selection s) {
        sel_ = s;
        box_->SendScintilla(QsciScintillaBase::SCI_SETSEL, static_cast<unsigned long>(bytePos(s.anchor)),
                            static_cast<long>(bytePos(s.caret)));
    }

    void key(Qt::Key k, Qt::KeyboardModifiers mods = Qt::NoModifier) { QTest::keyClick(box_, k, mods); }
    // One character as a key press gives it; one beyond the first plane as an
    // input method commits it (a key event carries no such character).
    void typeChar(const QString& c) {
        if (c.size() == 1) {
            QTest::sendKeyEvent(QTest::Click, box_, Qt::Key_unknown, c, Qt::NoModifier);
        } else {
            QInputMethodEvent im;
            im.setCommitString(c);
            QCoreApplication::sendEvent(box_, &im);
        }
    }

    // The model's own edits, each one step of the undo history.
    void removeSelection() {
        if (sel_.empty()) return;
        m_.remove(sel_.from(), sel_.to());
        sel_ = {sel_.from(), sel_.from()};
        record();
    }
    void insert(const QString& s) {
        m_.insert(sel_.caret, s);
        sel_.caret += s.size();
        sel_.anchor = sel_.caret;
        record();
    }
    void record() {
        history_.resize(size_t(current_) + 1);
        history_.push_back(m_);
        ++current_;
        ++expected_;
    }

    // Runs the box's side, then compares: the box made as many changes as the
    // model, and shows what it shows.
    template <typename Box, typename Model> void edit(const std::string& what, Box box, Model model) {
        log(what);
        actions_ = 0;
        expected_ = 0;
        box();
        model();
        breakLongLines();
        if (actions_ != expected_)
            fail("the box made " + std::to_string(actions_) + " changes, the model " +
                 std::to_string(expected_));
        check(what);
    }

    void typeRandom() {
        QStringList chars;
        for (int n = 1 + pick(3); n > 0; --n) {
            qsizetype i = pick(int(kind_.typed.size()));
            if (kind_.typed[i].isLowSurrogate()) --i;
            chars << kind_.typed.mid(i, kind_.typed[i].isHighSurrogate() ? 2 : 1);
        }
        edit(
            "type \"" + chars.join(QString()).toStdString() + "\"",
            [&] {
                for (const QString& c : chars)
                    typeChar(c);
            },
            [&] {
                // Each key an edit of its own, its long lines broken.
                removeSelection();
                for (const QString& c : chars) {
                    insert(c);
                    breakLongLines();
                }
            });
    }
    // Enter puts in the document's line end, unless it would make one line
    // end with a neighbour (a CR before an LF, an LF after a CR): that
    // neighbour's kind then. Either way the text has one line more.
    void enter() {
        edit(
            "Enter", [&] { key(Qt::Key_Return); },
            [&] {
                removeSelection();
                const qsizetype k = sel_.caret;
                const QChar before = k > 0 ? m_.text[k - 1] : QChar(),
                            after = k < m_.text.size() ? m_.text[k] : QChar();
                QString eol = eol_;
                if (eol == u"\r" && after == u'\n')
                    eol = QStringLiteral("\n");
                else if (eol == u"\n" && before == u'\r')
                    eol = QStringLiteral("\r");
                const qsizetype lines = shownLines();
                insert(eol);
                if (shownLines() != lines + 1) fail("Enter made no new line");
            });
    }
    // Enter right before or right after a line end of the document (End or
    // Home, then Enter), where a lone CR and a lone LF may meet.
    void enterBesideALineEnd() {
        std::vector<qsizetype> places;
        for (qsizetype k = 0; k < m_.text.size(); ++k)
            if ((m_.text[k] == u'\r' || m_.text[k] == u'\n') && !m_.isBreak(k)) {
                places.push_back(m_.boundary(k));
                places.push_back(m_.boundary(k + m_.unitsAfter(k)));
            }
        if (places.empty()) return;
        const qsizetype k = places[size_t(pick(int(places.size())))];
        place({k, k});
        enter();
    }
    // The lines the text box shows: a CR LF ends one, as a lone CR or LF does.
    qsizetype shownLines() const {
        return 1 + m_.text.count(u'\r') + m_.text.count(u'\n') - m_.text.count(QStringLiteral("\r\n"));
    }
    void deleteKey() {
        edit(
            "Delete", [&] { key(Qt::Key_Delete); },
            [&] {
                if (sel_.empty()) sel_.caret += m_.unitsAfter(sel_.caret);
                removeSelection();
            });
    }
    void backspace() {
        edit(
            "Backspace", [&] { key(Qt::Key_Backspace); },
            [&] {
                if (sel_.empty()) sel_.caret -= m_.unitsBefore(sel_.caret);
                removeSelection();
            });
    }
    // A whole shown line selected by Shift+End from its start and deleted,
    // most often one between two breaks, which then stand side by side; then
    // perhaps something typed there.
    void deleteShownLine() {
        qsizetype start =
            !m_.breaks.empty() && pick(4) != 0 ? m_.breaks[size_t(pick(int(m_.breaks.size())))] + 1 : 0;
        // A break shown by a CR and an LF of the document after it are one
        // line end to the text box: the line starts after both.
        if (start > 0 && m_.crlfAt(start - 1)) ++start;
        place({start, start});
        edit(
            "Shift+End", [&] { key(Qt::Key_End, Qt::ShiftModifier); },
            [&] { sel_.caret = m_.lineEnd(start); });
        deleteKey();
        if (pick(2) == 0)
            typeRandom();
        else if (pick(2) == 0)
            enter();
    }
    // A selection made by Shift and the arrows, perhaps across breaks, then
    // perhaps deleted or typed over.
    void shiftArrows() {
        const qsizetype k = randomPlace();
        place({k, k});
        const bool right = pick(2) == 0;
        const int n = 1 + pick(6);
        edit(
            std::string("Shift+") + (right ? "Right" : "Left") + " x" + std::to_string(n),
            [&] {
                for (int i = 0; i < n; ++i)
                    key(right ? Qt::Key_Right : Qt::Key_Left, Qt::ShiftModifier);
            },
            [&] {
                for (int i = 0; i < n; ++i)
                    sel_.caret += right ? m_.unitsAfter(sel_.caret) : -m_.unitsBefore(sel_.caret);
            });
        const int then = pick(3);
        if (then == 0)
            deleteKey();
        else if (then == 1)
            typeRandom();
    }
    void cutOrCopy(bool cut) {
        Selection s = randomSelection(1000);
        if (s.empty()) s.caret = std::min(m_.text.size(), s.anchor + m_.unitsAfter(s.anchor));
        if (s.empty()) return;
        place(s);
        clip_ = m_.mid(s.from(), s.to()).document();
        edit(
            cut ? "Ctrl+X" : "Ctrl+C", [&] { key(cut ? Qt::Key_X : Qt::Key_C, Qt::ControlModifier); },
            [&] {
                if (cut) removeSelection();
            });
        if (QGuiApplication::clipboard()->text() != clip_) fail("the clipboard holds another text");
    }
    // Text pasted comes with the document's line ends.
    void paste() {
        if (clip_.isEmpty()) return;
        place(randomSelection(2));
        edit(
            "Ctrl+V", [&] { key(Qt::Key_V, Qt::ControlModifier); },
            [&] {
                removeSelection();
                insert(withLineEnds(clip_));
            });
    }
    // A long line from outside (a scan's base64, perhaps with a line end or
    // two of another kind), pasted in one place or another.
    void pasteLong() {
        QString line = base64Line(4000 + pick(26000), rng_());
        for (int n = pick(3); n > 0; --n)
            line.insert(pick(int(line.size())), n == 1 ? QStringLiteral("\r\n") : QStringLiteral("\n"));
        clip_ = line;
        QGuiApplication::clipboard()->setText(clip_);
        paste();
    }
    QString withLineEnds(const QString& text) const {
        editortext::LeftOut none;
        return QString::fromUtf8(editortext::fromOutside(text.toUtf8(), eol_.toLatin1(), none));
    }
    // What the box does after each edit: a shown line longer than the
    // longest kept is broken as a line of a file opened is, each break a
    // change of its own, from the last to the first. A place after a break
    // put in moves on with the text.
    void breakLongLines() {
        std::vector<qsizetype> places;
        for (qsizetype end = m_.text.size(); end >= 0;) {
            const qsizetype start = m_.lineStart(end);
            const QString line = m_.text.mid(start, end - start);
            const QByteArray utf8 = line.toUtf8();
            if (utf8.size() > editortext::kLongestShownLine) {
                const std::vector<qsizetype> at =
                    editortext::displayBreakPlaces(utf8, editortext::kDisplayLineLimit);
                for (auto p = at.rbegin(); p != at.rend(); ++p)
                    places.push_back(start + QString::fromUtf8(utf8.left(*p)).size());
            }
            end = start - 1;
        }
        for (const qsizetype k : places) {
            Shown b{QString(m_.shownBy), {0}, m_.shownBy};
            m_.insert(k, b);
            record();
            for (qsizetype* p : {&sel_.anchor, &sel_.caret})
                if (*p > k) ++*p;
        }
    }
    // One step of the box's history undone or redone; the model goes back or
    // on by as many changes as the box made.
    void undoOrRedo(bool undo, int times) {
        for (int i = 0; i < times && ok_; ++i)
            undoOrRedo(undo);
    }
    void undoOrRedo(bool undo) {
        log(undo ? "Ctrl+Z" : "Ctrl+Y");
        actions_ = 0;
        key(undo ? Qt::Key_Z : Qt::Key_Y, Qt::ControlModifier);
        const qsizetype to = current_ + (undo ? -actions_ : actions_);
        if (to < 0 || to >= qsizetype(history_.size()) ||
            (actions_ == 0 && current_ != (undo ? 0 : qsizetype(history_.size()) - 1))) {
            fail("the box " + std::string(undo ? "undid " : "redid ") + std::to_string(actions_) +
                 " changes, the model is at change " + std::to_string(current_) + " of " +
                 std::to_string(history_.size() - 1));
            return;
        }
        current_ = to;
        m_ = history_[size_t(current_)];
        selKnown_ = false;
        check(undo ? "Ctrl+Z" : "Ctrl+Y");
        selKnown_ = true;
    }
    // «Найти» from the caret: a piece of the document, often across a break,
    // or a character of four bytes; then perhaps typed over.
    void search() {
        const QString document = m_.document();
        qsizetype from = boundaryOf(document, m_.documentBefore(randomPlace()));
        qsizetype to = boundaryOf(document, from + 1 + pick(6));
        const qsizetype far = document.indexOf(QStringLiteral("\U0001F600"));
        if (far >= 0 && pick(3) == 0) {
            from = far;
            to = far + 2;
        }
        if (to <= from) return;
        const QString needle = document.mid(from, to - from);
        const qsizetype k = randomPlace();
        place({k, k});
        dlg::script::clear();
        dlg::script::input(needle);
        edit(
            "search \"" + needle.toStdString() + "\" from " + std::to_string(k),
            [&] { key(Qt::Key_F, Qt::ControlModifier); },
            [&] {
                const std::optional<qsizetype> hit =
                    editortext::findNext(document, needle, m_.documentBefore(k));
                if (!hit) return fail("the model finds nothing");
                const qsizetype start = m_.placeOf(*hit, true);
                sel_ = {start, std::max(start, m_.placeOf(*hit + needle.size(), false))};
            });
        for (const dlg::Asked& a : dlg::script::asked())
            if (a.kind == QLatin1String("message")) fail("the search said: " + a.text.toStdString());
        if (pick(2) == 0) typeRandom();
    }
    // A selection made by the document's units, as the search makes it.
    void selectChars() {
        const QString document = m_.document();
        const qsizetype start = m_.documentBefore(randomPlace());
        const qsizetype length = boundaryOf(document, start + pick(7)) - start;
        edit(
            "selectChars(" + std::to_string(start) + ", " + std::to_string(length) + ")",
            [&] { box_->selectChars(start, std::max<qsizetype>(0, length)); },
            [&] {
                const qsizetype from = m_.placeOf(start, true);
                sel_ = {from, length > 0 ? std::max(from, m_.placeOf(start + length, false)) : from};
            });
        if (pick(2) == 0)
            deleteKey();
        else
            typeRandom();
    }

    // Ctrl+Shift+U, Ctrl+U: the selection mapped piece by piece between its
    // breaks, which stay; the stretch from the first character changed to
    // the last deleted and put in again, and selected as it stands now.
    void changeCase(bool upper) {
        place(randomSelection(6));
        const Shown was = m_.mid(sel_.from(), sel_.to());
        Shown now{{}, {}, m_.shownBy};
        qsizetype from = 0;
        for (qsizetype b : was.breaks) {
            const QString piece = was.text.mid(from, b - from);
            now.text += (upper ? piece.toUpper() : piece.toLower()) + m_.shownBy;
            now.breaks.push_back(now.text.size() - 1);
            from = b + 1;
        }
        const QString rest = was.text.mid(from);
        now.text += upper ? rest.toUpper() : rest.toLower();
        edit(
            upper ? "Ctrl+Shift+U" : "Ctrl+U",
            [&] { key(Qt::Key_U, upper ? Qt::ControlModifier | Qt::ShiftModifier : Qt::ControlModifier); },
            [&] {
                if (now.text == was.text) return;
                qsizetype head = 0, tail = 0;
                while (head < was.text.size() && head < now.text.size() && was.text[head] == now.text[head])
                    ++head;
                while (head > 0 && was.text[head - 1].isHighSurrogate())
                    --head;
                while (tail < was.text.size() - head && tail < now.text.size() - head &&
                       was.text[was.text.size() - 1 - tail] == now.text[now.text.size() - 1 - tail])
                    ++tail;
                while (tail > 0 && was.text[was.text.size() - tail].isLowSurrogate())
                    --tail;
                const Selection s = sel_;
                if (was.text.size() - head - tail > 0) {
                    m_.remove(s.from() + head, s.to() - tail);
                    record();
                }
                if (now.text.size() - head - tail > 0) {
                    m_.insert(s.from() + head, now.mid(head, now.text.size() - tail));
                    record();
                }
                const qsizetype grown = now.text.size() - was.text.size();
                sel_ = s;
                (sel_.anchor > sel_.caret ? sel_.anchor : sel_.caret) += grown;
            });
    }
    // Ctrl+D: the selection put in again after itself, its breaks with it;
    // with nothing selected, the shown line after itself on a line of its own.
    void duplicate() {
        place(randomSelection(3));
        const bool line = sel_.empty();
        selKnown_ = false;
        edit(
            line ? "Ctrl+D (line)" : "Ctrl+D", [&] { key(Qt::Key_D, Qt::ControlModifier); },
            [&] {
                if (!line) {
                    m_.insert(sel_.to(), m_.mid(sel_.from(), sel_.to()));
                    record();
                    return;
                }
                const qsizetype start = m_.lineStart(sel_.caret), end = m_.lineEnd(sel_.caret);
                const Shown copy = m_.mid(start, end);
                m_.insert(end, eol_);
                record();
                if (!copy.text.isEmpty()) {
                    m_.insert(end + eol_.size(), copy);
                    record();
                }
            });
        selKnown_ = true;
    }
    // Ctrl+T: the shown line of the caret and the one before it swap their
    // text; their line ends and breaks stay.
    void transposeLines() {
        const qsizetype k = randomPlace();
        place({k, k});
        selKnown_ = false;
        edit(
            "Ctrl+T", [&] { key(Qt::Key_T, Qt::ControlModifier); },
            [&] {
                const qsizetype cs = m_.lineStart(k);
                if (cs == 0) return;
                const qsizetype ce = m_.lineEnd(k);
                const qsizetype ps = m_.lineStart(cs - 1 - (cs >= 2 && m_.crlfAt(cs - 2) ? 1 : 0));
                const qsizetype pe = m_.lineEnd(ps);
                const QString current = m_.text.mid(cs, ce - cs), previous = m_.text.mid(ps, pe - ps);
                if (!current.isEmpty()) {
                    m_.remove(cs, ce);
                    record();
                }
                if (!previous.isEmpty()) {
                    m_.remove(ps, pe);
                    record();
                }
                if (!current.isEmpty()) {
                    m_.insert(ps, current);
                    record();
                }
                if (!previous.isEmpty()) {
                    m_.insert(cs - previous.size() + current.size(), previous);
                    record();
                }
            });
        selKnown_ = true;
    }
    // Ctrl+L, Ctrl+Shift+T: the shown lines of the selection with their line
    // ends cut or copied; the clipboard gets the document's text of them.
    void cutOrCopyLines(bool cut) {
        place(randomSelection(2));
        const qsizetype start = m_.lineStart(sel_.from()), end = m_.nextLineStart(sel_.to());
        const QString clip = m_.mid(start, end).document();
        if (clip.isEmpty()) return;
        clip_ = clip;
        edit(
            cut ? "Ctrl+L" : "Ctrl+Shift+T",
            [&] {
                key(cut ? Qt::Key_L : Qt::Key_T,
                    cut ? Qt::ControlModifier : Qt::ControlModifier | Qt::ShiftModifier);
            },
            [&] {
                if (!cut) return;
                sel_ = {start, end};
                removeSelection();
            });
        if (QGuiApplication::clipboard()->text() != clip_) fail("the clipboard holds another text");
    }
    // Ctrl+Shift+L: the shown line of the caret deleted with its line end.
    void deleteLine() {
        const qsizetype k = randomPlace();
        place({k, k});
        edit(
            "Ctrl+Shift+L", [&] { key(Qt::Key_L, Qt::ControlModifier | Qt::ShiftModifier); },
            [&] {
                sel_ = {m_.lineStart(k), m_.nextLineStart(k)};
                removeSelection();
            });
    }

    void check(const std::string& what) {
        if (!ok_) return;
        if (box_->text() != m_.text) return fail("after " + what + ": the box shows another text");
        if (box_->documentBytes() != m_.document().toUtf8())
            return fail("after " + what + ": the box holds another document");
        if (box_->displayBreaks() != qsizetype(m_.breaks.size()))
            return fail("after " + what + ": the box has " + std::to_string(box_->displayBreaks()) +
                        " display breaks, the model " + std::to_string(m_.breaks.size()));
        for (const qsizetype b : m_.breaks)
            if (m_.shownBy == u'\n' && !loneCr_ && b > 0 && m_.text[b - 1] == u'\r')
                return fail("the model's run put a CR before a break");
        if (!selKnown_) return;
        const long anchor = box_->SendScintilla(QsciScintillaBase::SCI_GETANCHOR);
        const long caret = box_->SendScintilla(QsciScintillaBase::SCI_GETCURRENTPOS);
        if (anchor != bytePos(sel_.anchor) || caret != bytePos(sel_.caret))
            fail("after " + what + ": the box's selection is " + std::to_string(anchor) + ".." +
                 std::to_string(caret) + ", the model's " + std::to_string(bytePos(sel_.anchor)) + ".." +
                 std::to_string(bytePos(sel_.caret)));
    }
    void log(const std::string& what) {
        steps_.push_back(std::to_string(step_) + ": " + what);
        if (steps_.size() > 12) steps_.pop_front();
    }
    void fail(const std::string& what) {
        if (!ok_) return;
        ok_ = false;
        std::ostringstream out;
        out << "seed " << seed_ << " (ZVT_EDITOR_SEED=" << seed_ << "), " << kind_.what << ", step " << step_
            << ": " << what << "\nthe last steps:";
        for (const std::string& s : steps_)
            out << "\n  " << s;
        ADD_FAILURE() << out.str();
    }

    unsigned seed_;
    const FileKind& kind_;
    std::mt19937 rng_;
    QString path_;
    std::unique_ptr<frmEditor> e_;
    EditorBox* box_ = nullptr;
    Shown m_;
    Selection sel_{0, 0};
    bool selKnown_ = true;
    QString clip_;
    QString eol_;         // what Enter puts in
    bool loneCr_ = false; // the document opened ends lines in CR alone too
    std::vector<Shown> history_;
    qsizetype current_ = 0;
    int actions_ = 0, expected_ = 0;
    int step_ = 0;
    std::deque<std::string> steps_;
    bool ok_ = true;
};

TEST(EditorRandomEdits, TheBoxSavesWhatAPlainModelOfTheTextHolds) {
    std::vector<unsigned> seeds = {20260801u};
    if (const QByteArray chosen = qgetenv("ZVT_EDITOR_SEED"); !chosen.isEmpty()) seeds = {chosen.toUInt()};
    const QString dir = testsupport::freshDir("random-edits");
    dlg::script::clear();
    for (const FileKind& kind : fileKinds())
        for (const unsigned seed : seeds) {
            RandomRun run(seed, kind, dir);
            for (int n = 1; n <= 300 && run.ok(); ++n)
                if (n % 25 == 0)
                    run.saveAndOpenAgain(n);
                else
                    run.step(n);
            if (run.ok()) run.save();
        }
    dlg::script::clear();
}

} // namespace
