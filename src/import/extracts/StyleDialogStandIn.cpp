// Until the style window is built, the current import styles are taken as chosen.
#include "import/extracts/StyleDialog.h"

bool ПоказатьСтилиИмпорта() { return true; }
