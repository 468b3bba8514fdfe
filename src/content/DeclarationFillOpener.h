#pragma once
// The declaration filling of the content tools: the declaration copy at
// `declarationBase` ((copy − 1) × 1000) filled field by field from the
// characteristics copy `characteristicsCopy` (-1: none, only the declarant
// from the title page). The two key lists pair a declaration field with its
// source by index. False when nothing was filled.
#include <QStringList>

class Form1;

using ЗаполнениеДекларации = bool (*)(Form1& form, const QStringList& declarationKeys,
                                      const QStringList& characteristicsKeys, int declarationBase,
                                      int characteristicsCopy);
// The filling in use; a stand-in until the content tools bring it.
extern ЗаполнениеДекларации ЗаполнитьДекларацию;
