/*
 * Runs coroutine sequences step by step and owns their frames. Start takes over a task's frame and
 * resumes it up to its first wait; Tick and TickFixed then look at the deepest nested step of an
 * entry, judge from its promise whether the wait is over, and hand due entries to Resume. mDepth
 * counts the ticks and resumes in progress: while it is above zero, new sequences go to mPending
 * and stopped ones are only marked, and Collect runs once it is back at zero.
 */
#include "engine/core/sequence.h"

#include <algorithm>

namespace engine {

Task& Task::operator=(Task&& o) noexcept {
    if (this != &o) {
        // The frame held so far goes first, as this Task is about to forget its handle; the source
        // is emptied so its destructor leaves the moved frame alone.
        if (mHandle) mHandle.destroy();
        mHandle = o.mHandle;
        o.mHandle = {};
    }
    return *this;
}

Task::~Task() {
    if (mHandle) mHandle.destroy();
}

void Task::await_suspend(coro::coroutine_handle<TaskPromise> parent) noexcept {
    // The child starts at once, inside the parent's step; the runner resumes it from here on.
    auto& pp = parent.promise();
    pp.wait = WaitKind::Child;
    pp.child = mHandle;
    // Set before the resume, because the child may reach a NextFrame wait in this very call and
    // read the counter there.
    mHandle.promise().tickCounter = pp.tickCounter;
    mHandle.resume();
}

void Task::await_resume() {
    // An error in the nested step surfaces at the parent's co_await, where the parent can catch it
    // or end with it.
    if (mHandle && mHandle.promise().error) std::rethrow_exception(mHandle.promise().error);
}

SequenceRunner::~SequenceRunner() { DestroyAll(); }

void SequenceRunner::DestroyAll() {
    // Destroying a root also destroys the nested steps whose Task objects live in its frame.
    for (auto& e : mEntries)
        if (e.root) e.root.destroy();
    for (auto& e : mPending)
        if (e.root) e.root.destroy();
    mEntries.clear();
    mPending.clear();
}

// Stops at a parent whose child is already done, since that parent is the one to resume next.
coro::coroutine_handle<TaskPromise> SequenceRunner::Leaf(coro::coroutine_handle<TaskPromise> h) {
    while (h.promise().wait == WaitKind::Child && h.promise().child && !h.promise().child.done())
        h = h.promise().child;
    return h;
}

static bool WaitingOnFinishedChild(TaskPromise& p) {
    return p.wait == WaitKind::Child && (!p.child || p.child.done());
}

bool SequenceRunner::Resume(Entry& e, const ErrorSink& onError) {
    // Resume the deepest awaited step; when a nested step finishes (now or inside the parent's
    // co_await), continue its parent at once.
    ++mDepth;
    for (;;) {
        auto leaf = Leaf(e.root);
        auto& p = leaf.promise();
        // The step records its next wait while it runs, so the old one is wiped beforehand.
        p.wait = WaitKind::None;
        p.child = {};
        leaf.resume();
        if (e.stopped || e.root.done()) break;
        // When a child's last wait ends, the first pass runs the child to its end, Leaf then
        // yields the parent, and the second pass resumes that parent in the same tick.
        if (!WaitingOnFinishedChild(Leaf(e.root).promise())) break;
    }
    --mDepth;
    if (e.root.done()) {
        if (e.root.promise().error && onError) onError(e.name, e.root.promise().error);
        return false;
    }
    return !e.stopped;
}

SequenceHandle SequenceRunner::Start(Task task, std::string name, const ErrorSink& onError) {
    // From here on the runner has to destroy the frame; the local task is left empty.
    auto h = task.Release();
    if (!h) return {};
    h.promise().tickCounter = &mTick;
    // Started during a tick it joins the list afterwards, so this frame's loop never sees it.
    auto& list = mDepth > 0 ? mPending : mEntries;
    list.push_back(Entry{mNextId++, std::move(name), h});
    Entry& e = list.back();
    SequenceHandle handle{e.id};
    // A body that never waits finishes here, so the returned handle may already be not running.
    Resume(e, onError);
    if (mDepth == 0) Collect();
    return handle;
}

void SequenceRunner::Stop(SequenceHandle h) {
    for (auto* list : {&mEntries, &mPending})
        for (auto& e : *list)
            if (e.id == h.id) e.stopped = true;
    if (mDepth == 0) Collect();
}

void SequenceRunner::Stop(const std::string& name) {
    for (auto* list : {&mEntries, &mPending})
        for (auto& e : *list)
            if (e.name == name) e.stopped = true;
    if (mDepth == 0) Collect();
}

void SequenceRunner::StopAll() {
    for (auto* list : {&mEntries, &mPending})
        for (auto& e : *list) e.stopped = true;
    if (mDepth == 0) Collect();
}

// A sequence marked as stopped counts as not running even before its frame is collected.
bool SequenceRunner::IsRunning(SequenceHandle h) const {
    for (auto* list : {&mEntries, &mPending})
        for (auto& e : *list)
            if (e.id == h.id && !e.stopped && !e.root.done()) return true;
    return false;
}

bool SequenceRunner::IsRunning(const std::string& name) const {
    for (auto* list : {&mEntries, &mPending})
        for (auto& e : *list)
            if (e.name == name && !e.stopped && !e.root.done()) return true;
    return false;
}

size_t SequenceRunner::Count() const {
    size_t n = 0;
    for (auto* list : {&mEntries, &mPending})
        for (auto& e : *list)
            if (!e.stopped && !e.root.done()) ++n;
    return n;
}

void SequenceRunner::Collect() {
    // remove_if tests each entry exactly once, so destroying the frame inside the test cannot
    // happen twice.
    auto dead = [](Entry& e) {
        if (e.stopped || e.root.done()) {
            e.root.destroy();
            return true;
        }
        return false;
    };
    mEntries.erase(std::remove_if(mEntries.begin(), mEntries.end(), dead), mEntries.end());
    mPending.erase(std::remove_if(mPending.begin(), mPending.end(), dead), mPending.end());
}

void SequenceRunner::Tick(const SequenceTime& t, const ErrorSink& onError) {
    // Advanced before the loop: a NextFrame wait recorded in tick 4 is due in tick 5, and one
    // recorded again during tick 5 has to wait for tick 6.
    ++mTick;
    ++mDepth;
    for (size_t i = 0; i < mEntries.size(); ++i) {
        Entry& e = mEntries[i];
        if (e.stopped || e.root.done()) continue;
        auto& p = Leaf(e.root).promise();
        bool due = false;
        switch (p.wait) {
            case WaitKind::None: due = true; break;
            case WaitKind::NextFrame: due = p.suspendTick < mTick; break;
            case WaitKind::Seconds:
                p.remaining -= t.deltaTime;
                // The small tolerance absorbs rounding: 0.5 seconds at 0.25 per frame is due on
                // the second tick even if a tiny rest remains.
                due = p.remaining <= 1e-6;
                break;
            case WaitKind::RealSeconds:
                p.remaining -= t.unscaledDeltaTime;
                due = p.remaining <= 1e-6;
                break;
            case WaitKind::Until: due = p.until && p.until(); break;
            case WaitKind::Child: due = WaitingOnFinishedChild(p); break;
            case WaitKind::FixedStep: break;
        }
        if (due) Resume(e, onError);
    }
    --mDepth;
    for (auto& e : mPending) mEntries.push_back(std::move(e));
    mPending.clear();
    if (mDepth == 0) Collect();
}

// mTick stays as it is here, so a fixed step does not bring a NextFrame wait any closer.
void SequenceRunner::TickFixed(const ErrorSink& onError) {
    ++mDepth;
    for (size_t i = 0; i < mEntries.size(); ++i) {
        Entry& e = mEntries[i];
        if (e.stopped || e.root.done()) continue;
        if (Leaf(e.root).promise().wait == WaitKind::FixedStep) Resume(mEntries[i], onError);
    }
    --mDepth;
    for (auto& e : mPending) mEntries.push_back(std::move(e));
    mPending.clear();
    if (mDepth == 0) Collect();
}

}  // namespace engine
