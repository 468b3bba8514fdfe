/*
 * Storage for the modal-window exchange values; all start at zero, empty or null.
 */
#include "core/DialogState.h"

int ПараметрДиалога = 0;
int РезультатДиалога = 0;
QString ЗначениеВыбора;
QString ФильтрКодаВыбора;
QWidget* ФормаСправочникаMDMulti = nullptr;
