// The validator's output: one line per check (PASS, FAIL or SKIP, the format, what was checked, and for a failure
// why), then a summary; the exit code is non-zero when any check failed.
#pragma once

#include <cstdio>
#include <mutex>
#include <string>

namespace quon::validate
{
class ValidationReport
{
public:
    explicit ValidationReport (std::string formatName)
        : format (std::move (formatName))
    {
    }

    // Records one check; `detail` says what was seen.
    void check (bool ok, const std::string& what, const std::string& detail = {})
    {
        const std::lock_guard<std::mutex> lock (mutex);
        ++(ok ? passed : failed);
        print (ok ? "PASS" : "FAIL", what, detail);
    }

    // A check this build or platform cannot make, with the reason.
    void skip (const std::string& what, const std::string& reason)
    {
        const std::lock_guard<std::mutex> lock (mutex);
        ++skipped;
        print ("SKIP", what, reason);
    }

    int failures() const { return failed; }

    // Prints the summary and gives the process exit code.
    int finish() const
    {
        std::printf ("%s: %d checks, %d passed, %d failed, %d skipped\n", format.c_str(), passed + failed + skipped,
                     passed, failed, skipped);
        std::fflush (stdout);
        return failed == 0 ? 0 : 1;
    }

private:
    void print (const char* verdict, const std::string& what, const std::string& detail) const
    {
        std::printf ("%s %s: %s%s%s\n", verdict, format.c_str(), what.c_str(), detail.empty() ? "" : " -- ",
                     detail.c_str());
        std::fflush (stdout);
    }

    std::string format;
    std::mutex mutex;
    int passed = 0, failed = 0, skipped = 0;
};
} // namespace quon::validate
