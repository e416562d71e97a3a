#pragma once
// References from a component to other scene content, as the scene fills them.
// A reference knows the field it belongs to ("GameManager.cutscen"), so a step
// that finds it unset can say which field the scene left empty.
#include <cstddef>
#include <memory>
#include <vector>

namespace ts {

// A reference field to one scene object or component; may be unset.
template <class T>
struct Ref {
    T* ptr = nullptr;
    const char* field = "?";

    Ref() = default;
    Ref(T* p) : ptr(p) {}  // NOLINT: filled like a pointer
    Ref& operator=(T* p) {
        ptr = p;
        return *this;
    }
    T* get() const { return ptr; }
    T* operator->() const { return ptr; }
    T& operator*() const { return *ptr; }
    explicit operator bool() const { return ptr != nullptr; }
};

// A list field of references (a per-level list, a camera list, ...).
template <class T>
struct RefList {
    std::vector<T*> items;
    const char* field = "?";

    std::size_t size() const { return items.size(); }
    bool empty() const { return items.empty(); }
    // The entry at `index`, or null when the index is outside the list.
    T* at(long long index) const {
        return index >= 0 && static_cast<std::size_t>(index) < items.size()
                   ? items[static_cast<std::size_t>(index)]
                   : nullptr;
    }
    auto begin() const { return items.begin(); }
    auto end() const { return items.end(); }
};

// A reference that may outlive the scene of what it refers to (process-wide
// statics). It reads null once its target has been destroyed or its scene has
// ended.
template <class T>
class Weak {
  public:
    Weak() = default;
    Weak(T* target) { *this = target; }  // NOLINT
    Weak& operator=(T* target) {
        ptr_ = target;
        life_ = target ? target->lifeToken() : std::weak_ptr<const void>{};
        return *this;
    }
    T* get() const { return ptr_ && !life_.expired() ? ptr_ : nullptr; }
    T* operator->() const { return get(); }
    explicit operator bool() const { return get() != nullptr; }

  private:
    T* ptr_ = nullptr;
    std::weak_ptr<const void> life_;
};

}  // namespace ts
