/*
 * The program's wall clock, replaceable through setClock, and the conversion of its time points to
 * calendar fields and milliseconds; the replacement is one std::function shared under a mutex.
 */
#include "platform/clock.h"

#include <mutex>

namespace {
std::mutex g_clockMutex;
rol::ClockFunction g_clock;
} // namespace

namespace rol {

std::chrono::system_clock::time_point now()
{
    // Copied under the lock and called after it is released, so a clock function that itself calls
    // now() or setClock does not block on the mutex.
    ClockFunction clock;
    {
        std::lock_guard<std::mutex> lock(g_clockMutex);
        clock = g_clock;
    }
    return clock ? clock() : std::chrono::system_clock::now();
}

ClockFunction setClock(ClockFunction clock)
{
    std::lock_guard<std::mutex> lock(g_clockMutex);
    ClockFunction old = std::move(g_clock);
    g_clock = std::move(clock);
    return old;
}

std::tm toUtc(std::chrono::system_clock::time_point t)
{
    const std::time_t secs = std::chrono::system_clock::to_time_t(t);
    std::tm tm{};
#if defined(_WIN32)
    gmtime_s(&tm, &secs);
#else
    gmtime_r(&secs, &tm);
#endif
    return tm;
}

std::tm toLocalTime(std::chrono::system_clock::time_point t)
{
    const std::time_t secs = std::chrono::system_clock::to_time_t(t);
    std::tm tm{};
#if defined(_WIN32)
    localtime_s(&tm, &secs);
#else
    localtime_r(&secs, &tm);
#endif
    return tm;
}

int millisecondsOf(std::chrono::system_clock::time_point t)
{
    const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(t.time_since_epoch()).count() % 1000;
    // Before the epoch the remainder is negative: -1 ms gives -1, lifted to 999.
    return static_cast<int>(ms < 0 ? ms + 1000 : ms);
}

} // namespace rol
