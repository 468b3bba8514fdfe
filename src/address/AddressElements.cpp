/*
 * Looks up and normalises the type words of address element texts from per-level tables, where
 * each level alternates an abbreviation with its full name. One shared routine trims the text,
 * then either replaces a recognised trailing type with its abbreviation or appends the level's
 * default type. The checking variant asks the user before keeping an appended default. Nothing is
 * kept between calls.
 */
#include "address/AddressElements.h"

#include "core/Text.h"
#include "definitions/AddressTypes.h"
#include "platform/Dialogs.h"

#include <array>
#include <optional>

namespace {

const ПарыТиповАдреса& levelPairs(const std::array<ПарыТиповАдреса, 11>& table, int level) {
    static const ПарыТиповАдреса none;
    // Levels outside 0–10 get an empty list, so lookups find nothing and the default type is
    // empty.
    return level >= 0 && level < int(table.size()) ? table[size_t(level)] : none;
}

QString lookup(const std::array<ПарыТиповАдреса, 11>& table, const QString& text, int level) {
    const ПарыТиповАдреса& pairs = levelPairs(table, level);
    const QString wanted = text.toLower();
    // Abbreviations are checked first and returned as passed; a full name returns the abbreviation
    // before it, all case-insensitively. With the pair "ул", "улица", the text "Улица" gives "ул"
    // and "УЛ" gives "УЛ".
    for (qsizetype i = 0; i < pairs.size(); i += 2)
        if (pairs[i].toLower() == wanted) return text;
    for (qsizetype i = 1; i < pairs.size(); i += 2)
        if (pairs[i].toLower() == wanted) return pairs[i - 1];
    return QString();
}

// Level captions named in the question about a missing type.
constexpr std::array<const char16_t*, 11> ИменаУровнейАдреса = {u"",
                                                                u"Район",
                                                                u"Муниципальное образование",
                                                                u"Городской район",
                                                                u"Сельсовет",
                                                                u"Населенный пункт",
                                                                u"Улица",
                                                                u"Дом",
                                                                u"Корпус",
                                                                u"Строение",
                                                                u"Квартира"};

struct Outcome {
    QString text; // the normalised text
    bool typeAdded = false;
    bool oneWord = false; // the default type went after a single word
};

// The steps both normalisations share; typeAdded tells the caller that the
// level's default type was appended, which the interactive variant asks about.
Outcome normalise(const std::array<ПарыТиповАдреса, 11>& table, const QString& text, int level,
                  QString (*find)(const QString&, int)) {
    const QString defaultType = ТипПоУмолчанию(levelPairs(table, level));
    QString w = ОбрезатьПробелы(text);
    w.replace(QStringLiteral("  "), QStringLiteral(" "));
    // With no text, or no default type for the level, the text comes back untouched, not even
    // trimmed.
    if (w.isEmpty() || defaultType.isEmpty()) return {text};
    const QStringList words = w.split(u' ');
    // A single word is taken as a bare name and always gets the default type.
    if (words.size() == 1) return {w + u' ' + defaultType, true, true};
    const auto tryTail = [&](qsizetype count) -> std::optional<QString> {
        const QString tail = words.sliced(words.size() - count).join(u' ');
        const QString type = find(tail, level);
        if (type.isEmpty()) return std::nullopt;
        // Only the trailing words are the type; the same words inside the
        // name stay as written.
        return w.left(w.size() - tail.size()) + type;
    };
    // Longer tails are tried first, and each leaves at least one name word: four or more words try
    // three, three or more try two, and any two or more try one. "Красная Пресня ул" tries "Пресня
    // ул", then "ул".
    if (level >= 0 && level <= 6) {
        if (words.size() >= 4)
            if (auto r = tryTail(3)) return {*r};
        if (words.size() >= 3)
            if (auto r = tryTail(2)) return {*r};
    }
    if (auto r = tryTail(1)) return {*r};
    // When no known type ends the text, the default goes after the text as passed and trimmed,
    // without collapsing double blanks; oneWord stays false.
    return {ОбрезатьПробелы(text) + u' ' + defaultType, true, false};
}

} // namespace

QString ТипАдресаКраткий(const QString& text, int level) {
    return lookup(ТипыАдресныхЭлементов, text, level);
}

QString ТипАдресаПолный(const QString& text, int level) {
    return lookup(ТипыАдресныхЭлементов2, text, level);
}

QString НормализоватьАдресныйЭлемент(const QString& text, int level) {
    return normalise(ТипыАдресныхЭлементов, text, level, ТипАдресаКраткий).text;
}

bool askDefaultType(int level, bool orWrong) {
    const QString caption =
        level >= 0 && level <= 10 ? QString::fromUtf16(ИменаУровнейАдреса[size_t(level)]) : QString();
    const QString defaultType = ТипПоУмолчанию(levelPairs(ТипыАдресныхЭлементов2, level)).toLower();
    const QString start = orWrong
                              ? QStringLiteral("Не заполнен или некорректно заполнен тип адресного элемента ")
                              : QStringLiteral("Не заполнен тип адресного элемента ");
    const QString question = start + u'"' + caption +
                             QStringLiteral("\". \"Да\" - сохранить значение по умолчанию \"") + defaultType +
                             QStringLiteral("\", \"Нет\" - отменить сохранение.");
    // Any answer other than No, not only Yes, keeps the default.
    return dlg::message(question, dlg::Buttons::YesNo, dlg::Icon::Question) != dlg::Answer::No;
}

QString ПроверитьТипАдресногоЭлемента(const QString& text, int level) {
    const Outcome o = normalise(ТипыАдресныхЭлементов2, text, level, ТипАдресаПолный);
    if (!o.typeAdded) return o.text;
    // orWrong is set for texts of two or more words whose last words were not a known type.
    return askDefaultType(level, !o.oneWord) ? o.text : QStringLiteral("Error!");
}

QString ПеренестиТипАдреса(const QString& text, bool cut) {
    const qsizetype space = text.lastIndexOf(u' ');
    if (space < 0) return text;
    // "Тверская ул" gives "Тверская " when cut and "ул Тверская " when moved.
    if (cut) return text.left(space + 1);
    return text.mid(space + 1) + u' ' + text.left(space + 1);
}
