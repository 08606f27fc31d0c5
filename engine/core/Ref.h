/// Intrusive reference counting: Ref is the base of every shared engine object, RefPtr the owning handle.
#pragma once

#include <cstdint>
#include <new>
#include <utility>

namespace engine {

/// Base of every reference-counted object; the count starts at zero and the last RefPtr deletes it.
class Ref {
public:
    Ref() = default;
    Ref(const Ref&) = delete;
    Ref& operator=(const Ref&) = delete;
    virtual ~Ref() = default;

    /// Current number of owning handles.
    uint32_t getReferenceCount() const { return refCount_; }
    /// Adds one owner; game code uses RefPtr instead.
    void retain() { ++refCount_; }
    /// Drops one owner and deletes the object when none is left.
    void release() {
        if (refCount_ > 0 && --refCount_ == 0) delete this;
    }

private:
    uint32_t refCount_ = 0;
};

/// Owning handle of a Ref-derived object.
template <class T>
class RefPtr {
public:
    RefPtr() = default;
    RefPtr(std::nullptr_t) {}
    RefPtr(T* p) : p_(p) {
        if (p_) p_->retain();
    }
    RefPtr(const RefPtr& o) : p_(o.p_) {
        if (p_) p_->retain();
    }
    RefPtr(RefPtr&& o) noexcept : p_(o.p_) { o.p_ = nullptr; }
    template <class U>
    RefPtr(const RefPtr<U>& o) : p_(o.get()) {
        if (p_) p_->retain();
    }
    ~RefPtr() {
        if (p_) p_->release();
    }

    RefPtr& operator=(const RefPtr& o) {
        reset(o.p_);
        return *this;
    }
    RefPtr& operator=(RefPtr&& o) noexcept {
        if (this != &o) {
            T* old = p_;
            p_ = o.p_;
            o.p_ = nullptr;
            if (old) old->release();
        }
        return *this;
    }
    RefPtr& operator=(T* p) {
        reset(p);
        return *this;
    }

    /// Replaces the held object (retaining the new one before releasing the old one).
    void reset(T* p = nullptr) {
        if (p) p->retain();
        T* old = p_;
        p_ = p;
        if (old) old->release();
    }
    T* get() const { return p_; }
    T* operator->() const { return p_; }
    T& operator*() const { return *p_; }
    explicit operator bool() const { return p_ != nullptr; }
    operator T*() const { return p_; }

private:
    T* p_ = nullptr;
};

template <class T, class U>
RefPtr<T> static_pointer_cast(const RefPtr<U>& p) {
    return RefPtr<T>(static_cast<T*>(p.get()));
}
template <class T, class U>
RefPtr<T> dynamic_pointer_cast(const RefPtr<U>& p) {
    return RefPtr<T>(dynamic_cast<T*>(p.get()));
}

/// Two-phase creation: allocates T, runs init(args...), and yields nothing when either fails.
template <class T, class... Args>
RefPtr<T> createRef(Args&&... args) {
    RefPtr<T> obj(new (std::nothrow) T());
    if (!obj) return nullptr;
    if (!obj->init(std::forward<Args>(args)...)) return nullptr;
    return obj;
}

}  // namespace engine

/// Declares `static RefPtr<T> create()` running `init()`.
#define ENGINE_CREATE_FUNC(T) \
    static ::engine::RefPtr<T> create() { return ::engine::createRef<T>(); }
