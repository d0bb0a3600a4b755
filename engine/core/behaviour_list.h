#pragma once
// A list of behaviours in creation order that stays walkable while it changes, so each frame loop
// visits only the behaviours it has work for instead of every behaviour of the scene.
#include <algorithm>
#include <cstdint>
#include <vector>

namespace engine {

class Behaviour;

class BehaviourList {
public:
    // `order` is the behaviour's creation number: unique, and the list's sort key. Adding one
    // already there changes nothing.
    void Add(Behaviour& b, uint64_t order) {
        auto it = Find(order);
        if (it != mEntries.end() && it->order == order) {
            it->behaviour = &b;  // there already, or a hole it left earlier in this frame
            return;
        }
        mEntries.insert(it, Entry{order, &b});
    }
    // Leaves a hole, so a walk in progress keeps its place; Compact closes it.
    void Remove(uint64_t order) {
        auto it = Find(order);
        if (it == mEntries.end() || it->order != order || !it->behaviour) return;
        it->behaviour = nullptr;
        mHoles = true;
    }

    // Calls fn(behaviour) in creation order for the behaviours created before `createdBefore`.
    // The walk goes by creation number, so fn may add and remove entries as it goes: one added
    // behind the walk waits for the next walk, one added ahead of it is visited, one removed is
    // not. These are the rules of a loop over every behaviour that checks each as it comes.
    template <class Fn>
    void Walk(uint64_t createdBefore, Fn&& fn) {
        size_t i = 0;
        while (i < mEntries.size()) {
            const Entry e = mEntries[i];
            if (e.order >= createdBefore) break;
            if (e.behaviour) fn(*e.behaviour);
            if (i < mEntries.size() && mEntries[i].order == e.order)
                ++i;
            else  // entries were added in front of ours
                i = size_t(std::upper_bound(mEntries.begin(), mEntries.end(), e.order,
                                            [](uint64_t o, const Entry& x) { return o < x.order; }) -
                           mEntries.begin());
        }
    }

    // Drops the holes, and the entries `drop` says no longer belong. Never during a walk.
    template <class Pred>
    void Compact(Pred&& drop) {
        mEntries.erase(std::remove_if(mEntries.begin(), mEntries.end(),
                                      [&](const Entry& e) { return !e.behaviour || drop(*e.behaviour); }),
                       mEntries.end());
        mHoles = false;
    }
    void Compact() {
        if (mHoles) Compact([](const Behaviour&) { return false; });
    }
    void Clear() {
        mEntries.clear();
        mHoles = false;
    }
    bool Empty() const { return mEntries.empty(); }

private:
    struct Entry {
        uint64_t order;
        Behaviour* behaviour;  // null: a hole
    };
    std::vector<Entry>::iterator Find(uint64_t order) {
        if (mEntries.empty() || mEntries.back().order < order) return mEntries.end();  // the usual case
        return std::lower_bound(mEntries.begin(), mEntries.end(), order,
                                [](const Entry& e, uint64_t o) { return e.order < o; });
    }
    std::vector<Entry> mEntries;
    bool mHoles = false;
};

}  // namespace engine
