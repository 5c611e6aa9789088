/*
 * Counts references and defers releases through one shared pool. autorelease() leaves the count
 * unchanged, and clear() calls release() once per entry, so an object added twice needs two
 * references to give up.
 */
#include "platform/Ref.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

namespace engine {

Ref::Ref() = default;
Ref::~Ref() = default;

void Ref::retain() { ++referenceCount_; }

void Ref::release() {
    if (referenceCount_ == 0) {
        std::fprintf(stderr, "engine: release of an object that has no reference left\n");
        std::abort();
    }
    if (--referenceCount_ == 0) delete this;
}

Ref* Ref::autorelease() {
    AutoreleasePool::getInstance()->addObject(this);
    return this;
}

AutoreleasePool* AutoreleasePool::getInstance() {
    // Never deleted, so the pool still exists for objects destroyed at exit.
    static AutoreleasePool* pool = new AutoreleasePool();
    return pool;
}

void AutoreleasePool::addObject(Ref* object) {
    if (object) objects_.push_back(object);
}

void AutoreleasePool::clear() {
    if (clearing_) return;
    clearing_ = true;
    // Releasing may destroy objects whose destructors autorelease others: keep going until empty.
    while (!objects_.empty()) {
        // A release may add to objects_, which would invalidate a loop running over it directly.
        std::vector<Ref*> batch;
        batch.swap(objects_);
        for (Ref* r : batch) r->release();
    }
    clearing_ = false;
}

bool AutoreleasePool::contains(const Ref* object) const {
    return std::find(objects_.begin(), objects_.end(), object) != objects_.end();
}

}  // namespace engine
