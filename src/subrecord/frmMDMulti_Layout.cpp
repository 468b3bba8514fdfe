// The sub-record editor's page: the layout of the shown section copy, the
// page and grid-height scroll bars, column fitting, the tabs and the reset.
#include "subrecord/frmMDMulti.h"

#include "core/GridHelpers.h"
#include "core/Text.h"
#include "definitions/Definitions.h"
#include "mainwindow/FieldsInternal.h"
#include "mainwindow/Form1.h"
#include "mainwindow/GridHeaders.h"
#include "mainwindow/TextLimit.h"
#include "platform/DatePicker.h"
#include "platform/FlexGrid.h"
#include "platform/ImageCombo.h"
#include "platform/TabStrip.h"
#include "platform/ToolBarEx.h"
#include "platform/Twips.h"
#include "subrecord/EditorLayout.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFontMetrics>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QSpinBox>

namespace {

constexpr OleColor kButtonText = 0x80000012;
constexpr OleColor kButtonShadow = 0x80000010;

// Converts twips to pixels. A negative width or height becomes 0.
void поставить(QWidget* w, double left, double top, double width, double height) {
    if (!w) return;
    w->setGeometry(ТвипыВПиксели(left), ТвипыВПиксели(top), std::max(ТвипыВПиксели(width), 0),
                   std::max(ТвипыВПиксели(height), 0));
}
void поставить(QWidget* w, const Прямоугольник& r) {
    поставить(w, r.left, r.top, r.width, r.height);
}
double твипы(int pixels) {
    return ПикселиВТвипыЧисло(pixels);
}

// These kinds of field show a side button to the right of the input.
bool видСБоковойКнопкой(const QString& t) {
    return t == QStringLiteral("Обзор") || t == QStringLiteral("Шрифт") || t == QStringLiteral("Цвет") ||
           t == QStringLiteral("Исправить") || t == QStringLiteral("Выбор");
}

// Raises ИдетЗагрузкаMDMulti for its scope and restores the previous value, so an outer raise is
// kept.
class ПодъемЗагрузкиMDMulti {
  public:
    ПодъемЗагрузкиMDMulti() : prev_(состояниеMDMulti().ИдетЗагрузкаMDMulti) {
        состояниеMDMulti().ИдетЗагрузкаMDMulti = true;
    }
    ~ПодъемЗагрузкиMDMulti() { состояниеMDMulti().ИдетЗагрузкаMDMulti = prev_; }

  private:
    bool prev_;
};

// Exposes the main window's fields as a ДокументРедактора. A bookmark name maps to a row through
// НомерЗакладки, and an unknown name gives an empty value.
class ДокументForm1 : public ДокументРедактора {
  public:
    explicit ДокументForm1(Form1& form) : form_(form) {}
    QString ЗначениеПоля(const QString& key) const override {
        const int row = ::НомерЗакладки(key);
        return row < 0 ? QString() : form_.ЗначениеПоля(row);
    }
    QList<QStringList> СтрокиТаблицы(const QString& key) const override {
        const int row = ::НомерЗакладки(key);
        // A missing row, or a control that is not a grid, gives ТекстыСтрок a null grid.
        const auto* grid = row < 0 ? nullptr : qobject_cast<const FlexGrid*>(form_.ЭлементУправления(row, 0));
        return ТекстыСтрок(grid, 1, 0);
    }
    QString ИмяПлана() const override { return form_.TextFile ? form_.TextFile->text() : QString(); }

  private:
    Form1& form_;
};

} // namespace

// The document holds a reference to the form, so it must not outlive it.
std::shared_ptr<const ДокументРедактора> документГлавногоОкна(Form1& form) {
    return std::make_shared<ДокументForm1>(form);
}

// ---- the reset and the tabs ----

void frmMDMulti::ОчиститьФорму() {
    // The field widgets are deleted with deleteLater, after control returns to the event loop. The
    // index lists are emptied at once.
    for (QWidget* w : поляОкна_)
        w->deleteLater();
    поляОкна_.clear();
    for (QComboBox* list : CmT)
        list->deleteLater();
    CmT.clear();
    Text.clear();
    TextM.clear();
    Cm.clear();
    DT.clear();
    Ch.clear();
    FG.clear();
    Cmd.clear();
    Label.clear();
    LabelH.clear();
    Line.clear();
    ВычисляемыеЗначения.clear();

    ПрокруткаЭкземпляраM.reset();
    ЭкземплярДобавленM.reset();
    // Every copy count is reset. A mandatory section starts with copy 1 already added, up to
    // ЧислоРазделовМакс sections.
    ЧислоЭкземпляровM.fill(0);
    for (int k = 0; k < опр.ЧислоРазделов() && k < ЧислоРазделовМакс; ++k)
        if (опр.ОбязательныеРазделыM.value(k)) {
            ЭкземплярДобавленM(1, k) = true;
            ЧислоЭкземпляровM[size_t(k)] = 1;
        }
    ЗагрузитьНастройкиТаблиц();
    УбратьКомбо();
    УбратьКнопки();
    TS1->Clear();
    // The tabs are rebuilt with one tab per section, tagged with the section key.
    for (int k = 0; k < опр.ЧислоРазделов(); ++k)
        TS1->Add(опр.ИменаВкладокM[k], опр.КлючиРазделовM[k]);
}

void frmMDMulti::ПодсказкиЗакладок() {
    // Tabs are counted from 1. A tab whose tag is not a section key gets no tooltip.
    for (int i = 1; i <= TS1->Count(); ++i) {
        const int k = int(опр.КлючиРазделовM.indexOf(TS1->Tag(i)));
        if (k >= 0) TS1->setToolTipText(i, опр.ЗаголовкиРазделовM[k]);
    }
}

int frmMDMulti::ПоказанныйРаздел() const {
    // Returns -1 while no tab is selected.
    return TS1->SelectedItem() > 0 ? опр.НомерРаздела(TS1->Tag(TS1->SelectedItem())) : -1;
}

int frmMDMulti::ПоказанныйЭкземпляр() const {
    // The copy number comes from the tab caption, and 0 or a negative value counts as copy 1.
    const int copy =
        TS1->SelectedItem() > 0 ? Form1::НомерЭкземпляраВкладки(TS1->Caption(TS1->SelectedItem())) : 1;
    return copy <= 0 ? 1 : copy;
}

// Saves the scroll position of the copy being left. Indexes out of range are not saved.
void frmMDMulti::TS1_BeforeClick(bool&) {
    const int copy = ПоказанныйЭкземпляр();
    const int section = ПоказанныйРаздел();
    if (section < 0 || section >= ЧислоРазделовМакс || copy > ЧислоКопийМакс) return;
    ПрокруткаЭкземпляраM(copy, section) = VS1->value();
}

void frmMDMulti::TS1_Click() {
    УбратьКомбо();
    УбратьКнопки();
    nadomneM = false;
    ybratM = true;
    if (TS1->SelectedItem() <= 0) return;
    const QString tag = TS1->Tag(TS1->SelectedItem());
    const int section = опр.НомерРаздела(tag);
    int copy = ПоказанныйЭкземпляр();

    // A page scrolled away from the top is laid out once more with nadomneM set, and then returned
    // to 0.
    if (VS1->value() != 0) {
        nadomneM = true;
        РазместитьЭлементыРаздела();
        VS1->setValue(0); // its handler lays the same copy out, still hidden
        nadomneM = false;
    }
    if (!ПоследнийРазделM.isEmpty() && ПоследнийРазделM != tag) {
        РазместитьЭлементыРаздела(); // another section now: the layout hides it
    } else if (tag == ПоследнийРазделM && copy != ПоследнийЭкземплярM) {
        nadomneM = true;
        РазместитьЭлементыРаздела();
        nadomneM = false;
    }
    {
        const QSignalBlocker quiet(VS1);
        // The range is set with VS1's signals blocked, so no layout runs yet.
        VS1->setRange(0, опр.ЧислоСтрок());
    }
    // The saved position of the copy being shown, or 0 when the section or copy is out of range.
    const int saved = section >= 0 && section < ЧислоРазделовМакс && copy <= ЧислоКопийМакс
                          ? ПрокруткаЭкземпляраM(copy, section)
                          : 0;
    // For a new section, or a saved position of 0, the scroll is restored quietly, the frame gets
    // the section title, and the page is laid out explicitly.
    if (tag != ПоследнийРазделM || saved == 0) {
        if (saved <= VS1->maximum()) {
            const QSignalBlocker quiet(VS1);
            VS1->setValue(saved);
        }
        if (section >= 0) Frame1->setTitle(опр.ЗаголовкиРазделовM[section]);
        QString key = tag;
        РазместитьЭлементыРаздела(key, copy);
        ПоследнийРазделM = tag;
        ПоследнийЭкземплярM = copy;
    } else if (saved <= VS1->maximum()) {
        ПоследнийРазделM = tag;
        ПоследнийЭкземплярM = copy;
        // Within the same section, a changed scroll value lays the page out through VS1's handler,
        // and an unchanged value lays it out directly.
        if (VS1->value() == saved)
            РазместитьЭлементыРаздела();
        else
            VS1->setValue(saved);
    }
    ybratM = true;
    // ДобавитьНеобязательныйРаздел is called with the section and copy that are shown now.
    ДобавитьНеобязательныйРаздел(section, copy);
}

void frmMDMulti::УбратьКомбо() {
    // The editor that has the focus hands it to its grid first: the next key
    // goes to the table, not to the control that follows the editor in the
    // tab order (the first field of the window).
    if (поля::редакторЯчейки(поля::активныйЭлемент(this)))
        if (FlexGrid* grid = FG.at(FGIndexM); grid && grid->isVisible()) grid->setFocus();
    // Hides the shared editors, the image lists and the column lists, then clears the enabled,
    // read-only and limit settings that FG_EnterCell gave txtEdit.
    for (QWidget* w : std::initializer_list<QWidget*>{txtEdit, CmU2})
        w->hide();
    for (ImageCombo* c : ICm1)
        if (c) c->hide();
    for (QComboBox* c : CmT)
        c->hide();
    txtEdit->setEnabled(true);
    txtEdit->setReadOnly(false);
    установитьПредел(txtEdit)->limit = БезПредела;
}

// ---- the layout ----

void frmMDMulti::РазместитьЭлементыРаздела() {
    // Lays out again the last section and copy that were shown.
    QString key = ПоследнийРазделM;
    int copy = ПоследнийЭкземплярM;
    РазместитьЭлементыРаздела(key, copy);
}

void frmMDMulti::РазместитьЭлементыРаздела(QString& key, int& copy) {
    if (свернуто()) return;
    const int s = ПоказанныйРаздел();
    if (s < 0) return;
    // Copy 0 counts as 1, and the value is written back through the reference.
    if (copy == 0) copy = 1;

    // The window frame.
    ВходРамки in;
    // Every window measure is passed to РассчитатьРамку in twips.
    in.SW = твипы(width());
    in.SH = твипы(height());
    in.панель = Toolbar1->Buttons(QStringLiteral("keyPod"))->Value() != 0;
    in.настройки = rejim != 0;
    in.высотаFrm2 = твипы(Frm2->height());
    in.высотаVSFg = твипы(VSFg->height());
    in.Text11 = {0, твипы(Text11->y()), 0, твипы(Text11->height())};
    in.ширинаКнопки = твипы(OKButton->width());
    in.ширинаОтмена = твипы(CancelButton->width());
    in.ширинаПомощь = твипы(Комманда2->width());
    const РамкаРедактора frame = РассчитатьРамку(in);
    // The tab strip is a bar over the page: its own height, the frame's top and width.
    поставить(TS1, frame.TS1.left, frame.TS1.top, frame.TS1.width, твипы(TS1->sizeHint().height()));
    поставить(Frame1, frame.Frame1);
    Frm2->setVisible(frame.Frm2Виден);
    if (frame.Frm2Виден) {
        поставить(Frm2, frame.Frm2);
        // Text11 is placed inside Frm2, so its left is taken relative to Frm2.
        поставить(Text11, frame.Text11.left - frame.Frm2.left, frame.Text11.top, frame.Text11.width,
                  frame.Text11.height);
    }
    // The OK, Cancel and help buttons are placed only when rejim is not 0, and each keeps its own
    // height.
    if (rejim != 0) {
        for (auto [b, r] : {std::pair{Комманда2, frame.Комманда2},
                            std::pair{CancelButton, frame.CancelButton}, std::pair{OKButton, frame.OKButton}})
            поставить(b, r.left, r.top, r.width, твипы(b->height()));
    }
    поставить(VS1, frame.VS1);
    поставить(VSFg, frame.VSFg);

    const КолонкиПолей k = РассчитатьКолонки(твипы(Frame1->width()));
    const double frameHeight = твипы(Frame1->height());
    // The grid widths are fitted to the field column width FW before the page is measured.
    ПодогнатьШиринуГраф(k.FW, false, false);

    // Declarants: the rows of the chosen kind.
    const bool declarant = опр.КлючиРазделовM.value(0) == QStringLiteral("Declarant");
    const bool four = declarant && ЧетыреВидаЗаявителя();
    int chosen = 0;
    // The index of the first checked ОПФ1 button is used, or 0 when none is checked.
    for (size_t i = 0; i < ОПФ1.size(); ++i)
        if (ОПФ1[i]->isChecked()) {
            chosen = int(i);
            break;
        }
    // With two kinds of declarant, the section starts are replaced and every part of each hidden
    // row is hidden.
    if (declarant && !four) {
        const ГраницыЗаявителя g = ГраницыДвухВидов(опр.sIM, опр.sRM, опр.КлючиРазделовM, chosen == 0);
        опр.ПерваяСтрокаРазделаM = g.starts;
        for (int r : g.скрытые)
            for (int part = 0; part <= 3; ++part)
                if (QWidget* w = ЭлементУправления(r, part)) w->hide();
    }
    // With four kinds of declarant, only the rows of the chosen branch count.
    auto passes = [&](int r) { return !four || ВеткаСтрокиЗаявителя(опр.sIM[r], chosen) >= 0; };

    // Block heights of the shown section.
    const QFontMetrics fm(font());
    Измеритель m;
    m.ширина = [&](const QString& t) {
        // The captions and hints are the same on every step of the page.
        auto it = ширинаТекста_.constFind(t);
        if (it == ширинаТекста_.constEnd()) it = ширинаТекста_.insert(t, твипы(fm.horizontalAdvance(t)));
        return it.value();
    };
    const double lineHeight = твипы(fm.height());
    m.высота = [&](const QString&) { return lineHeight; };
    const int first = опр.ПерваяСтрокаРазделаM[size_t(s)], next = опр.ПерваяСтрокаРазделаM[size_t(s) + 1];
    QList<double> heights;
    QList<int> filtered;
    for (int r = first; r < next && r < опр.ЧислоСтрок(); ++r) {
        if (!passes(r)) continue;
        filtered << r;
        // Block heights are recomputed only for rows with a nonzero iHM. A row with iHM "0" counts
        // as height 0.
        if (опр.iHM[r] != QStringLiteral("0"))
            опр.iHtM[r] = QString::number(ВысотаБлока(опр.sCM[r], опр.shm[r], опр.iHM[r], k, m,
                                                      опр.sEM[r] == QStringLiteral("Таблица")));
        heights << (опр.iHM[r] == QStringLiteral("0") ? 0 : ЗначениеЧисла(опр.iHtM[r]));
    }
    const ДиапазонПрокрутки range = РассчитатьПрокрутку(heights, frameHeight);
    {
        const QSignalBlocker quiet(VS1);
        VS1->setRange(0, range.max);
        VS1->setPageStep(range.largeChange);
    }

    // Placement.
    УбратьКомбо();
    const int section = опр.НомерРаздела(key);
    if (section < 0) return;
    const int c = copy - 1;
    const int count = ЧислоЭкземпляровM[size_t(section)];
    if (count >= 2 && copy > count) return;
    const bool added = ЭкземплярДобавленM(copy, section);
    QList<СтрокаПлана> rows;
    for (int r = опр.ПерваяСтрокаРазделаM[size_t(section)];
         r < опр.ПерваяСтрокаРазделаM[size_t(section) + 1] && r < опр.ЧислоСтрок(); ++r) {
        // In a copy after the first that has not been added, no rows are planned unless ybratM is
        // set.
        if (c > 0 && !added && !ybratM) continue;
        СтрокаПлана row;
        row.row = r;
        row.height = ЗначениеЧисла(опр.iHtM[r]);
        row.другаяВетка = four && ВеткаСтрокиЗаявителя(опр.sIM[r], chosen) < 0;
        rows << row;
    }
    // The first row shown is the section start plus the scroll value. With four kinds, the scroll
    // indexes the filtered rows and is capped at the last one.
    int firstShown = first + VS1->value();
    if (four)
        firstShown =
            filtered.isEmpty() ? first : filtered.value(std::min(VS1->value(), int(filtered.size()) - 1));
    // The rows are laid out hidden when nadomneM is set or the section differs from the one shown.
    const План plan = ПланРазмещения(rows, firstShown, frameHeight, nadomneM || section != s);
    // ПерейтиКСледующемуПолю uses this number to know where the visible fields end.
    if (plan.последняяВидимая >= 0) ПоследнееВидимоеПолеM = c * 1000 + plan.последняяВидимая;

    for (const МестоСтроки& place : plan.строки) {
        // The control number is (copy - 1) * 1000 + row. For example, row 37 of copy 2 is 1037.
        const int r = place.row, id = c * 1000 + r;
        const QString t = опр.sEM[r];
        const bool readOnly = опр.redM[r] == QStringLiteral("1");
        // H is iHM multiplied by kЕдиницаСтроки. block is the computed height of the whole row.
        const double y = place.top, H = ЗначениеЧисла(опр.iHM[r]) * kЕдиницаСтроки;
        const double block = ЗначениеЧисла(опр.iHtM[r]);
        QWidget* input = ЭлементУправления(id, 0);
        QLabel* caption = Label.at(id);
        QLabel* hint = опр.shm[r].isEmpty() ? nullptr : LabelH.at(id);
        QPushButton* button = видСБоковойКнопкой(t) ? Cmd.at(id) : nullptr;
        // A table's caption stands above its grid, across the frame: it covers none of its cells.
        const double above = t == QStringLiteral("Таблица") ? ВысотаПодписиТаблицы(опр.sCM[r], k, m) : 0;
        if (place.placed) {
            if (t == QStringLiteral("Таблица"))
                поставить(caption, 100, y, k.FW, above);
            else
                поставить(caption, 100, y, k.CW, block);
            if (caption) caption->setEnabled(added && !readOnly);
            if (t == QStringLiteral("Разделитель")) {
                const bool full = caption ? caption->text().trimmed().isEmpty() : true;
                // A separator spans the full width when its caption is blank and otherwise the
                // field column. It sits 157.5 twips down and is 30 twips high.
                поставить(input, full ? 100 : k.CL, y + 157.5, full ? k.FW : k.CW, 30);
            } else if (t == QStringLiteral("Таблица")) {
                поставить(input, 100, y + above, k.FW, H);
                if (auto* g = qobject_cast<FlexGrid*>(input)) {
                    g->setEnabled(added);
                    g->setForeColorFixed(added ? kButtonText : kButtonShadow);
                    // Long column captions wrap between their words over as many lines as they need.
                    ПодогнатьЗаголовкиГраф(*g, g->width(), g->height());
                }
            } else if (t == QStringLiteral("Комбо") || t == QStringLiteral("ГалочкаДа") ||
                       t == QStringLiteral("ГалочкаНет")) {
                if (input) {
                    // A combo takes the field width, and a check box keeps its own size.
                    поставить(input, k.CL, y, t == QStringLiteral("Комбо") ? k.KW : твипы(input->width()),
                              твипы(input->height()));
                    input->setEnabled(!readOnly && added);
                }
            } else if (t == QStringLiteral("Дата")) {
                поставить(input, k.CL, y, std::min(k.KW, kШиринаДаты), H);
                if (input) input->setEnabled(!readOnly && added);
            } else if (видСБоковойКнопкой(t)) {
                // The button is as wide as its caption needs, never narrower than designed.
                const double side = button ? std::max(kШиринаКнопкиПоля, твипы(button->sizeHint().width()))
                                           : kШиринаКнопкиПоля;
                поставить(input, k.CL, y, k.KW - side, H);
                if (t == QStringLiteral("Выбор")) {
                    // Locked, but not disabled: the certificate it shows can still be
                    // selected and deleted with Backspace or Delete.
                    if (auto* le = qobject_cast<QLineEdit*>(input)) le->setReadOnly(true);
                    if (input) input->setEnabled(true);
                } else if (input) {
                    input->setEnabled(added);
                }
                поставить(button, k.CL + k.KW - side, y, side, H);
                if (button) button->setEnabled(added && t != QStringLiteral("Выбор"));
            } else if (t != QStringLiteral("Расчет") && t != QStringLiteral("ТекстН") && input != caption) {
                поставить(input, k.CL, y, k.KW, H);
                if (input) {
                    if (readOnly) {
                        if (auto* le = qobject_cast<QLineEdit*>(input)) le->setReadOnly(true);
                        if (auto* te = qobject_cast<QPlainTextEdit*>(input)) te->setReadOnly(true);
                    } else {
                        input->setEnabled(added);
                    }
                }
            }
            if (hint) {
                // The hint sits 50 twips below the input and fills the rest of the block.
                поставить(hint, k.CL, y + above + H + 50, k.KW, block - above - H - 50);
                hint->setEnabled(added);
            }
        }
        const bool on = place.placed;
        if (input && t != QStringLiteral("Расчет"))
            input->setVisible(t == QStringLiteral("Исправить") || t == QStringLiteral("ТекстН") ? false : on);
        if (caption) caption->setVisible(on);
        if (hint) hint->setVisible(on);
        if (button) button->setVisible(on);
    }

    // After placement, the request fields are locked, the dependencies of all fields (0) are
    // applied, the editors are hidden and the columns are refitted with -1.
    ЗаблокироватьПоляЗапроса();
    ПрименитьЗависимостиПолей(0);
    УбратьКомбо();
    ПодогнатьШиринуГраф(-1, false, false);
}

void frmMDMulti::Form_Resize() {
    // Before the window is loaded, a resize is ignored.
    if (!ОкноЗагруженоM) return;
    // The grid width before the new layout is kept so ПодогнатьШиринуГраф(-1) can compare against
    // it, and it is reset to 0 afterwards.
    ШиринаТаблицыДоM = ШиринаТаблицы();
    РазместитьЭлементыРаздела();
    if (setFocusOnLogin) {
        if (QWidget* login = ЭлементУправления(НомерЗакладки(QStringLiteral("МПЛогин")), 0))
            login->setFocus();
        setFocusOnLogin = false;
    }
    ШиринаТаблицыДоM = 0;
}

void frmMDMulti::VS1_Change() {
    РазместитьЭлементыРаздела();
}

void frmMDMulti::VSFg_Change() {
    // A stored value of 0 is taken as 16384 before the first comparison.
    if (ПрежнееПоложениеVSFgM == 0) ПрежнееПоложениеVSFgM = 16384;
    QWidget* grid = FGIndexM > 0 ? ЭлементУправления(FGIndexM, 0) : nullptr;
    if (grid && !grid->isHidden()) {
        const int r = FGIndexM % 1000;
        int h = int(ЗначениеЧисла(опр.iHM[r]));
        // A value below the previous one lowers the grid by one row unit, and any other value
        // raises it, within 3 to 25. For example, iHM "10" goes to 9.
        h += ПрежнееПоложениеVSFgM > VSFg->value() ? -1 : 1;
        опр.iHM[r] = QString::number(std::clamp(h, 3, 25));
        РазместитьЭлементыРаздела();
    }
    ПрежнееПоложениеVSFgM = VSFg->value();
}

double frmMDMulti::ШиринаТаблицы() const {
    // Returns the width of the first table grid in a tab whose copy has been added, or -1 when
    // there is none.
    for (int r = 0; r < опр.ЧислоСтрок(); ++r) {
        if (опр.sEM[r] != QStringLiteral("Таблица")) continue;
        for (int i = 1; i <= TS1->Count(); ++i) {
            if (TS1->Tag(i) != опр.sRM[r]) continue;
            const int section = опр.НомерРаздела(TS1->Tag(i));
            // The copy comes from the digits of the tab caption, with 0 taken as 1.
            int copy = int(ЧислоИзЦифр(TS1->Caption(i)));
            if (copy == 0) copy = 1;
            if (!ЭкземплярДобавленM.at(copy, section)) continue;
            // The grid's number is (copy - 1) * 1000 + row.
            QWidget* g = ЭлементУправления(copy * 1000 + r - 1000, 0);
            return g ? твипы(g->width()) : -1;
        }
    }
    return -1;
}

void frmMDMulti::ПодогнатьШиринуГраф(double width, bool force, bool keep) {
    if (свернуто()) return;
    // Without a document, or when МПШиринаГраф is not true, the fit is always forced.
    if (!документ || !ЛогическоеЗначение(документ->ЗначениеПоля(QStringLiteral("МПШиринаГраф"))))
        force = true;
    if (!force) {
        if (width == -1) {
            const double now = ШиринаТаблицы();
            // With -1, columns are refitted only when the table width has changed since
            // ШиринаТаблицыДоM was recorded. A width of 0 does nothing.
            if (!(ШиринаТаблицыДоM > 0 && now > 0 && now / ШиринаТаблицыДоM != 1)) return;
        } else if (width == 0) {
            return;
        }
    } else if (!keep) {
        // A forced fit without keep starts from the starting column widths.
        опр.iWtM = опр.iWtStartM;
    }
    FG.forEach([&](int id, FlexGrid* g) {
        // A plain width, not forced, only resizes each grid and rewraps its captions.
        if (width != -1 && !force) {
            g->resize(std::max(ТвипыВПиксели(width), 0), g->height());
            ПодогнатьЗаголовкиГраф(*g, g->width(), g->height());
            return;
        }
        const int first =
            std::max(опр.НомерНачальныйТаблицы(ОпределенияПодзаписи::ячейка(опр.sIM, id % 1000)), 0);
        QList<double> widths;
        for (int i = 1; i < g->Cols(); ++i)
            widths << g->ColWidth(i);
        const ПодгонкаГраф fit =
            ПодогнатьГрафы(твипы(g->width()), widths, опр.iWtM, first, ШиринаТаблицыДоM, force);
        // Only what changes on the screen is set: a grid resizes its columns one by one.
        auto set = [&](int col, double twips) {
            // A column is set only when its width in pixels changes, and column 0 is set last.
            if (ТвипыВПиксели(twips) != ТвипыВПиксели(g->ColWidth(col)))
                g->setColWidth(col, int(Округлить(twips)));
        };
        for (int i = 1; i < g->Cols(); ++i)
            set(i, fit.ширины[i - 1]);
        set(0, fit.нулевая);
        ПодогнатьЗаголовкиГраф(*g, g->width(), g->height());
    });
}
