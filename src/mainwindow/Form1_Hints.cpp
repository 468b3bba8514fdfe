// The main window's small services that every edit path touches: the window
// caption, the hint panel, the hint lookup, the tab tooltips, Undo of the
// focused edit, and what a turn of the mouse wheel does over the window.
#include "mainwindow/FieldsInternal.h"
#include "mainwindow/Form1.h"

#include "core/Globals.h"
#include "core/SymbolInsert.h"
#include "core/Wheel.h"
#include "definitions/Definitions.h"
#include "mainwindow/Copies.h"
#include "platform/FileSystem.h"
#include "platform/FlexGrid.h"
#include "platform/TabStrip.h"
#include "platform/ToolBarEx.h"

#include <QAbstractSpinBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTextEdit>

namespace {

// The hint panel's own break: a line feed, and every line after it indented.
const QString kIndent = QStringLiteral("    ");

// Shown when the focused field, column or section has no hint.
const QString kNoHint =
    QStringLiteral("Подсказка не найдена.\n\n"
                   "Техническая поддержка: см. раздел «Помощь» руководства пользователя\n"
                   "Отдел продаж: сведения о приобретении и продлении лицензии — в окне «О программе»");

// Trims blanks only, as the file-name box is compared everywhere else.
QString trimBlanks(const QString& s) {
    // Only spaces are trimmed; tabs and line breaks stay, unlike QString::trimmed.
    qsizetype b = 0, e = s.size();
    while (b < e && s[b] == u' ')
        ++b;
    while (e > b && s[e - 1] == u' ')
        --e;
    return s.mid(b, e - b);
}

// The index in the section lists of the section whose key is `tag`, -1 when none.
int sectionOfTag(const QString& tag) {
    for (int i = 0; i < КлючиРазделов.size(); ++i)
        if (КлючиРазделов[i] == tag) return i;
    return -1;
}

// These are the object names the in-cell editors carry; добавитьГрафы gives each CmT list editor
// this name.
bool isInCellEditor(const QString& name) {
    return name == QLatin1String("CmU2") || name == QLatin1String("ICm1") ||
           name == QLatin1String("txtEdit") || name == QLatin1String("CmT");
}

QString at(const QStringList& column, int row) {
    // A row outside the column gives an empty string, so a missing definition row yields no hint
    // text instead of an out-of-range read.
    return row >= 0 && row < column.size() ? column[row] : QString();
}

} // namespace

void Form1::ЗаголовокОкна() {
    QString head;
    const QString file = TextFile ? trimBlanks(TextFile->text()) : QString();
    // A file name adds "name - " before the program caption, or "name* - " while ДокументИзменен
    // is set. With an empty file box, the title is only the caption and the version.
    if (!file.isEmpty())
        head = ФайловаяСистема().GetFileName(file) +
               (ДокументИзменен ? QStringLiteral("* - ") : QStringLiteral(" - "));
    setWindowTitle(head + ЗаголовокПрограммы + u' ' + ВерсияПрограммы());
}

QString Form1::найтиПодсказку(const QString& s) const {
    return НайтиПодсказку(s);
}

void Form1::Подсказка(int index) {
    ToolBarButton* keyPod = Toolbar1 ? Toolbar1->Buttons(QStringLiteral("keyPod")) : nullptr;
    // Nothing is composed unless the keyPod toolbar button is down, the window is loaded and some
    // control is active.
    if (!keyPod || keyPod->Value() == 0) return;
    if (!ОкноЗагружено) return;
    QWidget* active = поля::активныйЭлемент(this);
    if (!active) return;

    const QString tag = TS1 ? TS1->Tag(TS1->SelectedItem()) : QString();
    if (const int section = sectionOfTag(tag); section >= 0 && Frm2 && section < НазванияРазделов.size())
        Frm2->setTitle(НазванияРазделов[section]);

    // Line breaks are composed as "\n"; the panel indents every line after one.
    QString t;
    // Index -3 gathers every hint row of the selected tab's section. A row with no bookmark
    // appends its text to the block before it. A row with a bookmark starts a new "# " block,
    // headed by the field's name, or by "Таблица: " and the table when НомерЗакладки gives -1.
    if (index == -3) {
        for (int r = 0; r < ТаблицаПодсказок.ЧислоСтрок(); ++r) {
            if (ТаблицаПодсказок.Раздел[r] != tag) continue;
            const QString key = ТаблицаПодсказок.Закладка[r];
            const QString text = ТаблицаПодсказок.Текст[r];
            if (key.isEmpty()) {
                if (!text.isEmpty()) t += kIndent + text;
                continue;
            }
            const int d = НомерЗакладки(key);
            if (!t.isEmpty()) t += QStringLiteral("\n\n");
            t += QStringLiteral("# ");
            if (d == -1)
                t += QStringLiteral("Таблица: ") + at(ТаблицаПодсказок.Таблица, r) + u'\n';
            else
                t += at(ОписаниеПолей.Наименование, d % 1000) + u'\n';
            t += kIndent + text;
        }
    } else if (isInCellEditor(active->objectName())) {
        auto* grid = qobject_cast<FlexGrid*>(Элемент(АктивнаяТаблица, 0).control);
        const int table = АктивнаяТаблица % 1000;
        const int first =
            grid && table >= 0 ? НомерНачальныйТаблицы(at(ОписаниеПолей.Закладка, table), false) : -1;
        if (first >= 0) {
            // The hinted column is the grid's current column offset from the table's first column
            // row: grid column 1 maps to row `first`, column 3 to first + 2.
            const int c = first + grid->Col() - 1;
            const QString h = найтиПодсказку(at(ОписаниеГраф.Графа, c));
            if (!h.isEmpty())
                t = QStringLiteral("Таблица: ") + at(ОписаниеПолей.Наименование, table) +
                    QStringLiteral(" - ") + at(ОписаниеГраф.Наименование, c) + u'\n' + kIndent + h;
        }
    } else if (index >= 0) {
        // For a plain field, the hint is shown only when its caption label exists; the label's
        // text heads the hint.
        const int d = index % 1000;
        const QString h = найтиПодсказку(at(ОписаниеПолей.Закладка, d));
        if (!h.isEmpty())
            if (auto* caption = qobject_cast<QLabel*>(Элемент(d, 1).control))
                t = caption->text() + u'\n' + kIndent + h;
    }

    QString shown;
    if (t.isEmpty()) {
        shown = kNoHint;
    } else {
        // Line ends are normalised first so each break gets the indent once: "a\r\nb" becomes "a\n
        // b". Tabs are then dropped.
        t.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
        t.replace(u'\n', u'\n' + kIndent);
        t.remove(u'\t');
        shown = t;
    }
    if (!Text11) return;
    Text11->setPlainText(shown);
    QFont font = Text11->font();
    // The panel is set to 10 points on every call.
    font.setPointSize(10);
    Text11->setFont(font);
}

void Form1::ПодсказкиВкладок() {
    if (!TS1) return;
    // Tabs are numbered from 1.
    for (int i = 1; i <= TS1->Count(); ++i) {
        const int section = sectionOfTag(TS1->Tag(i));
        if (section >= 0 && section < НазванияРазделов.size())
            TS1->setToolTipText(i, НазванияРазделов[section]);
    }
}

void Form1::ОтменитьВвод() {
    ОтменитьВводЭлемента(focusWidget(), поля::активныйЭлемент(this));
}

bool Form1::КолесоГлавного(int angleDelta, Qt::KeyboardModifiers modifiers, Qt::MouseButtons buttons) {
    // The wheel direction is updated before wheelTowardsUser reads it. The method returns true on
    // every path, including when no control is active.
    ОбновитьНаправлениеКолеса(angleDelta, modifiers, buttons);
    const bool towards = wheelTowardsUser();
    QWidget* active = поля::активныйЭлемент(this);
    if (!active) return true;
    const QString name = active->objectName();
    switch (wheelTargetFor(name)) {
    case WheelTarget::GridRow: {
        // A focused grid (name starting with "FG") scrolls itself. Any other control with this
        // target scrolls the grid FGIndex.
        auto* grid = name.startsWith(QLatin1String("FG"))
                         ? qobject_cast<FlexGrid*>(active)
                         : qobject_cast<FlexGrid*>(Элемент(FGIndex, 0).control);
        if (!grid) break;
        const int row = rowAfterWheelStep(grid->Row(), grid->Rows(), towards);
        if (row != grid->Row()) grid->setRow(row);
        break;
    }
    case WheelTarget::Page:
        if (TS1) TS1->setFocus();
        if (VS1) {
            // The page moves one VS1 step per turn and stops at VS1's minimum and maximum.
            if (towards && VS1->value() < VS1->maximum())
                VS1->setValue(VS1->value() + 1);
            else if (!towards && VS1->value() > VS1->minimum())
                VS1->setValue(VS1->value() - 1);
        }
        break;
    case WheelTarget::Nothing:
        break;
    }
    return true;
}
