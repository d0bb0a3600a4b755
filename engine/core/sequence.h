#pragma once
// Timed sequences: C++20 coroutines owned by a behaviour.
//
//   engine::Task Blink() { for (;;) { co_await engine::Seconds{0.5f}; Toggle(); } }
//   StartCoroutine(Blink(), "blink");
//
// The runner owns every frame (initial and final suspend always). Awaitables only record what
// the sequence waits for; the runner resumes it when that comes due. A sequence never resumes
// after its owner is gone: stopping only marks it, and frames are destroyed when no resume of
// that runner is on the stack.
//
// g++ 12 miscompiles some co_await operands: never write a braced awaiter holding a non-trivial
// member, or a capturing lambda, directly inside the co_await expression. Name the lambda in
// its own statement (`auto ready = [&] { ... }; co_await engine::WaitUntil(ready);`). Pass
// coroutine parameters by value.
#include <cstdint>
#include <deque>
#include <exception>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/coroutine.h"

namespace engine {

enum class WaitKind : uint8_t { None, NextFrame, Seconds, RealSeconds, FixedStep, Until, Child };

struct TaskPromise;

// A sequence body. Move-only; the runner takes it over in StartCoroutine, or a parent sequence
// awaits it as a nested step.
class [[nodiscard]] Task {
public:
    using promise_type = TaskPromise;
    Task() = default;
    explicit Task(coro::coroutine_handle<TaskPromise> h) : mHandle(h) {}
    Task(Task&& o) noexcept : mHandle(o.mHandle) { o.mHandle = {}; }
    Task& operator=(Task&& o) noexcept;
    Task(const Task&) = delete;
    Task& operator=(const Task&) = delete;
    ~Task();

    coro::coroutine_handle<TaskPromise> Release() {
        auto h = mHandle;
        mHandle = {};
        return h;
    }
    bool Valid() const { return bool(mHandle); }

    // Awaiting a Task runs it as a nested step of the awaiting sequence.
    bool await_ready() const noexcept { return !mHandle || mHandle.done(); }
    void await_suspend(coro::coroutine_handle<TaskPromise> parent) noexcept;
    void await_resume();

private:
    coro::coroutine_handle<TaskPromise> mHandle;
};

struct TaskPromise {
    WaitKind wait = WaitKind::None;
    double remaining = 0;       // Seconds / RealSeconds
    uint64_t suspendTick = 0;   // NextFrame: the tick it suspended in
    std::function<bool()> until;
    coro::coroutine_handle<TaskPromise> child;  // nested step being awaited
    std::exception_ptr error;
    uint64_t* tickCounter = nullptr;  // set by the runner, copied to children

    Task get_return_object() { return Task(coro::coroutine_handle<TaskPromise>::from_promise(*this)); }
    coro::suspend_always initial_suspend() noexcept { return {}; }
    coro::suspend_always final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception() { error = std::current_exception(); }
};

struct NextFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(coro::coroutine_handle<TaskPromise> h) const noexcept {
        h.promise().wait = WaitKind::NextFrame;
        h.promise().suspendTick = h.promise().tickCounter ? *h.promise().tickCounter : 0;
    }
    void await_resume() const noexcept {}
};

// Game time: stands still while the time scale is 0.
struct Seconds {
    float seconds = 0;
    bool await_ready() const noexcept { return false; }
    void await_suspend(coro::coroutine_handle<TaskPromise> h) const noexcept {
        h.promise().wait = WaitKind::Seconds;
        h.promise().remaining = seconds;
    }
    void await_resume() const noexcept {}
};

// Real time: ignores the time scale.
struct RealSeconds {
    float seconds = 0;
    bool await_ready() const noexcept { return false; }
    void await_suspend(coro::coroutine_handle<TaskPromise> h) const noexcept {
        h.promise().wait = WaitKind::RealSeconds;
        h.promise().remaining = seconds;
    }
    void await_resume() const noexcept {}
};

// Resumes after the next fixed step's physics.
struct FixedStep {
    bool await_ready() const noexcept { return false; }
    void await_suspend(coro::coroutine_handle<TaskPromise> h) const noexcept { h.promise().wait = WaitKind::FixedStep; }
    void await_resume() const noexcept {}
};

struct UntilAwaiter {
    std::function<bool()> predicate;
    bool await_ready() const { return predicate(); }
    void await_suspend(coro::coroutine_handle<TaskPromise> h) {
        h.promise().wait = WaitKind::Until;
        h.promise().until = predicate;
    }
    void await_resume() const noexcept {}
};
// Checked once per frame, after Update.
inline UntilAwaiter WaitUntil(std::function<bool()> predicate) { return UntilAwaiter{std::move(predicate)}; }

struct SequenceHandle {
    uint64_t id = 0;
    explicit operator bool() const { return id != 0; }
    bool operator==(const SequenceHandle&) const = default;
};

struct SequenceTime {
    double deltaTime = 0;          // scaled
    double unscaledDeltaTime = 0;
};

// Owns the sequences of one behaviour.
class SequenceRunner {
public:
    using ErrorSink = std::function<void(const std::string& name, std::exception_ptr)>;
    SequenceRunner() = default;
    ~SequenceRunner();
    SequenceRunner(const SequenceRunner&) = delete;
    SequenceRunner& operator=(const SequenceRunner&) = delete;

    // Runs the task at once up to its first wait, as classic engines start theirs.
    SequenceHandle Start(Task task, std::string name, const ErrorSink& onError);
    void Stop(SequenceHandle h);
    void Stop(const std::string& name);
    void StopAll();
    bool IsRunning(SequenceHandle h) const;
    bool IsRunning(const std::string& name) const;
    bool Empty() const { return mEntries.empty(); }
    bool Idle() const { return mEntries.empty() && mPending.empty(); }  // nothing running or joining
    size_t Count() const;

    // Once per frame, after Update: resumes what is due.
    void Tick(const SequenceTime& t, const ErrorSink& onError);
    // After each fixed step: resumes what waits for FixedStep.
    void TickFixed(const ErrorSink& onError);
    // Destroys every frame now (owner going away). Must not be called from inside a resume.
    void DestroyAll();

private:
    struct Entry {
        uint64_t id;
        std::string name;
        coro::coroutine_handle<TaskPromise> root;
        bool stopped = false;
    };
    bool Resume(Entry& e, const ErrorSink& onError);  // false when finished
    static coro::coroutine_handle<TaskPromise> Leaf(coro::coroutine_handle<TaskPromise> h);
    void Collect();

    // Deques: references stay valid while sequences start others in the middle of a resume.
    std::deque<Entry> mEntries;
    std::deque<Entry> mPending;  // started during a tick: join after it
    uint64_t mNextId = 1;
    uint64_t mTick = 1;
    int mDepth = 0;  // resumes on the stack
};

}  // namespace engine
