// Branches of the calculate command that offer ready texts: the same popup
// menus a right click on these fields opens, at the mouse pointer.
#include "calc/Branches.h"
#include "calc/CalcCommon.h"
#include "mainwindow/Form1.h"

#include <QCursor>
#include <QMenu>

namespace {

void показать(ПолеКоманды& f, QMenu* menu) {
    f.form.ПолеМеню = f.id;
    if (menu) menu->popup(QCursor::pos());
}

} // namespace

bool ЦелиРабот(ПолеКоманды& f) {
    показать(f, f.form.Техплан);
    return true;
}

bool ШаблоныАкта(ПолеКоманды& f) {
    f.form.ЗаполнитьМенюШаблонов(QStringLiteral("ОУВидИспользования"));
    показать(f, f.form.ОУВидИспользования);
    return true;
}

bool ШаблоныЗаключения(ПолеКоманды& f) {
    f.form.ЗаполнитьМенюШаблонов(QString());
    показать(f, f.form.КРНаименование);
    return true;
}
