/*
 * Keeps one exchange window: function-local statics hold the maker and the loaded instance.
 * ОкноОбмена calls the maker only while none is loaded, and ОкноОбменаЗакрыто clears the pointer
 * only for that same window.
 */
#include "exchange/ExchangeWindow.h"

namespace {
std::function<ОкноОбменаИнтерфейс*()>& создатель() {
    static std::function<ОкноОбменаИнтерфейс*()> maker;
    return maker;
}
ОкноОбменаИнтерфейс*& загруженное() {
    static ОкноОбменаИнтерфейс* window = nullptr;
    return window;
}
} // namespace

ОкноОбменаИнтерфейс* ЗагруженноеОкноОбмена() {
    return загруженное();
}

ОкноОбменаИнтерфейс* ОкноОбмена() {
    if (!загруженное() && создатель()) загруженное() = создатель()();
    return загруженное();
}

void УстановитьСоздателяОкнаОбмена(std::function<ОкноОбменаИнтерфейс*()> maker) {
    создатель() = std::move(maker);
}

void ОкноОбменаЗакрыто(ОкноОбменаИнтерфейс* window) {
    if (загруженное() == window) загруженное() = nullptr;
}
