// Fixes the clock of platform/clock.h for the lifetime of the object and puts
// the previous clock back at the end, also when the test fails half-way.
#pragma once

#include "platform/clock.h"
#include "support/scopedhook.h"

#include <chrono>

namespace rol::test {

class FixedClock
{
public:
    explicit FixedClock(std::chrono::system_clock::time_point t)
        : m_clock(rol::setClock, [t] { return t; })
    {
    }
    FixedClock(const FixedClock &) = delete;
    FixedClock &operator=(const FixedClock &) = delete;

    // Moves the fixed time.
    void set(std::chrono::system_clock::time_point t)
    {
        m_clock.set([t] { return t; });
    }

private:
    ScopedHook<rol::ClockFunction> m_clock;
};

} // namespace rol::test
