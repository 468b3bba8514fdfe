/*
 * Storage for the open-document state: version code 6, no grid load under way.
 */
#include "core/DocumentState.h"

int ВерсияДокумента = 6;
bool ЗагрузкаТаблицы = false;
