#pragma once
// CRC-32 (the common reflected 0xEDB88320 polynomial) used to check store files.
#include <cstdint>
#include <string_view>

namespace ts {

// CRC-32 of `bytes`; crc32("123456789") == 0xCBF43926.
std::uint32_t crc32(std::string_view bytes);

}  // namespace ts
