#pragma once
// The game's level count from the content: the levels that the level scene's
// file declares through its included level files.
#include <filesystem>
#include <optional>
#include <string>

namespace ts {

// Sets levelCount() from the level scene of `contentDir` (the shipped count
// when it declares none or cannot be read). Returns "" or, when `level` lies
// beyond the last level, "--level: expected a level index from 0 to N, ...".
std::string readLevelCount(const std::filesystem::path& contentDir, std::optional<int> level);

}  // namespace ts
