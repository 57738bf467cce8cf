#pragma once
// The one exception type for every run-time failure. It is thrown where the
// failure is found and caught only by the ErrorTrap; nothing else catches it.

#include <cstdint>
#include <exception>
#include <string>
#include <string_view>

namespace quorvan {

// Failure numbers the interpreter raises, with the texts of the fatal report.
namespace failure {
inline constexpr int ILLEGAL_FUNCTION_CALL = 5;
inline constexpr int OVERFLOW = 6;
inline constexpr int FILE_NOT_FOUND = 53;
inline constexpr int FILE_ALREADY_OPEN = 55;
inline constexpr int DISK_FULL = 61;
inline constexpr int INPUT_PAST_END = 62;
inline constexpr int BAD_RECORD_NUMBER = 63;
inline constexpr int BAD_FILE_NAME = 64;
inline constexpr int TOO_MANY_FILES = 67;
inline constexpr int PERMISSION_DENIED = 70;
inline constexpr int PATH_FILE_ACCESS_ERROR = 75;
inline constexpr int PATH_NOT_FOUND = 76;
}  // namespace failure

// The message text the fatal report shows for a failure number.
std::string_view failureMessage(int number);

class RuntimeFailure : public std::exception {
public:
    // location tells where in the interpreter the failure arose; each place
    // that raises has its own number (see the location lists of each layer).
    RuntimeFailure(int number, std::int32_t location) noexcept
        : number_(number), location_(location) {}

    int number() const noexcept { return number_; }
    std::int32_t location() const noexcept { return location_; }
    const char* what() const noexcept override { return "quorvan run-time failure"; }

private:
    int number_;
    std::int32_t location_;
};

// "error N (message) in line L", for a failure told to a program rather than shown in the report.
std::string failureSummary(const RuntimeFailure& failure);

[[noreturn]] inline void raiseFailure(int number, std::int32_t location) {
    throw RuntimeFailure(number, location);
}

}  // namespace quorvan
