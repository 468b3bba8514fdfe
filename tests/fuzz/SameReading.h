#pragma once
// Whether two readings of a coordinate file give the same: the same refusal
// or message, the same points (places to the bit, names, open figures) with
// the same contours, MID values and radii, and the same counts of what was
// passed over.
#include "import/coordinates/CoordinateReaders.h"

#include <bit>
#include <cstdint>

inline bool ОдноЧтение(const ТочкиИзФайла& a, const ТочкиИзФайла& b) {
    const auto same = [](double x, double y) {
        return std::bit_cast<std::uint64_t>(x) == std::bit_cast<std::uint64_t>(y);
    };
    if (a.отказ != b.отказ || a.сообщение != b.сообщение || a.пропущено != b.пропущено ||
        a.пропущеноОбъектов != b.пропущеноОбъектов || a.пропущеноМультиточек != b.пропущеноМультиточек ||
        a.контуры != b.контуры || a.точки.size() != b.точки.size())
        return false;
    for (size_t i = 0; i < a.точки.size(); ++i) {
        const ТочкаИмпорта &p = a.точки[i], &q = b.точки[i];
        if (!same(p.X, q.X) || !same(p.Y, q.Y) || p.Имя != q.Имя || p.КонтурЗакреплен != q.КонтурЗакреплен ||
            !(a.данныеТочки(i) == b.данныеТочки(i)))
            return false;
    }
    return true;
}
