// The section engine of the main window: builds the controls of every shown
// section copy from the definition tables, lays one copy out on the page,
// switches tabs, scrolls the page and empties the form.
#include "mainwindow/Form1.h"

#include "core/Combos.h"
#include "core/DocumentState.h"
#include "core/GridHelpers.h"
#include "core/Text.h"
#include "definitions/Definitions.h"
#include "mainwindow/Copies.h"
#include "mainwindow/DeferredSections.h"
#include "mainwindow/FieldsInternal.h"
#include "mainwindow/GridHeaders.h"
#include "mainwindow/GridRules.h"
#include "mainwindow/TextLimit.h"
#include "mainwindow/ToolbarIcons.h"
#include "platform/DatePicker.h"
#include "platform/Dialogs.h"
#include "platform/FlexGrid.h"
#include "platform/ImageCombo.h"
#include "platform/Settings.h"
#include "platform/TabStrip.h"
#include "platform/ToolBarEx.h"
#include "platform/Twips.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFontMetrics>
#include <QGroupBox>
#include <QHash>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QSpinBox>
#include <algorithm>
#include <cmath>
#include <vector>

namespace {

constexpr OleColor kHighlight = 0xC0FFFF;      // light yellow
constexpr OleColor kWindowBack = 0x80000005;   // system window background
constexpr OleColor kButtonText = 0x80000012;   // system button text
constexpr OleColor kButtonShadow = 0x80000010; // system button shadow
constexpr OleColor kCompoundCell = 0x80C0FF;   // cells holding a compound value

// Layout constants, twips.
constexpr double ОтступОкна = 100, ОтступСверху = 100, ОтступКолонки = 100, НачалоСтраницы = 300,
                 ВысотаСтроки = 315, ПромежутокСтрок = 100, ОтступПояснения = 50, ДоляПодписи = 0.5,
                 ШиринаКнопки = 975, ШиринаДаты = 1335;
// The toolbar and status bar heights the window's furniture is measured around.
constexpr double ВысотаПанелиИнструментов = 420, ВысотаСтрокиСостояния = 345;

// The width of the page's frame and of a row across it, from the client area's width.
double ширинаРамки(double clientWidth) {
    // The frame leaves both window margins and 575 twips on the right, where VS1 and VSFg stand: a
    // client 12000 twips wide gives 12000 - 200 - 575 = 11225.
    return clientWidth - 2 * ОтступОкна - 575;
}
double ширинаСтроки(double clientWidth) {
    // A row spans the frame less a column margin on each side: 11225 - 200 = 11025.
    return ширинаРамки(clientWidth) - 2 * ОтступКолонки;
}

// A number read from a definition cell: the leading number of "0" + the cell.
int cellNumber(const QString& cell) { return int(ЗначениеЧисла(QStringLiteral("0") + cell)); }

void setBackground(QWidget* w, OleColor color) {
    if (!w) return;
    QPalette p = w->palette();
    // The Base role is the background of an input's text area, so only editable controls visibly
    // change; a null widget is skipped.
    p.setColor(QPalette::Base, colorFromOle(color));
    w->setPalette(p);
}

// A grey of a separator or an explanation: set on the palette, as a style
// sheet on each of hundreds of controls costs the start a style of its own per control.
void setTextColour(QWidget* w, QRgb colour) {
    QPalette p = w->palette();
    // WindowText colours labels and frame lines; Text colours the text of inputs.
    p.setColor(QPalette::WindowText, QColor(colour));
    p.setColor(QPalette::Text, QColor(colour));
    w->setPalette(p);
}

// The text types that get a QPushButton beside their input and take a second place in the tab
// order.
bool sideButtonType(const QString& t) {
    return t == QStringLiteral("Обзор") || t == QStringLiteral("Шрифт") || t == QStringLiteral("Цвет") ||
           t == QStringLiteral("Исправить") || t == QStringLiteral("ИсправитьОКАТО");
}

// std::nearbyint in the default rounding mode rounds halves to even: 2.5 gives 2, 3.5 gives 4.
double roundHalfEven(double v) { return std::nearbyint(v); }

// The copies of a section that have controls: its added copies, or copy 1 alone.
QList<int> копииСЭлементами(int s) {
    QList<int> copies;
    // A section with a copy count of 0 is still checked for copy 1. When no copy is added, copy 1
    // alone is returned, so each section has controls for at least one copy.
    const int last = std::max(ЧислоЭкземпляров[s], 1);
    for (int c = 1; c <= last; ++c)
        if (ЭкземплярДобавлен(c, s)) copies << c;
    if (copies.isEmpty()) copies << 1;
    return copies;
}

// How many places in the tab order a field of the type takes: its input and
// its side button; captions, separators and computed fields take none.
int местВОбходе(const QString& t) {
    if (поля::текстовыйТип(t)) return sideButtonType(t) ? 2 : 1;
    return t == QStringLiteral("ГалочкаДа") || t == QStringLiteral("ГалочкаНет") ||
                   t == QStringLiteral("Комбо") || t == QStringLiteral("Дата") ||
                   t == QStringLiteral("Время") || t == QStringLiteral("Таблица")
               ? 1
               : 0;
}

// Makes a combo box editable through its own edit line: setEditable would
// also build the box's drop-down ahead of time, which a page of combo boxes
// pays for at every start; the drop-down is built when it is first opened.
void makeEditable(QComboBox* c) {
    // The line edit is parented to the combo box, which holds it after setLineEdit.
    auto* edit = new QLineEdit(c);
    edit->setPalette(c->palette());
    c->setLineEdit(edit);
}

} // namespace

int Form1::НомерЭкземпляраВкладки(const QString& caption) {
    // ЧислоИзЦифр reads the caption's number; rebuildTabs captions copy c above 1 as "label (c)".
    // A result of 0 or below stands for copy 1.
    const int n = int(ЧислоИзЦифр(caption));
    return n <= 0 ? 1 : n;
}

// Reaches the ten control families in a fixed order; deleteFieldControls uses it to empty every
// map at once.
template <class F> void Form1::forEachFamily(F f) {
    f(Text);
    f(TextM);
    f(Label);
    f(LabelH);
    f(FG);
    f(Line);
    f(Cm);
    f(DT);
    f(Ch);
    f(Cmd);
}

// ---- builder ----

void Form1::buildField(int id, int r, int& tabIndex, double /*pageWidth*/) {
    // id is (copy - 1) * 1000 + r. An existing control for id is reused and given empty first
    // values again; only a missing one is created. Thus both the start and a deferred page can
    // call this for the same id.
    const QString t = ОписаниеПолей.ТипПоля[r];
    const QString key = ОписаниеПолей.Закладка[r];
    const QString tip = найтиПодсказку(key);
    // A РежимПоля of 1 disables the field, and a Выделение of 1 gives it the highlight background.
    const bool disabled = cellNumber(ОписаниеПолей.РежимПоля[r]) == 1;
    const OleColor back = cellNumber(ОписаниеПолей.Выделение[r]) == 1 ? kHighlight : kWindowBack;
    const QString maxLen = ОписаниеПолей.МаксДлина[r];
    // A new control stays hidden until a layout shows it, and goes into fieldWidgets_, which
    // deleteFieldControls deletes. Grids are connected as tables; other inputs are connected as
    // fields. Labels and exact QFrame separators get no connection, while QFrame subclasses such
    // as QPlainTextEdit do.
    auto own = [this](QWidget* w) {
        w->hide();
        fieldWidgets_.append(w);
        if (auto* g = qobject_cast<FlexGrid*>(w)) подключитьТаблицу(g);
        else if (!qobject_cast<QLabel*>(w) && w->metaObject() != &QFrame::staticMetaObject) подключитьПоле(w);
    };
    // Each call gives the next TabIndex, so one field's input and its side button take consecutive
    // places.
    auto order = [&](QWidget* w) { w->setProperty("TabIndex", tabIndex++); };

    if (поля::текстовыйТип(t)) {
        // A text field is one line when its height cell is "1" or it is ТекстН; otherwise it is a
        // multi-line box.
        const bool single = ОписаниеПолей.Высота[r] == QStringLiteral("1") || t == QStringLiteral("ТекстН");
        QWidget* box;
        if (single) {
            auto* le = Text.at(id);
            if (!le) {
                le = new QLineEdit(Frame1);
                Text.put(id, le);
                own(le);
            }
            le->setText(QString());
            const bool limited = t == QStringLiteral("Текст") || t == QStringLiteral("ТекстДата") ||
                                 t == QStringLiteral("ИсправитьОКАТО");
            // Only Текст, ТекстДата and ИсправитьОКАТО get the cell's length limit; other text
            // types are unlimited.
            установитьПредел(le)->limit = limited ? ПределДлины(cellNumber(maxLen)) : БезПредела;
            box = le;
        } else {
            auto* te = TextM.at(id);
            if (!te) {
                te = new QPlainTextEdit(Frame1);
                te->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
                TextM.put(id, te);
                own(te);
            }
            te->setPlainText(QString());
            if (!maxLen.isEmpty() && (t == QStringLiteral("Текст") || t == QStringLiteral("ТекстДата") ||
                                      t == QStringLiteral("ИсправитьОКАТО")))
                te->setProperty("MaxLength", cellNumber(maxLen));
            box = te;
        }
        order(box);
        box->setToolTip(tip);
        setBackground(box, back);
        // Исправить and ТекстН inputs stay hidden; the layout hides them again each time.
        if (t == QStringLiteral("Исправить") || t == QStringLiteral("ТекстН")) box->hide();
        if (sideButtonType(t)) {
            auto* b = Cmd.at(id);
            if (!b) {
                b = new QPushButton(Frame1);
                Cmd.put(id, b);
                own(b);
            }
            order(b);
            // Correction types get the caption "Заполнить"; the others get the type and "...",
            // e.g. "Обзор...".
            b->setText(t == QStringLiteral("Исправить") || t == QStringLiteral("ИсправитьОКАТО")
                           ? QStringLiteral("Заполнить")
                           : t + QStringLiteral("..."));
            b->setEnabled(!disabled);
        }
    } else if (t == QStringLiteral("ГалочкаДа") || t == QStringLiteral("ГалочкаНет")) {
        auto* c = Ch.at(id);
        if (!c) {
            c = new QCheckBox(Frame1);
            c->adjustSize(); // the page layout only moves a check box
            Ch.put(id, c);
            own(c);
        }
        order(c);
        // ГалочкаДа starts checked and ГалочкаНет starts unchecked, on every build.
        c->setChecked(t == QStringLiteral("ГалочкаДа"));
        c->setToolTip(tip);
        if (disabled) c->setEnabled(false);
    } else if (t == QStringLiteral("Комбо")) {
        auto* c = Cm.at(id);
        if (!c) {
            c = new QComboBox(Frame1);
            makeEditable(c);
            c->setInsertPolicy(QComboBox::NoInsert);
            Cm.put(id, c);
            own(c);
        }
        order(c);
        // Tag holds the length cell's number, or -1 when the cell is empty.
        c->setProperty("Tag", maxLen.isEmpty() ? -1 : cellNumber(maxLen));
        установитьПредел(c)->limit = ПределДлины(cellNumber(maxLen)); // a longer stored text stays whole
        c->setCurrentText(QString());
        c->setToolTip(tip);
        setBackground(c, back);
        if (!ОписаниеПолей.Справочник[r].isEmpty()) ЗаполнитьКомбоСправочником(*c, ОписаниеПолей.Справочник[r], QString());
        // The text is blanked again after the reference fill, so the box starts empty whatever the
        // fill left as its current text.
        c->setCurrentText(QString());
        if (disabled) c->setEnabled(false);
    } else if (t == QStringLiteral("Дата") || t == QStringLiteral("Время")) {
        auto* d = DT.at(id);
        if (!d) {
            d = new DatePicker(Frame1);
            DT.put(id, d);
            own(d);
        }
        order(d);
        d->setToolTip(tip);
        if (t == QStringLiteral("Дата")) {
            d->setFormat(DatePicker::ShortDate);
            d->setValue(QDate::currentDate());
        } else {
            d->setFormat(DatePicker::Time);
            d->setValue(QDateTime::currentDateTime());
        }
        if (disabled) d->setEnabled(false);
    } else if (t == QStringLiteral("Таблица")) {
        auto* g = FG.at(id);
        if (!g) {
            g = new FlexGrid(Frame1);
            // A new grid has only its fixed row, one data row and the number column. добавитьГрафы
            // or addGridColumn adds its data columns.
            g->setRows(2);
            g->setCols(1);
            FG.put(id, g);
            own(g);
        }
        order(g);
        g->setToolTip(tip);
        int gridId = id;
        // The numbering call gets a copy of id, so id itself stays as built for the code below.
        ПронумероватьСтроки(*g, gridId);
        g->setBackColor(back);
        if (disabled) g->setEnabled(false);
    } else if (t == QStringLiteral("Разделитель")) {
        auto* l = Line.at(id);
        if (!l) {
            l = new QFrame(Frame1);
            l->setFrameShape(QFrame::HLine);
            setTextColour(l, 0x808080);
            l->setLineWidth(3);
            Line.put(id, l);
            own(l);
        }
    }

    // Caption label, for every type.
    auto* cap = Label.at(id);
    // Every field type gets a caption label, including separators and calculated fields.
    if (!cap) {
        cap = new QLabel(Frame1);
        cap->setWordWrap(true);
        Label.put(id, cap);
        own(cap);
    }
    cap->setText(t == QStringLiteral("Исправить") || t == QStringLiteral("ТекстН") ? QString()
                                                                                    : ОписаниеПолей.Наименование[r]);
    cap->setToolTip(tip);
    cap->setAlignment(t == QStringLiteral("Надпись") ? Qt::AlignHCenter | Qt::AlignTop : Qt::AlignLeft | Qt::AlignTop);

    // Explanation label.
    if (!ОписаниеПолей.Пояснение[r].isEmpty()) {
        auto* h = LabelH.at(id);
        if (!h) {
            h = new QLabel(Frame1);
            h->setWordWrap(true);
            setTextColour(h, 0x606060);
            QFont f = h->font();
            // Explanations are one point smaller than the page font, but never below 6 points.
            f.setPointSizeF(std::max(6.0, f.pointSizeF() - 1));
            h->setFont(f);
            LabelH.put(id, h);
            own(h);
        }
        h->setText(ОписаниеПолей.Пояснение[r]);
        h->setEnabled(!disabled);
    }
}

// Adds column j after the grid's last one, or fills column `col` of a grid
// already grown to hold it.
void Form1::addGridColumn(FlexGrid* grid, int j, double pageWidth, bool copyAdded, int col) {
    // A column row whose width is "-1" gets no column. A negative col appends a column; otherwise
    // col must already exist.
    if (!grid || ОписаниеГраф.Ширина[j] == QStringLiteral("-1")) return;
    if (col < 0) {
        col = grid->Cols();
        grid->setCols(col + 1);
    }
    grid->setTextArray(col, ОписаниеГраф.Наименование[j]);
    // Widths are percentages of pageWidth: 25 with a page of 10000 gives 2500. Column 0 always
    // gets a tenth of the page, here 1000. The fixed text uses the button colour for an added copy
    // and the shadow grey otherwise.
    grid->setColWidth(col, int(roundHalfEven(cellNumber(ОписаниеГраф.Ширина[j]) * pageWidth / 100.0)));
    grid->setColWidth(0, int(roundHalfEven(pageWidth / 10.0)));
    grid->setForeColorFixed(copyAdded ? kButtonText : kButtonShadow);
}

// Gives the grids of the sections marked in `sections` their columns, each
// grid grown to its full width at once (a grid measures all its column
// captions again for each column added), and makes the list editors of their
// columns with a reference list. Returns the column rows whose editors it made.
std::vector<bool> Form1::добавитьГрафы(double pageWidth, const std::vector<bool>& sections,
                                       const std::vector<QList<int>>& copies) {
    // A section number outside `sections` counts as unmarked.
    auto marked = [&](int s) { return s >= 0 && size_t(s) < sections.size() && sections[size_t(s)]; };
    // The first pass only counts, for each grid, how many columns it will receive, and remembers
    // each column row's table definition row for the second pass.
    std::vector<int> tableRow(size_t(ОписаниеГраф.ЧислоСтрок()), -1);
    std::vector<bool> made(size_t(ОписаниеГраф.ЧислоСтрок()), false);
    QHash<FlexGrid*, int> nextColumn;
    for (int j = 0; j < ОписаниеГраф.ЧислоСтрок(); ++j) {
        const int r = НомерЗакладки(ОписаниеГраф.Таблица[j]);
        tableRow[size_t(j)] = r;
        if (r < 0 || !marked(РазделСтроки(r)) || ОписаниеГраф.Ширина[j] == QStringLiteral("-1")) continue;
        for (int c : copies[size_t(РазделСтроки(r))])
            if (FlexGrid* g = FG.at((c - 1) * 1000 + r)) nextColumn[g] += 1;
    }
    // Each grid grows once. Its count is then replaced by the index of its first new column: a
    // grid with 1 column receiving 3 goes to 4 columns, and filling starts at column 1.
    for (auto it = nextColumn.begin(); it != nextColumn.end(); ++it) {
        const int first = it.key()->Cols();
        it.key()->setCols(first + it.value());
        it.value() = first;
    }
    for (int j = 0; j < ОписаниеГраф.ЧислоСтрок(); ++j) {
        const int r = tableRow[size_t(j)];
        const int s = r < 0 ? -1 : РазделСтроки(r);
        if (!marked(s)) continue;
        for (int c : copies[size_t(s)]) {
            FlexGrid* g = FG.at((c - 1) * 1000 + r);
            const bool filled = g && ОписаниеГраф.Ширина[j] != QStringLiteral("-1");
            // Columns are filled in definition-row order through the post-increment. A missing
            // grid gets -1, and addGridColumn returns at once for a null grid.
            addGridColumn(g, j, pageWidth, ЭкземплярДобавлен(c, s), filled ? nextColumn[g]++ : -1);
        }
        // The list editor of a column with a reference list.
        if (ОписаниеГраф.Редактор[j] == QStringLiteral("10") && ОписаниеГраф.Ширина[j] != QStringLiteral("-1")) {
            if (int(CmT.size()) <= j) CmT.resize(j + 1, nullptr);
            if (!CmT[j]) {
                auto* cb = new QComboBox(Frame1);
                cb->setObjectName(QStringLiteral("CmT"));
                cb->setProperty("Index", j);
                makeEditable(cb);
                CmT[j] = cb;
                made[size_t(j)] = true;
            }
            CmT[j]->hide();
            CmT[j]->setCurrentText(QString());
        }
    }
    return made;
}

void Form1::rebuildTabs() {
    // Signals are blocked so Clear and Add do not fire the selection handlers, such as TS1_Click,
    // while the strip is half built.
    TS1->blockSignals(true);
    TS1->Clear();
    for (int s = 0; s < ЯрлыкиРазделов.size(); ++s) {
        const int last = std::max(ЧислоЭкземпляров[s], 1);
        bool any = false;
        for (int c = 1; c <= last; ++c) any = any || ЭкземплярДобавлен(c, s);
        for (int c = 1; c <= last; ++c) {
            // Each section gets a tab per added copy, or one tab for copy 1 when none is added.
            // Copy 2 of label "X" is captioned "X (2)", and all copies share the section key as
            // tag.
            if (any ? !ЭкземплярДобавлен(c, s) : c != 1) continue;
            const QString caption =
                c == 1 ? ЯрлыкиРазделов[s] : ЯрлыкиРазделов[s] + QStringLiteral(" (") + QString::number(c) + u')';
            TS1->Add(caption, КлючиРазделов[s]);
        }
    }
    TS1->blockSignals(false);
}

void Form1::СоздатьЭлементыРаздела(bool bAdd, int iRz) {
    // P is the client width in twips less 975; it is the page width that grid column percentages
    // are taken of.
    const double P = ПикселиВТвипыЧисло(Client->width()) - 975;
    int tabIndex = 0;
    setUpdatesEnabled(false);
    // The start path builds every section's copies; the bAdd path builds only the newest copy of
    // section iRz.
    if (!bAdd) {
        // The start builds the first page now and the others after the first paint.
        const bool defer = отложитьСтраницы_;
        std::vector<QList<int>> copies(size_t(std::max(0, int(КлючиРазделов.size()))));
        for (size_t s = 0; s < copies.size(); ++s)
            copies[s] = копииСЭлементами(int(s));
        std::vector<int> tabStart(size_t(ОписаниеПолей.ЧислоСтрок()), 0);
        std::vector<bool> built(copies.size(), true);
        for (int r = 0; r < ОписаниеПолей.ЧислоСтрок(); ++r) {
            const int s = РазделСтроки(r);
            if (s < 0 || size_t(s) >= copies.size()) continue;
            // tabStart keeps each row's first tab index, so a deferred build gives the same
            // TabIndex values as an immediate one. A deferred row still advances tabIndex by its
            // places times its copies: an Обзор field with 2 copies reserves 4.
            tabStart[size_t(r)] = tabIndex;
            // With deferral only section 0 is built now; the rest are handed to отложенные_ with
            // their copies and tab starts.
            if (defer && s != 0) {
                built[size_t(s)] = false;
                tabIndex += местВОбходе(ОписаниеПолей.ТипПоля[r]) * int(copies[size_t(s)].size());
                continue;
            }
            for (int c : copies[size_t(s)])
                buildField((c - 1) * 1000 + r, r, tabIndex, P);
        }
        if (defer) отложенные_->отложить(0, copies, tabStart);
        // Only built sections get their columns here; a deferred section gets its columns in
        // построитьОтложенныйРаздел.
        добавитьГрафы(P, built, copies);
    } else if (iRz >= 0 && iRz <= 100) {
        // The new copy is the section's current copy count, so the count must already include it.
        // For a third copy the count is 3, and the ids are 2000 + r.
        const int copy = ЧислоЭкземпляров[iRz];
        for (int r = ПерваяСтрокаРаздела[iRz]; r < ПерваяСтрокаРаздела[iRz + 1]; ++r)
            buildField((copy - 1) * 1000 + r, r, tabIndex, P);
        // Grid columns of the new copy, widths kept from the nearest earlier added copy.
        const int widthRow = НомерЗакладки(QStringLiteral("МПШиринаГраф"));
        // Widths are kept only when the МПШиринаГраф check box (copy 1's id) exists and is
        // checked.
        const bool keepWidths = widthRow >= 0 && Ch.at(widthRow) && Ch.at(widthRow)->isChecked();
        for (int r = ПерваяСтрокаРаздела[iRz]; r < ПерваяСтрокаРаздела[iRz + 1]; ++r) {
            if (ОписаниеПолей.ТипПоля[r] != QStringLiteral("Таблица")) continue;
            FlexGrid* grid = FG.at((copy - 1) * 1000 + r);
            const QString table = ОписаниеПолей.Закладка[r];
            int j = НомерНачальныйТаблицы(table, false);
            for (; j >= 0 && j < ОписаниеГраф.ЧислоСтрок() && ОписаниеГраф.Таблица[j] == table; ++j) {
                if (keepWidths && copy > 1 && grid && ОписаниеГраф.Ширина[j] != QStringLiteral("-1")) {
                    // Only the nearest earlier added copy is used; the break ends the search at it
                    // even when its grid is missing.
                    for (int c = copy - 1; c >= 1; --c) {
                        if (!ЭкземплярДобавлен(c, iRz)) continue;
                        // The proportion is of the earlier grid's own width, as the widths
                        // are percentages of the page.
                        FlexGrid* earlier = FG.at((c - 1) * 1000 + r);
                        if (earlier) {
                            const double total = ПикселиВТвипыЧисло(earlier->width());
                            // Before this column is added, Cols() is the index it will take. That
                            // column's width in the earlier grid becomes the new percentage: 1500
                            // of 10000 gives "15". The result is written into
                            // ОписаниеГраф.Ширина[j], so later builds use it too.
                            const int position = grid->Cols();
                            if (total > 0 && position < earlier->Cols())
                                ОписаниеГраф.Ширина[j] = QString::number(
                                    int(roundHalfEven(earlier->ColWidth(position) * 100.0 / total)));
                        }
                        break;
                    }
                }
                addGridColumn(grid, j, P, true);
            }
        }
    }
    rebuildTabs();
    setUpdatesEnabled(true);
    ОткрытьСписки(bAdd, iRz);
    if (!bAdd) ОткрытьСпискиТаблиц();
    ПодсказкиВкладок();
}

// ---- pages built after the first paint ----

void Form1::построитьОтложенныйРаздел(int s, const QList<int>& copies, const QList<int>& added,
                                      const std::vector<int>& tabStart) {
    // The build gives the controls their first values, which edit nothing.
    const bool modified = ДокументИзменен;
    {
        // The guard object lives for the whole braced block and ends before the flag is compared.
        const поля::ПодъемЗагрузки loading;
        const double P = ПикселиВТвипыЧисло(Client->width()) - 975;
        for (int r = ПерваяСтрокаРаздела[s]; r < ПерваяСтрокаРаздела[s + 1]; ++r) {
            // Each row restarts from its recorded tab start, then each copy advances it, exactly
            // as the start path did.
            int tabIndex = size_t(r) < tabStart.size() ? tabStart[size_t(r)] : 0;
            for (int c : copies)
                buildField((c - 1) * 1000 + r, r, tabIndex, P);
        }
        // The vectors reach only to index s, so добавитьГрафы treats every other section as
        // unmarked.
        std::vector<bool> only(size_t(s) + 1, false);
        only[size_t(s)] = true;
        std::vector<QList<int>> copiesOf(size_t(s) + 1);
        copiesOf[size_t(s)] = copies;
        // The list editors of its columns come with it.
        const std::vector<bool> editors = добавитьГрафы(P, only, copiesOf);
        // Column list editors are opened only when this build created at least one.
        if (std::find(editors.begin(), editors.end(), true) != editors.end()) ОткрытьСпискиТаблиц(editors);
        // Lists are opened only for this section's added copies.
        открытьСписки([&](int section) { return section == s ? added : QList<int>{}; });
        // What a layout gives the grids of the pages it does not show: the
        // page's width, the column widths, the locks of the folder settings.
        ПодогнатьШиринуГраф(ширинаСтроки(ПикселиВТвипыЧисло(Client->width())), false, false);
        ПодогнатьШиринуГраф(-1, false, false);
        НастроитьПутиФайлов(false);
    }
    if (ДокументИзменен != modified) {
        ДокументИзменен = modified;
        ЗаголовокОкна();
    }
}

void Form1::ПостроитьОтложенныеРазделы() {
    отложенные_->построитьВсё();
}

// ---- layout ----

void Form1::colourCompoundCells(FlexGrid* grid, int r) {
    // n is the grid column of the table's n-th column row. Editor "20" columns within the grid's
    // width get the compound colour in every data row. The cells are reached by moving the current
    // cell, so ЗагрузкаТаблицы is raised and restored around the moves.
    if (!grid) return;
    const QString table = ОписаниеПолей.Закладка[r];
    int j = НомерНачальныйТаблицы(table, false);
    if (j < 0) return;
    const bool saved = ЗагрузкаТаблицы;
    ЗагрузкаТаблицы = true;
    for (int n = 1; j < ОписаниеГраф.ЧислоСтрок() && ОписаниеГраф.Таблица[j] == table; ++j, ++n) {
        if (ОписаниеГраф.Редактор[j] != QStringLiteral("20") || n >= grid->Cols()) continue;
        for (int row = 1; row < grid->Rows(); ++row) {
            grid->setRow(row);
            grid->setCol(n);
            grid->setCellBackColor(kCompoundCell);
        }
    }
    ЗагрузкаТаблицы = saved;
}

void Form1::РазместитьЭлементыРаздела(const QString& key, int& copy) {
    if (isMinimized()) return;
    // S is the selected tab's section, or 0 when none is selected. A copy of 0 becomes 1 and is
    // written back through the reference.
    const int S = std::max(0, TS1->SelectedItem() > 0 ? НомерРаздела(TS1->Tag(TS1->SelectedItem())) : 0);
    if (copy == 0) copy = 1;

    // Furniture, in twips of a client area that includes the toolbar and status bar.
    const double SW = ПикселиВТвипыЧисло(Client->width());
    // Heights are taken as if the client included the toolbar and status bar. place() subtracts
    // the toolbar height, so tops are measured from the window's top.
    const double SH = ПикселиВТвипыЧисло(Client->height()) + ВысотаПанелиИнструментов + ВысотаСтрокиСостояния;
    auto place = [this](QWidget* w, double left, double top, double width, double height) {
        РазместитьВТвипах(w, left, top - ВысотаПанелиИнструментов, width, height);
    };
    ToolBarButton* pod = Toolbar1 ? Toolbar1->Buttons(QStringLiteral("keyPod")) : nullptr;
    ToolBarButton* portal = Toolbar1 ? Toolbar1->Buttons(QStringLiteral("keyPortal")) : nullptr;
    const bool showPod = pod && pod->Value() == 1;
    const bool showPortal = portal && portal->Visible() && portal->Value() == 1;
    const double P = ПикселиВТвипыЧисло(frmPortal->height());
    const double H2 = ПикселиВТвипыЧисло(Frm2->height());
    // E pushes everything below down when the portal frame shows; H takes the hint panel's height
    // from the bottom.
    const double E = showPortal ? P + 50 : 0;
    const double H = showPod ? H2 : 0;
    frmPortal->setVisible(showPortal);
    if (showPortal) place(frmPortal, ОтступОкна, 440, SW - 2 * ОтступОкна, P);
    if (!showPod) Frm2->hide();
    const double tsTop = ОтступСверху + 420 + E;
    // With no panels and SH of 9000: tsHeight = 9000 - 200 - 400 - 345 = 8055, and frameHeight =
    // 8055 - 100 - 375 = 7580.
    const double tsHeight = SH - 2 * ОтступСверху - 400 - 345 - H - E;
    place(TS1, ОтступОкна, tsTop, SW - 2 * ОтступОкна, tsHeight);
    const double frameHeight = tsHeight - ОтступСверху - 375;
    place(Frame1, 2 * ОтступОкна, ОтступСверху + 800 + E, SW - 2 * ОтступОкна - 575, frameHeight);
    if (showPod) {
        place(Frm2, ОтступОкна, tsTop + tsHeight + 80, SW - 2 * ОтступОкна, H2);
        Frm2->show();
        // The hint text sits 50 twips in from the left and leaves 250 twips of the panel's width.
        Text11->setGeometry(ТвипыВПиксели(50), Text11->y(), std::max(0, Frm2->width() - ТвипыВПиксели(250)),
                            Text11->height());
    }
    if (showPortal) {
        const double pw = ПикселиВТвипыЧисло(frmPortal->width());
        auto tw = [](QWidget* w) { return ПикселиВТвипыЧисло(w->width()); };
        stLbl->move(ТвипыВПиксели(120), ТвипыВПиксели(190));
        status->setGeometry(ТвипыВПиксели(120 + tw(stLbl) + 30), ТвипыВПиксели(190),
                            std::max(0, ТвипыВПиксели(pw - tw(stLbl) - 120 - 100)), status->height());
        lblUpd->move(ТвипыВПиксели(120), ТвипыВПиксели(420));
        lblSendUpd->setGeometry(ТвипыВПиксели(120 + tw(lblUpd) + 30), ТвипыВПиксели(420),
                                std::max(0, ТвипыВПиксели(pw - tw(lblUpd) - 120 - 100)), lblSendUpd->height());
        btnSend->move(ТвипыВПиксели(120), ТвипыВПиксели(700));
        // Buttons sized to their captions never overlap their neighbours.
        btnRefresh->move(std::max(ТвипыВПиксели(1340), btnSend->x() + btnSend->width() + 4), ТвипыВПиксели(700));
        btnInfo->move(std::max(ТвипыВПиксели(2540), btnRefresh->x() + btnRefresh->width() + 4), ТвипыВПиксели(700));
        btnHelp->move(ТвипыВПиксели(pw - tw(btnHelp) - 100), ТвипыВПиксели(700));
        btnMinPan->move(btnHelp->x() - btnMinPan->width() - ТвипыВПиксели(100), ТвипыВПиксели(700));
    }
    const double frameLeft = 2 * ОтступОкна, frameTop = ОтступСверху + 800 + E;
    const double frameWidth = ширинаРамки(SW);
    // VS1 takes the frame's height less VSFg's, and VSFg sits directly below it.
    const double vsHeight = frameHeight - 80 - ПикселиВТвипыЧисло(VSFg->height());
    place(VS1, frameLeft + frameWidth + 60, frameTop + 80, 275, vsHeight);
    place(VSFg, frameLeft + frameWidth + 60, frameTop + 80 + vsHeight, 275, ПикселиВТвипыЧисло(VSFg->height()));

    // Columns of the page.
    const double W = frameWidth;
    const double ЛевыйКрай = 100;
    const double ЛевыйКрайПоля = W * ДоляПодписи + ОтступКолонки;
    const double ШиринаПодписи = W * ДоляПодписи - 2 * ОтступКолонки;
    const double ШиринаПоля = W * (1 - ДоляПодписи) - 2 * ОтступКолонки;
    const double ШиринаСтроки = ширинаСтроки(SW);
    double ТекущийВерх = НачалоСтраницы;
    ПодогнатьШиринуГраф(ШиринаСтроки, false, false);

    // Row heights of the selected tab's section.
    const QFontMetrics fm(Frame1->font());
    // Every layout of a page measures its texts: each is measured once for the page's font.
    if (const QString font = Frame1->font().key(); font != шрифтШирин_) {
        // Cached widths are in pixels of one font, so a different font key empties the cache.
        шрифтШирин_ = font;
        ширинаТекстов_.clear();
    }
    auto textWidth = [&](const QString& s) {
        auto it = ширинаТекстов_.constFind(s);
        if (it == ширинаТекстов_.cend()) it = ширинаТекстов_.insert(s, fm.horizontalAdvance(s));
        return ПикселиВТвипыЧисло(*it);
    };
    const double lineHeight = ПикселиВТвипыЧисло(fm.height());
    // A section number of 100 or above gives an empty row range.
    const int first = S < 100 ? ПерваяСтрокаРаздела[S] : 0, end = S < 100 ? ПерваяСтрокаРаздела[S + 1] : 0;
    int lastLines = 0;
    // A table's caption stands above its grid, across the whole row, and a
    // grid whose wrapped column captions leave less than two data rows grows
    // by what they need: nothing covers the grid's cells and nothing of it is
    // cut. Twips, by row of the section.
    std::vector<double> captionAbove(size_t(std::max(0, end - first)), 0.0);
    std::vector<double> headerGrowth(captionAbove.size(), 0.0);
    for (int r = first; r < end; ++r) {
        if (ОписаниеПолей.Высота[r] == QStringLiteral("0")) continue;
        const bool table = ОписаниеПолей.ТипПоля[r] == QStringLiteral("Таблица");
        const double capWidth = roundHalfEven(table ? ШиринаСтроки : ШиринаПодписи);
        // Caption lines are the whole widths the caption overflows plus one. A 7000-twip caption
        // over 5000 gives int(7000 / 5000) + 1 = 2. A width of 0 or less reuses the previous row's
        // count.
        int capLines = capWidth > 0 ? int(roundHalfEven(textWidth(ОписаниеПолей.Наименование[r])) / capWidth) + 1
                                    : lastLines;
        lastLines = capLines;
        const double capHeight = lineHeight * capLines;
        // A field is its height cell times 315 twips. An explanation adds its own lines of text,
        // counted the same way against the field width, plus 50.
        double fieldHeight = cellNumber(ОписаниеПолей.Высота[r]) * ВысотаСтроки;
        if (!ОписаниеПолей.Пояснение[r].isEmpty()) {
            const double w = roundHalfEven(ШиринаПоля);
            const int lines = w > 0 ? int(roundHalfEven(textWidth(ОписаниеПолей.Пояснение[r])) / w) + 1 : 1;
            fieldHeight += lineHeight * lines + ОтступПояснения;
        }
        if (table) {
            const size_t i = size_t(r - first);
            const QString& caption = ОписаниеПолей.Наименование[r];
            captionAbove[i] = ВысотаПодписиНадТаблицей(caption, textWidth(caption), ШиринаСтроки, lineHeight);
            FlexGrid* g = FG.at((copy - 1) * 1000 + r);
            if (!g) g = FG.at(r);
            if (g)
                headerGrowth[i] = ПикселиВТвипыЧисло(ПодогнатьЗаголовкиГраф(
                    *g, ТвипыВПиксели(ШиринаСтроки),
                    ТвипыВПиксели(cellNumber(ОписаниеПолей.Высота[r]) * ВысотаСтроки)));
            // A table's height is caption above plus header growth plus field height, with no
            // comparison to the side-caption height. Other rows take the larger of field and
            // caption height. Both are stored as text in ВысотаНаФорме.
            ОписаниеПолей.ВысотаНаФорме[r] = QString::number(captionAbove[i] + headerGrowth[i] + fieldHeight);
            continue;
        }
        ОписаниеПолей.ВысотаНаФорме[r] = QString::number(std::max(fieldHeight, capHeight));
    }

    // Page scroll range: the last rows that fit.
    {
        // Rows are counted back from the end while they fit under the page start of 300. A "0"
        // height adds nothing. With 20 rows and the last 6 fitting, the maximum is 14 and the page
        // step 5.
        double sum = НачалоСтраницы;
        int n = 0;
        for (int r = end - 1; r >= first; --r) {
            const double h = ЗначениеЧисла(ОписаниеПолей.ВысотаНаФорме[r]);
            if (ОписаниеПолей.ВысотаНаФорме[r] != QStringLiteral("0")) sum += h + ПромежутокСтрок;
            if (sum > frameHeight) break;
            ++n;
        }
        const int R = end - first;
        VS1->setMinimum(0);
        VS1->setMaximum(std::max(0, R - n)); // may move the value and lay out again, nested
        VS1->setPageStep(n > 1 ? n - 1 : 1);
    }

    УбратьКомбо();
    bool СтрокаВидна = false;

    // An unknown key, a copy beyond the count of a section with two or more copies, or a copy
    // other than 1 that is not added (unless a tab is being shown) places nothing.
    const int s = int(КлючиРазделов.indexOf(key));
    bool touch = s >= 0;
    if (touch) {
        const int N = ЧислоЭкземпляров[s];
        if (N >= 2 && copy > N) touch = false;
        else if (!ЭкземплярДобавлен(copy, s) && copy != 1 && !ВкладкаПоказывается) touch = false;
    }
    if (touch) {
        const bool added = ЭкземплярДобавлен(copy, s);
        for (int r = ПерваяСтрокаРаздела[s]; r < ПерваяСтрокаРаздела[s + 1]; ++r) {
            const int id = (copy - 1) * 1000 + r;
            // Rows start hidden and become visible at the selected section's row at the scroll
            // position, unless СкрытьЭлементы is set. For another section every row stays hidden,
            // which is how TS1_Click hides the section laid out before.
            if (s == S && r == ПерваяСтрокаРаздела[S] + VS1->value()) СтрокаВидна = !СкрытьЭлементы;
            if (s != S) СтрокаВидна = false;
            const QString t = ОписаниеПолей.ТипПоля[r];
            const double rowHeight = ЗначениеЧисла(ОписаниеПолей.ВысотаНаФорме[r]);
            // A table that starts on the page but does not end on it is shown
            // cut at the page's edge, its grid scrolling what is below; the rows
            // after it wait for the page to scroll.
            bool cut = false;
            if (СтрокаВидна) {
                const double Y = ТекущийВерх;
                const bool readOnly = cellNumber(ОписаниеПолей.РежимПоля[r]) == 1;
                double h = cellNumber(ОписаниеПолей.Высота[r]) * ВысотаСтроки;
                // A table: the caption on top, the grid below it, grown where its caption row needs.
                const bool captionOnTop = t == QStringLiteral("Таблица");
                const size_t i = size_t(r - first); // a row shown belongs to the selected section
                const double capTop = captionOnTop && i < captionAbove.size() ? captionAbove[i] : 0;
                if (captionOnTop && i < headerGrowth.size()) h += headerGrowth[i];
                const double top = Y + capTop;
                if (QLabel* cap = Label.at(id)) {
                    if (captionOnTop)
                        РазместитьВТвипах(cap, ЛевыйКрай, Y, ШиринаСтроки, capTop);
                    else
                        РазместитьВТвипах(cap, ЛевыйКрай, Y, ШиринаПодписи, rowHeight);
                    // A read-only row's caption is disabled; otherwise it is enabled only for an
                    // added copy. The inputs below follow the same rule.
                    cap->setEnabled(readOnly ? false : added);
                }
                QWidget* input = Элемент(id, 0).control;
                if (t == QStringLiteral("Разделитель")) {
                    if (QFrame* line = Line.at(id)) {
                        const bool noCaption = ОбрезатьПробелы(Label.at(id) ? Label.at(id)->text() : QString()).isEmpty();
                        const double x = noCaption ? ЛевыйКрай : ЛевыйКрайПоля;
                        const double w = noCaption ? ШиринаСтроки : ШиринаПодписи;
                        // The line is 3 pixels high, centred half a row below the row's top.
                        // Without a caption it spans the whole row from the left edge; with one,
                        // it is placed at the field column.
                        line->setGeometry(ТвипыВПиксели(x), ТвипыВПиксели(Y + ВысотаСтроки / 2) - 1, ТвипыВПиксели(w), 3);
                    }
                } else if (t == QStringLiteral("Таблица")) {
                    if (auto* g = FG.at(id)) {
                        // Cut where at least a row's height of the grid is left on the page.
                        const double room = frameHeight - ПромежутокСтрок - top;
                        cut = Y + rowHeight + ПромежутокСтрок > frameHeight &&
                              ТвипыВПиксели(room) >= g->rowHeight(0);
                        РазместитьВТвипах(g, ЛевыйКрай, top, ШиринаСтроки, cut ? std::min(h, room) : h);
                        // Compound tables are recoloured on each layout.
                        if (ОписаниеПолей.СоставнаяТаблица[r] == QStringLiteral("1")) colourCompoundCells(g, r);
                        g->setEnabled(readOnly ? false : added);
                        g->setForeColorFixed(added ? kButtonText : kButtonShadow);
                    }
                } else if (t == QStringLiteral("Комбо")) {
                    if (auto* c = Cm.at(id)) {
                        // A combo box keeps its own size-hint height rather than the row height.
                        РазместитьВТвипах(c, ЛевыйКрайПоля, Y, ШиринаПоля, ПикселиВТвипыЧисло(c->sizeHint().height()));
                        c->setEnabled(readOnly ? false : added);
                    }
                } else if (t == QStringLiteral("Дата") || t == QStringLiteral("Время")) {
                    if (input) {
                        // Dates and times are at most 1335 twips wide.
                        РазместитьВТвипах(input, ЛевыйКрайПоля, Y, std::min(ШиринаПоля, ШиринаДаты), h);
                        input->setEnabled(readOnly ? false : added);
                    }
                } else if (t == QStringLiteral("ГалочкаДа") || t == QStringLiteral("ГалочкаНет")) {
                    if (input) {
                        // A check box is only moved; it keeps the size its build gave it.
                        input->move(ТвипыВПиксели(ЛевыйКрайПоля), ТвипыВПиксели(Y));
                        input->setEnabled(readOnly ? false : added);
                    }
                } else if (sideButtonType(t)) {
                    // The button is wide enough for its caption ("Заполнить", "Обзор...").
                    QPushButton* side = Cmd.at(id);
                    // The button is at least 975 twips wide, and the input gives up that width.
                    const double bw =
                        std::max(ШиринаКнопки, side ? ПикселиВТвипыЧисло(side->sizeHint().width()) : 0.0);
                    if (input) {
                        РазместитьВТвипах(input, ЛевыйКрайПоля, Y, ШиринаПоля - bw, h);
                        // Side-button inputs ignore the read-only mode: they are always editable
                        // and enabled only for an added copy.
                        input->setEnabled(added);
                        if (auto* le = qobject_cast<QLineEdit*>(input)) le->setReadOnly(false);
                        if (auto* te = qobject_cast<QPlainTextEdit*>(input)) te->setReadOnly(false);
                    }
                    if (QPushButton* b = side) {
                        РазместитьВТвипах(b, ЛевыйКрайПоля + ШиринаПоля - bw, Y, bw, h);
                        b->setEnabled(added);
                    }
                } else if (t == QStringLiteral("Расчет") || t == QStringLiteral("ТекстН")) {
                    // not placed
                } else if (input) {
                    РазместитьВТвипах(input, ЛевыйКрайПоля, Y, ШиринаПоля, h);
                    auto* le = qobject_cast<QLineEdit*>(input);
                    auto* te = qobject_cast<QPlainTextEdit*>(input);
                    // A read-only input becomes read-only with its enabled state left as it was;
                    // an editable input is enabled only for an added copy.
                    if (readOnly) {
                        if (le) le->setReadOnly(true);
                        if (te) te->setReadOnly(true);
                    } else {
                        if (le) le->setReadOnly(false);
                        if (te) te->setReadOnly(false);
                        input->setEnabled(added);
                    }
                }
                if (!ОписаниеПолей.Пояснение[r].isEmpty())
                    if (QLabel* ex = LabelH.at(id)) {
                        // The explanation fills the rest of the row under the input, 50 twips
                        // below it.
                        РазместитьВТвипах(ex, ЛевыйКрайПоля, top + h + ОтступПояснения, ШиринаПоля,
                                          rowHeight - capTop - h - ОтступПояснения);
                        ex->setEnabled(added);
                    }
                ТекущийВерх += rowHeight + ПромежутокСтрок;
            }
            const bool atTop = r == ПерваяСтрокаРаздела[S] + VS1->value();
            // Once the running top passes the frame, every later row stays hidden.
            if (ТекущийВерх > frameHeight) СтрокаВидна = false;
            // A cut table is the last row to go to only when it is the page's first.
            if (СтрокаВидна || (cut && atTop)) ПоследнийВидимыйЭлемент = id;
            const bool shown = СтрокаВидна || cut;

            // Visibility of the row's parts.
            if (t == QStringLiteral("Исправить") || t == QStringLiteral("ТекстН")) {
                if (QWidget* in = Элемент(id, 0).control) in->hide();
            } else if (t != QStringLiteral("Расчет")) {
                if (QWidget* in = Элемент(id, 0).control) in->setVisible(shown);
            }
            if (QLabel* cap = Label.at(id)) cap->setVisible(shown);
            if (!ОписаниеПолей.Пояснение[r].isEmpty())
                if (QLabel* ex = LabelH.at(id)) ex->setVisible(СтрокаВидна);
            if (sideButtonType(t))
                if (QPushButton* b = Cmd.at(id)) b->setVisible(shown);
        }
    }

    НастроитьПутиФайлов(false);
    ДоступностьПолей(0);
    УбратьКомбо();
    ПодогнатьШиринуГраф(-1, false, false);

    // The column widths are final only now: a caption row that needs another
    // height than the one laid out lays the page out once more.
    static bool again = false;
    if (again || !touch) return;
    bool changed = false;
    for (int r = first; r < end && !changed; ++r) {
        FlexGrid* g =
            ОписаниеПолей.ТипПоля[r] == QStringLiteral("Таблица") ? FG.at((copy - 1) * 1000 + r) : nullptr;
        // The header growth measured before layout, at the row width, is compared with a new
        // measurement at the grid's actual width.
        if (g && g->isVisible())
            changed = ТвипыВПиксели(headerGrowth[size_t(r - first)]) !=
                      ПодогнатьЗаголовкиГраф(
                          *g, g->width(), ТвипыВПиксели(cellNumber(ОписаниеПолей.Высота[r]) * ВысотаСтроки));
    }
    if (!changed) return;
    again = true;
    РазместитьЭлементыРаздела(key, copy);
    again = false;
}

// ---- tabs and scrolling ----

void Form1::TS1_BeforeClick(bool& /*cancel*/) {
    // The outgoing tab's scroll position is saved per copy and section before the selection
    // changes.
    const int sel = TS1->SelectedItem();
    if (sel <= 0) return;
    const int C = НомерЭкземпляраВкладки(TS1->Caption(sel));
    const int S = НомерРаздела(TS1->Tag(sel));
    if (S >= 0) ПрокруткаЭкземпляра(C, S) = VS1->value();
}

void Form1::TS1_Click() {
    УбратьКомбо();
    УбратьКнопки();
    СкрытьЭлементы = false;
    ВкладкаПоказывается = true;
    // A scrolled page first hides its controls (СкрытьЭлементы) and then returns to the top, so
    // the old rows do not stay on screen at their scrolled places.
    if (VS1->value() != 0) {
        СкрытьЭлементы = true;
        if (!РазмещенРаздел.isEmpty()) РазместитьЭлементыРаздела(РазмещенРаздел, РазмещенЭкземпляр);
        VS1->setValue(0);
        СкрытьЭлементы = false;
    }
    const int sel = TS1->SelectedItem();
    if (sel <= 0) return;
    const QString T = TS1->Tag(sel);
    const int C = НомерЭкземпляраВкладки(TS1->Caption(sel));
    // A different section is laid out again while S is already the new one, which hides all its
    // rows. The same section with another copy needs СкрытьЭлементы to hide the old copy's rows.
    if (!РазмещенРаздел.isEmpty() && РазмещенРаздел != T) {
        РазместитьЭлементыРаздела(РазмещенРаздел, РазмещенЭкземпляр);
    } else if (T == РазмещенРаздел && РазмещенЭкземпляр != C) {
        СкрытьЭлементы = true;
        РазместитьЭлементыРаздела(РазмещенРаздел, РазмещенЭкземпляр);
        СкрытьЭлементы = false;
    }
    const int S = НомерРаздела(T);
    VS1->setMinimum(0);
    // The maximum is set to the definition row count without signals, wide enough for any saved
    // position; the layout sets the real range.
    VS1->blockSignals(true);
    VS1->setMaximum(ОписаниеПолей.ЧислоСтрок());
    VS1->blockSignals(false);
    const int P = S >= 0 ? ПрокруткаЭкземпляра(C, S) : 0;
    int copy = C;
    // A new section, a saved position of 0, or a position past the range gets a full layout from
    // the saved position or the top. Otherwise the scroll bar lays the page out at P; when it
    // already stands at P, VS1_Change is called directly.
    if (T != РазмещенРаздел || P == 0 || P > VS1->maximum()) {
        // A saved position beyond the page's range lays the copy out from the top.
        if (P <= VS1->maximum()) VS1->setValue(P);
        else VS1->setValue(0);
        if (S >= 0) Frame1->setTitle(НазванияРазделов[S]);
        РазместитьЭлементыРаздела(T, copy);
        РазмещенРаздел = T;
        РазмещенЭкземпляр = copy;
    } else {
        РазмещенРаздел = T;
        РазмещенЭкземпляр = C;
        if (VS1->value() == P) VS1_Change();
        else VS1->setValue(P);
    }
    Подсказка(-3);
    ВкладкаПоказывается = true;
    // Choosing a copy that is not added asks about adding the optional section, unless the tab was
    // selected through ВыбратьВкладкуБезПоказа.
    if (S >= 0 && !ЭкземплярДобавлен(C, S) && !ДобавлениеРазделаБезПоказа) ДобавитьНеобязательныйРаздел(S, C);
}

void Form1::VS1_Change() {
    if (РазмещенРаздел.isEmpty()) return;
    РазместитьЭлементыРаздела(РазмещенРаздел, РазмещенЭкземпляр);
}

// ---- reset ----

void Form1::deleteFieldControls() {
    // Pending page builds are dropped before their controls are deleted. The family maps are
    // emptied, and fieldWidgets_ does the deleting. The CmT list editors are outside
    // fieldWidgets_, so those from index 1 are deleted here; CmT[0] is only hidden and emptied.
    отложенные_->забыть();
    forEachFamily([](auto& family) { family.clear(); });
    for (QWidget* w : fieldWidgets_) delete w;
    fieldWidgets_.clear();
    for (size_t j = 1; j < CmT.size(); ++j) delete CmT[j];
    CmT.resize(1);
    if (CmT[0]) {
        CmT[0]->hide();
        CmT[0]->clear();
    }
}

void Form1::ОчиститьФорму() {
    setUpdatesEnabled(false);
    deleteFieldControls();
    ВычисляемыеЗначения.clear();
    РастрыРазделов.reset();
    ПрокруткаЭкземпляра.reset();
    ПечататьЭкземпляр.reset();
    ЧислоЭкземпляров.fill(0);
    ЭкземплярДобавлен.reset();
    // Mandatory sections start with copy 1 added and a count of 1; every other section gets a
    // count of 0.
    for (int i = 0; i < ОбязательныеРазделы.size() && i < ЧислоРазделовМакс; ++i) {
        ЭкземплярДобавлен(1, i) = ОбязательныеРазделы[i];
        ЧислоЭкземпляров[i] = ОбязательныеРазделы[i] ? 1 : 0;
    }
    УбратьКомбо();
    УбратьКнопки();
    TS1->blockSignals(true);
    TS1->Clear();
    // One tab per section is added, with its plain label, without the copy rule of rebuildTabs.
    for (int i = 0; i < ЯрлыкиРазделов.size(); ++i) TS1->Add(ЯрлыкиРазделов[i], КлючиРазделов[i]);
    TS1->blockSignals(false);
    setUpdatesEnabled(true);
    ЗагрузитьНастройкиТаблиц();
}

void Form1::очиститьВкладку(const QString& vk, int rr) {
    for (int i = 0; i < ОписаниеПолей.ЧислоСтрок(); ++i) {
        if (ОписаниеПолей.Раздел[i] != vk) continue;
        // The definition row is looked up by the row's bookmark, and the id is built for copy rr.
        const int R = НомерЗакладки(ОписаниеПолей.Закладка[i]);
        if (R < 0) continue;
        const int id = (rr - 1) * 1000 + R;
        const QString t = ОписаниеПолей.ТипПоля[R];
        // Non-empty tables are emptied, dates go back to today, the listed types keep their state,
        // and every other field is set to an empty value.
        if (t == QStringLiteral("Таблица")) {
            if (FlexGrid* g = FG.at(id))
                if (!ТаблицаПустая(g)) ОчиститьТаблицу(g);
        } else if (t == QStringLiteral("Дата")) {
            if (DatePicker* d = DT.at(id)) d->setValue(QDate::currentDate());
        } else if (t == QStringLiteral("Надпись") || t == QStringLiteral("Разделитель") ||
                   t == QStringLiteral("ГалочкаДа") || t == QStringLiteral("ГалочкаНет") ||
                   t == QStringLiteral("Расчет") || t == QStringLiteral("Время")) {
            // captions, separators and check boxes keep their state; a time keeps its value
        } else {
            УстановитьЗначениеПоля(id, QString());
        }
    }
}

void Form1::ИзменитьВерсиюXML() {
    // The version menu entry is found by the classifier text of "0" followed by the version:
    // version 3 looks up "03".
    const QString text = НайтиВКлассификатореТекст(QStringLiteral("0") + QString::number(ВерсияДокумента),
                                                   QStringLiteral("dVersion"));
    for (QAction* a : Версия1) {
        a->setCheckable(true);
        a->setChecked(a->text() == text);
    }
    ПрименитьВерсиюОписаний();
    УбратьКомбо();
    const QString first =
        QStringLiteral("созданием объекта незавершенного строительства, расположенного по адресу: _");
    // Versions below 3 get the older wording of the second and third work-purpose phrases.
    if (ВерсияДокумента < 3)
        ФразыЦелиРабот = {
            first,
            QStringLiteral("образованием _ объекта (объектов) незавершенного строительства, расположенного "
                           "(расположенных) по адресу: _, в результате _ объекта недвижимости (объектов "
                           "недвижимости) с кадастровым номером _"),
            QStringLiteral("изменением сведений о _ объекта незавершенного строительства с кадастровым номером _, "
                           "в том числе в связи с исправлением ошибки")};
    else
        ФразыЦелиРабот = {
            first,
            QStringLiteral("образованием _ объекта недвижимости (объектов недвижимости), расположенного "
                           "(расположенных): _, в результате _ объекта недвижимости (объектов недвижимости) с "
                           "кадастровым номером (кадастровыми номерами): _"),
            QStringLiteral("изменением сведений о _ объекта незавершенного строительства с кадастровым номером: _, "
                           "в том числе в связи с исправлением ошибки")};
    if (Техплан) {
        Техплан->clear();
        Техплан1.clear();
        // Техплан1 holds the menu's actions in the same order as ФразыЦелиРабот.
        for (const QString& p : ФразыЦелиРабот) Техплан1.push_back(Техплан->addAction(p));
    }
    // The version button shows the version.
    if (ToolBarButton* b = Toolbar1 ? Toolbar1->Buttons(QStringLiteral("keyChange")) : nullptr)
        b->setImage(ЗначокВерсии(ВерсияДокумента));
    УбратьКомбо();
}

// ---- the width of a table and the question before an optional section ----

// The width of the first table grid of an added section copy, -1 when there is none.
double Form1::ШиринаТаблицы() const {
    // The first table row in definition order whose section has an added copy tab decides. When
    // that copy's grid is missing, -1 is returned without looking further.
    for (int r = 0; r < ОписаниеПолей.ЧислоСтрок(); ++r) {
        if (ОписаниеПолей.ТипПоля[r] != QStringLiteral("Таблица")) continue;
        for (int t = 1; t <= TS1->Count(); ++t) {
            if (TS1->Tag(t) != ОписаниеПолей.Раздел[r]) continue;
            const int s = НомерРаздела(TS1->Tag(t));
            const int copy = НомерЭкземпляраВкладки(TS1->Caption(t));
            if (s < 0 || !ЭкземплярДобавлен(copy, s)) continue;
            if (FlexGrid* g = FG.at((copy - 1) * 1000 + r)) return ПикселиВТвипыЧисло(g->width());
            return -1;
        }
    }
    return -1;
}

void Form1::ДобавитьНеобязательныйРаздел(int section, int copy) {
    if (copy <= 0) copy = 1;
    if (section < 0 || ЭкземплярДобавлен(copy, section)) return;
    // The question is skipped once the QNewPart setting is anything but "1", which is its default.
    if (settings::get(QStringLiteral("User"), QStringLiteral("QNewPart"), QStringLiteral("1")) != QStringLiteral("1"))
        return;
    const auto a = dlg::message(
        QStringLiteral("Этот раздел не является обязательным в документе и заполняется по мере необходимости. "
                       "Раздел необходимо сначала добавить кнопкой \"Добавить раздел\" в панели кнопок, а затем "
                       "вводить его содержимое. Добавить раздел сейчас? Да/Нет, Отмена - не выводить больше это "
                       "сообщение."),
        dlg::Buttons::YesNoCancel, dlg::Icon::Information);
    // Yes adds the section at once; Cancel stores "0" so the question is never shown again; No
    // does nothing.
    if (a == dlg::Answer::Yes) ДобавитьРаздел(QString(), false);
    else if (a == dlg::Answer::Cancel)
        settings::save(QStringLiteral("User"), QStringLiteral("QNewPart"), QStringLiteral("0"));
}

