#pragma once
// Web addresses of the services the program talks to. Where no address is
// settled yet they stand under the reserved ".invalid" domain, so nothing is
// ever sent to a real host by mistake.
inline constexpr const char* kАдресПорталаТест = "https://portal-test.zvt.invalid/service";
inline constexpr const char* kАдресСервисаПрограммы = "https://service.zvt.invalid/api";
inline constexpr const char* kАдресОбновленияПрограммы = "https://update.zvt.invalid/api";
