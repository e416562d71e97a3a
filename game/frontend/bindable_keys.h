#pragma once
// The keys a driving binding may take, by the names the window and the
// browser give them. The store keeps a binding as its position in this list.
// Keys the game keeps for itself (Escape, Return, F11, the arrows Left and
// Right, X, A, C) are not in it.
#include <string>
#include <string_view>

namespace ts {

// The position of `name` in the list (compared without case), or -1.
int bindableKeyIndex(std::string_view name);
// The name at `index`, or empty outside the list.
std::string bindableKeyName(int index);
int bindableKeyCount();

}  // namespace ts
