// Writes completion keys into a key-value store until it is killed, for the kill test.
//   store_writer DIR FIRST
// Opens the store in DIR, prints "ready", then for n = FIRST, FIRST+1, ... sets "k<n>" to n
// and "last" to n, and prints "<n>" only after both writes returned true. When another process
// holds the store's folder it prints "not saving" instead and exits with status 4.
//   store_writer --open DIR
// Prints "opening", opens the store in DIR (recovering a damaged file), prints "ready" and waits
// to be killed; for the test of kills during recovery.
// Every line goes to standard output with one write(2), so a reader sees whole lines only. Store
// log lines go to standard error; a failed write exits with status 3.
#include <unistd.h>

#include <charconv>
#include <cstdio>
#include <string>
#include <string_view>

#include "platform/store/key_value_store.h"

namespace {

bool writeLine(const std::string& line) {
    std::string text = line + "\n";
    return ::write(STDOUT_FILENO, text.data(), text.size()) == static_cast<ssize_t>(text.size());
}

}  // namespace

int main(int argc, char** argv) {
    auto log = [](const std::string& line) {
        std::fprintf(stderr, "store_writer: %s\n", line.c_str());
    };
    if (argc == 3 && std::string_view(argv[1]) == "--open") {
        if (!writeLine("opening")) return 3;
        ts::KeyValueStore store(argv[2], log);
        if (!writeLine("ready")) return 3;
        for (;;) ::pause();
    }
    long long first = -1;
    if (argc == 3) {
        std::string_view text = argv[2];
        auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), first);
        if (ec != std::errc() || end != text.data() + text.size()) first = -1;
    }
    if (first < 0) {
        std::fprintf(stderr, "usage: store_writer DIR FIRST\n");
        return 2;
    }
    ts::KeyValueStore store(argv[1], log);
    if (!store.saves()) return writeLine("not saving") ? 4 : 3;
    if (!writeLine("ready")) return 3;
    // Values stay within int: the kill test never gets near this many keys.
    for (int n = static_cast<int>(first);; ++n) {
        if (!store.setInt("k" + std::to_string(n), n) || !store.setInt("last", n)) return 3;
        if (!writeLine(std::to_string(n))) return 3;
    }
}
