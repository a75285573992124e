/*
 * Counts live objects and carries out deferred releases through one process-wide pool. autorelease
 * hands the caller's reference to the pool without raising the count, and drain later gives it up,
 * deleting the object if it was the last.
 */
#include "engine/base/Ref.h"

#include <algorithm>
#include <atomic>
#include <cassert>

namespace eng {

namespace {
// Pictures are decoded on worker threads; a relaxed count is enough.
std::atomic<long> gLiveRefs{0};
}  // namespace

Ref::Ref() { gLiveRefs.fetch_add(1, std::memory_order_relaxed); }

Ref::~Ref() { gLiveRefs.fetch_sub(1, std::memory_order_relaxed); }

long Ref::liveCount() { return gLiveRefs.load(std::memory_order_relaxed); }

void Ref::release() {
    assert(refCount_ > 0);
    if (--refCount_ == 0) delete this;
}

Ref* Ref::autorelease() {
    AutoreleasePool::get().add(this);
    return this;
}

AutoreleasePool& AutoreleasePool::get() {
    static AutoreleasePool pool;
    return pool;
}

void AutoreleasePool::drain() {
    std::vector<Ref*> batch;
    // Swapping first leaves objects_ free to grow when a destructor autoreleases something during
    // the loop.
    batch.swap(objects_);
    for (Ref* r : batch) r->release();
}

bool AutoreleasePool::contains(const Ref* r) const {
    return std::find(objects_.begin(), objects_.end(), r) != objects_.end();
}

}  // namespace eng
