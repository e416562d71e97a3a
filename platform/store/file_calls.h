#pragma once
// The file-system calls the store makes that change what is on disk, reported to an observer so
// that a test can replay every state a crash part-way through them could leave behind.
#include <filesystem>
#include <functional>
#include <string>

namespace ts {

struct FileCall {
    enum class Kind {
        Create,         // open with O_CREAT: a new empty file, or an existing one truncated
        Write,          // `bytes` appended at the end of `path`
        Sync,           // fsync of the file `path`
        Rename,         // `path` renamed to `target`, replacing it
        Link,           // hard link `target` made to `path`
        Unlink,         // `path` removed
        SyncDirectory,  // fsync of the directory `path`
    };
    Kind kind = Kind::Create;
    std::filesystem::path path;
    std::filesystem::path target;
    std::string bytes;
};

using FileCallObserver = std::function<void(const FileCall&)>;

// Sets what is told of every successful call (none by default; an empty function stops it).
// Not thread-safe: meant for tests that run one store at a time.
void setFileCallObserver(FileCallObserver observer);

// Tells the observer, if any, of `call`.
void reportFileCall(const FileCall& call);

}  // namespace ts
