#pragma once
// The style words of the drawing: seven colour words (or a colour value), the
// ten line-type words (or a thickness in millimetres) and the point-sign names
// (or a circle radius in metres); their values, their pictures and the pickers
// that offer them.
#include <QPixmap>
#include <QString>

class ImageCombo;
class ImageList;

// One colour word with its screen value (&H00BBGGRR) and its office value (&HRRGGBB).
struct СловоЦвета {
    const char16_t* слово;
    qint64 экран;
    qint64 офис;
};
// Index 0 is the empty text; 1 … 7 are the words in picker order.
extern const СловоЦвета СловаЦветов[8];

// Texts of the picker items that are commands of the hosting window, not values.
inline const QString КомандаПалитра = QStringLiteral("палитра...");
inline const QString КомандаДругаяЛиния = QStringLiteral("другая...");
inline const QString КомандаРадиус = QStringLiteral("радиус...");
// "No line" and "no sign".
inline const QString СловоНет = QStringLiteral("нет");

// The screen colour of a colour word (trimmed, case ignored), else the leading
// number of the text rounded to a whole value; 0 for anything else.
qint64 ЦветПоИмени(const QString& text);
// The office colour of a colour word, else the leading number with its red and
// blue bytes exchanged (numbers of 0 or below unchanged).
qint64 ЦветRGBПоИмени(const QString& text);
// Black (0) on a light background, white (16777215) on a dark one: light is two
// or three of the colour's bytes at 128 or more.
int КонтрастныйЦвет(int colour);

// Pickers: append the items (the combo is not cleared first) with the picture
// numbers of ImageToch(3), ImageToch(2) and ImageToch(1); the last item of each
// is a command for the hosting window.
void ЗаполнитьЦвета(ImageCombo& combo);
void ЗаполнитьТипыЛиний(ImageCombo& combo);
void ЗаполнитьЗнакиТочек(ImageCombo& combo);

// The picture number of a line-type word or a point-sign name (case ignored),
// 0 for any other text; these are the numbers the pickers give their items.
int НомерКартинкиТипаЛинии(const QString& text);
int НомерКартинкиЗнакаТочки(const QString& text);

// The point-sign name found in the text ("радиус" for a bare positive number,
// empty for neither); size receives the number that stands beside it, or 0.
QString РазобратьЗнакТочки(const QString& text, double& size);
// The text is exactly one of the 17 names, with case and spaces as stored.
bool ЕстьЗнакТочки(const QString& text);
// The picture of the first item whose text equals the given one (case ignored),
// taken from the image list; a null picture when the item has none or none matches.
QPixmap КартинкаЭлементаКомбо(const ImageList& images, const ImageCombo& combo, const QString& text);
