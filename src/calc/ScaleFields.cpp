// The calculate command on a scale field: the drawing viewer computes the
// scale of that section copy.
#include "calc/Branches.h"
#include "calc/CalcCommon.h"
#include "drawing/ScaleOpener.h"

bool МасштабЧертежа(ПолеКоманды& f) {
    РасчетМасштаба(f.form, f.id);
    return true;
}
