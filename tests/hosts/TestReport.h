// Counts and prints the checks of a host test that runs without a test framework (it is also built for Windows).
#pragma once

#include <cstdio>
#include <sstream>
#include <string>

class TestReport
{
public:
    void check (bool ok, const std::string& what)
    {
        if (ok)
            ++passed;
        else
        {
            ++failed;
            std::printf ("FAILED: %s\n", what.c_str());
        }
    }

    template <typename Actual, typename Expected>
    void checkEqual (const Actual& actual, const Expected& expected, const std::string& what)
    {
        const bool ok = actual == expected;
        if (! ok)
        {
            std::ostringstream message;
            message << what << ": got " << show (actual) << ", expected " << show (expected);
            check (false, message.str());
            return;
        }
        check (true, what);
    }

    // Prints the closing line and gives the process exit code.
    int finish() const
    {
        std::printf ("%d passed, %d failed\n", passed, failed);
        return failed == 0 ? 0 : 1;
    }

private:
    template <typename T>
    static std::string show (const T& value)
    {
        std::ostringstream text;
        text << value;
        return text.str();
    }

    static std::string show (const std::string& value) { return "\"" + value + "\""; }
    static std::string show (const char* value) { return "\"" + std::string (value) + "\""; }

    int passed = 0;
    int failed = 0;
};
