/*
 * Composes the default text of the cadastral engineer's conclusion and writes it into a field.
 * ЗаполнитьЗаключение checks that the field chosen through the popup (Form1::ПолеМеню) is a text
 * control. It asks before overwriting text and empties the field. It then reads the purpose
 * checkboxes, the address field and the data rows of four tables of the first copy into a
 * ДанныеЗаключения. ТекстЗаключения turns that structure into sentences joined by CR LF, adding
 * each block only when its flag and its cells hold something usable.
 */
#include "content/Conclusion.h"

#include "core/GridHelpers.h"
#include "definitions/Definitions.h"
#include "mainwindow/Form1.h"
#include "platform/Dialogs.h"
#include "platform/FlexGrid.h"

#include <QLineEdit>
#include <QPlainTextEdit>

namespace {

// The sentences of the conclusion.
constexpr char16_t kОбъект[] = u" объекта незавершенного строительства";
constexpr char16_t kНачало[] = u"Настоящий технический план";
constexpr char16_t kПодготовлен[] = u" подготовлен для ";
constexpr char16_t kУчет[] = u"постановки на государственный кадастровый учет";
constexpr char16_t kНомераДо[] = u" с ранее присвоенным с инвентарным / условным номером:";
constexpr char16_t kИзменение[] = u"государственного кадастрового учета изменения";
constexpr char16_t kЧасти[] = u"государственного кадастрового учета изменений";
constexpr char16_t kЧастиКонец[] = u" в связи с образованием части";
constexpr char16_t kСведения[] = u"Кадастровым инженером были внесены следующие сведения:";
constexpr char16_t kКонтуров[] = u"Количество контуров";
constexpr char16_t kКонтур[] = u"Контур ";
constexpr char16_t kАдрес[] = u"Адрес";
constexpr char16_t kУчастки[] =
    u"Объект незавершенного строительства находится в пределах земельного участка "
    u"(земельных участков) с кадастровым(и) номером (номерами):";
constexpr char16_t kАдресУчастка[] = u"Адрес земельного участка:";
constexpr char16_t kОбразован[] =
    u"Объект незавершенного строительства был образован из объектов недвижимости с "
    u"кадастровым номером (номерами):";
constexpr char16_t kВопрос[] = u"Заключение кадастрового инженера уже было заполнено. Заполнить заново?";

const QString kBreak = QStringLiteral("\r\n");

QString s(const char16_t* text) {
    return QString::fromUtf16(text);
}
bool usable(const QString& v) {
    return !v.isEmpty() && v != QStringLiteral("-");
}
// Columns are counted from 1. A column past the row's end reads as an empty string, since
// QStringList::value returns a default value.
QString at(const QStringList& row, int column) {
    return row.value(column - 1);
}

} // namespace

QString ТекстЗаключения(const ДанныеЗаключения& d) {
    const QString object = s(kОбъект);
    QString t = s(kНачало) + object + s(kПодготовлен);
    if (d.учет) {
        t += s(kУчет) + object;
        // Each previous number becomes a line of columns 1 and 2, followed by date and issuer in
        // parentheses: both when both are usable, otherwise whichever one is.
        if (d.номераДоДанные) {
            t += s(kНомераДо);
            for (const QStringList& row : d.номераДо) {
                t += kBreak + at(row, 1) + u' ' + at(row, 2);
                const QString date = at(row, 3), by = at(row, 4);
                if (usable(date) && usable(by))
                    t += QStringLiteral(" (") + date + QStringLiteral(", ") + by + u')';
                else if (usable(date))
                    t += QStringLiteral(" (") + date + u')';
                else if (usable(by))
                    t += QStringLiteral(" (") + by + u')';
            }
        }
        t += u'.';
    }
    if (d.изменение) t += s(kИзменение) + object + u'.';
    if (d.части) t += s(kЧасти) + object + s(kЧастиКонец) + object + u'.';
    t += kBreak + kBreak + s(kСведения) + kBreak;
    if (d.контурыДанные && !d.контуры.isEmpty()) {
        // The count is taken from the first row's column 1 after "/"; "1/3" gives "3". Without a
        // "/" the count is 1 and no contour lines follow.
        const QString first = at(d.контуры.first(), 1);
        const QStringList parts = first.split(u'/');
        t += s(kКонтуров) + object + QStringLiteral(": ");
        if (parts.size() < 2) {
            t += u'1';
        } else {
            t += parts[1];
            QString above; // the heading row's cell is no contour number
            for (const QStringList& row : d.контуры) {
                const QString contour = at(row, 1);
                // A contour is listed only when it differs from the row just above. Rows "1/3",
                // "1/3", "2/3" give the two lines "Контур 1/3" and "Контур 2/3", each with column
                // 7 after " - " when usable.
                if (usable(contour) && contour != above) {
                    t += kBreak + s(kКонтур) + contour;
                    if (usable(at(row, 7))) t += QStringLiteral(" - ") + at(row, 7);
                }
                above = contour;
            }
        }
    }
    if (d.естьАдрес && usable(d.адрес))
        t += kBreak + s(kАдрес) + object + QStringLiteral(": ") + d.адрес + u'.';
    if (d.участкиДанные) {
        t += kBreak + s(kУчастки);
        for (const QStringList& row : d.участки)
            if (usable(at(row, 1))) t += kBreak + at(row, 1);
    }
    // The land-plot address heading is always written, with no text after it.
    t += kBreak + s(kАдресУчастка);
    bool anySource = false;
    // The source-object block needs the table's data flag and at least one usable cell in column
    // 1; a table of dashes only adds nothing.
    for (const QStringList& row : d.образован)
        anySource = anySource || usable(at(row, 1));
    if (d.образованДанные && anySource) {
        t += kBreak + s(kОбразован);
        for (const QStringList& row : d.образован)
            if (usable(at(row, 1))) t += kBreak + at(row, 1);
    }
    return t;
}

namespace {

// The data rows of a table of the first copy and whether it holds data.
QList<QStringList> rowsOf(Form1& form, const QString& key, bool* holdsData) {
    QList<QStringList> rows;
    *holdsData = false;
    const int row = НомерЗакладки(key);
    const auto* grid = row < 0 ? nullptr : qobject_cast<FlexGrid*>(form.Элемент(row, 0).control);
    if (!grid) return rows;
    *holdsData = !ТаблицаПустая(grid, 0);
    for (int r = 1; r < grid->Rows(); ++r) {
        QStringList cells;
        for (int c = 1; c < grid->Cols(); ++c)
            cells << grid->TextMatrix(r, c);
        rows << cells;
    }
    return rows;
}

// A checkbox counts as ticked only when its value is exactly "1"; a missing bookmark counts as
// unticked.
bool ticked(Form1& form, const QString& key) {
    const int row = НомерЗакладки(key);
    return row >= 0 && form.ЗначениеПоля(row) == QStringLiteral("1");
}

} // namespace

void ЗаполнитьЗаключение(Form1& form) {
    const int target = form.ПолеМеню;
    QWidget* control = target < 0 ? nullptr : form.Элемент(target, 0).control;
    // Only plain-text and line edits are filled; for any other control, or when ПолеМеню is
    // negative, the call does nothing.
    if (!qobject_cast<QPlainTextEdit*>(control) && !qobject_cast<QLineEdit*>(control)) return;
    if (!form.ЗначениеПоля(target).trimmed().isEmpty() &&
        dlg::message(s(kВопрос), dlg::Buttons::YesNo, dlg::Icon::Question) != dlg::Answer::Yes)
        return;
    form.УстановитьЗначениеПоля(target, QString());

    ДанныеЗаключения d;
    d.учет = ticked(form, QStringLiteral("ТЛУчет"));
    d.изменение = ticked(form, QStringLiteral("ТЛИзменение"));
    d.части = ticked(form, QStringLiteral("ТЛЧасти"));
    d.номераДо = rowsOf(form, QStringLiteral("ХКадНомераДо"), &d.номераДоДанные);
    d.контуры = rowsOf(form, QStringLiteral("МЗТочкиС"), &d.контурыДанные);
    const int address = НомерЗакладки(QStringLiteral("ХАдресЗд"));
    // The address counts as present when the form has an element for that bookmark row, even if
    // its value is empty.
    d.естьАдрес = address >= 0 && form.Элемент(address, 0);
    if (d.естьАдрес) d.адрес = form.ЗначениеПоля(address);
    d.участки = rowsOf(form, QStringLiteral("ХКадНомераЗУ"), &d.участкиДанные);
    d.образован = rowsOf(form, QStringLiteral("ИДЗдание"), &d.образованДанные);
    form.УстановитьЗначениеПоля(target, ТекстЗаключения(d));
}
