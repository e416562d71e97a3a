// The trackside executable: everything it does lives in trackside_app.
#include <iostream>
#include <string_view>
#include <vector>

#include "app/lib/content_location.h"
#include "app/lib/trackside_main.h"

int main(int argc, char** argv) {
    std::ios::sync_with_stdio(false);
    std::vector<std::string_view> args(argv + 1, argv + argc);
    ts::ProgramEnvironment env{ts::executablePath(argv[0]), "", &std::cout, &std::cerr};
    return ts::runProgram(args, env);
}
