/*
 * Makes the replaceable declaration filling point at the content tools' ЗаполнитьДекларацию,
 * wrapped so that the pointer's bool result is always true.
 */
#include "content/DeclarationFillOpener.h"

#include "content/Declaration.h"

namespace {
bool заполнить(Form1& form, const QStringList& declarationKeys, const QStringList& characteristicsKeys,
               int declarationBase, int characteristicsCopy) {
    ЗаполнитьДекларацию(form, declarationKeys, characteristicsKeys, declarationBase, characteristicsCopy);
    return true;
}
} // namespace

ЗаполнениеДекларации заполнитьДекларацию = заполнить;
