/*
 * Works out in memory which folder contents a power cut could leave at each point of a recorded
 * call list, and copies such contents from and to real folders. crashStates feeds the calls one by
 * one to a FolderModel and collects the possible states before the first call and after each one.
 * The model keeps the names the running program sees apart from those known to be on disk, with
 * queues of unsynced changes per file and for the folder. Candidate states come from replaying
 * prefixes of those queues.
 */
#include "reliability/crash_states.h"

#include <fstream>
#include <iterator>
#include <optional>
#include <set>
#include <stdexcept>

namespace ts::test {

namespace {

namespace fs = std::filesystem;

// A pending change to a file's data: its content is truncated, or `bytes` are appended.
struct DataChange {
    // When this is set, `bytes` is ignored.
    bool truncate = false;
    std::string bytes;
};

// Content belongs to the inode, not to a name, so a rename keeps it and two linked names share it.
struct Inode {
    std::string durable;              // what the disk holds for sure
    std::vector<DataChange> pending;  // since the last sync, in order
};

// Rename and Link also store the source's inode, looked up when the call is applied, so a replay
// needs no name lookup. Unlink leaves it at -1, which is not read.
struct DirChange {
    FileCall::Kind kind;
    std::string name;
    std::string target;
    int inode = -1;  // Create: the new file
};

using Entries = std::map<std::string, int>;  // name -> inode

class FolderModel {
  public:
    // The initial files count as fully on disk, with nothing pending. Each name gets its own
    // inode.
    explicit FolderModel(const FolderState& initial) {
        for (const auto& [name, content] : initial) {
            inodes_.push_back(Inode{content, {}});
            durable_[name] = static_cast<int>(inodes_.size()) - 1;
        }
        live_ = durable_;
    }

    void apply(const FileCall& call) {
        const std::string name = call.path.filename().string();
        switch (call.kind) {
            case FileCall::Kind::Create:
                // Creating over an existing name empties the same inode and changes no folder
                // entry. The truncation is only pending, so the old content can still survive a
                // crash.
                if (auto it = live_.find(name); it != live_.end()) {
                    inodes_[it->second].pending.push_back(DataChange{true, {}});
                } else {
                    inodes_.push_back({});
                    int id = static_cast<int>(inodes_.size()) - 1;
                    dirPending_.push_back({call.kind, name, {}, id});
                    live_[name] = id;
                }
                break;
            case FileCall::Kind::Write:
                inodes_[inodeOf(name)].pending.push_back(DataChange{false, call.bytes});
                break;
            // Syncs the file's data only. The entry that names it stays pending until the folder
            // is synced, so a synced new file can still be missing after a crash.
            case FileCall::Kind::Sync: {
                Inode& inode = inodes_[inodeOf(name)];
                inode.durable = contentWith(inode, inode.pending.size(), Tear::None);
                inode.pending.clear();
                break;
            }
            case FileCall::Kind::Rename:
            case FileCall::Kind::Link: {
                // A target that already exists is pointed at the new inode. The old inode stays in
                // inodes_, because a crash before this change lands still shows it.
                int id = inodeOf(name);
                std::string target = call.target.filename().string();
                dirPending_.push_back({call.kind, name, target, id});
                live_[target] = id;
                if (call.kind == FileCall::Kind::Rename) live_.erase(name);
                break;
            }
            case FileCall::Kind::Unlink:
                dirPending_.push_back({call.kind, name, {}, -1});
                live_.erase(name);
                break;
            // Makes the names durable but not the data: a file without its own sync keeps its
            // pending changes.
            case FileCall::Kind::SyncDirectory:
                durable_ = entriesWith(dirPending_.size());
                dirPending_.clear();
                break;
        }
    }

    // Every state a crash now could leave, into `out`.
    void crashNow(std::set<FolderState>& out, long long& examined) const {
        // Both ends count: 0 means no pending entry change landed, dirPending_.size() that all
        // did.
        for (std::size_t dirPrefix = 0; dirPrefix <= dirPending_.size(); ++dirPrefix) {
            Entries entries = entriesWith(dirPrefix);
            std::vector<int> ids;
            for (const auto& [name, id] : entries) {
                if (std::find(ids.begin(), ids.end(), id) == ids.end()) ids.push_back(id);
            }
            std::map<int, std::vector<std::string>> choices;
            for (int id : ids) choices[id] = contentChoices(inodes_[id]);
            // Every combination of one content choice per file.
            std::map<int, std::size_t> pick;
            // Picks are kept per inode, so linked names show the same content in a state. With no
            // files the map is empty and the loop below records one empty folder, then stops.
            for (int id : ids) pick[id] = 0;
            for (;;) {
                FolderState state;
                for (const auto& [name, id] : entries) state[name] = choices[id][pick[id]];
                out.insert(std::move(state));
                ++examined;
                // Counts like an odometer, the first inode fastest. With 2 and 3 choices the picks
                // run (0,0), (1,0), (0,1), (1,1), (0,2), (1,2); then both wrap to 0, `it` reaches
                // the end and the loop stops after 6 states.
                auto it = pick.begin();
                for (; it != pick.end(); ++it) {
                    if (++it->second < choices[it->first].size()) break;
                    it->second = 0;
                }
                if (it == pick.end()) break;
            }
        }
    }

    FolderState current() const {
        FolderState state;
        for (const auto& [name, id] : live_) {
            state[name] = contentWith(inodes_[id], inodes_[id].pending.size(), Tear::None);
        }
        return state;
    }

  private:
    enum class Tear { None, Half, Zeros };

    // Looks in the live names, so a call that uses a name after it was renamed away or unlinked
    // throws.
    int inodeOf(const std::string& name) const {
        auto it = live_.find(name);
        if (it == live_.end())
            throw std::runtime_error("call on a file that is not there: " + name);
        return it->second;
    }

    // The durable content with the first `count` pending changes, the last of them torn.
    static std::string contentWith(const Inode& inode, std::size_t count, Tear tear) {
        std::string content = inode.durable;
        for (std::size_t i = 0; i < count; ++i) {
            const DataChange& change = inode.pending[i];
            if (change.truncate) {
                content.clear();
                continue;
            }
            const bool last = i + 1 == count;
            if (last && tear == Tear::Half) {
                content += change.bytes.substr(0, change.bytes.size() / 2);
            } else if (last && tear == Tear::Zeros) {
                content += std::string(change.bytes.size(), '\0');
            } else {
                content += change.bytes;
            }
        }
        return content;
    }

    // The untouched durable content comes first, then one choice per truncation and three per
    // append. Content "old" with a pending truncation and an append of "abcd" gives "old", "",
    // "abcd", "ab" and four zero bytes. Repeats are harmless, as the caller collects states in a
    // set.
    static std::vector<std::string> contentChoices(const Inode& inode) {
        std::vector<std::string> choices{inode.durable};
        for (std::size_t count = 1; count <= inode.pending.size(); ++count) {
            choices.push_back(contentWith(inode, count, Tear::None));
            if (!inode.pending[count - 1].truncate) {
                choices.push_back(contentWith(inode, count, Tear::Half));
                choices.push_back(contentWith(inode, count, Tear::Zeros));
            }
        }
        return choices;
    }

    // Replays the first `count` entry changes over the durable names. With "a" on disk, then "b"
    // created and renamed to "a", prefix 0 gives the old "a", prefix 1 both files, and prefix 2
    // only "a" with the new inode.
    Entries entriesWith(std::size_t count) const {
        Entries entries = durable_;
        for (std::size_t i = 0; i < count; ++i) {
            const DirChange& change = dirPending_[i];
            switch (change.kind) {
                case FileCall::Kind::Create:
                    entries[change.name] = change.inode;
                    break;
                case FileCall::Kind::Rename:
                    entries.erase(change.name);
                    entries[change.target] = change.inode;
                    break;
                case FileCall::Kind::Link:
                    entries[change.target] = change.inode;
                    break;
                case FileCall::Kind::Unlink:
                    entries.erase(change.name);
                    break;
                default:
                    break;
            }
        }
        return entries;
    }

    // Only appended to, since the index is the id that the entry maps and pending changes hold.
    std::vector<Inode> inodes_;
    Entries durable_;
    Entries live_;
    std::vector<DirChange> dirPending_;
};

}  // namespace

FolderState snapshotFolder(const fs::path& folder) {
    FolderState state;
    for (const auto& entry : fs::directory_iterator(folder)) {
        if (!entry.is_regular_file()) continue;
        std::ifstream in(entry.path(), std::ios::binary);
        state[entry.path().filename().string()] = {std::istreambuf_iterator<char>(in),
                                                   std::istreambuf_iterator<char>()};
    }
    return state;
}

// Deletes the folder first, so it must hold nothing worth keeping. Each temporary stream closes at
// the end of its statement, and binary mode keeps newlines and zero bytes as they are.
void materialize(const fs::path& folder, const FolderState& state) {
    fs::remove_all(folder);
    fs::create_directories(folder);
    for (const auto& [name, content] : state) {
        std::ofstream(folder / name, std::ios::binary) << content;
    }
}

CrashStates crashStates(const FolderState& initial, const std::vector<FileCall>& calls) {
    FolderModel model(initial);
    std::set<FolderState> distinct;
    CrashStates result;
    model.crashNow(distinct, result.examined);
    for (const FileCall& call : calls) {
        model.apply(call);
        model.crashNow(distinct, result.examined);
    }
    // The state after all calls with nothing lost; it is not added to `examined`. The set's sorted
    // order makes the result's order repeatable.
    distinct.insert(model.current());
    result.states.assign(distinct.begin(), distinct.end());
    return result;
}

}  // namespace ts::test
