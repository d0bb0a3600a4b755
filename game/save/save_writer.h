#pragma once
// SaveWriter: the save files' disk work off the frame. Writing a file safely means a temporary
// file, its fsync, a rename and a sync of the folder: on a disk that is tens of milliseconds, and
// the stage saves after every throw. The caller keeps its values in memory (they are the truth at
// once) and hands the writer a job that puts given bytes on disk; the one writer thread runs the
// jobs in the order given.
//
// - A job names the files it writes. A queued job whose files are exactly those of a newer one is
//   dropped and the newer one goes to the end: the disk ends with the newest bytes of every file.
// - Drain() waits until the queue is empty; the destructor drains. Nothing queued is lost on the
//   way out.
// - A failed job's result waits in TakeFailures() for the main thread, which reports it.
// - Without threads (the browser build) a job runs at once on the caller's thread.
#include <atomic>
#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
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

    // `threaded` false runs every job on the caller's thread (also where there are no threads).
    explicit SaveWriter(bool threaded = true);
    ~SaveWriter() override;
    SaveWriter(const SaveWriter&) = delete;
    SaveWriter& operator=(const SaveWriter&) = delete;

    void Submit(std::vector<std::string> files, Job job);
    // Returns once every job submitted before the call has run.
    void Drain();
    // Whether a job writing `path` is queued or running.
    bool Pending(const std::string& path) const;
    bool HasFailures() const { return mHasFailures.load(std::memory_order_acquire); }
    std::vector<Failure> TakeFailures();
    bool Threaded() const { return mThread.joinable(); }

  private:
    struct Item {
        std::vector<std::string> files;
        Job job;
    };
    void Run();
    void Finish(const Item& item, bool ok, std::string file, std::string error);

    mutable std::mutex mMutex;
    std::condition_variable mWake, mIdle;
    std::deque<Item> mQueue;
    std::vector<std::string> mRunning;  // files of the job under way
    bool mBusy = false;
    bool mStop = false;
    std::vector<Failure> mFailures;
    std::atomic<bool> mHasFailures{false};
    std::thread mThread;
};

}  // namespace game
