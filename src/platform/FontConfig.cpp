/*
 * Reads the system font configuration through fontconfig's initialisation.
 */
#include "platform/FontConfig.h"

#include <fontconfig/fontconfig.h>

void ПрочитатьНастройкиШрифтов() {
    FcInit();
}
