#pragma once
// The shape check of cadastral numbers and designations of parcels being
// formed: it counts the colons of the text and measures the parts between
// them, writes what it finds into a protocol and keeps the value as typed.
#include <QString>

// Kinds of number the check knows.
enum CadastralKind : int {
    CadastralDistrict = 0,
    CadastralQuarter = 1,
    CadastralParcel = 2,
    CadastralFormedParcel = 3, // designation of a parcel or part being formed
    CadastralObject = 4,       // real-estate object
    CadastralPremises = 5,
};

// The digits, ":", "/", "(" and ")" of the text, in their order.
QString СимволыНомера(const QString& text);
// The shape code of a text: "-1" without a colon; otherwise the shape ("0" to
// "5" for the kinds above, the colon count from 5 on) followed by "1" when a
// part breaks its length rule.
QString РазобратьКадастровыйНомер(const QString& text, int kind);

// Checks `value` against `kind` and, when `write` is set, writes its findings
// into the saving protocol (savingProtocol) or the XML-upload protocol. The
// messages name the field `caption` (row -1) or the column `caption` of row
// `row` of the table `tableCaption`, in the section КлючТекущегоРаздела;
// strict writes every finding as an error. Returns the value as given: the
// check reports and never changes what the user typed.
QString ПроверитьКадастровыйНомер(const QString& value, int kind, const QString& caption, int row,
                                  const QString& tableCaption, bool savingProtocol, bool write, bool strict);
