/*
 * Shows the start-up tips one at a time. The constructor places the fixed-size controls in twips,
 * reads the tip list and shuffles it with the given seed or the clock. показать stores the index
 * and sets the plain text, and оформить then marks the link text. A left-button release on the
 * text viewport is caught by the event filter and passed to txt_Click, which opens the link only
 * if the clicked character carries the link formatting. done writes the inverse of the check box
 * to ShowOnStart once.
 */
#include "windows/frmDoYouKnow.h"

#include "core/Files.h"
#include "platform/Dialogs.h"
#include "platform/LazyIcons.h"
#include "platform/Settings.h"
#include "platform/Twips.h"

#include <QCheckBox>
#include <QDateTime>
#include <QFrame>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QStyle>
#include <QTextCursor>
#include <QTextEdit>
#include <QUrl>

namespace {

const QColor Синий(0, 0, 255);
const QString Шрифт = QStringLiteral("MS Sans Serif");

// Converts a rectangle given in twips into a pixel rectangle.
QRect твипы(int left, int top, int width, int height) {
    return {ТвипыВПиксели(left), ТвипыВПиксели(top), ТвипыВПиксели(width), ТвипыВПиксели(height)};
}

} // namespace

frmDoYouKnow::frmDoYouKnow(QWidget* parent, std::optional<quint32> seed, const QByteArray& list)
    : QDialog(parent) {
    setObjectName(QStringLiteral("frmDoYouKnow"));
    setWindowTitle(dlg::programTitle());
    if (parent) setWindowIcon(parent->window()->windowIcon());
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint);
    setFixedSize(ТвипыВПиксели(7200), ТвипыВПиксели(4545));

    auto* panel = new QFrame(this);
    panel->setGeometry(твипы(120, 120, 6975, 3855));
    panel->setFrameShape(QFrame::StyledPanel);
    panel->setBackgroundRole(QPalette::Base);
    panel->setAutoFillBackground(true);
    auto* picture = new КартинкаСтиля(QStyle::SP_MessageBoxInformation, 24, panel);
    picture->setGeometry(твипы(120, 100, 375, 375));
    auto* heading = new QLabel(QStringLiteral("Знаете ли Вы, что..."), panel);
    heading->setGeometry(твипы(600, 180, 5535, 480));
    QFont headingFont(Шрифт, 12, QFont::Bold);
    heading->setFont(headingFont);
    heading->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    auto* rule = new QFrame(panel);
    rule->setFrameShape(QFrame::HLine);
    rule->setFrameShadow(QFrame::Sunken);
    // The rule is 2 pixels high, centred on the 620-twip line under the heading.
    rule->setGeometry(0, ТвипыВПиксели(620) - 1, ТвипыВПиксели(6975), 2);
    txt = new QTextEdit(panel);
    txt->setObjectName(QStringLiteral("txt"));
    txt->setGeometry(твипы(120, 720, 6675, 3015));
    txt->setReadOnly(true);
    txt->setFrameShape(QFrame::NoFrame);
    // Mouse events in a QTextEdit go to its viewport, so the filter is installed there.
    txt->viewport()->installEventFilter(this);

    chkShowOnStart = new QCheckBox(QStringLiteral("Больше не показывать"), this);
    chkShowOnStart->setGeometry(твипы(120, 4050, 2535, 375));
    btnPrevious = new QPushButton(QStringLiteral("< Назад"), this);
    btnPrevious->setGeometry(твипы(3030, 4050, 1280, 375));
    btnNext = new QPushButton(QStringLiteral("Далее >"), this);
    btnNext->setGeometry(твипы(4410, 4050, 1280, 375));
    btnNext->setDefault(true);
    btnClose = new QPushButton(QStringLiteral("Закрыть"), this);
    btnClose->setGeometry(твипы(5800, 4050, 1280, 375));
    btnNext->setFocus();

    connect(btnNext, &QPushButton::clicked, this, [this] { ПоказатьСовет(true); });
    connect(btnPrevious, &QPushButton::clicked, this, [this] { ПоказатьСовет(false); });
    connect(btnClose, &QPushButton::clicked, this, &QDialog::reject);

    // Load.
    Советы = ПрочитатьСоветы(list);
    // The clock's milliseconds are cut to 32 bits. A given seed makes the order repeatable.
    ПеремешатьСоветы(Советы, seed ? *seed : quint32(QDateTime::currentMSecsSinceEpoch()));
    // Tip 0 is shown even when the list is empty; показать then shows empty text.
    показать(0);
}

void frmDoYouKnow::показать(int index) {
    ТекущийСовет = index;
    // An index out of range shows empty text.
    txt->setPlainText(index >= 0 && index < Советы.size() ? Советы[index].Text : QString());
    оформить();
}

// Example: Text "See the manual" and HyperlinkText "manual" give at = 8, and characters 8 to 14
// are underlined in blue. Document positions match string positions because the text was set as
// plain text.
void frmDoYouKnow::оформить() {
    QTextCursor c(txt->document());
    c.select(QTextCursor::Document);
    QTextCharFormat plain;
    plain.setForeground(Qt::black);
    plain.setFontUnderline(false);
    plain.setFontPointSize(10);
    plain.setFontFamilies({Шрифт});
    // The whole document is reset first, so no link format carries over from the previous tip.
    c.setCharFormat(plain);
    if (ТекущийСовет < 0 || ТекущийСовет >= Советы.size()) return;
    const Совет& tip = Советы[ТекущийСовет];
    if (!tip.HasHyperlink || tip.HyperlinkText.isEmpty()) return;
    const qsizetype at = tip.Text.indexOf(tip.HyperlinkText);
    // When the link text is not in Text, nothing is marked, and txt_Click then finds no link to
    // open.
    if (at < 0) return;
    c.setPosition(int(at));
    c.setPosition(int(at + tip.HyperlinkText.size()), QTextCursor::KeepAnchor);
    QTextCharFormat link;
    link.setFontUnderline(true);
    link.setForeground(Синий);
    c.mergeCharFormat(link);
}

void frmDoYouKnow::ПоказатьСовет(bool forward) {
    const int last = ЧислоСоветов(Советы);
    if (last < 0) return;
    int next = ТекущийСовет + (forward ? 1 : -1);
    // Example with five tips: last is 4, so Next on 4 goes to 0 and Back on 0 goes to 4.
    if (forward && ТекущийСовет >= last) next = 0;
    if (!forward && ТекущийСовет <= 0) next = last;
    показать(next);
}

void frmDoYouKnow::txt_Click(int position) {
    if (ТекущийСовет < 0 || ТекущийСовет >= Советы.size()) return;
    const Совет& tip = Советы[ТекущийСовет];
    if (!tip.HasHyperlink) return;
    QTextCursor c(txt->document());
    // characterCount includes the final paragraph separator, hence the -1 in the upper bound.
    c.setPosition(std::clamp(position, 0, txt->document()->characterCount() - 1));
    // QTextCursor::charFormat gives the format of the character before the position.
    const QTextCharFormat f = c.charFormat();
    // The colour must be exactly Синий, which only оформить sets.
    if (!f.fontUnderline() || f.foreground().color() != Синий) return;
    QTextCursor caret(txt->document());
    // The caret goes to position 1, or to 0 when the document has no text.
    caret.setPosition(std::min(1, txt->document()->characterCount() - 1));
    txt->setTextCursor(caret);
    // Only the tip's own address is opened, and only one of the kinds a tip may hold.
    switch (ВидСсылкиСовета(tip.Hyperlink)) {
    case ВидСсылки::Руководство:
        ОткрытьРуководство();
        break;
    case ВидСсылки::Адрес:
        ОткрытьАдрес(QUrl(tip.Hyperlink));
        break;
    case ВидСсылки::Нет:
        break;
    }
}

bool frmDoYouKnow::eventFilter(QObject* watched, QEvent* event) {
    if (watched == txt->viewport() && event->type() == QEvent::MouseButtonRelease) {
        const auto* e = static_cast<QMouseEvent*>(event);
        if (e->button() == Qt::LeftButton)
            txt_Click(txt->cursorForPosition(e->position().toPoint()).position());
    }
    // The event is always passed on, so clicks still reach the text edit.
    return QDialog::eventFilter(watched, event);
}

void frmDoYouKnow::done(int r) {
    if (!выгружено_) {
        выгружено_ = true;
        // A checked or partly checked box stores "0"; ShowOnStart is the opposite of the box.
        settings::save(QStringLiteral("Settings"), QStringLiteral("ShowOnStart"),
                       chkShowOnStart->checkState() != Qt::Unchecked ? QStringLiteral("0")
                                                                     : QStringLiteral("1"));
    }
    QDialog::done(r);
}

void ОткрытьСоветы(QWidget& owner) {
    // The constructor defaults apply here: a clock seed and the compiled-in list.
    frmDoYouKnow window(&owner);
    dlg::exec(window);
}
