/*
 * Reads save files up to a byte limit, and writes them either through a temporary file and a
 * rename or straight into an existing file. ReplaceFileAtomically builds on WriteTemporaryFor,
 * which creates, fills, fsyncs and closes the ".tmp" file; TemporaryPathFor gives both the same
 * name. No state is kept between calls: failures come back as false or a status, with the reason
 * in `error` where the function takes one. The writes sync file contents only, so SyncFolder has
 * to come after the renames.
 */
#include "game/save/save_file_io.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "engine/platform/storage.h"

namespace game {

namespace {

// Reads errno as it stands at the call, so callers take the text before close or unlink, which may
// overwrite it.
std::string ErrnoText() {
    return std::strerror(errno);
}

bool WriteAll(int fd, const std::vector<uint8_t>& bytes) {
    size_t done = 0;
    while (done < bytes.size()) {
        // write may accept fewer bytes than asked: if 4 of 10 go out, the next round starts at
        // offset 4 with 6 left. An empty vector never gets here and counts as success.
        ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        done += size_t(n);
    }
    return true;
}

// "save/a.dat" gives "save", "a.dat" gives ".", and "/a.dat" gives "/", where the plain substr
// would return an empty string.
std::string FolderOf(const std::string& path) {
    size_t slash = path.rfind('/');
    if (slash == std::string::npos) return ".";
    if (slash == 0) return "/";
    return path.substr(0, slash);
}

// A fresh file of our own: O_EXCL so an existing entry is never reused, O_NOFOLLOW so a planted
// link cannot point the write at another file. A leftover entry is removed once and the create
// tried again.
int CreateFresh(const std::string& tmp) {
    const int flags = O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC;
    int fd = ::open(tmp.c_str(), flags, 0644);
    // unlink refuses a folder, so one standing at that name leaves fd negative and the create
    // fails.
    if (fd < 0 && errno == EEXIST && ::unlink(tmp.c_str()) == 0) fd = ::open(tmp.c_str(), flags, 0644);
    return fd;
}

}  // namespace

// Follows links and accepts every kind of entry, so a folder counts as existing and a dangling
// link does not.
bool FileExists(const std::string& path) {
    struct stat st;
    return ::stat(path.c_str(), &st) == 0;
}

// An empty file gives 0, so presence is tested with >= 0, as SaveTransaction::Recover does.
long long RegularFileSize(const std::string& path) {
    struct stat st;
    if (::stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return -1;
    return (long long)st.st_size;
}

std::string TemporaryPathFor(const std::string& path) {
    return path + ".tmp";
}

bool RemoveStaleTemporary(const std::string& path) {
    const std::string tmp = TemporaryPathFor(path);
    struct stat st;
    if (::lstat(tmp.c_str(), &st) != 0 || S_ISDIR(st.st_mode)) return false;
    return ::unlink(tmp.c_str()) == 0;
}

ReadStatus ReadSaveFile(const std::string& path, size_t maxBytes, std::vector<uint8_t>& bytes, size_t& fileSize,
                        std::string& error) {
    bytes.clear();
    fileSize = 0;
    // O_NONBLOCK: opening a FIFO for reading must not wait for a writer.
    int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) {
        if (errno == ENOENT) return ReadStatus::Missing;
        error = ErrnoText();
        return ReadStatus::Unreadable;
    }
    struct stat st;
    // Checks the descriptor already opened, not the path again, so the type and size belong to the
    // very file that is read below.
    if (::fstat(fd, &st) != 0) {
        error = ErrnoText();
        ::close(fd);
        return ReadStatus::Unreadable;
    }
    if (!S_ISREG(st.st_mode)) {
        error = S_ISDIR(st.st_mode) ? "a folder, not a file" : "not a regular file";
        ::close(fd);
        return ReadStatus::Unreadable;
    }
    // Takes the size before the cap: a 5000-byte file with maxBytes 4096 yields 4096 bytes and
    // fileSize 5000, which lets the caller notice the cut.
    fileSize = size_t(st.st_size);
    bytes.resize(std::min(fileSize, maxBytes));
    size_t done = 0;
    while (done < bytes.size()) {
        ssize_t n = ::read(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0) {
            if (errno == EINTR) continue;
            error = ErrnoText();
            ::close(fd);
            bytes.clear();
            return ReadStatus::Unreadable;
        }
        if (n == 0) break;  // shrank since fstat
        done += size_t(n);
    }
    // Drops the zero-filled tail when the file ended early; the result is still Ok, with fewer
    // bytes than fileSize promised.
    bytes.resize(done);
    ::close(fd);
    return ReadStatus::Ok;
}

bool WriteTemporaryFor(const std::string& path, const std::vector<uint8_t>& bytes, std::string& error) {
    const std::string tmp = TemporaryPathFor(path);
    int fd = CreateFresh(tmp);
    if (fd < 0) {
        error = "cannot create " + tmp + ": " + ErrnoText();
        return false;
    }
    // The fsync must precede the caller's rename, or after a power cut the new name could stand
    // for data that never reached the disk.
    if (!WriteAll(fd, bytes) || ::fsync(fd) != 0) {
        error = "cannot write " + tmp + ": " + ErrnoText();
        ::close(fd);
        ::unlink(tmp.c_str());
        return false;
    }
    // close can still report a delayed write error, so the file counts as written only after it
    // succeeds. The descriptor is not closed a second time.
    if (::close(fd) != 0) {
        error = "cannot write " + tmp + ": " + ErrnoText();
        ::unlink(tmp.c_str());
        return false;
    }
    return true;
}

bool ReplaceFileAtomically(const std::string& path, const std::vector<uint8_t>& bytes, std::string& error) {
    if (!WriteTemporaryFor(path, bytes, error)) return false;
    const std::string tmp = TemporaryPathFor(path);
    // The temporary file lies in the same folder, so the rename stays within one directory and
    // swaps the entry in a single step.
    if (::rename(tmp.c_str(), path.c_str()) != 0) {
        error = "cannot replace " + path + ": " + ErrnoText();
        ::unlink(tmp.c_str());
        return false;
    }
    return true;
}

void SyncFolder(const std::string& path) {
    engine::SyncStorageFolder(FolderOf(path));
}

bool WriteFileInPlace(const std::string& path, const std::vector<uint8_t>& bytes, std::string& error) {
    // Not O_NOFOLLOW: the plug-in may keep its file behind a link; O_NONBLOCK for a FIFO.
    int fd = ::open(path.c_str(), O_WRONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) {
        error = "cannot open " + path + ": " + ErrnoText();
        return false;
    }
    struct stat st;
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        error = "cannot write " + path + ": not a regular file";
        ::close(fd);
        return false;
    }
    bool ok = WriteAll(fd, bytes);
    if (!ok) error = "cannot write " + path + ": " + ErrnoText();
    // close runs whether or not the write worked; testing `ok` second keeps the first error text
    // from being replaced.
    if (::close(fd) != 0 && ok) {
        error = "cannot write " + path + ": " + ErrnoText();
        ok = false;
    }
    return ok;
}

}  // namespace game
