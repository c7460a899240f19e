#pragma once
// A reference to a scene object or component that may be destroyed: it reads as empty once its
// target is gone, so nothing stored for later (callbacks, routines, click actions) can dangle.
#include <memory>

namespace eng {

template <class T>
class Handle {
public:
    Handle() = default;
    Handle(std::nullptr_t) {}
    explicit Handle(const std::shared_ptr<T>& target) : target_(target) {}
    template <class U>
    Handle(const Handle<U>& other) : target_(other.weak()) {}

    // Valid until the end of the current frame: the scene frees destroyed objects only then.
    T* get() const { return target_.lock().get(); }
    T* operator->() const { return get(); }
    T& operator*() const { return *get(); }
    explicit operator bool() const { return !target_.expired(); }
    bool operator==(const Handle& o) const { return get() == o.get(); }
    const std::weak_ptr<T>& weak() const { return target_; }

private:
    std::weak_ptr<T> target_;
};

}  // namespace eng
