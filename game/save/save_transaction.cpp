#include "game/save/save_transaction.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <sstream>

#include "game/save/save_data.h"
#include "game/save/save_file_io.h"

namespace game {

SaveTransaction::SaveTransaction(std::string folder, std::vector<std::string> known)
    : mFolder(std::move(folder)), mKnown(std::move(known)) {}

bool SaveTransaction::IsKnown(const std::string& name) const {
    return std::find(mKnown.begin(), mKnown.end(), name) != mKnown.end();
}

SaveResult SaveTransaction::Commit(const std::vector<File>& files, size_t& moved) const {
    SaveResult r;
    moved = 0;
    auto discard = [&](size_t upTo) {
        for (size_t i = 0; i < upTo; ++i) RemoveStaleTemporary(files[i].path);
    };
    for (size_t i = 0; i < files.size(); ++i) {
        if (!WriteTemporaryFor(files[i].path, *files[i].bytes, r.error)) {
            // Nothing is committed: every file keeps what it held.
            discard(i);
            r.ok = false;
            r.file = files[i].path;
            return r;
        }
    }
    std::string record;
    for (const auto& f : files) record += f.path.substr(f.path.rfind('/') + 1) + "\n";
    const std::string commit = PathOf(CommitName);
    if (!ReplaceFileAtomically(commit, std::vector<uint8_t>(record.begin(), record.end()), r.error)) {
        discard(files.size());
        r.ok = false;
        r.file = commit;
        return r;
    }

    for (const auto& f : files) {
        if (::rename(TemporaryPathFor(f.path).c_str(), f.path.c_str()) != 0) {
            r.ok = false;
            r.file = f.path;
            r.error = "cannot replace " + f.path + ": " + std::strerror(errno) + " (the next start finishes the save)";
            RemoveStaleTemporary(f.path);  // cannot go in; the next save writes it again
            SyncFolder(commit);
            return r;
        }
        ++moved;
    }
    ::unlink(commit.c_str());
    // One folder sync for the whole commit: a journaling file system puts the record, the renames
    // and the removal on disk in that order, so a power cut leaves a prefix that the next load
    // completes or that never committed.
    SyncFolder(commit);
    return r;
}

void SaveTransaction::Recover(engine::Log& log) const {
    const std::string commit = PathOf(CommitName);
    if (!FileExists(commit)) return;
    std::vector<uint8_t> bytes;
    size_t size = 0;
    std::string error;
    if (ReadSaveFile(commit, 4096, bytes, size, error) != ReadStatus::Ok) {
        log.Errorf("{} could not be read ({}): an interrupted save is dropped", commit, error);
        return;
    }
    std::istringstream lines(std::string(bytes.begin(), bytes.end()));
    std::string name;
    int finished = 0;
    while (std::getline(lines, name)) {
        if (!IsKnown(name)) {
            log.Errorf("{}: '{}' is not a save file; left alone", commit, name);
            continue;
        }
        const std::string path = PathOf(name);
        const std::string tmp = TemporaryPathFor(path);
        if (RegularFileSize(tmp) >= 0 && ::rename(tmp.c_str(), path.c_str()) == 0) ++finished;
    }
    ::unlink(commit.c_str());
    SyncFolder(commit);
    if (finished > 0) log.Info("finished an interrupted save (" + std::to_string(finished) + " files)");
}

}  // namespace game
