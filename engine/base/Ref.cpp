#include "engine/base/Ref.h"

#include <algorithm>
#include <cassert>

namespace eng {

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
    batch.swap(objects_);
    for (Ref* r : batch) r->release();
}

bool AutoreleasePool::contains(const Ref* r) const {
    return std::find(objects_.begin(), objects_.end(), r) != objects_.end();
}

}  // namespace eng
