// Until the insert parameters window is built, the current parameters are
// taken as confirmed.
#include "import/coordinates/InsertDialog.h"
#include "core/DialogState.h"

bool ПоказатьПараметрыВставки(MainWindowGrids&) {
    РезультатДиалога = -1;
    return true;
}
