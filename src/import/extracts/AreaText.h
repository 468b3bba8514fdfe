#pragma once
// The preferred area of an Areas element of a registry document as one short
// text: value and unit word, with its inaccuracy unless the short form is
// asked (Inaccuracy, or Innccuracy as older files spell it). Numbers are
// written with "." (read back with ЗначениеПлощади).
#include <QString>
#include <pugixml.hpp>

// withUnit false: unit codes are ignored and no unit word is written.
QString ПлощадиТекстом(const pugi::xml_node& areas, bool withUnit, bool shortForm);
// The area value of such a text: its number before the first space, with
// "," or "." as the decimal separator.
double ЗначениеПлощади(const QString& text);
