/*
 * Turns an Areas element of a registry extract into one text, and reads the number back out of
 * such a text. Each child entry becomes a record of code kind, value, unit and inaccuracy. One
 * record is then picked by code preference and formatted through ЧислоВТекст with its unit word.
 */
#include "import/extracts/AreaText.h"

#include "core/Text.h"
#include "import/extracts/ExtractXml.h"

#include <string>
#include <vector>

namespace {

struct ЗаписьПлощади {
    int вид = 0; // 1 "009", 2 "007", 3 "002", 4 "008", 5 any other code; 0 no code
    double значение = 0;
    QString единица;
    double погрешность = 0;
};

int видПоКоду(std::string_view code) {
    if (code == "009") return 1;
    if (code == "007") return 2;
    if (code == "002") return 3;
    if (code == "008") return 4;
    return 5;
}

// Accepts both separators: "12,5" is read as "12.5".
double числоСЗапятой(const pugi::xml_node& node) {
    std::string text = ТекстУзла(node).toStdString();
    for (char& c : text)
        if (c == ',') c = '.';
    return ЗначениеЧислаUtf8(text);
}

QString словоЕдиницы(const QString& code) {
    // Only these two unit codes get a word; any other code, or no code, gives an empty word.
    if (code == u"055") return QStringLiteral("кв.м");
    if (code == u"059") return QStringLiteral("га");
    return QString();
}

} // namespace

QString ПлощадиТекстом(const pugi::xml_node& areas, bool withUnit, bool shortForm) {
    // An absent node, or one with no children, gives an empty text.
    if (!areas || !areas.first_child()) return QString();
    std::vector<ЗаписьПлощади> records;
    for (pugi::xml_node entry : areas.children()) {
        ЗаписьПлощади r;
        for (pugi::xml_node c : entry.children()) {
            const std::string_view n = ЛокальноеИмя(c);
            if (n == "AreaCode")
                r.вид = видПоКоду(ТекстУзла(c).toStdString());
            else if (n == "Area")
                r.значение = числоСЗапятой(c);
            else if (n == "Unit")
                r.единица = withUnit ? ТекстУзла(c) : QString();
            else if (n == "Inaccuracy" || n == "Innccuracy") // the register's spelling and the older one
                r.погрешность = числоСЗапятой(c);
        }
        records.push_back(r);
    }
    const ЗаписьПлощади* chosen = nullptr;
    // Kinds are tried from 1 to 5, and within a kind the records in document order; a record with
    // no code already matches on the first pass. Example: codes "002" and "007" give the "007"
    // record on pass 2, and an uncoded record placed before a "009" one is taken instead of it.
    for (int k = 1; k <= 5 && !chosen; ++k)
        for (const ЗаписьПлощади& r : records)
            if (r.вид == k || r.вид == 0) {
                chosen = &r;
                break;
            }
    if (!chosen) return QString();
    const QString unit = словоЕдиницы(chosen->единица);
    QString text = ЧислоВТекст(chosen->значение) + u' ' + unit;
    if (!shortForm) text += QStringLiteral(" ± ") + ЧислоВТекст(chosen->погрешность) + u' ' + unit;
    return text;
}

double ЗначениеПлощади(const QString& text) {
    // Everything after the first space is ignored: "12,5 га ± 0,3 га" reads as 12.5.
    QString number = text.section(u' ', 0, 0);
    number.replace(u',', u'.');
    return ЗначениеЧисла(number);
}
