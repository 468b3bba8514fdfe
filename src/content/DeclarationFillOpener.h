#pragma once
// The declaration filling as the calculate command reaches it: the declaration
// copy at `declarationBase` ((copy − 1) × 1000) filled field by field from the
// characteristics copy `characteristicsCopy` (-1: none, only the declarant
// from the title page). The two key lists pair a declaration field with its
// source by index. Replaceable so that the command is tested on its own.
#include <QStringList>

class Form1;

using ЗаполнениеДекларации = bool (*)(Form1& form, const QStringList& declarationKeys,
                                      const QStringList& characteristicsKeys, int declarationBase,
                                      int characteristicsCopy);
// The filling in use: the content tools' `ЗаполнитьДекларацию`.
extern ЗаполнениеДекларации заполнитьДекларацию;
