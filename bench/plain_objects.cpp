// The concrete plain objects, out of sight of the loop that steps them.
#include "bench/plain_loop.h"

namespace ts::bench {

namespace {

class CountingObject : public PlainObject {
  public:
    void step() override { ++steps_; }

  private:
    std::int64_t steps_ = 0;
};

}  // namespace

std::vector<std::unique_ptr<PlainObject>> makePlainObjects(std::size_t count) {
    std::vector<std::unique_ptr<PlainObject>> objects;
    objects.reserve(count);
    for (std::size_t i = 0; i < count; ++i) objects.push_back(std::make_unique<CountingObject>());
    return objects;
}

}  // namespace ts::bench
