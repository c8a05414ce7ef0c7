/*
 * Overrides an environment variable for a scope, telling a variable that was unset from one that
 * was empty.
 */
#pragma once

#include <cstdlib>
#include <optional>
#include <string>

// Saves one environment variable and restores it at the end of the scope.
class ScopedEnvironment
{
public:
    explicit ScopedEnvironment(const char* name) : m_Name(name)
    {
        // Copied, because a later setenv may invalidate the pointer getenv returned.
        if (const char* value = std::getenv(name))
            m_Saved = value;
    }
    ScopedEnvironment(const char* name, const char* value) : ScopedEnvironment(name) { Set(value); }
    ~ScopedEnvironment()
    {
        if (m_Saved)
            ::setenv(m_Name, m_Saved->c_str(), 1);
        else
            ::unsetenv(m_Name);
    }
    ScopedEnvironment(const ScopedEnvironment&) = delete;
    ScopedEnvironment& operator=(const ScopedEnvironment&) = delete;

    // Null unsets the variable.
    void Set(const char* value)
    {
        if (value)
            ::setenv(m_Name, value, 1);
        else
            ::unsetenv(m_Name);
    }

private:
    // Only the pointer is kept, so the name must outlive this object; a string literal does.
    const char* m_Name;
    std::optional<std::string> m_Saved;
};
