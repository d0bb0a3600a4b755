#pragma once
// File access of the save files. Game files are replaced atomically: the new bytes go to a
// temporary file beside the old one, are flushed to disk and renamed over it, so a crash at any
// moment leaves either the old or the new file, never a mix. The folder is synced once after a
// batch of renames (SyncFolder), not after each file.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace game {

enum class ReadStatus { Ok, Missing, Unreadable };

// At most `maxBytes` of a regular file into `bytes`; `fileSize` gets the file's whole size.
// Missing: no such file. Unreadable: it exists but is not a regular file or cannot be read
// (`error` says why). Never blocks on a FIFO and never reads a device.
ReadStatus ReadSaveFile(const std::string& path, size_t maxBytes, std::vector<uint8_t>& bytes, size_t& fileSize,
                        std::string& error);

// Replaces `path` with exactly `bytes` (temporary file created afresh, fsync, rename). The folder
// is not synced: call SyncFolder after the batch. On failure the old file is untouched, the
// temporary file is removed and `error` says why.
bool ReplaceFileAtomically(const std::string& path, const std::vector<uint8_t>& bytes, std::string& error);

// Makes the renames in the folder of `path` durable.
void SyncFolder(const std::string& path);

// The first half of ReplaceFileAtomically: `bytes` into the temporary file of `path`, synced, not
// moved into place (a commit of several files moves them once all are written).
bool WriteTemporaryFor(const std::string& path, const std::vector<uint8_t>& bytes, std::string& error);

// The temporary file ReplaceFileAtomically uses for `path`.
std::string TemporaryPathFor(const std::string& path);
// Removes a temporary file a killed save left behind (the entry itself, never what a link names).
// True when there was one.
bool RemoveStaleTemporary(const std::string& path);

// Overwrites the start of an existing file without truncating or creating it (a file another
// program owns).
bool WriteFileInPlace(const std::string& path, const std::vector<uint8_t>& bytes, std::string& error);

bool FileExists(const std::string& path);
// Size of the regular file at `path`, or -1.
long long RegularFileSize(const std::string& path);

}  // namespace game
