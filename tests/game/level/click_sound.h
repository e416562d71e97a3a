#pragma once
// The trace line of a driving-panel button's click.
#include <string>

namespace ts::test {

inline const std::string kClick = "sound-play BtnSound=BtnSound.wav";

}  // namespace ts::test
