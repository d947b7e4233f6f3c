#pragma once

#include <cstdlib>
#include <optional>
#include <string>

// Puts an environment variable for one scope (nullptr removes it) and the old value
// back afterwards.
struct EnvScope
{
    EnvScope (const char* n, const char* value) : name (n)
    {
        if (const char* old = std::getenv (n))
            before = std::string (old);
        if (value != nullptr)
            ::setenv (n, value, 1);
        else
            ::unsetenv (n);
    }
    ~EnvScope()
    {
        if (before.has_value())
            ::setenv (name, before->c_str(), 1);
        else
            ::unsetenv (name);
    }
    EnvScope (const EnvScope&) = delete;
    EnvScope& operator= (const EnvScope&) = delete;

    const char* name;
    std::optional<std::string> before;
};
