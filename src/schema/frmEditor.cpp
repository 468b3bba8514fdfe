#include "schema/frmEditor.h"

#include "core/Unavailable.h"
#include "schema/EditorBox.h"
#include "schema/EditorText.h"
#include "schema/XmlKind.h"

#include "platform/Cp1251.h"
#include "platform/OutsideFile.h"
#include "platform/TextFile.h"

#include <QCloseEvent>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QScreen>
#include <QStatusBar>
#include <QStyle>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>
#include <new>
#include <sys/stat.h>

namespace {

constexpr int kMinFont = 4;
constexpr int kMaxFont = 40;
// The largest file the window reads, refused by its size before a byte is
// read: opening holds the file 3.5 to 7 times over at its peak (the bytes,
// the text, the text box's own copy and its line index), so a file of this
// size stays within about 2 GiB of memory.
constexpr qint64 kMaxFileBytes = qint64(256) << 20;

struct Button {
    const char* key;
    const char16_t* tip;
    QStyle::StandardPixmap icon;
};

} // namespace

frmEditor::frmEditor(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("frmEditor"));
    setWindowFlags(windowFlags() | Qt::WindowMinMaxButtonsHint);
    setSizeGripEnabled(false);

    Toolbar1 = new QToolBar(this);
    Toolbar1->setObjectName(QStringLiteral("Toolbar1"));
    auto add = [this](const char* key, const char16_t* tip, QStyle::StandardPixmap icon) {
        QAction* a = Toolbar1->addAction(style()->standardIcon(icon), QString::fromUtf16(tip));
        a->setObjectName(QString::fromLatin1(key));
        a->setToolTip(QString::fromUtf16(tip));
        connect(a, &QAction::triggered, this,
                [this, key] { Toolbar1_ButtonClick(QString::fromLatin1(key)); });
        return a;
    };
    add("New", u"Создать (Ctrl+N)", QStyle::SP_FileIcon);
    add("Open", u"Открыть (Ctrl+O)", QStyle::SP_DialogOpenButton);
    QAction* save = add("Save", u"Сохранить (Ctrl+S)", QStyle::SP_DialogSaveButton);
    auto* saveMenu = new QMenu(this);
    QAction* mSave = saveMenu->addAction(QStringLiteral("Сохранить"));
    mSave->setObjectName(QStringLiteral("mSave"));
    connect(mSave, &QAction::triggered, this, [this] { Toolbar1_ButtonClick(QStringLiteral("mSave")); });
    QAction* mSaveAs = saveMenu->addAction(QStringLiteral("Сохранить как..."));
    mSaveAs->setObjectName(QStringLiteral("mSaveAs"));
    connect(mSaveAs, &QAction::triggered, this, [this] { Toolbar1_ButtonClick(QStringLiteral("mSaveAs")); });
    save->setMenu(saveMenu);
    if (auto* b = qobject_cast<QToolButton*>(Toolbar1->widgetForAction(save)))
        b->setPopupMode(QToolButton::MenuButtonPopup);
    Toolbar1->addSeparator();
    add("Undo", u"Отменить (Ctrl+Z)", QStyle::SP_ArrowBack);
    Toolbar1->addSeparator();
    add("Macro", u"Проверить электронный документ", QStyle::SP_DialogApplyButton);
    add("keySign", u"Подписать электронный документ", QStyle::SP_DialogYesButton);
    add("keyZip", u"Создать ZIP-архив...", QStyle::SP_DirClosedIcon);
    Toolbar1->addSeparator();
    add("keyUp", u"Крупнее шрифт", QStyle::SP_ArrowUp);
    add("keyDown", u"Мельче шрифт", QStyle::SP_ArrowDown);
    Toolbar1->addSeparator();
    add("keyFind", u"Найти...", QStyle::SP_FileDialogContentsView);

    Text1 = new EditorBox(this);
    Text1->setObjectName(QStringLiteral("Text1"));
    Text1->installEventFilter(this);
    Text1->viewport()->installEventFilter(this);

    SB1 = new QStatusBar(this);
    SB1->setObjectName(QStringLiteral("SB1"));
    SB1->setSizeGripEnabled(false);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(Toolbar1);
    layout->addWidget(Text1, 1);
    layout->addWidget(SB1);

    connect(Text1, &QsciScintilla::cursorPositionChanged, this, &frmEditor::ПоказатьНомерСтроки);
    connect(Text1, &QsciScintilla::selectionChanged, this, &frmEditor::ПоказатьНомерСтроки);
    connect(Text1, &EditorBox::changed, this, &frmEditor::textChanged);
    connect(Text1, &EditorBox::leftOut, this, &frmEditor::statusUntilMoved);
}

void frmEditor::недоступно(const QString& what) {
    СообщитьНедоступно(КомандаНедоступнаТекст(what), [this](const QString& text) { status(text); });
}

void frmEditor::status(const QString& text) {
    noteAt_.reset();
    SB1->showMessage(text);
}

QPair<long, long> frmEditor::selection() const {
    return {Text1->SendScintilla(QsciScintillaBase::SCI_GETANCHOR),
            Text1->SendScintilla(QsciScintillaBase::SCI_GETCURRENTPOS)};
}

void frmEditor::statusUntilMoved(const QString& text) {
    status(text);
    noteAt_ = selection();
}

int frmEditor::fontSize() const {
    return Text1->font().pointSize();
}

void frmEditor::takeFileAsShown(const struct stat* opened) {
    shownFile_ = sfl.isEmpty() ? FileStamp()
                 : opened      ? FileStamp::of(shownPath(), *opened)
                               : FileStamp::of(shownPath());
}

bool frmEditor::marked() const {
    return windowTitle().contains(u'*');
}

QString frmEditor::shownPath() const {
    QString folder = sd;
    while (folder.endsWith(u'/') || folder.endsWith(u'\\'))
        folder.chop(1);
    return folder.isEmpty() ? sfl : folder + u'/' + sfl;
}

void frmEditor::Form_Load() {
    if (loaded_) return;
    loaded_ = true;
    ТекстПоиска.clear();
    filling_ = true;
    Text1->setPlainText(txt);
    filling_ = false;
    Заголовок();
    if (sLog) ShowButtons(false);
    // A protocol's entries are long sentences: they wrap at the window's edge.
    Text1->setWrapMode(sLog ? QsciScintilla::WrapWord : QsciScintilla::WrapNone);
    ПоказатьНомерСтроки();
    sOpPath = sd;
    takeFileAsShown();
    QScreen* s = screen() ? screen() : QGuiApplication::primaryScreen();
    if (s) resize(s->geometry().width() * 3 / 4, s->geometry().height() * 3 / 4);
}

void frmEditor::showEvent(QShowEvent* e) {
    Form_Load();
    QDialog::showEvent(e);
}

int frmEditor::StrUtils_GetCountSubStrings(const QString& text, const QString& sub, int start) {
    return editortext::countSubStrings(text, sub, start);
}

void frmEditor::ShowButtons(bool visible) {
    for (const char* key : {"Macro", "keySign", "keyZip"})
        if (auto* a = Toolbar1->findChild<QAction*>(QString::fromLatin1(key))) a->setVisible(visible);
}

int frmEditor::ПроверитьВидXML(const QString& path) {
    int kind = 0;
    if (kindCache_.file.unchangedOnDisk(path))
        kind = kindCache_.kind;
    else
        kind = XmlKind::ofFile(path).kind;
    sLog = kind <= 0;
    ShowButtons(kind > 0);
    return kind;
}

void frmEditor::Заголовок() {
    const QString path = shownPath();
    // A window that holds no file is named by what it is.
    const QString noFile = QStringLiteral("Редактор XML");
    if (sLog) {
        setWindowTitle(path.isEmpty() ? noFile : path);
        return;
    }
    QString prefix;
    switch (ПроверитьВидXML(path)) {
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
    setWindowTitle(path.isEmpty() ? noFile : prefix + path);
}

void frmEditor::textChanged() {
    if (filling_ || marked()) return;
    // Compared until the mark is set; from then on an edit costs nothing.
    if (!Text1->differsFromLoaded()) return;
    setWindowTitle(windowTitle() + QStringLiteral(" *"));
}

bool frmEditor::ОткрытьФайл(const QString& path) {
    Form_Load();
    if (!mayDropText()) return false;
    return readFile(path);
}

bool frmEditor::readFile(const QString& path) {
    // A file that cannot be read leaves the window as it was: its name never
    // stands over a text that is not its content, so no save can replace it.
    const auto refuse = [&](const QString& reason) {
        status(QStringLiteral("Не удалось прочитать файл."));
        dlg::message(QStringLiteral("Файл ") + path + QStringLiteral(" не открыт: ") + reason + u'.',
                     dlg::Buttons::Ok, dlg::Icon::Exclamation);
        return false;
    };
    QString note; // of an encoding the bytes decided against the declaration
    try {
        // The kind is told from a read of its own, parsed in place and let go
        // before the text is read for the text box: the document's tree and the
        // shown text are never held together. A file changed between the two
        // reads is read again.
        XmlKind kind;
        textfile::Bytes read;
        QFileInfo fi;
        // The open file the shown bytes came from: its stamp is theirs.
        struct stat opened {};
        for (int attempt = 0;; ++attempt) {
            const QDateTime before = QFileInfo(path).lastModified();
            textfile::Bytes forKind = textfile::readBytes(path, kMaxFileBytes);
            if (!forKind.exists) return refuse(QStringLiteral("файл не найден"));
            if (!forKind.error.isEmpty()) return refuse(forKind.error);
            const qsizetype size = forKind.bytes.size();
            kind = XmlKind::ofBytesInPlace(forKind.bytes);
            forKind = {};
            if (!kind.tooLarge.isEmpty()) return refuse(kind.tooLarge);
            read = textfile::readBytes(path, kMaxFileBytes, &opened);
            if (!read.exists) return refuse(QStringLiteral("файл не найден"));
            if (!read.error.isEmpty()) return refuse(read.error);
            fi = QFileInfo(path);
            if ((read.bytes.size() == size && fi.lastModified() == before) || attempt == 2) break;
        }
        const editortext::Encoding encoding = editortext::encodingOf(read.bytes, fi.fileName());
        if (!encoding.refusal.isEmpty()) return refuse(encoding.refusal);
        const bool utf8 = encoding.utf8;
        note = encoding.note;
        // UTF-8 goes into the text box as it was read; any other encoding as UTF-8.
        const QByteArray shown = editortext::asUtf8(read.bytes, encoding);
        read = {};
        filling_ = true;
        Text1->setWrapMode(QsciScintilla::WrapNone);
        Text1->setDocument(shown);
        filling_ = false;
        sEncode = utf8;
        sCodec = encoding.codec;
        txt.clear();
        if (seams::afterRead) seams::afterRead(path);
        sLog = !kind.xml;
        ShowButtons(kind.xml);
        sd = fi.absolutePath();
        sfl = fi.fileName();
        // The stamp of the bytes shown, not of what the name leads to by now:
        // a file another program put in their place is asked about on a save.
        takeFileAsShown(&opened);
        // Under the path the caption asks with, however the file was named.
        kindCache_ = {shownFile_, kind.kind};
    } catch (const std::bad_alloc&) {
        filling_ = false;
        return refuse(QStringLiteral("не хватает памяти, чтобы показать файл (") +
                      outside::размер(QFileInfo(path).size()) + u')');
    }
    Заголовок();
    ПоказатьНомерСтроки();
    status(note.isEmpty() ? QStringLiteral("Файл успешно открыт.") : QStringLiteral("Файл открыт. ") + note);
    return true;
}

bool frmEditor::СохранитьФайл(const QString& path) {
    if (path.isEmpty() || sfl.isEmpty()) {
        СохранитьКак();
        return !marked() && !sfl.isEmpty();
    }
    // UTF-8 is written as the text box holds it, with no conversion there and back.
    const QByteArray shown = Text1->documentBytes();
    QString error;
    const std::optional<QByteArray> bytes =
        sEncode && QByteArrayView(shown).isValidUtf8()
            ? std::optional<QByteArray>(shown)
            : editortext::encode(Text1->toPlainText(), sEncode, &error, sCodec);
    if (!bytes) {
        status(QStringLiteral("Файл не сохранен."));
        dlg::message(error, dlg::Buttons::Ok, dlg::Icon::Exclamation);
        return false;
    }
    // The shown file is replaced only as it was read or saved; another
    // program's version, or another file under the name chosen, only on "Да".
    const LockedSave saved = saveUnderLock(
        shownFile_, path,
        [&](const QString& file, cp1251::SaveLock& lock) {
            return cp1251::writeFileAtomically(file, *bytes, &error, cp1251::AtLink::Replace, path, &lock);
        },
        [this](const QString& text) { status(text); });
    if (saved == LockedSave::NotWritten) {
        status(QStringLiteral("Файл не сохранен."));
        return false;
    }
    if (saved != LockedSave::Saved) {
        status(QStringLiteral("Возникла ошибка при сохранении файла."));
        dlg::message(QStringLiteral("Не удалось сохранить файл ") + path + QStringLiteral(": ") + error,
                     dlg::Buttons::Ok, dlg::Icon::Exclamation);
        return false;
    }
    Text1->takeAsLoaded();
    kindCache_ = {};
    status(QStringLiteral("Файл сохранен."));
    return true;
}

void frmEditor::СохранитьКак() {
    dlg::FileRequest request;
    request.title = QStringLiteral("Сохранить как");
    request.folder = sd;
    request.fileName = sfl;
    request.filter = QStringLiteral("XML-файлы (*.xml);;Текстовые файлы (*.txt);;Все файлы (*)");
    const QString path = dlg::saveFile(request, this);
    if (path.isEmpty()) {
        status(QStringLiteral("Файл не сохранен."));
        return;
    }
    const QString oldFolder = sd, oldName = sfl;
    const QFileInfo fi(path);
    sd = fi.absolutePath();
    sfl = fi.fileName();
    // The save says how it ended in the status bar.
    if (!СохранитьФайл(path)) {
        sd = oldFolder;
        sfl = oldName;
        return;
    }
    Заголовок();
}

void frmEditor::Создать() {
    if (!mayDropText()) return;
    filling_ = true;
    txt.clear();
    sd.clear();
    sfl.clear();
    sEncode = false;
    sCodec.clear();
    kindCache_ = {};
    shownFile_ = {};
    Text1->setDocument({});
    filling_ = false;
    Заголовок();
    ПоказатьНомерСтроки();
}

void frmEditor::Открыть() {
    if (!mayDropText()) return;
    dlg::FileRequest request;
    request.title = QStringLiteral("Открыть");
    request.folder = sd;
    request.filter = QStringLiteral("XML-файлы (*.xml);;Текстовые файлы (*.txt);;Все файлы (*)");
    const QStringList files = dlg::openFiles(request, this);
    if (files.isEmpty() || files.first().isEmpty()) return;
    Form_Load();
    readFile(files.first());
}

dlg::Answer frmEditor::ЗапросСохранения(bool& saved) {
    saved = false;
    status(QStringLiteral("Файл не сохранен!"));
    const dlg::Answer a = dlg::message(QStringLiteral("Электронный документ не был сохранен. Сохранить?"),
                                       dlg::Buttons::YesNoCancel, dlg::Icon::Exclamation);
    status(QStringLiteral("Готово."));
    // The save's own status stays: saved, not saved (a replacement declined,
    // no name chosen) or the error.
    if (a == dlg::Answer::Yes && СохранитьФайл(shownPath())) {
        saved = true;
        Заголовок();
    }
    return a;
}

bool frmEditor::mayDropText() {
    if (!marked()) return true;
    bool saved = false;
    const dlg::Answer a = ЗапросСохранения(saved);
    if (a == dlg::Answer::No) return true;
    return a == dlg::Answer::Yes && saved;
}

void frmEditor::closeEvent(QCloseEvent* e) {
    if (!closingAsked_ && !mayDropText()) {
        e->ignore();
        return;
    }
    // The dialog's own close handling ends in reject(), which must not ask again.
    const bool asked = closingAsked_;
    closingAsked_ = true;
    QDialog::closeEvent(e);
    closingAsked_ = asked;
}

void frmEditor::reject() {
    // Esc and the close box of a modal window come here: the same question.
    if (!closingAsked_ && !mayDropText()) return;
    const bool asked = closingAsked_;
    closingAsked_ = true;
    QDialog::reject();
    closingAsked_ = asked;
}

void frmEditor::Найти(bool ask) {
    QString search = ТекстПоиска;
    if (ask || ТекстПоиска.isEmpty()) {
        const QString selected = Text1->selectedPlainText();
        if (!selected.isEmpty()) ТекстПоиска = selected;
        const std::optional<QString> answer =
            dlg::input(QStringLiteral("Введите слово или фразу:"), QStringLiteral("Поиск"), ТекстПоиска);
        search = answer.value_or(QString());
    }
    ТекстПоиска = search;
    if (search.isEmpty()) return;
    Text1->setFocus();
    // The document's own text: a word is found across a line break of display.
    const std::optional<qsizetype> hit =
        editortext::findNext(Text1->toPlainText(), search, Text1->selectionStartChar());
    if (!hit) {
        dlg::message(QStringLiteral("Значение не найдено."), dlg::Buttons::Ok, dlg::Icon::Information);
        ТекстПоиска.clear();
        return;
    }
    Text1->setFocus();
    Text1->selectChars(*hit, search.size());
}

void frmEditor::ПоказатьНомерСтроки() {
    if (noteAt_ && *noteAt_ == selection()) return;
    status(QStringLiteral("Строка ") + QString::number(Text1->lineOfSelectionEnd()));
}

void frmEditor::РазмерШрифта(bool larger) {
    QFont f = Text1->font();
    const int size = std::clamp(f.pointSize() + (larger ? 2 : -2), kMinFont, kMaxFont);
    f.setPointSize(size);
    Text1->setFont(f);
}

void frmEditor::Отменить() {
    Text1->undo();
}

void frmEditor::Toolbar1_ButtonClick(const QString& key) {
    if (key == QLatin1String("New"))
        Создать();
    else if (key == QLatin1String("Open"))
        Открыть();
    else if (key == QLatin1String("Save") || key == QLatin1String("mSave")) {
        if (СохранитьФайл(sfl.isEmpty() ? QString() : shownPath()) && marked()) Заголовок();
    } else if (key == QLatin1String("mSaveAs"))
        СохранитьКак();
    else if (key == QLatin1String("Undo"))
        Отменить();
    else if (key == QLatin1String("Macro"))
        недоступно(QStringLiteral("Проверка электронного документа по XML-схеме"));
    else if (key == QLatin1String("keySign"))
        недоступно(QStringLiteral("Подписание электронного документа"));
    else if (key == QLatin1String("keyZip"))
        недоступно(QStringLiteral("Создание ZIP-архива"));
    else if (key == QLatin1String("keyUp"))
        РазмерШрифта(true);
    else if (key == QLatin1String("keyDown"))
        РазмерШрифта(false);
    else if (key == QLatin1String("keyFind"))
        Найти(true);
}

bool frmEditor::Form_KeyDown(int key, Qt::KeyboardModifiers modifiers) {
    modifiers &= ~Qt::KeypadModifier;
    const bool ctrl = modifiers == Qt::ControlModifier;
    if (ctrl && key == Qt::Key_N) {
        Создать();
        return false;
    }
    if (ctrl && key == Qt::Key_O) {
        Открыть();
        return true;
    }
    if (ctrl && key == Qt::Key_S) {
        Toolbar1_ButtonClick(QStringLiteral("Save"));
        return true;
    }
    if (ctrl && key == Qt::Key_F) {
        Найти(true);
        return false;
    }
    if (ctrl && key == Qt::Key_A) {
        Text1->selectAll(true);
        return true;
    }
    if (key == Qt::Key_F3 && !ctrl) {
        Найти(false);
        return false;
    }
    return false;
}

bool frmEditor::eventFilter(QObject* watched, QEvent* event) {
    if ((watched == Text1 || watched == Text1->viewport()) && event->type() == QEvent::KeyPress) {
        auto* k = static_cast<QKeyEvent*>(event);
        if (Form_KeyDown(k->key(), k->modifiers())) return true;
    }
    return QDialog::eventFilter(watched, event);
}
