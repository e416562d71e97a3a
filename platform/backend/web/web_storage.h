#pragma once
// The browser's persistent save folder (web_storage.js): an IDBFS mount whose
// files live in the page's IndexedDB. Files written there reach the database
// only when the folder is copied out, so whoever writes a file that must last
// calls persistSaveFolder() after writing it.
namespace ts {

// The folder's path in the file system ("/save").
inline constexpr const char* kSaveFolder = "/save";

// Starts copying the save folder out to IndexedDB (asynchronous; a copy asked
// for while one runs follows it).
void persistSaveFolder();

}  // namespace ts
