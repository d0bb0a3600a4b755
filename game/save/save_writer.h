#pragma once
// SaveWriter: the save files' disk work off the frame. Writing a file safely means a temporary
// file, its fsync, a rename and a sync of the folder: on a disk that is tens of milliseconds, and
// the stage saves after every throw. The caller keeps its values in memory (they are the truth at
// once) and hands the writer a job that puts given bytes on disk; the one writer thread runs the
// jobs in the order given, so the disk goes through the same states as with saves made in place.
//
// - A write names the files it replaces; a folder sync names its folder and replaces nothing.
// - A newer write of exactly the same files replaces a queued one (it goes to the end) when that
//   shows no state the queue in order would not have shown: every job queued after the old one
//   is a folder sync or rewrites all of its files. A newer sync of the folder replaces a queued
//   one. Otherwise both run, in order.
// - Drain() waits until the queue is empty; the destructor drains. Nothing queued is lost on the
//   way out.
// - A failed job's result waits in TakeFailures() for the main thread, which reports it.
// - Where no thread can be started, a job runs at once on the caller's thread.
#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/service.h"

namespace game {

class SaveWriter final : public engine::Service {
  public:
    // A job returns false and fills `file` and `error` when it failed.
    using Job = std::function<bool(std::string& file, std::string& error)>;
    struct Failure {
        std::vector<std::string> files;  // what the job was to write
        std::string file;                // the one that failed
        std::string error;
    };
    struct Stats {
        size_t run = 0;       // jobs that ran
        size_t replaced = 0;  // queued jobs a newer one stood for
        size_t waits = 0;     // times a caller had to wait for queued or running jobs
    };

    SaveWriter();
    ~SaveWriter() override;
    SaveWriter(const SaveWriter&) = delete;
    SaveWriter& operator=(const SaveWriter&) = delete;

    // A job that replaces `files` (whole paths).
    void SubmitWrite(std::vector<std::string> files, Job job);
    // A job that makes the renames in `folder` durable.
    void SubmitFolderSync(std::string folder, Job job);
    // Returns once every job submitted before the call has run (waiting if there are any).
    void Drain();
    // Whether a write of `path` is queued or running.
    bool Pending(const std::string& path) const;
    bool HasFailures() const { return mHasFailures.load(std::memory_order_acquire); }
    std::vector<Failure> TakeFailures();
    bool Threaded() const { return mThread.joinable(); }
    Stats stats() const;

  private:
    struct Item {
        std::vector<std::string> files;  // a write's files, or a sync's folder
        bool sync = false;
        Job job;
    };
    void Submit(Item item);
    // Whether the queued item at `at` may give way to `newer` (same files, see above).
    bool MayReplace(size_t at, const Item& newer) const;
    void RunItem(Item& item);
    void Run();

    mutable std::mutex mMutex;
    std::condition_variable mWake, mIdle;
    std::deque<Item> mQueue;
    std::vector<std::string> mRunning;  // files of the write under way
    bool mBusy = false;
    bool mStop = false;
    std::vector<Failure> mFailures;
    std::atomic<bool> mHasFailures{false};
    Stats mStats;
    std::thread mThread;
};

}  // namespace game
