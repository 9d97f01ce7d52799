// Installs one platform hook (message box, beep, exit, clock, write and
// flush calls, print and file dialogs: every `Fn setXxx(Fn)` that returns the
// hook it replaces) for the lifetime of the object and puts the previous one
// back at the end, also when the test fails half-way.
//
//     rol::test::ScopedHook print(SetPrintDialogFunction, [](const sPrintDialogSetup &) { return nullptr; });
//     rol::test::ScopedHook restore(rol::setWriteHook); // keeps the current hook, restores it at the end
#pragma once

#include <utility>

namespace rol::test {

template <typename Fn> class ScopedHook
{
public:
    using Setter = Fn (*)(Fn);

    // Installs hook and remembers the one it replaces.
    template <typename F>
    ScopedHook(Setter set, F &&hook)
        : m_set(set)
        , m_old(set(Fn(std::forward<F>(hook))))
    {
    }
    // Leaves the current hook installed and restores it at the end, whatever
    // the test installs meanwhile.
    explicit ScopedHook(Setter set)
        : m_set(set)
        , m_old(set(Fn()))
    {
        m_set(m_old);
    }
    ~ScopedHook() { m_set(std::move(m_old)); }
    ScopedHook(const ScopedHook &) = delete;
    ScopedHook &operator=(const ScopedHook &) = delete;

    // Installs another hook; the one from before the guard still comes back.
    template <typename F> void set(F &&hook) { m_set(Fn(std::forward<F>(hook))); }

private:
    Setter m_set;
    Fn m_old;
};

template <typename Fn, typename F> ScopedHook(Fn (*)(Fn), F &&) -> ScopedHook<Fn>;
template <typename Fn> ScopedHook(Fn (*)(Fn)) -> ScopedHook<Fn>;

} // namespace rol::test
