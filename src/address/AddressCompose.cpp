/*
 * Turns the address window's boxes into the readable address text and the stored list. It then
 * picks which stored value the calling field receives, by mode and by caller, with the value
 * "Error!" marking a refusal.
 */
#include "address/AddressCompose.h"

#include "address/AddressXml.h"
#include "core/Text.h"

namespace {

bool hasText(const QString& box) {
    return !ОбрезатьПробелы(box).isEmpty();
}
// Free texts count without their line breaks.
bool hasFreeText(const QString& box) {
    QString t = ОбрезатьПробелы(box);
    t.remove(QStringLiteral("\r\n"));
    return !t.isEmpty();
}

QString freePart(const QString& box) {
    // The text comes back with its inner line breaks kept; the breaks only decide whether the box
    // counts.
    if (!hasFreeText(box)) return QString();
    return ОбрезатьПробелы(box);
}

// Only an exact match in the city box (level 2) is rewritten, in both the text and the list.
const QString kCiolkovskyTyped = QStringLiteral("Циолковский г.");
const QString kCiolkovsky = QStringLiteral("Циолковский г");

} // namespace

СоставАдреса СоставитьАдрес(const ПоляАдреса& b, int mode) {
    СоставАдреса out;
    QString& text = out.текст;
    for (size_t level = 0; level < b.Com.size(); ++level) {
        if (!hasText(b.Com[level])) continue;
        text += (level == 2 && b.Com[level] == kCiolkovskyTyped ? kCiolkovsky : b.Com[level]) +
                QStringLiteral(", ");
    }
    if (hasText(b.txtNumberRoom)) text += b.txtNumberRoom + QStringLiteral(", ");
    for (const QString* free : {&b.Other, &b.Note, &b.Name_Cons})
        if (hasFreeText(*free)) text += *free + QStringLiteral(", ");
    // The country goes first only when some part was written and the country box is both shown and
    // ticked.
    if (!text.isEmpty() && b.chkRFShown && b.chkRF) text.prepend(QStringLiteral("Российская Федерация, "));

    using L = ЭлементыАдреса;
    L& list = out.список;
    const auto part = [&](int i, const QString& box) { list.set(i, ОбрезатьПробелы(box)); };
    part(L::КодКЛАДР, b.Txt2);
    part(L::КодОКАТО, b.Txt1);
    part(L::Индекс, b.Index1);
    part(L::Регион, b.Com[0]);
    part(L::Район, b.Com[1]);
    part(L::Город, b.Com[2] == kCiolkovskyTyped ? kCiolkovsky : b.Com[2]);
    part(L::НаселенныйПункт, b.Com[5]);
    part(L::Улица, b.Com[6]);
    part(L::Дом, b.Com[7]);
    part(L::Корпус, b.Com[8]);
    part(L::Квартира, b.Com[10]);
    part(L::Строение, b.Com[9]);
    part(L::ГородскойРайон, b.Com[3]);
    part(L::Сельсовет, b.Com[4]);
    list.set(L::Описание, freePart(b.Note));
    list.set(L::Иное, freePart(b.Other));
    // In modes 1–6 the ОКТМО slot takes txt3; in any other mode it takes Name_Cons.
    list.set(L::ОКТМО, freePart(mode >= 1 && mode <= 6 ? b.txt3 : b.Name_Cons));
    // Apostrophes became double quotes: the free texts are trimmed once more.
    for (int i : {int(L::Описание), int(L::Иное), int(L::ОКТМО)})
        list.части[size_t(i)] = ОбрезатьПробелы(list[i]);
    return out;
}

ИтогПодтверждения ПодтвердитьАдрес(const ПоляАдреса& boxes, int mode, bool openedByMainWindow) {
    const СоставАдреса composed = СоставитьАдрес(boxes, mode);
    ИтогПодтверждения out;
    out.АдресНовыйТекст = composed.текст;
    out.ЗначениеВыбора = composed.список.text();
    if (mode >= 1 && mode <= 6) {
        out.АдресНовоеЗначение = addressWindow::ЗаписатьАдресXML(boxes, mode);
    } else if (openedByMainWindow) {
        out.АдресНовоеЗначение = out.ЗначениеВыбора;
        out.прямаяЗапись = true;
    } else {
        out.АдресНовоеЗначение = addressWindow::ЗаписатьАдресLocation(composed.список);
    }
    // "Error!" is the refusal mark; any other value, even an empty one, is accepted.
    out.принят = out.АдресНовоеЗначение != QStringLiteral("Error!");
    return out;
}

QString ТекстАдресаДляПоля(const QString& text) {
    const QString t = ОбрезатьПробелы(text);
    // The last character goes whatever it is: "Москва, " trims to "Москва," and comes back as
    // "Москва".
    return t.isEmpty() ? t : t.left(t.size() - 1);
}
