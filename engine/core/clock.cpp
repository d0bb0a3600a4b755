/*
 * Cuts the system clock's reading to whole milliseconds: 1.9999 s gives 1999.
 */
#include "engine/core/clock.h"

namespace engine {

int64_t SystemClock::NowMillis() const {
    using namespace std::chrono;
    return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
}

}  // namespace engine
