// The switch rules between fields, the request lock and the declarant kind.
#include "mainwindow/ToolbarIcons.h"
#include "platform/FlexGrid.h"
#include "platform/LockedControl.h"
#include "platform/TabStrip.h"
#include "platform/ToolBarEx.h"
#include "subrecord/DeclarantIcons.h"
#include "subrecord/DependencyRules.h"
#include "subrecord/frmMDMulti.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QPushButton>
#include <QScrollBar>

using namespace ЗависимостиПолей;

namespace {
constexpr OleColor kButtonText = 0x80000012;   // header text of a grid that applies
constexpr OleColor kButtonShadow = 0x80000010; // of one that does not
} // namespace

// Items 1, 2 and 3 get their own icons; any other value, including 0 and negative ones, gets the
// default icon.
QIcon ЗначокВидаЗаявителя(int item) {
    switch (item) {
    case 1:
        return ЗначокСТекстом(QStringLiteral("ЮЛ"), QColor(200, 225, 255));
    case 2:
        return ЗначокСТекстом(QStringLiteral("ОВ"), QColor(255, 215, 200));
    case 3:
        return ЗначокСТекстом(QStringLiteral("ИО"), QColor(215, 245, 205));
    default:
        return ЗначокСТекстом(QStringLiteral("ФЛ"), QColor(255, 240, 180));
    }
}

// A nonzero id packs the row and the copy together. Example: id 2015 gives row 15 of sIM and copy
// 3. A negative rule means the field has no switch. An id of 0 applies every rule whose switch row
// exists in the shown section and whose shown copy has been added.
void frmMDMulti::ПрименитьЗависимостиПолей(int id) {
    const QString kind = опр.КлючиРазделовM.value(0);
    if (id != 0) {
        const int rule = ПравилоПереключателя(ОпределенияПодзаписи::ячейка(опр.sIM, id % 1000), kind);
        if (rule >= 0) применитьПравило(rule, id / 1000 + 1);
        return;
    }
    for (int rule = 0; rule < ЧислоПравил; ++rule) {
        const int row = НомерЗакладки(ИмяПереключателя(rule, kind));
        if (row < 0) continue;
        const int section = НомерРаздела(опр.sRM.value(row));
        if (section < 0 || section != ПоказанныйРаздел()) continue;
        const int copy = ПоказанныйЭкземпляр();
        if (!ЭкземплярДобавленM(copy, section)) continue;
        применитьПравило(rule, copy);
    }
}

void frmMDMulti::применитьПравило(int rule, int copy) {
    const QString kind = опр.КлючиРазделовM.value(0);
    const Правило& p = Правила[size_t(rule)];
    const int row = НомерЗакладки(ИмяПереключателя(rule, kind));
    if (row < 0) return;
    // Example: copy 3 gives base 2000, so base + row addresses the same field in that copy,
    // matching the id % 1000 split.
    const int base = (copy - 1) * 1000;
    // A disabled switch counts as chosen nothing.
    QString value;
    QWidget* input = ЭлементУправления(base + row, 0);
    // The value stays empty when the control is missing or disabled. A check box gives "1" or "0",
    // and a list gives the code that КодИзСправочника finds for its text in the idCSM catalogue of
    // that row.
    if (input && input->isEnabled()) {
        if (auto* box = qobject_cast<QCheckBox*>(input))
            value = box->isChecked() ? QStringLiteral("1") : QStringLiteral("0");
        else if (auto* list = qobject_cast<QComboBox*>(input))
            value = КодИзСправочника(list->currentText(), опр.idCSM.value(row));
    }
    const ПоискСтроки rowOf = [this](const QString& name) { return НомерЗакладки(name); };
    int start = -1, end = -1;
    // When Диапазон fails, nothing is changed.
    if (!Диапазон(rule, kind, rowOf, start, end)) return;
    for (int r = start; r <= end; ++r) {
        датьСостояние(base + r, СостояниеСтроки(rule, r, опр.sIM.value(r), value, kind, rowOf),
                      p.кнопкиИсправить, p.цветТаблиц);
        if (p.цветТаблиц) УбратьКомбо();
    }
    if (p.шагДоставки) {
        const int delivery =
            НомерЗакладки(QString::fromUtf16(СписокДоставки.data(), qsizetype(СписокДоставки.size())));
        if (delivery >= 0) {
            // Delivery parts 0 to 2 are enabled only when the switch value is one that
            // ДоставкаДоступна contains; an empty value from a disabled switch is looked up the
            // same way.
            const bool on = ДоставкаДоступна.содержит(
                std::u16string_view(reinterpret_cast<const char16_t*>(value.utf16()), size_t(value.size())));
            for (int part = 0; part <= 2; ++part)
                if (QWidget* w = ЭлементУправления(base + delivery, part)) w->setEnabled(on);
        }
    }
    // Nested rules run after this one with the same copy; negative entries are skipped.
    for (int nested : p.вложенные)
        if (nested >= 0) применитьПравило(nested, copy);
}

void frmMDMulti::датьСостояние(int id, bool on, bool button, bool gridColour) {
    // The row from id % 1000 selects the kind in sEM. Part 0 follows on except for a separator,
    // parts 1 and 2 always follow it, part 3 only for an Исправить field when button is set, and
    // the header colour changes only for tables.
    const int r = id % 1000;
    const QString kind = опр.sEM.value(r);
    // A separator line has no enabled state of its own.
    if (kind != QStringLiteral("Разделитель"))
        if (QWidget* w = ЭлементУправления(id, 0)) w->setEnabled(on);
    for (int part = 1; part <= 2; ++part)
        if (QWidget* w = ЭлементУправления(id, part)) w->setEnabled(on);
    if (button && kind == QStringLiteral("Исправить"))
        if (QWidget* w = ЭлементУправления(id, 3)) w->setEnabled(on);
    if (gridColour && kind == QStringLiteral("Таблица"))
        if (FlexGrid* grid = FG.at(id)) grid->setForeColorFixed(on ? kButtonText : kButtonShadow);
}

void frmMDMulti::ЗаблокироватьПоляЗапроса() {
    const int row = НомерЗакладки(QString::fromUtf16(ПолучитьЛично.data(), qsizetype(ПолучитьЛично.size())));
    if (row < 0) return;
    QCheckBox* box = Ch.at(row);
    if (!box) return;
    // A checked box makes the office fields editable and locks the delivery fields; an unchecked
    // box does the reverse.
    const bool personal = box->isChecked();
    auto lock = [&](std::u16string_view name, bool editable) {
        const int r = НомерЗакладки(QString::fromUtf16(name.data(), qsizetype(name.size())));
        if (r < 0) return;
        УстановитьЗамок(ЭлементУправления(r, 0), !editable);
        for (int part = 1; part <= 2; ++part)
            if (QWidget* w = ЭлементУправления(r, part)) w->setEnabled(editable);
    };
    for (std::u16string_view name : ПоляОфиса)
        lock(name, personal);
    for (std::u16string_view name : ПоляДоставки)
        lock(name, !personal);
}

void frmMDMulti::ВыбратьВидЗаявителя(int index) {
    // The early return happens when the raw index's button is already checked, before
    // ПунктВидаЗаявителя converts the index.
    if (index >= 0 && size_t(index) < ОПФ1.size() && ОПФ1[size_t(index)]->isChecked()) return;
    index = ПунктВидаЗаявителя(index);
    if (ToolBarButton* b = Toolbar1->Buttons(QStringLiteral("keyDeclarant")))
        b->setImage(ЗначокВидаЗаявителя(index));
    // Only the first four or two buttons are checked or unchecked, and only the one matching the
    // converted index ends up checked.
    const size_t items = ЧетыреВидаЗаявителя() ? 4 : 2;
    for (size_t i = 0; i < ОПФ1.size() && i < items; ++i)
        ОПФ1[i]->setChecked(int(i) == index);
    // The scroll is reset to the top before the last shown section and copy are placed again.
    ПоследнееВидимоеПолеM = 0;
    VS1->setValue(0);
    QString key = ПоследнийРазделM;
    int copy = ПоследнийЭкземплярM;
    РазместитьЭлементыРаздела(key, copy);
}
