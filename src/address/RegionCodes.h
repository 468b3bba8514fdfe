#pragma once
// Region names into the two-digit codes of the subjects of the Russian
// Federation that every address XML holds. One table of name fragments,
// searched in order; "99" stands for a missing region, "98" for a name that
// matches none.
#include <QString>
#include <array>

struct ПараРегиона {
    const char16_t* код;
    const char16_t* фрагмент; // found anywhere in the name, case ignored
};

// A fragment that contains another comes before it (Сахалин before Саха).
// Нижний Новгород is listed before Новгород: its name holds «новгород» but
// not «нижегород».
inline constexpr std::array<ПараРегиона, 92> ТаблицаРегионов = {{
    {u"65", u"Сахалин"},
    {u"01", u"Адыгея"},
    {u"02", u"Башкортостан"},
    {u"03", u"Бурятия"},
    {u"04", u"Алтай респ"},
    {u"04", u"респ Алтай"},
    {u"04", u"Алтай республика"},
    {u"04", u"республика Алтай"},
    {u"05", u"Дагестан"},
    {u"06", u"Ингушетия"},
    {u"07", u"Кабардино-Балкар"},
    {u"08", u"Калмыкия"},
    {u"09", u"Карачаево-Черкес"},
    {u"10", u"Карелия"},
    {u"12", u"Марий Эл"},
    {u"13", u"Мордовия"},
    {u"14", u"Саха"},
    {u"15", u"Осетия"},
    {u"15", u"Алания"},
    {u"16", u"Татарстан"},
    {u"17", u"Тыва"},
    {u"18", u"Удмурт"},
    {u"19", u"Хакасия"},
    {u"20", u"Чеч"},
    {u"21", u"Чуваш"},
    {u"22", u"Алтай"},
    {u"23", u"Краснодар"},
    {u"24", u"Красноярск"},
    {u"25", u"Приморск"},
    {u"26", u"Ставрополь"},
    {u"27", u"Хабаровск"},
    {u"28", u"Амурск"},
    {u"29", u"Архангельск"},
    {u"30", u"Астрахан"},
    {u"31", u"Белгород"},
    {u"32", u"Брянск"},
    {u"33", u"Владимир"},
    {u"34", u"Волгоград"},
    {u"35", u"Вологод"},
    {u"36", u"Воронеж"},
    {u"37", u"Иванов"},
    {u"38", u"Иркутск"},
    {u"39", u"Калининград"},
    {u"40", u"Калуж"},
    {u"41", u"Камчат"},
    {u"42", u"Кемеров"},
    {u"43", u"Киров"},
    {u"44", u"Костром"},
    {u"45", u"Курган"},
    {u"46", u"Курск"},
    {u"47", u"Ленинград"},
    {u"48", u"Липецк"},
    {u"49", u"Магадан"},
    {u"50", u"Москов"},
    {u"51", u"Мурманск"},
    {u"52", u"Нижегород"},
    {u"52", u"Нижний Новгород"},
    {u"53", u"Новгород"},
    {u"54", u"Новосибирск"},
    {u"56", u"Оренбург"},
    {u"57", u"Орлов"},
    {u"58", u"Пензен"},
    {u"60", u"Псков"},
    {u"61", u"Ростов"},
    {u"62", u"Рязан"},
    {u"63", u"Самар"},
    {u"64", u"Саратов"},
    {u"66", u"Свердловск"},
    {u"67", u"Смоленск"},
    {u"68", u"Тамбов"},
    {u"69", u"Твер"},
    {u"70", u"Томск"},
    {u"71", u"Тульск"},
    {u"72", u"Тюмен"},
    {u"73", u"Ульянов"},
    {u"74", u"Челябинск"},
    {u"75", u"Забайкал"},
    {u"76", u"Ярослав"},
    {u"77", u"Москва"},
    {u"78", u"Петербург"},
    {u"79", u"Еврей"},
    {u"86", u"Ханты-Манс"},
    {u"87", u"Чукот"},
    {u"89", u"Ямало-Ненецк"},
    {u"14", u"Якутия"},
    {u"55", u"Омск"},
    {u"83", u"Ненецк"},
    {u"86", u"Югра"},
    {u"11", u"Коми"},
    {u"59", u"Перм"},
    {u"91", u"Крым"},
    {u"92", u"Севастополь"},
}};

// The code of a region name (trimmed by the caller): the first pair whose
// code equals the name or whose fragment occurs in it; "99" for an empty name
// or "-", "98" for a name that matches no pair. Never asks.
QString RegionCod(const QString& name);

namespace addressWindow {
// The same, asking before "99" or "98" is stored; "Error!" when the user refuses.
QString RegionCod(const QString& name);
// The code, "!" and the name as typed (77!Москва г); "99" for a missing name,
// "98!" and the name in lower case for one not found; "Error!" on refusal.
QString RegionCod2(const QString& name);
} // namespace addressWindow
