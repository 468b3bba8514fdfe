#pragma once
// The copy buffer the sub-record editor's open reads.
#include <QString>
#include <functional>
#include <optional>

// The chosen entry of the plan's copy buffer (its readable text and stored
// value) by index; nothing for an index outside the buffer. Empty: the
// entries "Копировать из..." collected (ДокументыПлана); tests set their own.
struct ЗаписьБуфераКопий {
    QString Текст, XML;
};
inline std::function<std::optional<ЗаписьБуфераКопий>(int index)> записьБуфераКопий;
