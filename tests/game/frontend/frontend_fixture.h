#pragma once
// An engine with the front end's kinds, the statics they touch reset, trace
// lines in a short readable form, and a key-value store in a temporary folder.
#include <filesystem>
#include <initializer_list>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/store/key_value_store.h"
#include "support/engine_fixture.h"

namespace ts::test {

// One trace event as "kind object value", e.g. "activate lock0",
// "store-write l1 1", "ad showTopLeftBanner" (ad results are left out: whether
// an interstitial was ready is the advertising package's business).
std::string traceLine(const RecordedEvent& e);

class FrontendEngine : public EngineFixture {
  public:
    explicit FrontendEngine(EngineSettings settings = {});

    // The events from index `from` on, as trace lines, optionally of some kinds only.
    std::vector<std::string> linesSince(std::size_t from) const;
    std::vector<std::string> linesSince(std::size_t from,
                                        std::initializer_list<TraceKind> kinds) const;
    // The first event from `from` on whose trace line is `line`, or null.
    const RecordedEvent* find(const std::string& line, std::size_t from = 0) const;
    std::size_t mark() const { return events.size(); }
};

// A key-value store in a fresh temporary folder, removed afterwards.
class TempStore {
  public:
    TempStore();
    ~TempStore();
    TempStore(const TempStore&) = delete;
    TempStore& operator=(const TempStore&) = delete;

    const std::filesystem::path& directory() const { return dir_; }
    KeyValueStore& store() { return *store_; }
    // Opens the folder's store again, as a new process would.
    void reopen();
    std::vector<std::string> log;

  private:
    std::filesystem::path dir_;
    std::unique_ptr<KeyValueStore> store_;
};

// Resets the process-wide statics of the front end.
void resetFrontendStatics();

}  // namespace ts::test
