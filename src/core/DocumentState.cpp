#include "core/DocumentState.h"

int ВерсияДокумента = 6;
