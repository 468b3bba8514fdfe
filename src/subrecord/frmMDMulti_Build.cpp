// The sub-record editor's field controls: built per section copy from the
// definition arrays, reached by field id, and shown one under another.
#include "subrecord/frmMDMulti.h"

#include "core/Combos.h"
#include "core/GridHelpers.h"
#include "core/Text.h"
#include "mainwindow/Form1.h"
#include "mainwindow/TextLimit.h"
#include "platform/DatePicker.h"
#include "platform/FlexGrid.h"
#include "platform/ImageCombo.h"
#include "platform/ProgramFolder.h"
#include "platform/TabStrip.h"
#include "platform/ToolBarEx.h"
#include "platform/Twips.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <cmath>

namespace {

constexpr OleColor kHighlight = 0xC0FFFF;      // light yellow
constexpr OleColor kWindowBack = 0x80000005;   // system window background
constexpr OleColor kButtonText = 0x80000012;   // fixed cells of an added copy
constexpr OleColor kButtonShadow = 0x80000010; // fixed cells of a placeholder copy

// Halves to even, as the widths have always been rounded.
int кЦелому(double v) {
    // std::nearbyint follows the current rounding mode, which by default rounds halves to even:
    // 2.5 gives 2 and 3.5 gives 4.
    return int(std::nearbyint(v));
}

// Only the Base role changes, so the fill behind the text of an edit, text box or list changes and
// the palette's other roles stay as they are.
void setBackground(QWidget* w, OleColor color) {
    QPalette p = w->palette();
    p.setColor(QPalette::Base, colorFromOle(color));
    w->setPalette(p);
}

// These are the exact, case-sensitive kinds that buildField gives a one-line or multi-line text
// box, perhaps with a side button.
bool текстовыйВид(const QString& t) {
    static const QStringList kinds = {
        QStringLiteral("Текст"),  QStringLiteral("ТекстДата"), QStringLiteral("Обзор"),
        QStringLiteral("Шрифт"),  QStringLiteral("Цвет"),      QStringLiteral("Исправить"),
        QStringLiteral("ТекстН"), QStringLiteral("Пароль"),    QStringLiteral("Выбор")};
    return kinds.contains(t);
}

} // namespace

// ---- field access ----

ЭлементПоля frmMDMulti::Элемент(int id, int n) const {
    // The result stays empty, with no control and not computed, for an id out of range, an unknown
    // n or a kind that has no control.
    ЭлементПоля e;
    if (id < 0 || id >= 10 * ЭлементовВНаборе) return e;
    // The definition row comes from the id, and the same row serves every copy of the field.
    const int r = РазобратьНомерПоля(id).строка;
    const QString t = ОпределенияПодзаписи::ячейка(опр.sEM, r);
    // This is a side effect of a const lookup: any request for a grid row sets tblM, whatever n
    // is.
    if (t == QStringLiteral("Таблица")) tblM = true;
    // n picks the control: 1 is the caption label, 2 the hint label, 3 the side button and 0 the
    // input control, which depends on the kind.
    switch (n) {
    case 1:
        e.control = Label.at(id);
        return e;
    case 2:
        e.control = LabelH.at(id);
        return e;
    case 3:
        e.control = Cmd.at(id);
        return e;
    case 0:
        break;
    default:
        return e;
    }
    // The collection is chosen by the family that СемействоВида gives for the kind and the row's
    // iHM cell, so one kind can live in Text or TextM.
    switch (СемействоВида(t, ОпределенияПодзаписи::ячейка(опр.iHM, r))) {
    case СемействоВвода::Text:
        e.control = Text.at(id);
        break;
    case СемействоВвода::TextM:
        e.control = TextM.at(id);
        break;
    // In the Label family the caption label itself is the input control.
    case СемействоВвода::Label:
        e.control = Label.at(id);
        break;
    case СемействоВвода::Line:
        e.control = Line.at(id);
        break;
    case СемействоВвода::FG:
        e.control = FG.at(id);
        break;
    case СемействоВвода::Cm:
        e.control = Cm.at(id);
        break;
    case СемействоВвода::DT:
        e.control = DT.at(id);
        break;
    case СемействоВвода::Ch:
        e.control = Ch.at(id);
        break;
    case СемействоВвода::Расчет:
        // The editor keeps no computed values: an empty text.
        e.computed = true;
        break;
    case СемействоВвода::Нет:
        break;
    }
    return e;
}

QWidget* frmMDMulti::ЭлементУправления(int id, int n) const {
    return Элемент(id, n).control;
}

// The control is mapped back to its field id through its "Index" property and its object name; the
// result is -1 for null or for an Index that is not an integer.
int frmMDMulti::ЭлементНомер(const QObject* control) const {
    if (!control) return -1;
    const QVariant index = control->property("Index");
    bool ok = false;
    const int k = index.toInt(&ok);
    if (!index.isValid() || !ok) return -1;
    return НомерЧленаСемейства(control->objectName(), k);
}

// Only side buttons whose id is below ЭлементовВНаборе are hidden; the others keep their
// visibility, and the text editor also loses its length limit.
void frmMDMulti::УбратьКнопки() {
    Cmd.forEach([](int id, QPushButton* b) {
        if (id < ЭлементовВНаборе) b->hide();
    });
    txtEdit->hide();
    установитьПредел(txtEdit)->limit = БезПредела;
}

// ---- dictionaries ----

void frmMDMulti::ЗаполнитьСправочник(QComboBox* list, const QString& id) {
    if (!list) return;
    list->clear();
    // A list of all documents under a non-empty filtrDoc is built fresh on every call, because its
    // items depend on the filter.
    const bool filtered = !filtrDoc.isEmpty() && id.contains(QStringLiteral("dAllDocuments"));
    ЭлементыСписка own;
    // items points either at the local filtered list or at the cached entry in опр.
    const ЭлементыСписка* items = &own;
    if (filtered) {
        own = ЭлементыСправочникаM(опр.справочники, id, filtrDoc);
    } else {
        // Unfiltered lists are built once per id and cached in опр.спискиБезФильтра, so later
        // fills of any list with the same id reuse them.
        auto it = опр.спискиБезФильтра.constFind(id);
        if (it == опр.спискиБезФильтра.constEnd())
            it = опр.спискиБезФильтра.insert(id, ЭлементыСправочникаM(опр.справочники, id, QString()));
        items = &it.value();
    }
    ЗаполнитьКомбоЭлементами(*list, *items);
}

QString frmMDMulti::НайтиВКлассификатореТекст(const QString& code, const QString& id) const {
    return НайтиВКлассификатореТекстM(опр.справочники, code, id);
}

QString frmMDMulti::КодИзСправочника(const QString& text, const QString& id) const {
    return ::КодИзСправочника(опр.справочники, text, id);
}

QString frmMDMulti::ТекстИзСправочника(const QString& value, const QString& id) const {
    return ::ТекстИзСправочника(опр.справочники, value, id);
}

// ---- building ----

double frmMDMulti::рабочаяШирина() const {
    // The form's width in twips, less 975, is the width that columns are shared out of; with a
    // width of 9975 twips, W is 9000.
    return float(ПикселиВТвипыЧисло(width()) - 975);
}

bool frmMDMulti::копияПоказывается(int s, int j, bool& stopAfter) const {
    // A section with no recorded copies still counts one, and only the count lookup clamps the
    // section index.
    const int count = std::max(ЧислоЭкземпляровM[size_t(std::clamp(s, 0, ЧислоРазделовМакс - 1))], 1);
    stopAfter = false;
    // A copy marked as added is always shown.
    if (ЭкземплярДобавленM.at(j, s)) return true;
    // If any other copy is marked as added, this unmarked copy is hidden: with 3 copies and only
    // copy 2 added, copies 1 and 3 return false.
    for (int k = 1; k <= count; ++k)
        if (k != j && ЭкземплярДобавленM.at(k, s)) return false;
    // When no copy is added, the first one checked is shown alone and stopAfter ends the caller's
    // loop.
    stopAfter = true; // the placeholder copy
    return true;
}

void frmMDMulti::СоздатьЭлементыРаздела(bool bAdd, int iRz) {
    // W is read once, so every column of this build is sized against the same width.
    const double W = рабочаяШирина();
    // One counter runs through every field of the build, so the tab order follows the order in
    // which fields are built.
    int tabIndex = 0;
    // For section s, each is called with every copy that копияПоказывается lets through, and the
    // loop stops after a placeholder.
    auto copies = [&](int s, auto&& each) {
        if (s < 0 || s >= ЧислоРазделовМакс) return;
        const int count = std::max(ЧислоЭкземпляровM[size_t(s)], 1);
        for (int j = 1; j <= count; ++j) {
            bool stop = false;
            if (!копияПоказывается(s, j, stop)) continue;
            each(j);
            if (stop) break;
        }
    };

    // Field controls: rows outside, copies inside.
    if (!bAdd) {
        // On a full build every definition row gets a field in each shown copy; the id is
        // (copy-1)*1000+row, so row 7 of copy 2 is 1007.
        for (int r = 0; r < опр.ЧислоСтрок(); ++r)
            copies(опр.НомерРаздела(опр.sRM[r]), [&](int j) { buildField((j - 1) * 1000 + r, r, tabIndex); });
    } else if (iRz >= 0 && iRz < ЧислоРазделовМакс) {
        // When adding, the newest copy is the current count of section iRz, and only that
        // section's rows are built, from its first row up to the next section's first row.
        const int copy = ЧислоЭкземпляровM[size_t(iRz)];
        for (int r = опр.ПерваяСтрокаРазделаM[size_t(iRz)]; r < опр.ПерваяСтрокаРазделаM[size_t(iRz) + 1];
             ++r)
            buildField((copy - 1) * 1000 + r, r, tabIndex);
    }

    // Grid columns.
    if (!bAdd) {
        for (int c = 0; c < опр.ЧислоГраф(); ++c) {
            // The definition row that owns column c is found from the column's sRtM value.
            const int r = опр.НомерЗакладки(опр.sRtM[c]);
            // A column of width "-1" is never added to a grid, nor is a column whose owning row is
            // not found.
            if (опр.iWtM[c] == QStringLiteral("-1") || r < 0) continue;
            copies(опр.НомерРаздела(опр.sRM[r]), [&](int j) {
                if (FlexGrid* g = FG.at((j - 1) * 1000 + r)) appendColumn(*g, c, j, W, false);
            });
            // A column whose ICmm is "10" gets one hidden editable list, kept in CmT under the
            // column index and shared by all copies; it is created only once.
            if (опр.ICmm[c] == QStringLiteral("10") && !CmT.contains(c)) {
                auto* list = new QComboBox(Frame1);
                list->setObjectName(QStringLiteral("CmT"));
                list->setProperty("Index", c);
                list->setEditable(true);
                list->hide();
                list->clearEditText();
                CmT.insert(c, list);
            }
        }
    } else if (iRz >= 0 && iRz < ЧислоРазделовМакс) {
        const int copy = ЧислоЭкземпляровM[size_t(iRz)];
        for (int r = опр.ПерваяСтрокаРазделаM[size_t(iRz)]; r < опр.ПерваяСтрокаРазделаM[size_t(iRz) + 1];
             ++r) {
            // Only grid rows of the added section get columns, and only in the newest copy's grid,
            // with newest set so that earlier widths may carry over.
            if (опр.sEM[r] != QStringLiteral("Таблица")) continue;
            FlexGrid* g = FG.at((copy - 1) * 1000 + r);
            // A grid's columns are the run that starts at НомерНачальныйТаблицы for the row's sIM
            // and lasts while sRtM still matches; a start that is not found becomes 0.
            const int c0 = std::max(опр.НомерНачальныйТаблицы(опр.sIM[r]), 0);
            for (int c = c0; c < опр.ЧислоГраф() && опр.sRtM[c] == опр.sIM[r]; ++c)
                if (g && опр.iWtM[c] != QStringLiteral("-1")) appendColumn(*g, c, copy, W, true);
        }
    }

    // Tabs, rebuilt from nothing.
    TS1->Clear();
    for (int s = 0; s < опр.ЧислоРазделов(); ++s)
        copies(s, [&](int j) {
            QString caption = опр.ИменаВкладокM[s];
            if (j >= 2) caption += QStringLiteral(" (") + QString::number(j) + u')';
            TS1->Add(caption, опр.КлючиРазделовM[s]);
        });

    // Lists open only after the controls exist; the grid lists open only on a full build.
    ОткрытьСписки(bAdd, iRz);
    if (!bAdd) ОткрытьСпискиТаблиц();
    ПодсказкиЗакладок();
}

void frmMDMulti::buildField(int id, int r, int& tabIndex) {
    const QString t = опр.sEM[r];
    // The row is read-only when its redM cell is 1; its fill is highlighted when its iCcM cell is
    // 1.
    const bool disabled = ЧислоЯчейки(опр.redM[r]) == 1;
    const OleColor back = ЧислоЯчейки(опр.iCcM[r]) == 1 ? kHighlight : kWindowBack;
    const QString maxLen = опр.kolSimvM[r];
    // own is applied only to a newly created control: it hides the control, records it in
    // поляОкна_ and hooks it for change tracking.
    auto own = [this](QWidget* w) {
        w->hide();
        поляОкна_.append(w);
        подключитьИзменения(w);
    };
    // Each call takes the next tab index, even for a reused control, so a rebuild numbers the tab
    // order again.
    auto order = [&](QWidget* w) { w->setProperty("TabIndex", tabIndex++); };

    if (текстовыйВид(t)) {
        QWidget* box = nullptr;
        // ТекстН, and any text kind whose iHM cell is "1", gets a one-line edit; the other text
        // kinds get a multi-line box.
        const bool single = t == QStringLiteral("ТекстН") || опр.iHM[r] == QStringLiteral("1");
        int limit = -1; // -1: the template's own
        // Текст and ТекстДата take their limit from kolSimvM, with empty read as 0; ТекстН and
        // Исправить get no limit; the remaining text kinds keep -1.
        if (t == QStringLiteral("Текст") || t == QStringLiteral("ТекстДата"))
            limit = ПределДлины(maxLen.isEmpty() ? 0 : ЧислоЯчейки(maxLen));
        else if (t == QStringLiteral("ТекстН") || t == QStringLiteral("Исправить"))
            limit = БезПредела;
        if (single) {
            auto* le = Text.at(id);
            // A control that already exists for this id is reused, and only its text and settings
            // are reset.
            if (!le) {
                le = new QLineEdit(Frame1);
                Text.put(id, le);
                own(le);
            }
            order(le);
            le->setText(QString());
            установитьПредел(le)->limit = ПределДлины(limit); // typing stops there; a stored text stays whole
            if (t == QStringLiteral("Пароль")) le->setEchoMode(QLineEdit::Password);
            box = le;
        } else {
            auto* te = TextM.at(id);
            if (!te) {
                te = new QPlainTextEdit(Frame1);
                TextM.put(id, te);
                own(te);
            }
            order(te);
            te->setPlainText(QString());
            // A multi-line box gets its limit only as a "MaxLength" property, and only when the
            // limit is positive.
            if (limit > 0) te->setProperty("MaxLength", limit);
            box = te;
        }
        setBackground(box, back);
        if (t == QStringLiteral("ТекстН") || t == QStringLiteral("Исправить"))
            box->setProperty("hiddenBox", true);
        // The side-button caption depends on the kind; Текст, ТекстДата, ТекстН and Пароль get no
        // button.
        QString buttonText;
        if (t == QStringLiteral("Исправить"))
            buttonText = QStringLiteral("Заполнить");
        else if (t == QStringLiteral("Обзор") || t == QStringLiteral("Шрифт") || t == QStringLiteral("Цвет"))
            buttonText = t + QStringLiteral("...");
        else if (t == QStringLiteral("Выбор"))
            buttonText = QStringLiteral("Выбрать...");
        if (!buttonText.isEmpty()) {
            auto* b = Cmd.at(id);
            if (!b) {
                b = new QPushButton(Frame1);
                b->setAutoDefault(false);
                Cmd.put(id, b);
                own(b);
                // The button's id is looked up at click time through ЭлементНомер, not captured
                // when the button is made.
                connect(b, &QPushButton::clicked, this, [this, b] { КнопкаПоля(ЭлементНомер(b)); });
            }
            order(b);
            b->setText(buttonText);
            // A Выбор button stays enabled even when the row is read-only.
            b->setEnabled(!disabled || t == QStringLiteral("Выбор"));
        }
    } else if (t == QStringLiteral("ГалочкаДа") || t == QStringLiteral("ГалочкаНет")) {
        auto* c = Ch.at(id);
        if (!c) {
            c = new QCheckBox(Frame1);
            Ch.put(id, c);
            own(c);
        }
        order(c);
        // ГалочкаДа starts checked and ГалочкаНет starts unchecked.
        c->setChecked(t.toUpper() == QStringLiteral("ГАЛОЧКАДА"));
        if (disabled) c->setEnabled(false);
    } else if (t == QStringLiteral("Комбо")) {
        auto* c = Cm.at(id);
        if (!c) {
            c = new QComboBox(Frame1);
            c->setEditable(true);
            c->setInsertPolicy(QComboBox::NoInsert);
            Cm.put(id, c);
            own(c);
        }
        order(c);
        // Tag holds the number from kolSimvM, or -1 when the cell is empty.
        c->setProperty("Tag", maxLen.isEmpty() ? -1 : int(ЗначениеЧисла(maxLen)));
        // A free list stops typing at its length; a list of a dictionary has none.
        установитьПредел(c)->limit = ПределДлины(опр.idCSM[r].isEmpty() ? c->property("Tag").toInt() : 0);
        c->setCurrentText(QString());
        setBackground(c, back);
        // A list bound to a dictionary is filled again on each build, through the cache that
        // ЗаполнитьСправочник keeps.
        if (!опр.idCSM[r].isEmpty()) ЗаполнитьСправочник(c, опр.idCSM[r]);
        if (disabled) c->setEnabled(false);
    } else if (t == QStringLiteral("Дата")) {
        auto* d = DT.at(id);
        if (!d) {
            d = new DatePicker(Frame1);
            DT.put(id, d);
            own(d);
        }
        order(d);
        // A date field always starts at today's date.
        d->setValue(QDate::currentDate());
        if (disabled) d->setEnabled(false);
    } else if (t == QStringLiteral("Таблица")) {
        auto* g = FG.at(id);
        if (!g) {
            g = new FlexGrid(Frame1);
            // A new grid starts with 2 rows and 1 column, column 0 being the row-number column;
            // appendColumn adds the data columns later.
            g->setRows(2);
            g->setCols(1);
            FG.put(id, g);
            own(g);
        }
        order(g);
        // The id is copied because ПронумероватьСтроки overwrites its argument with the grid's own
        // id.
        int gridId = id;
        ПронумероватьСтроки(*g, gridId);
        g->setBackColor(back);
        if (disabled) g->setEnabled(false);
    } else if (t == QStringLiteral("Разделитель")) {
        auto* line = Line.at(id);
        if (!line) {
            line = new QFrame(Frame1);
            line->setFrameShape(QFrame::HLine);
            line->setFrameShadow(QFrame::Sunken);
            Line.put(id, line);
            own(line);
        }
    }

    // Caption label of every kind; hint label when there is a hint.
    auto* caption = Label.at(id);
    // Every kind gets a caption label, even a separator or a kind that this function builds no
    // control for.
    if (!caption) {
        caption = new QLabel(Frame1);
        caption->setWordWrap(true);
        Label.put(id, caption);
        own(caption);
    }
    // Исправить and ТекстН fields get an empty caption.
    caption->setText(t == QStringLiteral("Исправить") || t == QStringLiteral("ТекстН") ? QString()
                                                                                       : опр.sCM[r]);
    caption->setAlignment(t == QStringLiteral("Надпись") ? Qt::AlignHCenter | Qt::AlignVCenter
                                                         : Qt::AlignLeft | Qt::AlignVCenter);
    // A hint label is made or updated only when the row has a hint; an existing label is otherwise
    // left as it was.
    if (!опр.shm[r].isEmpty()) {
        auto* hint = LabelH.at(id);
        if (!hint) {
            hint = new QLabel(Frame1);
            hint->setWordWrap(true);
            QPalette p = hint->palette();
            p.setColor(QPalette::WindowText, Qt::gray);
            hint->setPalette(p);
            LabelH.put(id, hint);
            own(hint);
        }
        hint->setText(опр.shm[r]);
        if (disabled) hint->setEnabled(false);
    }
}

void frmMDMulti::appendColumn(FlexGrid& g, int c, int copy, double W, bool newest) {
    // Each call adds one column at the right; row 0 holds its header.
    g.setCols(g.Cols() + 1);
    const int col = g.Cols() - 1;
    g.setTextMatrix(0, col, опр.sCtM[c]);
    if (newest && copy >= 2 && документ) {
        // Earlier proportions taken over when the main window keeps the users' widths.
        const bool keep = ЛогическоеЗначение(документ->ЗначениеПоля(QStringLiteral("МПШиринаГраф")));
        // The definition row is the grid's own id modulo 1000, and from it comes the section, to
        // check which copies are marked as added.
        const int s = опр.РазделСтроки(ЭлементНомер(&g) % 1000);
        if (keep && s >= 0)
            for (int k = copy - 1; k >= 1; --k) {
                if (!ЭкземплярДобавленM(k, s)) continue;
                FlexGrid* e = FG.at((k - 1) * 1000 + ЭлементНомер(&g) % 1000);
                const int total = e ? ПикселиВТвипыЧисло(e->width()) : 0;
                // The width is stored as a percentage in the shared definition, so later copies
                // use it too: a 1500-twip column in a 6000-twip grid gives "25".
                if (e && total > 0) опр.iWtM[c] = QString::number(кЦелому(e->ColWidth(col) * 100.0 / total));
                break;
            }
    }
    // The width is the percentage of W, so "25" with W = 9000 gives 2250; the number column is
    // always a tenth of W, 900 here.
    g.setColWidth(col, кЦелому(ЗначениеЧисла(опр.iWtM[c]) * W / 100));
    g.setColWidth(0, кЦелому(W / 10));
    const int s = опр.РазделСтроки(ЭлементНомер(&g) % 1000);
    // The fixed cells get one color when this copy is marked as added and another when it is a
    // placeholder.
    g.setForeColorFixed(ЭкземплярДобавленM(copy, s) ? kButtonText : kButtonShadow);
}

void frmMDMulti::ПронумероватьСтроки(FlexGrid& grid, int& id) {
    ::ПронумероватьСтроки(grid, id, GridServices{});
    // The grid's own id replaces whatever id the caller passed, and -1 gives row -1.
    id = ЭлементНомер(&grid);
    const int r = id < 0 ? -1 : id % 1000;
    // Compound columns are tinted only for rows whose iorM cell is "1".
    if (ОпределенияПодзаписи::ячейка(опр.iorM, r) != QStringLiteral("1")) return;
    QList<int> compound;
    // k counts only the visible columns, so it equals the grid column index: widths 30, -1, 20,
    // with the third column "20", give grid column 2.
    int k = 0;
    for (int c = std::max(опр.НомерНачальныйТаблицы(опр.sIM[r]), 0);
         c < опр.ЧислоГраф() && опр.sRtM[c] == опр.sIM[r]; ++c) {
        if (опр.iWtM[c] == QStringLiteral("-1")) continue;
        ++k;
        // k < Cols skips columns the grid does not have yet.
        if (опр.ICmm[c] == QStringLiteral("20") && k < grid.Cols()) compound << k;
    }
    if (compound.isEmpty()) return;
    СостояниеMDMulti& state = состояниеMDMulti();
    // The loading flag is raised during the tint and then set back to what it was, so an outer
    // load keeps its flag.
    const bool loading = state.ЗагрузкаТаблицыMDMulti;
    state.ЗагрузкаТаблицыMDMulti = true;
    ТонироватьСоставныеСтолбцы(grid, compound);
    state.ЗагрузкаТаблицыMDMulti = loading;
}

void frmMDMulti::ПронумероватьВсеТаблицы() {
    // Every grid in FG is numbered and tinted again; the id passed in starts at -1 and is replaced
    // by the grid's own.
    FG.forEach([&](int, FlexGrid* g) {
        int id = -1;
        ПронумероватьСтроки(*g, id);
    });
}
