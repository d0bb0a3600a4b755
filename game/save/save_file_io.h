#pragma once
// File access of the save files. Game files are replaced atomically: the new bytes go to a
// temporary file beside the old one, are flushed to disk and renamed over it, so a crash at any
// moment leaves either the old or the new file, never a mix.
#include <cstdint>
#include <string>
#include <vector>

namespace game {

enum class ReadStatus { Ok, Missing, Unreadable };

// Whole file into `bytes`. Missing: no such file. Unreadable: it exists but cannot be read
// (`error` says why).
ReadStatus ReadWholeFile(const std::string& path, std::vector<uint8_t>& bytes, std::string& error);

// Replaces `path` with exactly `bytes` (temporary file, fsync, rename, fsync of the folder).
// On failure the old file is untouched, the temporary file is removed and `error` says why.
bool WriteFileAtomically(const std::string& path, const std::vector<uint8_t>& bytes, std::string& error);

// Creates or replaces `path` with exactly `bytes` and syncs it, without the rename: for files that
// a commit then moves into place.
bool WriteFileDurably(const std::string& path, const std::vector<uint8_t>& bytes, std::string& error);

// Overwrites the start of an existing file without truncating or creating it (a file another
// program owns).
bool WriteFileInPlace(const std::string& path, const std::vector<uint8_t>& bytes, std::string& error);

bool FileExists(const std::string& path);

}  // namespace game
