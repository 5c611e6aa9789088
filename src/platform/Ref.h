// Reference counting of engine objects.
//
// Every engine object starts with one reference held by whoever called `new`. `create()` factories
// hand that reference to the autorelease pool, which drops it at the end of the frame; a node retains
// its children, the action manager retains its actions, and so on. An object is destroyed when its
// count reaches zero.
#pragma once

#include <cstddef>
#include <utility>
#include <vector>

namespace engine {

class Ref {
public:
    Ref(const Ref&) = delete;
    Ref& operator=(const Ref&) = delete;
    virtual ~Ref();

    void retain();
    // Drops one reference; destroys the object when none is left.
    void release();
    // Hands one reference to the current autorelease pool (released when the pool drains).
    Ref* autorelease();
    unsigned int getReferenceCount() const { return referenceCount_; }

protected:
    Ref();

private:
    unsigned int referenceCount_ = 1;
};

// Member operations that the engine can call back on any reference-counted object.
using SEL_CallFunc = void (Ref::*)();
using SEL_CallFuncN = void (Ref::*)(class Node*);
using SEL_CallFuncO = void (Ref::*)(Ref*);
using SEL_MenuHandler = void (Ref::*)(Ref*);
using SEL_SCHEDULE = void (Ref::*)(float);

// Converts a member operation of a derived class to the Ref-based form above.
template <class T>
SEL_CallFunc toCallFunc(void (T::*fn)()) {
    return static_cast<SEL_CallFunc>(fn);
}
template <class T>
SEL_MenuHandler toMenuHandler(void (T::*fn)(Ref*)) {
    return static_cast<SEL_MenuHandler>(fn);
}
template <class T>
SEL_SCHEDULE toScheduleSelector(void (T::*fn)(float)) {
    return static_cast<SEL_SCHEDULE>(fn);
}

// Objects whose release is deferred to the end of the frame. There is one pool; the director drains
// it after the actions of each frame (and tests may drain it by hand).
class AutoreleasePool {
public:
    static AutoreleasePool* getInstance();

    void addObject(Ref* object);
    // Releases every object added so far, in the order they were added. Objects autoreleased while
    // draining (for example by a destructor) are released in the same call.
    void clear();
    bool contains(const Ref* object) const;
    size_t size() const { return objects_.size(); }
    bool isClearing() const { return clearing_; }

private:
    AutoreleasePool() = default;
    std::vector<Ref*> objects_;
    bool clearing_ = false;
};

// Holds one reference for as long as it lives (null allowed).
template <class T>
class RefPtr {
public:
    RefPtr() = default;
    RefPtr(T* p) : p_(p) {
        if (p_) p_->retain();
    }
    RefPtr(const RefPtr& o) : RefPtr(o.p_) {}
    RefPtr(RefPtr&& o) noexcept : p_(o.p_) { o.p_ = nullptr; }
    RefPtr& operator=(const RefPtr& o) {
        RefPtr tmp(o);
        std::swap(p_, tmp.p_);
        return *this;
    }
    RefPtr& operator=(RefPtr&& o) noexcept {
        std::swap(p_, o.p_);
        return *this;
    }
    RefPtr& operator=(T* p) {
        RefPtr tmp(p);
        std::swap(p_, tmp.p_);
        return *this;
    }
    ~RefPtr() {
        if (p_) p_->release();
    }
    T* get() const { return p_; }
    T* operator->() const { return p_; }
    T& operator*() const { return *p_; }
    explicit operator bool() const { return p_ != nullptr; }
    void reset() {
        if (p_) {
            T* p = p_;
            p_ = nullptr;
            p->release();
        }
    }

private:
    T* p_ = nullptr;
};

// The engine's create-and-init pattern: allocates T, runs init(args...), autoreleases it on success
// and destroys it (answering null) on failure.
template <class T, class... Args>
T* createWithInit(Args&&... args) {
    T* object = new T();
    if (object->init(std::forward<Args>(args)...)) {
        object->autorelease();
        return object;
    }
    delete object;
    return nullptr;
}

// The same pattern for the other initialisers: initialize(object) answers whether it succeeded,
// as in createInitialized<Sprite>([&](Sprite* s) { return s->initWithFile(name); }).
template <class T, class Initialize>
T* createInitialized(Initialize&& initialize) {
    T* object = new T();
    if (initialize(object)) {
        object->autorelease();
        return object;
    }
    delete object;
    return nullptr;
}

}  // namespace engine

// Declares `static T* create()` running `init()` in the engine's pattern.
#define ENGINE_CREATE_FUNC(T)      \
    static T* create() {           \
        T* object = new T();       \
        if (object->init()) {      \
            object->autorelease(); \
            return object;         \
        }                          \
        delete object;             \
        return nullptr;            \
    }
