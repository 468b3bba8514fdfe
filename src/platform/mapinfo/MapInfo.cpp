#include "platform/mapinfo/MapInfo.h"

namespace mapinfo {

std::unique_ptr<Приложение> Подключиться() {
    return nullptr; // no MapInfo runs on this platform
}

} // namespace mapinfo
