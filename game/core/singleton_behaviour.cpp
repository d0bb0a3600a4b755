/*
 * Numbers manager types from 0 upward, process-wide, without repeats across threads.
 */
#include "game/core/singleton_behaviour.h"

#include <atomic>

namespace game {

size_t SingletonRegistry::NextSlot() {
    static std::atomic<size_t> next{0};
    return next.fetch_add(1, std::memory_order_relaxed);
}

}  // namespace game
