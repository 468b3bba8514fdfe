// Work run in a bounded child process: its bytes come back, and a child that
// runs out of memory or time, or crashes, is told apart and costs the program
// nothing.
#include "platform/BoundedChild.h"

#include <csignal>
#include <gtest/gtest.h>
#include <new>
#include <string>
#include <vector>

namespace {

using Конец = platform::ИтогДочернего::Конец;

TEST(BoundedChild, EachEndIsToldApart) {
    const std::uint64_t mb = 1024 * 1024;
    struct Case {
        const char* what;
        std::function<std::string()> work;
        Конец end;
        int seconds;
    } cases[] = {
        {"bytes", [] { return std::string("строка\0с нулем", 20); }, Конец::Выполнено, 20},
        {"memory",
         [] {
             std::string all; // grows past any limit long before it is whole
             while (all.size() < (std::size_t(1) << 40))
                 all.append(std::string(64 * 1024 * 1024, 'x'));
             return all;
         },
         Конец::Память, 20},
        {"time",
         [] {
             volatile unsigned long n = 0;
             for (;;)
                 n = n + 1;
             return std::string();
         },
         Конец::Время, 1},
        {"crash",
         [] {
             std::raise(SIGSEGV);
             return std::string();
         },
         Конец::Сбой, 20},
    };
    for (const Case& c : cases) {
        const platform::ИтогДочернего r = platform::ВыполнитьВДочернемПроцессе(c.work, 256 * mb, c.seconds);
        EXPECT_EQ(r.конец, c.end) << c.what;
        EXPECT_EQ(r.ok(), c.end == Конец::Выполнено) << c.what;
        // A child stopped for its time ran about that long (the kernel counts
        // processor time in ticks): a message says how long.
        if (c.end == Конец::Время) EXPECT_GE(r.секунд, double(c.seconds) - 0.05) << c.what;
        if (r.ok())
            EXPECT_EQ(r.данные, std::string("строка\0с нулем", 20));
        else
            EXPECT_TRUE(r.данные.empty()) << c.what;
    }
}

// Handlers the program installed (as a fuzzer or a checking tool does, to
// report a fault of its own) never run in the child: a signal there ends the
// child, which the program is told as a crash.
TEST(BoundedChild, TheProgramsHandlersStayOutOfTheChild) {
    for (const int s : {SIGTRAP, SIGTERM, SIGINT, SIGUSR1, SIGXFSZ}) {
        struct sigaction handler {
        }, before{};
        handler.sa_handler = [](int) {}; // would let the work go on as if nothing happened
        ASSERT_EQ(sigaction(s, &handler, &before), 0);
        const platform::ИтогДочернего r = platform::ВыполнитьВДочернемПроцессе(
            [s] {
                std::raise(s);
                return std::string("дальше");
            },
            64 * 1024 * 1024, 20);
        sigaction(s, &before, nullptr);
        EXPECT_EQ(r.конец, Конец::Сбой) << s;
        EXPECT_TRUE(r.данные.empty()) << s;
    }
}

// Results of any length come back whole and as they were: none, one byte,
// and many times what the pipe holds at once, the child's memory freed
// before it so that it writes into pages it shares with the program.
TEST(BoundedChild, ResultsOfAnyLengthComeBackWhole) {
    const auto pattern = [](size_t size) {
        std::string s(size, '\0');
        for (size_t i = 0; i < size; ++i)
            s[i] = char((i * 131 + i / 4099) & 0xFF);
        return s;
    };
    for (const size_t size : {size_t(0), size_t(1), size_t(65536), size_t(40) * 1024 * 1024 + 7}) {
        // Memory of the program's own, freed: the child's allocations may take it.
        { std::vector<std::string> freed(64, std::string(256 * 1024, 'f')); }
        const platform::ИтогДочернего r =
            platform::ВыполнитьВДочернемПроцессе([&] { return pattern(size); }, 512 * 1024 * 1024, 60);
        ASSERT_TRUE(r.ok()) << size;
        EXPECT_EQ(r.данные.size(), size);
        EXPECT_TRUE(r.данные == pattern(size)) << size;
    }
}

} // namespace
