#pragma once
// The check stages of a sub-record save, and the copy buffer the open reads.
// The save runs the stages in order; each may stop the save (false), having
// said why in the status bar and cleared the close request. An empty stage
// passes.
#include <QString>
#include <functional>
#include <optional>

class frmMDMulti;

struct ХодСохранения {
    bool& закрыть;           // the caller's close request
    bool электронные = true; // the electronic part holds data
    int видЗаявителя = 0;    // the declarant kind index
};

struct ЭтапыПроверкиСохранения {
    // Questions on print and electronic data; sets the electronic flag afresh.
    std::function<bool(frmMDMulti&, ХодСохранения&)> первыйПроход;
    // The field checks and the error protocol (only with electronic data).
    std::function<bool(frmMDMulti&, ХодСохранения&)> проверкаПолей;
    // The consistency warnings and the question on them.
    std::function<bool(frmMDMulti&, ХодСохранения&)> согласованность;
};
ЭтапыПроверкиСохранения& этапыПроверкиСохранения();

// The chosen entry of the plan's copy buffer (its readable text and stored
// value) by index; nothing for an index outside the buffer. Set by the copy
// command's owner; empty: no buffer.
struct ЗаписьБуфераКопий {
    QString Текст, XML;
};
inline std::function<std::optional<ЗаписьБуфераКопий>(int index)> записьБуфераКопий;
