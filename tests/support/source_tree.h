#pragma once
// The checked-out tree the tests read the shipped content and their fixtures
// from; every test executable is built with TRACKSIDE_SOURCE_DIR set to it.
#include <filesystem>

namespace ts::test {

inline const std::filesystem::path kSourceDir = TRACKSIDE_SOURCE_DIR;
inline const std::filesystem::path kContentDir = kSourceDir / "content";

}  // namespace ts::test
