#pragma once
// Work that a library may send astray on a hostile file (a loop without end,
// an allocation of gigabytes, a read past a buffer) runs in a child process
// bounded in memory and time: what goes wrong costs the child alone. The
// child hands its result back as bytes through a pipe.
#include <QString>
#include <cstdint>
#include <cstring>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace platform {

struct ИтогДочернего {
    enum class Конец {
        Выполнено, // the work ended and its bytes came back
        Память,    // the work needed more memory than it was given
        Время,     // the work took longer than it was given
        Сбой,      // the child crashed or could not be started
    };
    Конец конец = Конец::Сбой;
    std::string данные; // what the work gave, when it ended
    double секунд = 0;  // how long the child ran, by the clock on the wall
    bool ok() const { return конец == Конец::Выполнено; }
};

// Runs `work` in a child that may take `extraBytes` of memory beyond what the
// program holds and `seconds` of processor time; what the child prints goes
// nowhere. A std::bad_alloc in the work ends the child as Память. The child
// ends by _exit or by a signal, never through exit handlers or the death
// callbacks of a checking tool, which belong to the program.
ИтогДочернего ВыполнитьВДочернемПроцессе(const std::function<std::string()>& work, std::uint64_t extraBytes,
                                         int seconds);

// How long the child ran, as a message says it: "28,7 с".
QString секундДочернего(const ИтогДочернего& итог);

// The child's result is a string of values laid one after another in the
// machine's own order (parent and child are one program): a value is put at
// its end, and taken from the front of what is left.
template <class T> void положитьВДанные(std::string& out, const T& v) {
    out.append(reinterpret_cast<const char*>(&v), sizeof v);
}
template <class T> bool взятьИзДанных(std::string_view& in, T& v) {
    if (in.size() < sizeof v) return false;
    std::memcpy(&v, in.data(), sizeof v);
    in.remove_prefix(sizeof v);
    return true;
}

} // namespace platform
