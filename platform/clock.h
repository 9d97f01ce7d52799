// The wall clock, injectable: what the program stamps into the time log, the
// backup folder names and the order-file header comes from here, so tests can
// fix the time.
#pragma once

#include <chrono>
#include <ctime>
#include <functional>

namespace rol {

using ClockFunction = std::function<std::chrono::system_clock::time_point()>;

std::chrono::system_clock::time_point now();
// Installs a clock (empty: the system clock again); returns the previous one.
ClockFunction setClock(ClockFunction clock);

std::tm toUtc(std::chrono::system_clock::time_point t);
std::tm toLocalTime(std::chrono::system_clock::time_point t);
// Milliseconds within the second.
int millisecondsOf(std::chrono::system_clock::time_point t);

} // namespace rol
