#pragma once
// Holds a save writer's thread on a job of its own, so what a test queues behind it is certainly
// still queued. The hold ends when somebody waits for the writer (Drain, its destructor), or at
// Release(): a step that should wait for the queue and does not finds the old files on disk.
#include <atomic>
#include <thread>

#include "game/save/save_writer.h"

namespace testsupport {

class WriterGate {
  public:
    explicit WriterGate(game::SaveWriter& writer) : mWriter(writer), mWaitsBefore(writer.stats().waits) {
        writer.SubmitWrite({"writer gate"}, [this](std::string&, std::string&) {
            while (!mOpen.load() && mWriter.stats().waits == mWaitsBefore) std::this_thread::yield();
            mDone.store(true);
            return true;
        });
    }
    ~WriterGate() {
        Release();
        while (!mDone.load()) std::this_thread::yield();  // the held job refers to this object
    }
    WriterGate(const WriterGate&) = delete;
    WriterGate& operator=(const WriterGate&) = delete;

    void Release() { mOpen.store(true); }

  private:
    game::SaveWriter& mWriter;
    const size_t mWaitsBefore;
    std::atomic<bool> mOpen{false}, mDone{false};
};

}  // namespace testsupport
