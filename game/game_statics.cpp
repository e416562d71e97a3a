// The game's process-wide statics are inline members of their classes; this
// file keeps the library non-empty while a folder has no sources.
