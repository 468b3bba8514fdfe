#pragma once
// The rules between the switch fields of a compound value and the fields they
// govern, the request fields that the way of receipt locks, the declarant
// kinds of the toolbar menu, and the field that Enter moves on to. Plain data
// and functions: the window asks them which state each row gets.
#include <QString>
#include <array>
#include <functional>
#include <string_view>

namespace ЗависимостиПолей {

// A set of switch values: the listed codes, or every code but them.
struct Коды {
    std::array<std::u16string_view, 3> список{};
    bool кромеЭтих = false;
    constexpr bool содержит(std::u16string_view value) const {
        bool found = false;
        for (std::u16string_view c : список)
            if (!c.data())
                break;
            else if (c == value)
                found = true;
        return found != кромеЭтих;
    }
};

// Rows up to the named row (including it when `включительно`) take `коды`;
// the first such bound that the row does not pass decides.
struct Отрезок {
    std::u16string_view до;
    bool включительно;
    Коды коды;
};
// A row of the range named exactly.
struct ИменнаяСтрока {
    std::u16string_view имя;
    Коды коды;
};

struct Правило {
    std::u16string_view переключатель{}; // full field name, or the part after the kind key
    std::u16string_view начало{}, конец{};
    std::u16string_view запасноеКонец{};   // the end when the kind lacks `конец`
    bool подКлючомВида = false;            // names are the kind key, a separator and the part here
    std::array<Отрезок, 2> отрезки{};      // by position in the range
    std::array<ИменнаяСтрока, 4> строки{}; // by name
    Коды прочие{};                         // every other row
    bool цветТаблиц = false;               // grids' header colour and hidden cell editors
    bool кнопкиИсправить = true;           // side buttons of "Исправить" rows too
    std::array<int, 2> вложенные{-1, -1};  // rules applied to the same copy afterwards
    bool шагДоставки = false;              // the delivery list follows the statement kind first
};

constexpr int ЧислоПравил = 8;
extern const std::array<Правило, ЧислоПравил> Правила;
// The delivery list, which the statement kind enables after its range.
inline constexpr std::u16string_view СписокДоставки =
    u"StatementGKN/Statement/StatementGKU/Delivery/XMLTextNode";
inline constexpr Коды ДоставкаДоступна{{u"", u"3"}, true};

// A rule's field name for the edited kind K: the kind key, "/GKN1:" for
// AttorneyDocument and "/" otherwise, then the name, for the rules named under
// the kind; the name itself for the others.
QString ИмяПоля(const Правило& rule, std::u16string_view name, const QString& kindKey);
QString ИмяПереключателя(int rule, const QString& kindKey);
// The first rule whose switch is the field `name` for the kind; -1 for none.
int ПравилоПереключателя(const QString& name, const QString& kindKey);

// Definition row of a field name, -1 when the kind has none.
using ПоискСтроки = std::function<int(const QString& name)>;
// The rows of a rule's range; false when the kind lacks a bound (the rule is then skipped).
bool Диапазон(int rule, const QString& kindKey, const ПоискСтроки& rowOf, int& start, int& end);
// The state of definition row `row` (field name `name`) of the range for a switch value.
bool СостояниеСтроки(int rule, int row, const QString& name, const QString& value, const QString& kindKey,
                     const ПоискСтроки& rowOf);

// ---- the request lock ----
inline constexpr std::u16string_view ПолучитьЛично = u"Requests_GZK_Realty/KindPersonal";
// The registry office and the form of the information: editable when received in person.
extern const std::array<std::u16string_view, 6> ПоляОфиса;
// The delivery fields: editable when not.
extern const std::array<std::u16string_view, 3> ПоляДоставки;

// ---- declarant kinds ----
struct ВидЗаявителя {
    std::u16string_view надпись;
    int картинка;
    std::u16string_view элементДвухВидов; // kind Declarant; empty: no such item
    std::u16string_view элементЧетырехВидов;
};
extern const std::array<ВидЗаявителя, 4> ВидыЗаявителя;
// The item a menu index stands for: 1 … 3 themselves, anything else 0.
int ПунктВидаЗаявителя(int index);

// ---- Enter ----
// The first field id k with id < k ≤ last whose row (k mod 1000) is not a
// separator and whose control can take the focus; -1 when there is none.
int СледующееПоле(int id, int last, const std::function<QString(int row)>& kindOfRow,
                  const std::function<bool(int id)>& focusable);

} // namespace ЗависимостиПолей
