#pragma once
// The `trackside` program: parses the command line and runs the command.
#include <filesystem>
#include <ostream>
#include <string_view>
#include <vector>

namespace ts {

struct ProgramEnvironment {
    std::filesystem::path executable;      // for the installed content next to it
    std::filesystem::path defaultContent;  // used when none is installed there (tests)
    std::ostream* out = nullptr;           // standard output
    std::ostream* err = nullptr;           // standard error
};

// Runs the command named by `args` (the arguments after the program name);
// returns the exit status: 0, 1 for a failed run or bad content, 2 for a bad
// argument or script.
int runProgram(const std::vector<std::string_view>& args, const ProgramEnvironment& env);

}  // namespace ts
