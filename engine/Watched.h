#pragma once
// A value that says when it changes: it reads as the value, and a write that changes it calls
// PlaceChanged(owner), so what keeps an index of where things stand hears of every move without
// looking at everything each frame. Write the whole value: a member write (v.x = 1) does not
// compile, so none can slip past.
namespace eng {

template <class T, class Owner>
class Watched {
public:
    Watched(Owner& owner, T value) : owner_(&owner), value_(value) {}
    Watched(const Watched&) = delete;
    Watched& operator=(const Watched& other) { return *this = other.value_; }
    Watched& operator=(const T& value) {
        const bool same = value_ == value;
        value_ = value;
        if (!same) PlaceChanged(*owner_);
        return *this;
    }
    Watched& operator+=(const T& delta) { return *this = value_ + delta; }
    Watched& operator-=(const T& delta) { return *this = value_ - delta; }

    operator const T&() const { return value_; }
    const T& get() const { return value_; }

private:
    Owner* owner_;
    T value_;
};

}  // namespace eng
