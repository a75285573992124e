// Intrusive reference counting. Objects made by a static create() start with
// one reference owned by the autorelease pool, which the director drains at
// the end of every frame; a parent node, a running action or a cache takes
// its own reference. The game keeps plain pointers to nodes that stay in the
// tree for the life of their layer.
#pragma once

#include <vector>

namespace eng {

class Ref {
public:
    Ref();
    Ref(const Ref&) = delete;
    Ref& operator=(const Ref&) = delete;
    virtual ~Ref();

    void retain() { ++refCount_; }
    void release();
    Ref* autorelease();
    unsigned getReferenceCount() const { return refCount_; }
    // Engine objects alive in the process, so that a test can tell what a
    // long run keeps from what it lets go.
    static long liveCount();

private:
    unsigned refCount_ = 1;
};

class AutoreleasePool {
public:
    static AutoreleasePool& get();
    void add(Ref* r) { objects_.push_back(r); }
    // Releases every pooled reference; objects autoreleased while draining
    // are kept for the next drain.
    void drain();
    bool contains(const Ref* r) const;

private:
    std::vector<Ref*> objects_;
};

// Owning smart pointer for engine objects held outside the tree.
template <typename T>
class RefPtr {
public:
    RefPtr() = default;
    RefPtr(T* p) : p_(p) { if (p_) p_->retain(); }  // NOLINT(google-explicit-constructor)
    RefPtr(const RefPtr& o) : p_(o.p_) { if (p_) p_->retain(); }
    RefPtr(RefPtr&& o) noexcept : p_(o.p_) { o.p_ = nullptr; }
    ~RefPtr() { if (p_) p_->release(); }
    RefPtr& operator=(RefPtr o) { std::swap(p_, o.p_); return *this; }
    T* get() const { return p_; }
    T* operator->() const { return p_; }
    T& operator*() const { return *p_; }
    explicit operator bool() const { return p_ != nullptr; }
    void reset() { if (p_) p_->release(); p_ = nullptr; }

private:
    T* p_ = nullptr;
};

}  // namespace eng
