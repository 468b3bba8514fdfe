/*
 * Holds the colour words, line-type words and point-sign names with their picture numbers, and
 * turns style texts into values. Each picker table feeds both the filling of an ImageCombo and the
 * lookup of a picture number, so an item and its number are paired in one place. Both colour
 * functions share one trimmed, case-free word search and fall back to the rounded leading number
 * of the text.
 */
#include "core/StyleLists.h"

#include "core/Globals.h"
#include "core/Text.h"
#include "platform/ImageCombo.h"

#include <algorithm>
#include <cmath>

// Entry 0 makes an empty or blank text a match, with both values 0. Example: красный is 255 on
// screen (&H0000FF) and 16711680 (&HFF0000) in office form.
const СловоЦвета СловаЦветов[8] = {
    {u"", 0, 0},
    {u"черный", 0, 0},
    {u"красный", 255, 16711680},
    {u"голубой", 16763904, 255},
    {u"зеленый", 65280, 65280},
    {u"т.зеленый", 26112, 26112},
    {u"желтый", 65535, 16776960},
    {u"синий", 8323072, 127},
};

namespace {

struct Пункт {
    const char16_t* текст;
    int картинка;
};

// The last item of each table is the command text with picture 0, so номерКартинки gives it the
// same 0 as an unknown text.
constexpr Пункт ПунктыЦветов[] = {{u"черный", 1},    {u"красный", 2}, {u"голубой", 3}, {u"зеленый", 4},
                                  {u"т.зеленый", 5}, {u"желтый", 6},  {u"синий", 7},   {u"палитра...", 0}};

constexpr Пункт ПунктыТиповЛиний[] = {{u"нет", 0},           {u"сплошная", 1},        {u"пунктирная", 2},
                                      {u"двойная", 3},       {u"дв.пунктир", 4},      {u"длин.пунктир", 5},
                                      {u"шир.пунктир", 6},   {u"пунктир 1 т.", 7},    {u"пунктир 2 т.", 8},
                                      {u"стрелка влево", 9}, {u"стрелка вправо", 10}, {u"другая...", 0}};

// The picker order differs from the table order of ЗнакиТочек: the picture
// number belongs to the sign, not to its place.
constexpr Пункт ПунктыЗнаковТочек[] = {{u"нет", 0},
                                       {u"окружн. зал. 1 мм", 15},
                                       {u"окружн.", 1},
                                       {u"окружн. зал.", 2},
                                       {u"окружн. зал. 3 мм", 12},
                                       {u"квадрат 2 мм", 3},
                                       {u"кв.зал. 2 мм", 4},
                                       {u"квадрат 3 мм", 5},
                                       {u"кв.зал. 3 мм", 6},
                                       {u"точка", 7},
                                       {u"станция", 8},
                                       {u"квадрат пол.", 9},
                                       {u"треуг. вверх", 10},
                                       {u"треуг. вниз", 11},
                                       {u"треуг. 3 мм с точкой", 13},
                                       {u"квадр. 2 мм с точкой", 14},
                                       {u"окруж. 1 мм с точкой", 16},
                                       {u"треуг. зал. вверх", 17},
                                       {u"радиус...", 0}};

// Items are appended in table order, and their picture numbers go with them into the combo, where
// КартинкаЭлементаКомбо reads them back.
template <size_t N> void заполнить(ImageCombo& combo, const Пункт (&items)[N]) {
    for (const Пункт& p : items)
        combo.ComboItemsAdd(QString::fromUtf16(p.текст), p.картинка);
}

// The first case-free match wins; no match gives 0, as "нет" and the command items do.
template <size_t N> int номерКартинки(const Пункт (&items)[N], const QString& text) {
    for (const Пункт& p : items)
        if (text.compare(QString::fromUtf16(p.текст), Qt::CaseInsensitive) == 0) return p.картинка;
    return 0;
}

// A colour value is whole; a stored fraction or an absurd number must not overflow.
qint64 целоеЦвета(double v) {
    // NaN and the infinities give 0. The clamp to ±2^53 keeps llround inside qint64, so 1e30
    // becomes 9007199254740992.
    if (!std::isfinite(v)) return 0;
    constexpr double limit = 9007199254740992.0; // 2^53
    return std::llround(std::clamp(v, -limit, limit));
}

const СловоЦвета* найтиСловоЦвета(const QString& text) {
    // Both sides are upper-cased, so " Синий " finds синий, and a blank text finds entry 0.
    const QString t = ОбрезатьПробелы(text).toUpper();
    for (const СловоЦвета& w : СловаЦветов)
        if (t == QString::fromUtf16(w.слово).toUpper()) return &w;
    return nullptr;
}

} // namespace

qint64 ЦветПоИмени(const QString& text) {
    if (const СловоЦвета* w = найтиСловоЦвета(text)) return w->экран;
    return целоеЦвета(ЗначениеЧисла(ОбрезатьПробелы(text)));
}

qint64 ЦветRGBПоИмени(const QString& text) {
    if (const СловоЦвета* w = найтиСловоЦвета(text)) return w->офис;
    const qint64 n = целоеЦвета(ЗначениеЧисла(ОбрезатьПробелы(text)));
    if (n <= 0) return n;
    // n is read as &HBBGGRR and rebuilt with red and blue exchanged. Example: 255 gives b 0, g 0,
    // r 255, which becomes 16711680.
    const qint64 b = n / 65536, g = (n - b * 65536) / 256, r = n % 256;
    return r * 65536 + g * 256 + b;
}

int КонтрастныйЦвет(int colour) {
    // Truncating division, as the colour arrives signed (a system colour has the top bit set).
    const int blue = colour / 65536, green = (colour - blue * 65536) / 256, red = colour % 256;
    // Example: 65535 gives blue 0, green 255 and red 255, two light bytes, so black (0) is
    // returned. For -1 the parts are 0, 0 and -1, all dark, so the result is white.
    const int light = (blue >= 128) + (green >= 128) + (red >= 128);
    return light >= 2 ? 0 : 16777215;
}

void ЗаполнитьЦвета(ImageCombo& combo) {
    заполнить(combo, ПунктыЦветов);
}
void ЗаполнитьТипыЛиний(ImageCombo& combo) {
    заполнить(combo, ПунктыТиповЛиний);
}
void ЗаполнитьЗнакиТочек(ImageCombo& combo) {
    заполнить(combo, ПунктыЗнаковТочек);
}

int НомерКартинкиТипаЛинии(const QString& text) {
    return номерКартинки(ПунктыТиповЛиний, text);
}
int НомерКартинкиЗнакаТочки(const QString& text) {
    return номерКартинки(ПунктыЗнаковТочек, text);
}

// Every name found is cut out of the text, and the last one found is returned. What is left, with
// hyphens dropped and a comma read as a decimal point, gives the size.
QString РазобратьЗнакТочки(const QString& text, double& size) {
    QString t = ОбрезатьПробелы(text.toUpper());
    QString found;
    // Longer names stand before the shorter ones they contain, so each is removed
    // before a shorter one could match inside it.
    for (const QString& name : ЗнакиТочек) {
        const QString upper = name.toUpper();
        if (t.contains(upper)) {
            t.remove(upper);
            found = name;
        }
    }
    t = ОбрезатьПробелы(t);
    size = 0;
    if (!t.isEmpty()) {
        t.remove(u'-');
        t.replace(u',', u'.');
        size = ЗначениеЧисла(ВыделитьЧисло(t, 0));
    }
    // A bare positive number becomes a radius. A text with neither a name nor a number returns
    // empty, with size 0.
    if (size > 0 && found.isEmpty()) found = QStringLiteral("радиус");
    return found;
}

bool ЕстьЗнакТочки(const QString& text) {
    // The comparison is exact, letter case and spaces included, unlike the case-free lookups of
    // the pickers.
    return !text.isEmpty() && ЗнакиТочек.contains(text);
}

QPixmap КартинкаЭлементаКомбо(const ImageList& images, const ImageCombo& combo, const QString& text) {
    // Items are numbered from 1, and the first case-free text match decides. Picture number 0, as
    // "нет" and the command items have, gives a null pixmap instead of ListImages(0).
    for (int i = 1; i <= combo.ComboItemsCount(); ++i) {
        if (combo.ComboItemText(i).compare(text, Qt::CaseInsensitive) != 0) continue;
        const int n = combo.ComboItemImage(i);
        return n > 0 ? images.ListImages(n) : QPixmap();
    }
    return QPixmap();
}
