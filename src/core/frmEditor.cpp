/*
 * Shows a text read-only in a fixed-width box, with the caret's line number in the status bar. The
 * caller sets txt, sd, sfl and sLog, and showing the window runs Form_Load once. Form_Load puts
 * the text in, sets the caption and the wrap mode, and sizes the window to three quarters of its
 * screen.
 */
#include "core/frmEditor.h"

#include <QFontDatabase>
#include <QGuiApplication>
#include <QPlainTextEdit>
#include <QScreen>
#include <QStatusBar>
#include <QTextBlock>
#include <QVBoxLayout>

frmEditor::frmEditor(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("frmEditor"));
    setWindowFlags(windowFlags() | Qt::WindowMinMaxButtonsHint);
    setSizeGripEnabled(false);

    Text1 = new QPlainTextEdit(this);
    Text1->setObjectName(QStringLiteral("Text1"));
    Text1->setLineWrapMode(QPlainTextEdit::NoWrap);
    Text1->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    // Nothing in this window can save yet, so it does not invite edits that would be lost.
    Text1->setReadOnly(true);
    Text1->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);

    SB1 = new QStatusBar(this);
    SB1->setObjectName(QStringLiteral("SB1"));

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(Text1);
    layout->addWidget(SB1);

    connect(Text1, &QPlainTextEdit::cursorPositionChanged, this, &frmEditor::ПоказатьНомерСтроки);
}

void frmEditor::Form_Load() {
    // showEvent runs on every show; without this guard a re-shown window would reload txt and lose
    // the caret and the user's resizing.
    if (loaded_) return;
    loaded_ = true;
    Text1->clear();
    QString text = txt;
    // CR LF must be replaced before lone CRs, or each CR LF would become two line breaks.
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text.replace(u'\r', u'\n');
    Text1->setPlainText(text);
    Text1->moveCursor(QTextCursor::Start);
    Заголовок();
    // A protocol's entries are long sentences: they wrap at the window's edge.
    Text1->setLineWrapMode(sLog ? QPlainTextEdit::WidgetWidth : QPlainTextEdit::NoWrap);
    ПоказатьНомерСтроки();

    QScreen* s = screen() ? screen() : QGuiApplication::primaryScreen();
    // On a 1920×1080 screen this gives 1440×810.
    if (s) resize(s->geometry().width() * 3 / 4, s->geometry().height() * 3 / 4);
}

QString frmEditor::shownPath() const {
    QString folder = sd;
    // Trailing separators are dropped so the join adds exactly one: sd "C:\a\" with sfl "b.xml"
    // gives "C:\a/b.xml"; an empty sd gives "b.xml" alone.
    while (folder.endsWith(u'/') || folder.endsWith(u'\\'))
        folder.chop(1);
    return folder.isEmpty() ? sfl : folder + u'/' + sfl;
}

int frmEditor::ПроверитьВидXML(const QString& /*path*/) {
    sLog = true;
    return 0;
}

void frmEditor::Заголовок() {
    const QString path = shownPath();
    if (sLog) {
        setWindowTitle(path);
        return;
    }
    const int kind = ПроверитьВидXML(path);
    QString prefix;
    switch (kind) {
    case 1:
    case 77:
        prefix = QStringLiteral("Заявление: ");
        break;
    case 3:
    case 8:
        prefix = QStringLiteral("Акт обследования: ");
        break;
    case 2:
    case 4:
    case 5:
    case 6:
    case 7:
        prefix = QStringLiteral("Технический план: ");
        break;
    default:
        break;
    }
    setWindowTitle(prefix + path);
}

void frmEditor::ПоказатьНомерСтроки() {
    // The line of the selection's end, counted from 1.
    const QTextCursor c = Text1->textCursor();
    // Blocks are text lines, not wrapped screen lines, so wrapping does not change the number.
    const int line = Text1->document()->findBlock(c.selectionEnd()).blockNumber() + 1;
    SB1->showMessage(QStringLiteral("Строка ") + QString::number(line));
}

void frmEditor::showEvent(QShowEvent* e) {
    // The text is loaded before the base class shows the window, so it first appears filled and
    // sized.
    Form_Load();
    QDialog::showEvent(e);
}
