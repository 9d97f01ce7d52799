// Fixes the clock of platform/clock.h for the lifetime of the object and puts
// the previous clock back at the end, also when the test fails half-way.
#pragma once

#include "platform/clock.h"

#include <chrono>

namespace rol::test {

class FixedClock
{
public:
    explicit FixedClock(std::chrono::system_clock::time_point t)
        : m_old(rol::setClock([t] { return t; }))
    {
    }
    ~FixedClock() { rol::setClock(m_old); }
    FixedClock(const FixedClock &) = delete;
    FixedClock &operator=(const FixedClock &) = delete;

    // Moves the fixed time.
    void set(std::chrono::system_clock::time_point t)
    {
        rol::setClock([t] { return t; });
    }

private:
    rol::ClockFunction m_old;
};

} // namespace rol::test
