#include "game/save/save_transaction.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <cstdio>
#include <sstream>

#include "game/save/save_data.h"
#include "game/save/save_file_io.h"

namespace game {

SaveTransaction::SaveTransaction(std::string folder, std::vector<std::string> known)
    : mFolder(std::move(folder)), mKnown(std::move(known)) {}

bool SaveTransaction::IsKnown(const std::string& name) const {
    return std::find(mKnown.begin(), mKnown.end(), name) != mKnown.end();
}

void SaveTransaction::SyncFolder() const {
    const std::string dir = mFolder.empty() ? "." : mFolder;
    int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

SaveResult SaveTransaction::Commit(const std::vector<FileUpdate>& files) const {
    SaveResult r;
    auto discard = [&](size_t upTo) {
        for (size_t i = 0; i < upTo; ++i) ::unlink((PathOf(files[i].name) + NewSuffix).c_str());
    };
    for (size_t i = 0; i < files.size(); ++i) {
        const std::string path = PathOf(files[i].name);
        if (!WriteFileDurably(path + NewSuffix, files[i].bytes, r.error)) {
            // Nothing is committed: every file keeps what it held.
            discard(i);
            r.ok = false;
            r.file = path;
            return r;
        }
    }
    SyncFolder();
    std::string record;
    for (const auto& f : files) record += std::string(f.name) + "\n";
    const std::string commit = PathOf(CommitName);
    if (!WriteFileAtomically(commit, std::vector<uint8_t>(record.begin(), record.end()), r.error)) {
        discard(files.size());
        r.ok = false;
        r.file = commit;
        return r;
    }
    // Committed. A file that cannot be moved into place stops the call there; the record stays,
    // and the next load moves the rest.
    for (const auto& f : files) {
        const std::string path = PathOf(f.name);
        if (::rename((path + NewSuffix).c_str(), path.c_str()) != 0) {
            r.ok = false;
            r.file = path;
            r.error = "cannot replace " + path + ": " + std::strerror(errno) + " (the next start finishes the save)";
            SyncFolder();
            return r;
        }
    }
    SyncFolder();
    ::unlink(commit.c_str());
    SyncFolder();  // a record that came back after a power cut would replay a later save's files
    return r;
}

void SaveTransaction::Recover(engine::Log& log) const {
    const std::string commit = PathOf(CommitName);
    std::vector<uint8_t> bytes;
    std::string error;
    const ReadStatus status = FileExists(commit) ? ReadWholeFile(commit, bytes, error) : ReadStatus::Missing;
    if (status == ReadStatus::Ok) {
        std::istringstream lines(std::string(bytes.begin(), bytes.end()));
        std::string name;
        int finished = 0;
        while (std::getline(lines, name)) {
            if (!IsKnown(name)) {
                log.Errorf("{}: '{}' is not a save file; left alone", commit, name);
                continue;
            }
            const std::string path = PathOf(name);
            if (FileExists(path + NewSuffix) && ::rename((path + NewSuffix).c_str(), path.c_str()) == 0) ++finished;
        }
        SyncFolder();
        ::unlink(commit.c_str());
        SyncFolder();
        if (finished > 0) log.Info("finished an interrupted save (" + std::to_string(finished) + " files)");
        return;
    }
    if (status == ReadStatus::Unreadable) log.Errorf("{} could not be read ({})", commit, error);
    // New files of a save that never committed.
    for (const auto& name : mKnown) {
        const std::string stale = PathOf(name) + NewSuffix;
        if (FileExists(stale)) {
            ::unlink(stale.c_str());
            log.Info("discarded an unfinished save: " + stale);
        }
    }
}

}  // namespace game
