/*
 * The address dialog builds its widgets in code, lays them out in twips for the current mode,
 * opens the classifier and splits a stored address (a list separated by apostrophes, read from XML
 * in modes 1–6) into its boxes. Levels 0–6 are combos backed by classifier rows: entering a level
 * refills its list when the fill key has changed, typing completes from the list, and leaving
 * validates the level and refines the codes, which may show the house line and resize the window.
 * OK hands the fields to ПодтвердитьАдрес and may write straight into the caller's fields. Every
 * other way out goes through reject. State shared by these methods: коды, уточнение, установлено,
 * строкиУровня, метки and сокращенные.
 */
#include "address/frmAdres.h"

#include "address/AddressCommands.h"
#include "address/AddressCompose.h"
#include "address/AddressElements.h"
#include "address/AddressLayout.h"
#include "address/AddressXml.h"
#include "address/RegionCodes.h"
#include "core/DialogState.h"
#include "core/DocumentState.h"
#include "core/Files.h"
#include "core/Text.h"
#include "definitions/AddressTypes.h"
#include "mainwindow/TextLimit.h"
#include "platform/Dialogs.h"
#include "platform/ProgramFolder.h"
#include "platform/Twips.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFileInfo>
#include <QFontMetrics>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>

#include <algorithm>

namespace {

// reject sets this caption back, because загрузить may have replaced it with one saying the
// classifier was not found.
const QString kCaption = QStringLiteral("Адрес");

QRect px(const МестоЭлемента& m) {
    return {ТвипыВПиксели(m.left), ТвипыВПиксели(m.top), ТвипыВПиксели(m.width), ТвипыВПиксели(m.height)};
}

// Geometry, visibility and enabled state are applied together, so each layout entry fully decides
// how its widget looks in the current mode.
void place(QWidget* w, const МестоЭлемента& m) {
    w->setGeometry(px(m));
    w->setVisible(m.visible);
    w->setEnabled(m.enabled);
}

// A caption keeps its designed place when its text fits there. A longer one
// grows to the left up to the control before it on its row, so that no word
// is cut (where even that is too narrow, its letters get smaller), and to as
// many lines as its words need, centred on its row.
void fitCaption(QLabel* label) {
    label->setFont(label->parentWidget()->font()); // as designed, before this mode's text
    const QString text = label->text();
    // The widest space-separated word is measured on one unbounded line, plus one pixel. That is
    // the narrowest width at which word wrapping cuts no word.
    const auto widestWord = [&text](const QFontMetrics& metrics) {
        int widest = 0;
        for (const QString& word : text.split(QLatin1Char(' '), Qt::SkipEmptyParts))
            widest = std::max(widest, metrics.boundingRect(QRect(0, 0, 100000, 1000), 0, word).width() + 1);
        return widest;
    };
    QRect r = label->geometry();
    if (widestWord(label->fontMetrics()) > r.width()) {
        // Without a control to the left on the same row, the caption may grow to 2 pixels from the
        // frame's edge.
        int leftmost = 2;
        for (QWidget* other : label->parentWidget()->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
            const QRect o = other->geometry();
            // Only visible non-label controls whose vertical extent overlaps the caption's row
            // limit it, kept 4 pixels clear, so captions never push against each other.
            if (other == label || other->isHidden() || qobject_cast<QLabel*>(other)) continue;
            if (o.right() < r.left() && o.bottom() >= r.top() && o.top() <= r.bottom())
                leftmost = std::max(leftmost, o.right() + 4);
        }
        // The right edge stays fixed and the left edge moves only as far as the widest word needs.
        // Example: right 199, widest word 150, nothing to the left gives left = max(2, 200 − 150)
        // = 50.
        r.setLeft(std::max(leftmost, r.right() + 1 - widestWord(label->fontMetrics())));
    }
    QFont font = label->font();
    // The font shrinks by half a point at a time and stops at 6 points, even if the widest word
    // still does not fit.
    while (widestWord(QFontMetrics(font)) > r.width() && font.pointSizeF() > 6)
        font.setPointSizeF(std::max(6.0, font.pointSizeF() - 0.5));
    label->setFont(font);
    const int needed =
        QFontMetrics(font).boundingRect(QRect(0, 0, r.width(), 100000), Qt::TextWordWrap, text).height();
    // The caption only ever grows, around its old middle. Example: top 10, height 20, needed 40
    // gives middle 20, top 0, height 40.
    if (needed > r.height()) {
        const int middle = r.top() + r.height() / 2;
        r.setTop(middle - needed / 2);
        r.setHeight(needed);
    }
    label->setGeometry(r);
}

// Multi-line boxes have no length limit of their own.
// The typing limit of a text box: an edit of the user's that makes the text
// longer than the limit is taken back; a text the window puts in (a stored
// address, a composed part) is never cut.
void limit(QPlainTextEdit* box, int characters) {
    // textChanged also fires for text the window sets. Focus tells typing apart, and only growth
    // past the limit is refused, so a long stored text can still be shortened by hand.
    QObject::connect(box, &QPlainTextEdit::textChanged, box, [box, characters] {
        const QString t = box->toPlainText();
        const QString before = box->property("typedBefore").toString();
        if (box->hasFocus() && t.size() > characters && t.size() > before.size()) {
            // Signals are blocked so that restoring the previous text does not re-enter this
            // handler. typedBefore keeps the last accepted text.
            QSignalBlocker block(box);
            box->setPlainText(before);
            box->moveCursor(QTextCursor::End);
            return;
        }
        box->setProperty("typedBefore", t);
    });
}

// Only the region, district, city, locality and street-like levels 0, 1, 2, 5 and 6 have
// classifier lists. Levels 3, 4 and 7–10 are typed freely.
bool hasList(int level) {
    return level == 0 || level == 1 || level == 2 || level == 5 || level == 6;
}

} // namespace

frmAdres::frmAdres(ВызовОкнаАдреса& call, const СвязьОкнаАдреса& link, ClassifierStore& store,
                   QWidget* parent)
    : QDialog(parent), вызов(call), связь(link), хранилище(store) {
    setObjectName(QStringLiteral("frmAdres"));
    setWindowTitle(kCaption);
    setWindowFlags(Qt::Dialog | Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint);
    // The object outlives closing, so its result members stay readable after the dialog ends.
    setAttribute(Qt::WA_DeleteOnClose, false);
    режим = call.режим;
    isOwner = call.isOwner;
    // Building must come first: загрузить lays out and fills the widgets created here.
    построить();
    загрузить();
}

void frmAdres::построить() {
    Frame1 = new QFrame(this);
    Frame1->setObjectName(QStringLiteral("Frame1"));
    chkRF = new QCheckBox(QStringLiteral("Российская Федерация"), Frame1);
    chkRF->setObjectName(QStringLiteral("chkRF"));
    chkRF->setChecked(true);
    // Each line box gets its length limit and the dialog as its event filter, so Enter moves on
    // and the focus handlers run.
    const auto line = [&](const char* name, int max) {
        auto* e = new QLineEdit(Frame1);
        e->setObjectName(QString::fromLatin1(name));
        установитьПредел(e)->limit = max;
        e->installEventFilter(this);
        return e;
    };
    Index1 = line("Index1", 6);
    Txt1 = line("Txt1", 11);
    Txt2 = line("Txt2", 20);
    txt3 = line("txt3", 11);
    txtNumberRoom = line("txtNumberRoom", 255);
    const auto text = [&](const char* name, int max) {
        auto* e = new QPlainTextEdit(Frame1);
        e->setObjectName(QString::fromLatin1(name));
        e->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
        e->setTabChangesFocus(true);
        e->installEventFilter(this);
        limit(e, max);
        return e;
    };
    Other = text("Other", 2500);
    Note = text("Note", 4000);
    Name_Cons = text("Name_Cons", 4000);
    // NoInsert keeps typed text out of the list. The filter sits on both the combo and its line
    // edit because focus events reach the combo while keys reach the edit.
    for (size_t i = 0; i < Com.size(); ++i) {
        auto* c = new QComboBox(Frame1);
        c->setObjectName(QStringLiteral("Com%1").arg(i));
        c->setEditable(true);
        установитьПредел(c);
        c->setInsertPolicy(QComboBox::NoInsert);
        c->setMaxVisibleItems(20);
        c->installEventFilter(this);
        c->lineEdit()->installEventFilter(this);
        Com[i] = c;
        const int level = int(i);
        // textEdited fires only for the user's typing, so Autozap's own setText does not start
        // another completion.
        connect(c->lineEdit(), &QLineEdit::textEdited, this, [this, level] { Com_Change(level); });
        connect(c, &QComboBox::activated, this, [this, level] { Com_Click(level); });
    }
    // The house, korpus, building and apartment offer their type words.
    for (int level = 7; level <= 10; ++level) {
        const ПарыТиповАдреса& pairs = ТипыАдресныхЭлементов2[size_t(level)];
        // The pairs alternate, and only every second entry, starting with the first, is offered as
        // an item, with "_ " before it.
        for (qsizetype p = 0; p < pairs.size(); p += 2)
            Com[size_t(level)]->addItem(QStringLiteral("_ ") + pairs[p]);
        // Adding items to an empty editable combo shows the first one; clearing the edit text
        // leaves the box empty.
        Com[size_t(level)]->setEditText(QString());
    }
    for (size_t i = 0; i < Label1.size(); ++i) {
        Label1[i] = new QLabel(Frame1);
        Label1[i]->setObjectName(QStringLiteral("Label1_%1").arg(i));
        Label1[i]->setWordWrap(true);
    }
    Label2 = new QLabel(Frame1);
    Label2->setObjectName(QStringLiteral("Label2"));
    Label2->setWordWrap(true);
    const auto button = [&](const char* name, const QString& caption) {
        auto* b = new QPushButton(caption, this);
        b->setObjectName(QString::fromLatin1(name));
        b->setAutoDefault(false);
        b->installEventFilter(this);
        return b;
    };
    clear = button("clear", QStringLiteral("Очистить"));
    PasteOther = button("PasteOther", QStringLiteral("Заполнить \"Иное\""));
    Command1 = button("Command1", QStringLiteral("ОК"));
    Command2 = button("Command2", QStringLiteral("Отмена"));
    connect(clear, &QPushButton::clicked, this, &frmAdres::clear_Click);
    connect(PasteOther, &QPushButton::clicked, this, &frmAdres::PasteOther_Click);
    connect(Command1, &QPushButton::clicked, this, &frmAdres::Command1_Click);
    connect(Command2, &QPushButton::clicked, this, &frmAdres::Command2_Click);
}

void frmAdres::разместить(bool withRF) {
    const РаскладкаОкнаАдреса w = раскладкаОкнаАдреса(режим, withRF);
    place(Frame1, w.Frame1);
    place(chkRF, w.chkRF);
    place(Index1, w.Index1);
    for (size_t i = 0; i < Com.size(); ++i)
        place(Com[i], w.Com[i]);
    place(Other, w.Other);
    place(Note, w.Note);
    place(Txt1, w.Txt1);
    place(Txt2, w.Txt2);
    place(txt3, w.txt3);
    place(Name_Cons, w.Name_Cons);
    place(txtNumberRoom, w.txtNumberRoom);
    place(Label2, w.Label2);
    for (size_t i = 0; i < Label1.size(); ++i) {
        place(Label1[i], w.Label1[i]);
        // The captions are set from the mode before fitting, because fitting depends on their
        // text.
        Label1[i]->setText(w.captions[i]);
    }
    // Fitting runs only after every control is placed, since it looks at the other controls on
    // each caption's row.
    for (QLabel* label : Label1)
        fitCaption(label);
    place(clear, w.clear);
    place(PasteOther, w.PasteOther);
    place(Command1, w.Command1);
    place(Command2, w.Command2);
    // The layout gives the outer size of the window. Taking the frame off gives the fixed client
    // size.
    setFixedSize(ТвипыВПиксели(w.windowWidth - РамкаОкнаШирина),
                 ТвипыВПиксели(w.windowHeight - РамкаОкнаВысота));
}

void frmAdres::загрузить() {
    const auto setting = [&](const char* key) {
        return связь.настройка ? связь.настройка(QString::fromUtf8(key)) : QString();
    };
    const QString path = ПутьККлассификатору(setting("ПутьККладр"), qEnvironmentVariable("ProgramFiles"),
                                             СистемнаяПапка(5), ПапкаПрограммы());
    // Whether the RF checkbox is shown decides the layout, and later all the height calculations,
    // so it is settled before anything is placed.
    флажокРФ = показатьФлажокРФ(ВерсияДокумента, режим);
    разместить(флажокРФ);

    // The region list is filled only when the classifier opens. Otherwise КлассификаторОткрыт
    // stays false and no level looks anything up, while the stored address is still shown.
    const ClassifierOpenResult opened = хранилище.open(path);
    if (opened.ok()) {
        ZapCombo(0, {LevelFill::Fill, regionRows(хранилище)});
        КлассификаторОткрыт = true;
    } else if (opened.tolerated()) {
        setWindowTitle(QStringLiteral("Адрес (классификатор не найден)"));
    } else {
        // The window still serves as a plain form, with the stored address in it.
        dlg::message(opened.description + QString::number(opened.number), dlg::Buttons::Ok,
                     dlg::Icon::Exclamation);
        setWindowTitle(QStringLiteral("Адрес (классификатор не найден)"));
    }

    коды = КодыАдреса();
    QString value = вызов.исходный;
    // In modes 1–6 the stored value is XML and is turned into the apostrophe list first. That
    // reading may also change chkRF.
    if (режим >= 1 && режим <= 6) value = ПрочитатьАдресXML(value);
    if (!value.isEmpty()) {
        // Positions 0–2 are the code, OKATO and index boxes, and 3–13 are the combos, in a fixed
        // order that is not the level order. The compact modes 2 and 4 skip positions 7–11 and
        // 14–16.
        const QStringList parts = value.split(u'\'');
        const auto part = [&](int i) { return i < parts.size() ? ОбрезатьПробелы(parts[i]) : QString(); };
        const bool compact = режим == 2 || режим == 4;
        Txt2->setText(part(0));
        Txt1->setText(part(1));
        Index1->setText(part(2));
        Com[0]->setEditText(part(3));
        Com[1]->setEditText(part(4));
        Com[2]->setEditText(part(5));
        Com[5]->setEditText(part(6));
        if (!compact) {
            Com[6]->setEditText(part(7));
            Com[7]->setEditText(part(8));
            Com[8]->setEditText(part(9));
            Com[10]->setEditText(part(10));
            Com[9]->setEditText(part(11));
        }
        Com[3]->setEditText(part(12));
        Com[4]->setEditText(part(13));
        if (!compact && режим != 6) показать(Note, part(14));
        if (!compact) {
            показать(Other, part(15));
            показать(Name_Cons, part(16));
        }
        // In modes 1–6 with at least 17 parts, txt3 takes part 16, the same slot that Name_Cons
        // reads in the full modes.
        if (режим >= 1 && режим <= 6 && parts.size() >= 17) txt3->setText(part(16));
        if (режим == 5) txtNumberRoom->setText(part(17));
        // The first part is the stored code, the same text as Txt2. Compact modes zero the street
        // code.
        коды.fromStoredCode(parts[0]);
        if (compact) коды.КодУлицы = QStringLiteral("0000");
    }
    // An address nobody changed keeps the codes it was stored with.
    уточнение.УточненныеКоды = коды.all();
    // These are the house, korpus and building texts as loaded, so that УточнитьКоды can tell
    // whether the user changed them.
    уточнение.tags = {Com[7]->currentText(), Com[8]->currentText(), Com[9]->currentText()};
    for (int level = 0; level < 7; ++level)
        установлено[size_t(level)] = установленныйУровень(коды, level, Com[size_t(level)]->currentText());

    // Name_Cons and its caption Label1[16] appear only in mode 0 when this window's owner equals
    // the main window's title. Otherwise the box is emptied so nothing from it is saved.
    const bool association = режим == 0 && открытоГлавным();
    Name_Cons->setVisible(association);
    Label1[16]->setVisible(association);
    if (!association) Name_Cons->clear();
    if (режим == 0) {
        // In mode 0 the building list loses its «_ литера» item. The typed text is saved and put
        // back, since removing an item can change it.
        const int litera = Com[9]->findText(QStringLiteral("_ литера"));
        if (litera >= 0) {
            const QString t = Com[9]->currentText();
            Com[9]->removeItem(litera);
            Com[9]->setEditText(t);
        }
    }
}

bool frmAdres::открытоГлавным() const {
    QString owner = isOwner, main = связь.заголовок ? связь.заголовок() : QString();
    // Asterisks are removed from both titles before they are compared. Without a title callback
    // the main title counts as empty.
    return УбратьЗвездочки(owner) == УбратьЗвездочки(main);
}

void frmAdres::ZapCombo(int i, const LevelFill& fill) {
    if (i < 0 || i > 6) return;
    QComboBox* c = Com[size_t(i)];
    // The typed text survives the clearing and comes back after the list is refilled.
    const QString remembered = c->currentText();
    c->clear();
    c->setEditText(QString());
    строкиУровня[size_t(i)].clear();
    if (fill.kind != LevelFill::Fill) return;
    // A list ends at its limit; the typed text and the key stay, so the
    // level works on with what was listed.
    const size_t count = std::min(fill.rows.size(), size_t(МаксимумЭлементовСписка));
    QStringList items;
    items.reserve(qsizetype(count));
    for (size_t r = 0; r < count; ++r)
        items << itemText(fill.rows[r]);
    c->addItems(items);
    // The rows are kept parallel to the listed items, so an item's index picks its classifier row.
    строкиУровня[size_t(i)].assign(fill.rows.begin(), fill.rows.begin() + std::ptrdiff_t(count));
    // No item is selected, so the typed text stays as it was. Selecting it all lets the next
    // keystroke replace it.
    c->setCurrentIndex(-1);
    c->setEditText(remembered);
    c->lineEdit()->selectAll();
    // This records the fill key the list was built for. Com_GotFocus refills the level when the
    // codes have since moved on.
    метки[size_t(i)] = коды.КлючЗаполнения();
}

void frmAdres::ЗаполнитьУровень(int level) {
    // Level 0 is filled only once, in загрузить.
    if (!КлассификаторОткрыт || !hasList(level) || level == 0) return;
    std::array<QString, 7> texts;
    for (size_t i = 0; i < texts.size(); ++i)
        texts[i] = Com[i]->currentText();
    const auto& rows = строкиУровня[size_t(level)];
    const LevelFill fill =
        ::ЗаполнитьУровень(хранилище, level, коды, texts, rows.empty() ? QString() : rows[0].CODE);
    if (fill.kind != LevelFill::Keep) ZapCombo(level, fill);
}

void frmAdres::Autozap(int k) {
    if (!hasList(k)) return;
    QComboBox* c = Com[size_t(k)];
    const QString typed = c->currentText();
    QStringList items;
    for (int i = 0; i < c->count(); ++i)
        items << c->itemText(i);
    // ::Autozap gives the index of the item that completes the typed text, or a negative value
    // when none does.
    const int found = ::Autozap(items, typed);
    if (found < 0 || typed.isEmpty()) return;
    const QString item = items[found];
    c->lineEdit()->setText(item);
    // The whole item is shown and the part after the typed text is selected, so the next keystroke
    // overwrites the suggestion. Example: «Мос» against «Москва г» (8 letters) gives
    // setSelection(8, −5), which selects «ква г».
    c->lineEdit()->setSelection(int(item.size()), -int(item.size() - typed.size()));
}

QString frmAdres::RegionCod(const QString& name) {
    return addressWindow::RegionCod(name);
}
QString frmAdres::RegionCod2(const QString& name) {
    return addressWindow::RegionCod2(name);
}
QString frmAdres::ЗаписатьАдресXML() {
    return addressWindow::ЗаписатьАдресXML(поля(), режим);
}
QString frmAdres::ЗаписатьАдресLocation() {
    return addressWindow::ЗаписатьАдресLocation(СоставитьАдрес(поля(), режим).список);
}

QString frmAdres::ПрочитатьАдресXML(const QString& stored) {
    // The checkbox goes in and comes back through a local, because reading the stored XML can
    // change it.
    bool checked = chkRF->isChecked();
    const QString list = addressWindow::ПрочитатьАдресXML(stored, режим, checked);
    chkRF->setChecked(checked);
    return list;
}

void frmAdres::Com_GotFocus(int level) {
    if (level < 0 || level > 6) return;
    if (метки[size_t(level)] != коды.КлючЗаполнения()) ЗаполнитьУровень(level);
}

void frmAdres::Com_Change(int level) {
    if (hasList(level)) Autozap(level);
}

void frmAdres::Com_Click(int level) {
    if (!hasList(level)) return;
    // Leaving a box whose text is an item of its list also activates the
    // item: a level the user did not change keeps the codes.
    if (установленныйУровень(коды, level, Com[size_t(level)]->currentText()) == установлено[size_t(level)])
        return;
    int deepest = -1;
    for (int l = 6; l >= 0; --l)
        if (!Com[size_t(l)]->currentText().isEmpty()) {
            deepest = l;
            break;
        }
    if (deepest < 0) {
        Index1->clear(), Txt2->clear(), Txt1->clear();
        return;
    }
    // A deeper level still holding text keeps the boxes: leaving the level
    // refines the codes anyway.
    if (deepest != level) return;
    // The index is −1 when the text is not an item of the list. Otherwise the chosen row's INDEX,
    // CODE and OCATD fill the index, code and OKATO boxes.
    const int i = Com[size_t(level)]->currentIndex();
    const auto& rows = строкиУровня[size_t(level)];
    if (i < 0 || size_t(i) >= rows.size()) return;
    Index1->setText(rows[size_t(i)].INDEX);
    Txt2->setText(rows[size_t(i)].CODE);
    Txt1->setText(rows[size_t(i)].OCATD);
}

void frmAdres::Com_Validate(int level) {
    if (КлассификаторОткрыт && hasList(level)) {
        QStringList items, codes;
        // The items and codes are built as parallel lists from the level's rows, so the matched
        // item's position gives its code.
        for (const ClassifierRow& r : строкиУровня[size_t(level)])
            items << itemText(r), codes << r.CODE;
        УточнитьГруппуУровня(коды, level, items, codes, Com[size_t(level)]->currentText(),
                             установлено[size_t(level)]);
    }
    // List levels and the house, korpus and building levels 7–9 refine the codes when left. The
    // apartment level 10 does not.
    if (hasList(level) || (level >= 7 && level <= 9)) УточнитьКоды();
}

void frmAdres::УточнитьКоды() {
    // The three code boxes go in and come back possibly changed. They are written back only when
    // the refinement ran.
    КодыПолей boxes{Index1->text(), Txt1->text(), Txt2->text()};
    const ИтогУточнения r =
        ::УточнитьКоды(хранилище, КлассификаторОткрыт, режим, коды, уточнение, Com[6]->currentText(),
                       {Com[7]->currentText(), Com[8]->currentText(), Com[9]->currentText()}, boxes);
    if (!r.ran) return;
    Index1->setText(boxes.Index1);
    Txt1->setText(boxes.Txt1);
    Txt2->setText(boxes.Txt2);
    // An unset visibility leaves the house line as it was.
    if (r.label2Visible) {
        Label2->setText(r.label2);
        Label2->setVisible(*r.label2Visible);
    }
    // The compact modes keep their height.
    if (режим == 2 || режим == 4) return;
    const bool shown = !Label2->isHidden();
    // The house line is at least 285 twips high and grows to what its wrapped text needs. With the
    // RF checkbox it sits 400 twips below the top of the building combo.
    int height = 285;
    if (shown) {
        const int needed = qRound(ПикселиВТвипыЧисло(Label2->heightForWidth(Label2->width())));
        height = std::max(height, needed);
        Label2->resize(Label2->width(), ТвипыВПиксели(height));
        if (флажокРФ)
            Label2->move(Label2->x(), ТвипыВПиксели(раскладкаОкнаАдреса(режим, true).Com[9].top + 400));
    }
    const РазмерыОкнаАдреса s = размерыСоСпискомДомов(shown, height, флажокРФ);
    Frame1->resize(Frame1->width(), ТвипыВПиксели(s.frameHeight));
    for (QPushButton* b : {clear, PasteOther, Command1, Command2})
        b->move(b->x(), ТвипыВПиксели(s.buttonsTop));
    setFixedHeight(ТвипыВПиксели(s.windowHeight - РамкаОкнаВысота));
}

void frmAdres::высотаБезСпискаДомов() {
    // The heights of the window as designed (75 twips less than after a house lookup).
    Label2->hide();
    // The RF checkbox adds 360 twips to every height. Without it the frame is 4215, the buttons
    // stand at 4320 and the window is 5040 twips high.
    const int extra = флажокРФ ? 360 : 0;
    Frame1->resize(Frame1->width(), ТвипыВПиксели(4215 + extra));
    for (QPushButton* b : {clear, PasteOther, Command1, Command2})
        b->move(b->x(), ТвипыВПиксели(4320 + extra));
    setFixedHeight(ТвипыВПиксели(5040 + extra - РамкаОкнаВысота));
}

ПоляАдреса frmAdres::поля() const {
    ПоляАдреса b;
    for (size_t i = 0; i < Com.size(); ++i)
        b.Com[i] = Com[i]->currentText();
    b.Index1 = Index1->text();
    b.Txt1 = Txt1->text();
    b.Txt2 = Txt2->text();
    b.txt3 = txt3->text();
    b.txtNumberRoom = txtNumberRoom->text();
    b.Other = текстПоля(Other);
    b.Note = текстПоля(Note);
    b.Name_Cons = текстПоля(Name_Cons);
    // chkRFShown reflects whether the checkbox is hidden, not whether it is checked.
    b.chkRFShown = !chkRF->isHidden();
    b.chkRF = chkRF->isChecked();
    return b;
}

void frmAdres::показать(QPlainTextEdit* box, const QString& text) {
    // An empty answer means the text is shown whole and stays editable. Otherwise only its start
    // is shown, read-only, with the last shown line as the tooltip.
    const QString shown = НачалоДлинногоТекста(text);
    if (shown.isEmpty()) {
        box->setPlainText(text);
        return;
    }
    box->setPlainText(shown);
    box->setReadOnly(true);
    box->setToolTip(shown.mid(shown.lastIndexOf(u'\n') + 1));
    // The full text is kept along with exactly what the box now displays, so that текстПоля can
    // compare the two later.
    сокращенные[box] = {text, box->toPlainText()};
}

QString frmAdres::текстПоля(const QPlainTextEdit* box) const {
    QString text = box->toPlainText();
    // A box cut for display that still shows what it was given stands for the stored text.
    if (const auto it = сокращенные.find(box); it != сокращенные.end() && text == it->second.shown)
        return it->second.stored;
    // Line breaks go back to CR LF for storing.
    return text.replace(u'\n', QStringLiteral("\r\n"));
}

void frmAdres::Command1_Click() {
    const ИтогПодтверждения r = ПодтвердитьАдрес(поля(), режим, открытоГлавным());
    // The results are copied to the call even when the address is not accepted.
    вызов.новыйТекст = r.АдресНовыйТекст;
    вызов.новоеЗначение = r.АдресНовоеЗначение;
    ЗначениеВыбора = r.ЗначениеВыбора;
    if (!r.принят) return;
    // A direct write puts the value in before the text, and only when a write callback exists.
    if (r.прямаяЗапись && связь.записатьПоле) {
        связь.записатьПоле(вызов.полеЗначения, r.АдресНовоеЗначение);
        связь.записатьПоле(вызов.полеТекста, ТекстАдресаДляПоля(r.АдресНовыйТекст));
    }
    вызов.записаноОкном = r.прямаяЗапись;
    // OK leaves −1 and every other way out leaves 0. закрывается is set before closing, so focus
    // loss and deactivation during the close run no validation.
    РезультатДиалога = -1;
    закрывается = true;
    accept();
}

void frmAdres::Command2_Click() {
    reject();
}

// Cancel, Escape, the title bar's close button and loss of activation all end here.
void frmAdres::reject() {
    // Every way out but OK leaves the caller's value alone.
    setWindowTitle(kCaption);
    РезультатДиалога = 0;
    закрывается = true;
    QDialog::reject();
}

void frmAdres::clear_Click() {
    // Index1 is emptied together with the code boxes.
    for (QLineEdit* e : {Index1, Txt1, Txt2, txt3})
        e->clear();
    for (QPlainTextEdit* e : {Other, Note, Name_Cons}) {
        e->clear();
        // Shortened boxes become editable again, and their stored texts are forgotten, so the
        // cleared boxes save just what is typed next.
        e->setReadOnly(false);
        e->setToolTip(QString());
    }
    сокращенные.clear();
    // Only the combos' texts are emptied; their lists stay.
    for (QComboBox* c : Com)
        c->setEditText(QString());
}

void frmAdres::PasteOther_Click() {
    const auto setting = [&](const char* key) {
        return связь.настройка ? связь.настройка(QString::fromUtf8(key)) : QString();
    };
    // The settings are read again on every click. АдресНеБезПреф is true unless its setting is
    // "1".
    АдресНеБезПреф = setting("МПАдресБезПреф") != QStringLiteral("1");
    const bool prefix = setting("МПАдресПреф") == QStringLiteral("1");
    if (dlg::message(
            QStringLiteral("Перенести введенный адрес в реквизит \"Иное\"?\nВ реквизит \"Иное\" вводится "
                           "дополнительная или уточняющая информация об адресе объекта учета, а в "
                           "\"Неформализованное описание\" - местоположение объекта, если отсутствует акт "
                           "органа власти или местного самоуправления о присвоении адреса.\nПродолжить?"),
            dlg::Buttons::YesNo, dlg::Icon::Question) != dlg::Answer::Yes)
        return;
    QStringList parts;
    for (size_t level = 0; level < Com.size(); ++level) {
        QString t = Com[level]->currentText();
        // When either setting asks for it, each level's text is normalised and its type word moved
        // before the parts are joined.
        if (prefix || АдресНеБезПреф)
            t = ОбрезатьПробелы(ПеренестиТипАдреса(
                НормализоватьАдресныйЭлемент(ОбрезатьПробелы(t), int(level)), АдресНеБезПреф));
        // Empty and "-" levels are skipped, and every combo is emptied, including the skipped
        // ones. Example: «Москва г», «-», «Ленина ул» give «Москва г, Ленина ул».
        if (!t.isEmpty() && t != QStringLiteral("-")) parts << t;
        Com[level]->setEditText(QString());
    }
    Txt1->clear();
    Txt2->clear();
    Other->setPlainText(parts.join(QStringLiteral(", ")));
    // The index box keeps its text. The house line is hidden and the designed heights are
    // restored.
    высотаБезСпискаДомов();
}

int frmAdres::уровеньКомбо(const QObject* o) const {
    for (size_t i = 0; i < Com.size(); ++i)
        if (o == Com[i] || o == Com[i]->lineEdit()) return int(i);
    return -1;
}

void frmAdres::перейтиДальше(QWidget* from) {
    const bool compact = режим == 2 || режим == 4;
    QWidget* to = nullptr;
    const int level = уровеньКомбо(from);
    // Enter follows the form's order. In the compact modes, levels 0–4 go to the next combo, 5
    // goes to Txt1 and deeper levels go nowhere. In the full modes, levels 0–9 go to the next
    // combo and 10 goes to Other.
    if (from == Index1)
        to = Com[0];
    else if (level >= 0 && compact)
        to = level <= 4   ? static_cast<QWidget*>(Com[size_t(level + 1)])
             : level == 5 ? static_cast<QWidget*>(Txt1)
                          : nullptr;
    else if (level >= 0)
        to = level <= 9 ? static_cast<QWidget*>(Com[size_t(level + 1)]) : Other;
    else if (from == Txt1)
        to = Txt2;
    else if (from == Txt2)
        to = режим >= 1 && режим <= 6 ? static_cast<QWidget*>(txt3) : Name_Cons;
    else if (from == txt3)
        to = Command1;
    // A hidden or disabled target leaves the focus where it is.
    if (to && to->isVisible() && to->isEnabled()) to->setFocus(Qt::TabFocusReason);
}

bool frmAdres::eventFilter(QObject* watched, QEvent* event) {
    const int level = уровеньКомбо(watched);
    auto* widget = qobject_cast<QWidget*>(watched);
    switch (event->type()) {
    case QEvent::FocusIn: {
        const auto reason = static_cast<QFocusEvent*>(event)->reason();
        // Focus that moves for a drop-down or a window switch is ignored, so opening a list or
        // switching windows neither refills nor validates a level.
        if (reason == Qt::PopupFocusReason || reason == Qt::ActiveWindowFocusReason) break;
        // The focus handler runs on the combo itself, not on its line edit.
        if (level >= 0 && watched == Com[size_t(level)]) Com_GotFocus(level);
        if (watched == Index1) Index1->selectAll();
        for (QLineEdit* e : {Txt1, Txt2, txt3})
            if (watched == e && !e->text().isEmpty()) e->selectAll();
        for (QPlainTextEdit* e : {Other, Note})
            if (watched == e && !e->toPlainText().isEmpty()) e->selectAll();
        break;
    }
    case QEvent::FocusOut: {
        const auto reason = static_cast<QFocusEvent*>(event)->reason();
        if (reason == Qt::PopupFocusReason || reason == Qt::ActiveWindowFocusReason || закрывается) break;
        // Leaving a level validates it before a clicked button acts.
        if (level >= 0 && watched == Com[size_t(level)]) Com_Validate(level);
        break;
    }
    case QEvent::KeyPress: {
        auto* key = static_cast<QKeyEvent*>(event);
        // Escape in any watched widget closes the window, and the key is consumed.
        if (key->key() == Qt::Key_Escape) {
            reject();
            return true;
        }
        // Enter moves on everywhere except in multi-line boxes and buttons. A combo's line edit
        // moves from its combo.
        if ((key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) && widget &&
            !qobject_cast<QPlainTextEdit*>(watched) && !qobject_cast<QPushButton*>(watched)) {
            перейтиДальше(level >= 0 ? Com[size_t(level)] : widget);
            return true;
        }
        if (key->key() == Qt::Key_Backspace && level >= 0 && watched == Com[size_t(level)]->lineEdit()) {
            // After a completion Backspace takes the suggested tail and the last typed letter.
            QLineEdit* e = Com[size_t(level)]->lineEdit();
            const QString selected = e->selectedText();
            // With a completion showing, the selection is widened by one letter and the default
            // Backspace then deletes it. Example: «Москва г» with «ква г» selected gives n = 6, so
            // «сква г» goes and «Мо» remains. When all the text is selected, the default Backspace
            // acts alone.
            if (selected != e->text()) {
                const int n = int(selected.size()) + 1, len = int(e->text().size());
                if (len >= n) e->setSelection(len, -n);
            }
        }
        break;
    }
    default:
        break;
    }
    // Except for Escape and Enter, every event goes on to its widget as usual.
    return QDialog::eventFilter(watched, event);
}

void frmAdres::changeEvent(QEvent* event) {
    QDialog::changeEvent(event);
    // Only deactivation of the visible window while it is not closing is considered.
    if (event->type() != QEvent::ActivationChange || isActiveWindow() || закрывается || !isVisible()) return;
    // Another window of the program took over: the address window closes.
    // Its own message boxes, and other programs, do not count.
    QWidget* active = QApplication::activeWindow();
    if (!active || active == this || qobject_cast<QMessageBox*>(active) || isAncestorOf(active)) return;
    reject();
}
