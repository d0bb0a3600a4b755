#include "game/save/save_writer.h"

#include <algorithm>

#include "engine/core/world.h"
#include "engine/platform/app.h"
#include "engine/platform/main_loop.h"

namespace game {

namespace {
// The game's runs write their saves off the frame; a world made by hand (tests, tools) writes
// each save before Save() returns unless it adds a writer itself.
void SetUp(engine::World& world, const engine::AppOptions&) {
    world.Add(std::make_unique<SaveWriter>());
}
const bool kRegistered = (engine::RegisterWorldSetup(&SetUp), true);
}  // namespace

SaveWriter::SaveWriter(bool threaded) {
    if (threaded && engine::kThreadsAvailable) mThread = std::thread([this] { Run(); });
}

SaveWriter::~SaveWriter() {
    if (!mThread.joinable()) return;
    {
        std::lock_guard lock(mMutex);
        mStop = true;  // the thread empties the queue first
    }
    mWake.notify_one();
    mThread.join();
}

void SaveWriter::Submit(std::vector<std::string> files, Job job) {
    if (!mThread.joinable()) {
        std::string file, error;
        const bool ok = job(file, error);
        Finish({std::move(files), {}}, ok, std::move(file), std::move(error));
        return;
    }
    {
        std::lock_guard lock(mMutex);
        // An older job for the same files would only put older bytes down first.
        mQueue.erase(std::remove_if(mQueue.begin(), mQueue.end(), [&](const Item& i) { return i.files == files; }),
                     mQueue.end());
        mQueue.push_back({std::move(files), std::move(job)});
    }
    mWake.notify_one();
}

void SaveWriter::Drain() {
    if (!mThread.joinable()) return;
    std::unique_lock lock(mMutex);
    mIdle.wait(lock, [this] { return mQueue.empty() && !mBusy; });
}

bool SaveWriter::Pending(const std::string& path) const {
    std::lock_guard lock(mMutex);
    auto names = [&](const std::vector<std::string>& files) {
        return std::find(files.begin(), files.end(), path) != files.end();
    };
    if (mBusy && names(mRunning)) return true;
    return std::any_of(mQueue.begin(), mQueue.end(), [&](const Item& i) { return names(i.files); });
}

std::vector<SaveWriter::Failure> SaveWriter::TakeFailures() {
    std::lock_guard lock(mMutex);
    mHasFailures.store(false, std::memory_order_release);
    return std::exchange(mFailures, {});
}

void SaveWriter::Finish(const Item& item, bool ok, std::string file, std::string error) {
    if (ok) return;
    std::lock_guard lock(mMutex);
    mFailures.push_back({item.files, std::move(file), std::move(error)});
    mHasFailures.store(true, std::memory_order_release);
}

void SaveWriter::Run() {
    std::unique_lock lock(mMutex);
    for (;;) {
        mWake.wait(lock, [this] { return mStop || !mQueue.empty(); });
        if (mQueue.empty()) break;  // stopping, and nothing left to write
        Item item = std::move(mQueue.front());
        mQueue.pop_front();
        mRunning = item.files;
        mBusy = true;
        lock.unlock();
        std::string file, error;
        const bool ok = item.job(file, error);
        Finish(item, ok, std::move(file), std::move(error));
        lock.lock();
        mBusy = false;
        mRunning.clear();
        if (mQueue.empty()) mIdle.notify_all();
    }
    mIdle.notify_all();
}

}  // namespace game
