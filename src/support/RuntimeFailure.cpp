/*
 * Maps a failure number to its fixed message text, then builds on that to put number, text and
 * location into one line for a program.
 */
#include "support/RuntimeFailure.h"

namespace quorvan {

std::string_view failureMessage(int number) {
    switch (number) {
        case failure::ILLEGAL_FUNCTION_CALL: return "Illegal function call";
        case failure::OVERFLOW: return "Overflow";
        case failure::FILE_NOT_FOUND: return "File not found";
        case failure::FILE_ALREADY_OPEN: return "File already open";
        case failure::DISK_FULL: return "Disk full";
        case failure::INPUT_PAST_END: return "Input past end of file";
        case failure::BAD_RECORD_NUMBER: return "Bad record number";
        case failure::BAD_FILE_NAME: return "Bad file name";
        case failure::TOO_MANY_FILES: return "Too many files";
        case failure::PERMISSION_DENIED: return "Permission denied";
        case failure::PATH_FILE_ACCESS_ERROR: return "Path/File access error";
        case failure::PATH_NOT_FOUND: return "Path not found";
        // A number with no case above still gets a text, so callers need not check it first.
        default: return "Unprintable error";
    }
}

std::string failureSummary(const RuntimeFailure& failure) {
    return "error " + std::to_string(failure.number()) + " (" + std::string(failureMessage(failure.number())) +
           ") in line " + std::to_string(failure.location());
}

}  // namespace quorvan
