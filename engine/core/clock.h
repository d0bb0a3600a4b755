#pragma once
// The wall clock as a service. Real runs read the system clock; headless runs with a seed use a
// fixed clock that starts at a set instant and advances with unscaled game time, so they repeat.
#include <chrono>
#include <cstdint>

namespace engine {

class Clock {
public:
    virtual ~Clock() = default;
    // Milliseconds since the Unix epoch.
    virtual int64_t NowMillis() const = 0;
    virtual void Advance(double /*seconds*/) {}
};

class SystemClock final : public Clock {
public:
    int64_t NowMillis() const override;
};

class FixedClock final : public Clock {
public:
    explicit FixedClock(int64_t startMillis) : mMillis(double(startMillis)) {}
    int64_t NowMillis() const override { return int64_t(mMillis); }
    void Advance(double seconds) override { mMillis += seconds * 1000.0; }
    void Set(int64_t millis) { mMillis = double(millis); }

private:
    double mMillis;
};

}  // namespace engine
