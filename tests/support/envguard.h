// Sets environment variables for the lifetime of the object and puts every
// one of them back as it was (set to its old value, or unset) at the end.
#pragma once

#include <cstdlib>
#include <map>
#include <optional>
#include <string>

namespace rol::test {

class EnvGuard
{
public:
    EnvGuard() = default;
    EnvGuard(const char *name, const std::string &value) { set(name, value); }
    EnvGuard(const EnvGuard &) = delete;
    EnvGuard &operator=(const EnvGuard &) = delete;

    // nullptr unsets the variable.
    void set(const char *name, const char *value)
    {
        if (m_saved.find(name) == m_saved.end()) {
            const char *old = std::getenv(name);
            m_saved[name] = old ? std::optional<std::string>(old) : std::nullopt;
        }
        if (value)
            setenv(name, value, 1);
        else
            unsetenv(name);
    }
    void set(const char *name, const std::string &value) { set(name, value.c_str()); }
    void unset(const char *name) { set(name, nullptr); }

    ~EnvGuard()
    {
        for (const auto &[name, value] : m_saved) {
            if (value)
                setenv(name.c_str(), value->c_str(), 1);
            else
                unsetenv(name.c_str());
        }
    }

private:
    std::map<std::string, std::optional<std::string>> m_saved;
};

} // namespace rol::test
