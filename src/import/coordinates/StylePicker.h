#pragma once
// The last item of a colour picker ("палитра...") and of the line picker
// ("другая...") of the import style windows asks further: the palette, whose
// colour the picker then shows as its number (0x00BBGGRR), or the line width
// in millimetres, remembered in sTxtLineW. A cancelled palette brings back
// what the picker showed before; a cancelled width keeps the remembered one.
#include <QString>

class ImageCombo;
class QWidget;

enum class ВидВыбораСтиля { Знак, Цвет, Линия };

void ДополнитьВыборСтиля(QWidget* parent, ImageCombo& picker, ВидВыбораСтиля kind, const QString& lastText,
                         int lastItem);
