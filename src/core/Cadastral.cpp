/*
 * Checks a cadastral number typed into a field or table cell against the kind of number expected
 * and writes what looks wrong to the protocol. analyse counts the colons, picks a shape from the
 * count and the kind, and tests the length of each colon-separated part; ПроверитьКадастровыйНомер
 * and РазобратьКадастровыйНомер both start from it. opening and shapeMessage build the text from
 * kKindNames and kShapeTexts, indexed by kind and by shape, and writeEntry passes it on. The
 * checked value is only reported on, never changed.
 */
#include "core/Cadastral.h"

#include "core/DocumentState.h"
#include "core/Protocol.h"
#include "core/Text.h"

#include <QStringList>
#include <array>

namespace {

struct KindNames {
    const char16_t* required; // after "Требуется: "
    const char16_t* noColon;  // after "не соответствующее формату "
};

constexpr std::array<KindNames, 6> kKindNames = {{
    {u"кадастровый район", u"кадастрового района"},
    {u"кадастровый квартал", u"кадастрового квартала"},
    {u"кадастровый номер земельного участка", u"кадастрового номера земельного участка"},
    {u"обозначение образуемого земельного участка или части",
     u"обозначения образуемого земельного участка или части"},
    {u"кадастровый номер объекта недвижимости", u"кадастрового номера объекта недвижимости"},
    {u"кадастровый номер помещения", u"кадастрового номера помещения"},
}};

// What each shape says was entered, and the format it breaks when a part is too short or long.
struct ShapeText {
    const char16_t* phrase;
    const char16_t* format;
};

constexpr std::array<ShapeText, 6> kShapeTexts = {{
    {u"введен кадастровый район", u"кадастрового района ХХ:ХХ"},
    {u"введен кадастровый квартал", u"кадастрового квартала ХХ:ХХ:ХХХХХХХ"},
    {u"введен кадастровый номер земельного участка",
     u"кадастрового номера земельного участка ХХ:ХХ:ХХХХХХХ:N"},
    {u"введено обозначение образуемого земельного участка или части", u"ХХ:ХХ:ХХХХХХХ:N/Обозначение"},
    {u"введен кадастровый номер объекта недвижимости", u"ХХ:ХХ:ХХХХХХХ:N:NОН"},
    {u"введен кадастровый номер помещения", u"ХХ:ХХ:ХХХХХХХ:N:NОН:Nпом"},
}};

const QString kObjectInParcelFormat =
    QStringLiteral("введен кадастровый номер ОН в формате номера земельного участка");

const QString kObjectNote = QStringLiteral(
    ". Кадастровый номер объекта недвижимости, расположенного на ЗУ, должен быть актуальным номером здания, "
    "сооружения или объекта незавершенного строительства. Условные номера, номера, содержащие буквы, номера "
    "помещений (например, квартир) не следует указывать в XML-документе. Эти номера можно указать в "
    "заключении "
    "кадастрового инженера");

// The number of colons a well-formed number of the kind has; a kind outside the cases falls back
// to kind + 1 below 4 and to kind itself otherwise.
int colonsOfKind(int kind) {
    switch (kind) {
    case CadastralDistrict:
        return 1;
    case CadastralQuarter:
        return 2;
    case CadastralParcel:
        return 3;
    case CadastralFormedParcel:
    case CadastralObject:
        return 4;
    case CadastralPremises:
        return 5;
    }
    return kind < 4 ? kind + 1 : kind;
}

// Whether a colon-separated part, counted from 1, has an allowed length: two characters for the
// first two, six or seven for the third, anything non-empty for the next three.
bool partFits(int index, const QString& part) {
    switch (index) {
    case 1:
    case 2:
        return part.size() == 2;
    case 3:
        return part.size() == 6 || part.size() == 7;
    case 4:
    case 5:
    case 6:
        return !part.isEmpty();
    }
    return false; // no number has a seventh part
}

QString quoted(const QString& s) {
    return u'"' + s + u'"';
}

// A negative row gives the field form, any other row the table form naming the row. A doubtful
// message gets "Возможно, " with its first letter lowered, which the strict mode of
// ПроверитьКадастровыйНомер undoes.
QString opening(const QString& caption, int row, const QString& tableCaption, bool doubtful) {
    QString o = row < 0 ? QStringLiteral("Некорректно заполнено поле ") + quoted(caption) +
                              QStringLiteral(" в разделе ") + quoted(КлючТекущегоРаздела) + u','
                        : QStringLiteral("Некорректно заполнена таблица ") + quoted(tableCaption) +
                              QStringLiteral(" в разделе ") + quoted(КлючТекущегоРаздела) +
                              QStringLiteral(". В поле ") + quoted(caption) + QStringLiteral(" строки ") +
                              QString::number(row);
    if (doubtful) o = QStringLiteral("Возможно, ") + o.left(1).toLower() + o.mid(1);
    return o;
}

// Result of analyse: whether the text lacks any colon, the shape it seems to have, and whether a
// part has a wrong length.
struct Shape {
    bool noColon = false;
    int shape = 0;
    bool partBroken = false;
};

Shape analyse(const QString& text, int kind) {
    const int colons = int(text.count(u':'));
    if (colons == 0) return {true, 0, false};
    // A designation of a formed parcel on its own, such as ":ЗУ1", has nothing before its colon.
    if (colons == 1 && СимволыНомера(text.left(text.indexOf(u':') + 1)) == u":")
        return {false, CadastralFormedParcel, false};

    const QStringList parts = text.split(u':');
    int shape;
    // A colon count that fits the kind keeps the kind; otherwise up to four colons give colons - 1
    // and five or more give the count itself, so 6 colons give shape 6, which shapeMessage reports
    // as too many parts.
    if (colons == colonsOfKind(kind))
        shape = kind;
    else
        shape = colons >= 5 ? colons : colons - 1;
    // A fifth part holding "зу" in any letter case marks a formed parcel's designation rather than
    // an object number.
    if (shape == CadastralObject && parts.size() > 4 && parts[4].toLower().contains(QStringLiteral("зу")))
        shape = CadastralFormedParcel;

    // The parcel number of a parcel-shaped text is not measured.
    const int tested = shape <= 1 ? shape + 2 : shape + 1;
    // Parts missing from the text are tested as empty and so fail; the first failing part ends the
    // test.
    for (int i = 1; i <= tested; ++i)
        if (!partFits(i, i <= parts.size() ? parts[i - 1] : QString())) return {false, shape, true};
    return {false, shape, false};
}

// The message for a shape other than the kind's; empty when that shape is acceptable for the kind.
QString shapeMessage(const Shape& s, int kind, const QString& value, const QString& required) {
    // Shapes past the end of kShapeTexts, six or more, mean more parts than any format has.
    if (s.shape >= int(kShapeTexts.size()))
        return QStringLiteral(" введено значение ") + quoted(value) +
               QStringLiteral(", содержащее больше частей, чем допускает формат. Требуется: ") + required;
    const bool objectKind = kind == CadastralObject || kind == CadastralPremises;
    // An object's number has the shape of a parcel's, so that shape passes for an object or premises.
    if (objectKind && s.shape == CadastralParcel && !s.partBroken) return {};
    const ShapeText& t = kShapeTexts[s.shape];
    if (!s.partBroken)
        return u' ' + QString::fromUtf16(t.phrase) + u' ' + quoted(value) + QStringLiteral(". Требуется: ") +
               required;
    const QString phrase =
        objectKind && s.shape == CadastralParcel ? kObjectInParcelFormat : QString::fromUtf16(t.phrase);
    return u' ' + phrase + QStringLiteral(", при этом значение ") + quoted(value) +
           QStringLiteral(" не соответствует формату ") + QString::fromUtf16(t.format) +
           QStringLiteral(". Требуется: ") + required;
}

// Errors are written with severity 0, other entries with 1; exactly one of the saving and
// XML-upload flags is set.
void writeEntry(const QString& text, bool error, bool savingProtocol) {
    ProtocolArgs a;
    a.text = text;
    a.severity = error ? 0 : 1;
    a.xmlUpload = !savingProtocol;
    a.saving = savingProtocol;
    ЗаписатьПротокол(a); // a failed write has already been reported to the user
}

} // namespace

// Keeps the characters ЭтоЦифра accepts and the signs ':', '/', '(' and ')', in their order;
// everything else is dropped.
QString СимволыНомера(const QString& text) {
    QString out;
    for (QChar c : text)
        if (ЭтоЦифра(c) || c == u':' || c == u'/' || c == u'(' || c == u')') out += c;
    return out;
}

QString РазобратьКадастровыйНомер(const QString& text, int kind) {
    const Shape s = analyse(text, kind);
    // The result is "-1" without a colon, else the shape number with "1" appended for a broken
    // part: shape 2 with a wrong-length part gives "21".
    if (s.noColon) return QStringLiteral("-1");
    return QString::number(s.shape) + (s.partBroken ? QStringLiteral("1") : QString());
}

QString ПроверитьКадастровыйНомер(const QString& value, int kind, const QString& caption, int row,
                                  const QString& tableCaption, bool savingProtocol, bool write, bool strict) {
    // A kind outside kKindNames leaves both names empty, so messages end without naming the
    // requirement.
    const bool known = kind >= 0 && kind < int(kKindNames.size());
    const QString required = known ? QString::fromUtf16(kKindNames[kind].required) : QString();
    const QString noColonName = known ? QString::fromUtf16(kKindNames[kind].noColon) : QString();

    const Shape shape = analyse(value, kind);
    QString pending;
    bool pendingIsError = false;
    if (shape.noColon) {
        pending = opening(caption, row, tableCaption, false) + QStringLiteral(" введено значение ") +
                  quoted(value) + QStringLiteral(", не соответствующее формату ") + noColonName;
        pendingIsError = true;
    } else {
        QString cleaned;
        if (shape.shape == CadastralFormedParcel) {
            // The designation after the last colon may hold letters ("ЗУ1"); only the number before it is
            // cleaned.
            const QString trimmed = ОбрезатьПробелы(value);
            const qsizetype last = trimmed.lastIndexOf(u':');
            cleaned = СимволыНомера(trimmed.left(last + 1)) + trimmed.mid(last + 1);
        } else {
            cleaned = СимволыНомера(value);
        }
        // Stray characters only give a warning; the shape check below still runs on the untouched
        // value.
        if (cleaned != value && write)
            writeEntry(opening(caption, row, tableCaption, true) + QStringLiteral(" введено значение ") +
                           quoted(value) +
                           QStringLiteral(", где найдены символы, не являющиеся цифрами или знаком \":\". "
                                          "Сохраненное значение: ") +
                           value,
                       false, savingProtocol);
        // A matching shape with all parts in range writes nothing, and so does an empty body from
        // shapeMessage, such as a parcel-shaped number for an object or premises.
        if (shape.shape != kind || shape.partBroken) {
            const QString body = shapeMessage(shape, kind, value, required);
            if (!body.isEmpty()) pending = opening(caption, row, tableCaption, true) + body;
        }
    }

    // The note on object numbers is added only for the object kind and only when ВерсияДокумента
    // is 2.
    if (!pending.isEmpty() && kind == CadastralObject && ВерсияДокумента == 2) pending += kObjectNote;
    if (!pending.isEmpty() && write) {
        // Strict mode turns a doubtful finding into an error and drops its "Возможно, " opening;
        // without write nothing reaches the protocol.
        if (strict) {
            pending.replace(QStringLiteral("Возможно, н"), QStringLiteral("Н"));
            pendingIsError = true;
        }
        writeEntry(pending, pendingIsError, savingProtocol);
    }
    // The user's text is kept as typed: the protocol says what looks wrong, the user decides.
    return value;
}
