#pragma once
// The calculation command of the sub-record editor (F9): which rule fills a
// field, and the text each rule builds from the settings, the main document,
// the exchange log or the value's own fields. No window here: the rules read
// through ИсточникРасчета, and the window asks, writes and shows messages.
#include "subrecord/SubrecordDefinitions.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

// Data rows of a grid (row 1 first), each with its cells by grid column
// (cell 0 the row number).
using СтрокиТаблицы = QList<QStringList>;

// What the rules read. Fields of the value are addressed by definition row,
// in the copy of the focused field; a field that is not there reads empty.
class ИсточникРасчета {
  public:
    virtual ~ИсточникРасчета() = default;
    // The text a field shows; a check box gives "1" or "0".
    virtual QString Значение(int row) const = 0;
    // The state of a check box (0 clear, 1 set, 2 grey); 0 for any other field.
    virtual int Галочка(int row) const = 0;
    virtual СтрокиТаблицы Таблица(int row) const = 0;
    // Section "Settings" of the settings store; empty when never stored.
    virtual QString Настройка(const QString& key) const = 0;
    // The main document: a field and a table by key (copy 1); empty when none.
    virtual QString ПолеДокумента(const QString& key) const = 0;
    virtual СтрокиТаблицы ТаблицаДокумента(const QString& key) const = 0;
    // The code of a text of the main window's reference list; empty when none.
    virtual QString КодСписка(const QString& text, const QString& list) const = 0;
    // The first request number of the plan's suspended packages in the exchange log.
    virtual QString НомерОбращения() const = 0;
    virtual int ВерсияДокумента() const = 0;
};

// The rule of a field: by its name, else the general rule for a field with
// the calculation mark; none when nothing covers it.
struct ПравилоРасчета {
    int номер = 0;
    bool спрашивает = false; // asks before overwriting a filled field
};
std::optional<ПравилоРасчета> ПравилоРасчетаПоля(const QString& name, const QString& calculationMark);

// What a rule built. The window writes `текст` into the focused field unless
// `писать` is false; `текстПервого` is set when there is more than one
// customer (rule 3), and the window then asks whether only the first one is
// wanted; `ещё` are further fields to fill (by definition row).
struct ИтогРасчета {
    QString текст;
    bool писать = true;
    std::optional<QString> текстПервого;
    QList<std::pair<int, QString>> ещё;
    QString предупреждение; // shown instead of writing (nothing to write)
    QString сообщение;      // shown after writing
};
ИтогРасчета Рассчитать(int rule, const QString& name, const ОпределенияПодзаписи& d,
                       const ИсточникРасчета& src);

// The field the command works on: the grid under edit while an in-cell editor
// (or a control without a name) has the focus, else the focused field; -1 for none.
int ПолеДляРасчета(const QString& activeName, int gridUnderEdit, int focusedField);

// The column rows that make the grid columns 1, 2 … of a table field (columns
// of width -1 have no grid column).
QList<int> ГрафыТаблицы(const ОпределенияПодзаписи& d, int row);

// The texts of the command.
namespace текстыРасчета {
inline const QString kНеВыбрано = QStringLiteral("Сначала выберите показатель для расчета.");
inline const QString kНеВыполнен = QStringLiteral("Расчет не выполнен.");
inline const QString kЗаполнено = QStringLiteral("Поле уже заполнено. Продолжить?");
inline const QString kНетГалочек = QStringLiteral("Сначала установите хотя бы одну из галочек!");
inline const QString kПервыйЗаказчик =
    QStringLiteral("Рассчитать поле для первого заказчика? - \"Да\", для всех - \"Нет\".");
inline const QString kНетЗаявлений =
    QStringLiteral("У данного технического плана не найдено отправленных заявлений (ZIP-архивов), "
                   "которые находятся в статусе \"Приостановлено\".");
inline const QString kНеПредусмотрен =
    QStringLiteral("К сожалению, расчет для данного реквизита не предусмотрен.");
} // namespace текстыРасчета
