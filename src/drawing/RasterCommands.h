#pragma once
// The three raster commands of the "Open" menu for the section copy of the
// selected tab: a picture file registered in the drawing viewer by two points,
// and registrations copied from another section copy of this document or from
// another document file of the product family.
#include <QString>
#include <functional>

class Form1;

void ВставитьРастр(Form1& form);  // "Вставить растр из файла..."
void РастрИзРаздела(Form1& form); // "Вставить растр из раздела..."
void РастрИзФайла(Form1& form); // "Вставить растр из плана (проекта, карты)..."

// The filter of the raster open dialog, in Qt's form: "Растры" with every
// picture format the viewer reads (*.bmp *.jpg *.gif first), then all files.
QString ФильтрРастров();

// The drawing viewer shown modally in raster mode (РежимВставкиРастра set,
// the record of РазделЧертежа / ЭкземплярЧертежа holding the new file); empty
// for the viewer itself. Replaceable so that a test can act as the viewer.
std::function<void(Form1&)>& окноРегистрацииРастра();

// The document-file kinds of the product family whose registrations can be taken over.
struct ВидДокументаСемейства {
    const char16_t* название;
    const char16_t* расширение;
};
inline constexpr ВидДокументаСемейства ВидыДокументовСемейства[] = {{u"Межевой план", u"wkq"},
                                                                    {u"Карта (план)", u"wvr"},
                                                                    {u"Градостроительный план", u"wzt"},
                                                                    {u"Проект межевания", u"wyl"},
                                                                    {u"Техплан здания", u"xcf"},
                                                                    {u"Техплан помещения", u"xnd"},
                                                                    {u"Техплан сооружения", u"xhs"},
                                                                    {u"Техплан строительства", u"zvt"},
                                                                    {u"Техпаспорт помещения БТИ", u"yrw"},
                                                                    {u"Техпаспорт здания БТИ", u"yqd"},
                                                                    {u"Техпаспорт ИЖС БТИ", u"yjl"}};
