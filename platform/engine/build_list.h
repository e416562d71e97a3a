#pragma once
// The scenes the game can load: index and name, and how each is made (from a
// content file, or by code in tests).
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace ts {

class Scene;

struct BuildEntry {
    std::string name;
    // Fills a new, empty scene; returns false and sets the error when it cannot.
    std::function<bool(Scene&, std::string& error)> build;
};

class BuildList {
  public:
    // Appends a scene; its index is its position.
    int add(std::string name, std::function<bool(Scene&, std::string&)> build) {
        entries_.push_back({std::move(name), std::move(build)});
        return static_cast<int>(entries_.size()) - 1;
    }
    const BuildEntry* at(int index) const {
        return index >= 0 && index < static_cast<int>(entries_.size()) ? &entries_[index] : nullptr;
    }
    int indexOf(std::string_view name) const {
        for (std::size_t i = 0; i < entries_.size(); ++i)
            if (entries_[i].name == name) return static_cast<int>(i);
        return -1;
    }
    std::size_t size() const { return entries_.size(); }
    const std::vector<BuildEntry>& entries() const { return entries_; }

  private:
    std::vector<BuildEntry> entries_;
};

}  // namespace ts
