#pragma once
// Text templates of the conclusion and act fields: plain text with marks
// "<key>" for a field or a column of the document, table parts "{…}" written
// once per data row, and blocks "[…]" written once per added copy of a
// multiple section. A mark's trailing digits are dropped ("<Улица2>" is
// "<Улица>"). What cannot be expanded leaves a text saying why in its place.
#include <QString>
#include <QStringList>

class ДокументШаблонов;

// The name of the mark whose "<" stands at index pos (0-based); `end` receives
// the index of the last character of the name (the text's last index when
// there is no ">").
QString ИмяМетки(const QString& text, int pos, int* end);

// Expands a template from index `start` (0-based).
QString РазобратьШаблон(const ДокументШаблонов& document, const QString& text, int start = 0);

// The text of unbalanced block brackets; the expansion ends with it.
extern const QString kНеверныеСкобки;

// The items of a template menu read from the text of its template file: for
// the plan menu (act false) first "Расчет по умолчанию", then the templates in
// file order, then "-" and "Редактировать шаблон". Templates are parted by an
// empty line (a run of empty lines parts once); lines may end in CR LF or LF
// alone. One pass over the text.
QStringList ПунктыМенюШаблонов(const QString& text, bool act);

// The caption of a template menu item: one line, "&" shown as itself; a text
// longer than a menu can show is cut to its beginning and "…".
QString ПодписьШаблона(const QString& item);
