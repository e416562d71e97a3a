#pragma once
// Every state of a folder that a power cut part-way through a recorded list of file-system calls
// could leave behind, in the manner of application crash-consistency checkers. The model: a
// file's writes reach the disk only once the file is synced, and until then any prefix of them
// may have landed, the last one torn, or the file may have its new length with zeros for data
// (metadata written before data); a folder's entry changes (create, rename, link, unlink) reach
// the disk in order, any prefix of them, and all of them once the folder is synced.
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "platform/store/file_calls.h"

namespace ts::test {

// File name -> content, for the files of one folder.
using FolderState = std::map<std::string, std::string>;

// The files directly in `folder` (subfolders and links are not expected there).
FolderState snapshotFolder(const std::filesystem::path& folder);

// Replaces everything in `folder` with `state`.
void materialize(const std::filesystem::path& folder, const FolderState& state);

struct CrashStates {
    std::vector<FolderState> states;  // distinct states, the final one included
    long long examined = 0;           // states generated before duplicates were dropped
};

// The states a crash after each prefix of `calls`, made on files of one folder that started as
// `initial`, could leave. Calls name files by full path; only file names are kept.
CrashStates crashStates(const FolderState& initial, const std::vector<FileCall>& calls);

}  // namespace ts::test
