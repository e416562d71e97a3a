#pragma once
// The level rows of the shipped level files, for the scenes that the level
// control and route-event tests build in code.
#include <any>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "game/level/level_row.h"
#include "platform/content/json.h"

namespace ts::test {

// The rows of content/levels/level<N>.json, in level order.
inline std::vector<std::any> shippedLevelRows() {
    std::vector<std::any> rows;
    for (int n = 1;; ++n) {
        const std::string file = std::string(TRACKSIDE_SOURCE_DIR) + "/content/levels/level" +
                                 std::to_string(n) + ".json";
        std::ifstream in(file, std::ios::binary);
        if (!in) break;
        std::ostringstream text;
        text << in.rdbuf();
        JsonParseResult doc = parseJson(text.str(), file);
        const JsonValue* level = doc.ok() ? doc.root.find("level") : nullptr;
        if (!level) throw std::runtime_error(file + ": no level row");
        std::any row;
        const std::string error = readLevelRow(*level, row);
        if (!error.empty()) throw std::runtime_error(file + ":" + error);
        rows.push_back(std::move(row));
    }
    return rows;
}

}  // namespace ts::test
