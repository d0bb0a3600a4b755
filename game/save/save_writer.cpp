#include "game/save/save_writer.h"

#include <algorithm>
#include <system_error>
#include <utility>

#include "engine/core/world.h"
#include "engine/platform/app.h"
#include "engine/platform/main_loop.h"

namespace game {

namespace {
// The game's runs write their saves off the frame where there are threads; a world made by hand
// (tests, tools) and the browser build write each save before Save() returns.
void SetUp(engine::World& world, const engine::AppOptions&) {
    if constexpr (engine::kThreadsAvailable) world.Add(std::make_unique<SaveWriter>());
}
const bool kRegistered = (engine::RegisterWorldSetup(&SetUp), true);

bool Contains(const std::vector<std::string>& files, const std::string& path) {
    return std::find(files.begin(), files.end(), path) != files.end();
}
}  // namespace

SaveWriter::SaveWriter() {
    if constexpr (!engine::kThreadsAvailable) return;
    try {
        mThread = std::thread([this] { Run(); });
    } catch (const std::system_error&) {
        // No thread to be had: the jobs run at once, as in the browser.
    }
}

SaveWriter::~SaveWriter() {
    if (!mThread.joinable()) return;
    Drain();
    {
        std::lock_guard lock(mMutex);
        mStop = true;
    }
    mWake.notify_one();
    mThread.join();
}

void SaveWriter::SubmitWrite(std::vector<std::string> files, Job job) {
    Submit({std::move(files), false, std::move(job)});
}

void SaveWriter::SubmitFolderSync(std::string folder, Job job) {
    Submit({{std::move(folder)}, true, std::move(job)});
}

void SaveWriter::Submit(Item item) {
    if (!mThread.joinable()) {
        RunItem(item);
        return;
    }
    {
        std::lock_guard lock(mMutex);
        for (size_t i = 0; i < mQueue.size(); ++i)
            if (MayReplace(i, item)) {
                mQueue.erase(mQueue.begin() + long(i));
                ++mStats.replaced;
                break;  // there is at most one: each newer one replaced the one before it
            }
        mQueue.push_back(std::move(item));
    }
    mWake.notify_one();
}

bool SaveWriter::MayReplace(size_t at, const Item& newer) const {
    const Item& old = mQueue[at];
    if (old.sync != newer.sync || old.files != newer.files) return false;
    if (old.sync) return true;  // the newer sync comes after every rename the old one covered
    // Skipping the old write must not leave its files older than a later job's files: that mix
    // was never on disk. A later job that rewrites all of them hides the difference.
    for (size_t i = at + 1; i < mQueue.size(); ++i) {
        const Item& later = mQueue[i];
        if (later.sync) continue;
        for (const std::string& f : old.files)
            if (!Contains(later.files, f)) return false;
    }
    return true;
}

void SaveWriter::Drain() {
    if (!mThread.joinable()) return;
    std::unique_lock lock(mMutex);
    auto idle = [this] { return mQueue.empty() && !mBusy; };
    if (idle()) return;
    ++mStats.waits;
    mIdle.wait(lock, idle);
}

bool SaveWriter::Pending(const std::string& path) const {
    std::lock_guard lock(mMutex);
    if (mBusy && Contains(mRunning, path)) return true;
    return std::any_of(mQueue.begin(), mQueue.end(),
                       [&](const Item& i) { return !i.sync && Contains(i.files, path); });
}

std::vector<SaveWriter::Failure> SaveWriter::TakeFailures() {
    std::lock_guard lock(mMutex);
    mHasFailures.store(false, std::memory_order_release);
    return std::exchange(mFailures, {});
}

SaveWriter::Stats SaveWriter::stats() const {
    std::lock_guard lock(mMutex);
    return mStats;
}

// Called without the lock held: the job is the slow part.
void SaveWriter::RunItem(Item& item) {
    std::string file, error;
    const bool ok = item.job(file, error);
    std::lock_guard lock(mMutex);
    ++mStats.run;
    if (ok) return;
    mFailures.push_back({item.sync ? std::vector<std::string>{} : item.files, std::move(file), std::move(error)});
    mHasFailures.store(true, std::memory_order_release);
}

void SaveWriter::Run() {
    std::unique_lock lock(mMutex);
    for (;;) {
        mWake.wait(lock, [this] { return mStop || !mQueue.empty(); });
        if (mQueue.empty()) break;  // stopping, and nothing left to write
        Item item = std::move(mQueue.front());
        mQueue.pop_front();
        if (!item.sync) mRunning = item.files;
        mBusy = true;
        lock.unlock();
        RunItem(item);
        lock.lock();
        mBusy = false;
        mRunning.clear();
        if (mQueue.empty()) mIdle.notify_all();
    }
    mIdle.notify_all();
}

}  // namespace game
