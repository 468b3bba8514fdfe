#include "content/DeclarationFillOpener.h"

#include "mainwindow/Form1.h"

namespace {
// Stand-in until the content tools fill the declaration: it says so and changes nothing.
bool заглушка(Form1& form, const QStringList&, const QStringList&, int, int) {
    form.КомандаНеГотова(QStringLiteral("Заполнение декларации"));
    return false;
}
} // namespace

ЗаполнениеДекларации ЗаполнитьДекларацию = заглушка;
