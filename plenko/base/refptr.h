#pragma once

#include <cstddef>
#include <type_traits>
#include <utility>
#include <vector>

#include "plenko/base/ref.h"

namespace plenko {

/// Holds one reference to a Ref-derived object for as long as it holds the
/// object: the reference is released when the holder is destroyed, reset,
/// or made to hold another object. A holder is one plain pointer wide and
/// does nothing the reference count would not: copying retains, moving
/// hands the reference over with no count change at all.
///
/// Autoreleased objects need nothing special: a holder adds its own
/// reference, so a create()d object kept in one outlives the frame's drain
/// with a count of 1. An object whose reference the caller already owns
/// (made with new) is taken over with adopt() instead, which retains
/// nothing. Like the count itself, a holder is changed on the frame-loop
/// thread only; moving one is safe anywhere.
///
///     RefPtr<Sprite> bird(Sprite::create("res/b3.png")); // count 2 until the drain, then 1
///     bird->setPosition(60.0f, 320.0f);
///     bird.reset();                                       // count 0: deleted
template <typename T>
class RefPtr {
public:
    /// An empty holder.
    constexpr RefPtr() noexcept : _object(nullptr) {}
    /// An empty holder.
    constexpr RefPtr(std::nullptr_t) noexcept : _object(nullptr) {}
    /// Retains object (if not null) and holds it.
    explicit RefPtr(T* object) : _object(object)
    {
        if (_object)
            _object->retain();
    }
    /// A second holder of other's object: retains it.
    RefPtr(const RefPtr& other) : RefPtr(other._object) {}
    /// Takes other's reference over; other is left empty. No count changes.
    RefPtr(RefPtr&& other) noexcept : _object(other._object) { other._object = nullptr; }
    /// Releases the held object, if any.
    ~RefPtr()
    {
        static_assert(std::is_base_of<Ref, T>::value, "RefPtr holds Ref-derived objects only");
        if (_object)
            _object->release();
    }

    /// Holds a reference the caller owns already (an object made with new,
    /// count 1), without retaining it: the holder releases it in the end.
    static RefPtr adopt(T* object) noexcept
    {
        RefPtr holder;
        holder._object = object;
        return holder;
    }

    /// Holds other's object as well (self-assignment is safe).
    RefPtr& operator=(const RefPtr& other)
    {
        set(other._object);
        return *this;
    }
    /// Takes other's reference over and releases the one held before. No
    /// count changes for the object moved.
    RefPtr& operator=(RefPtr&& other) noexcept
    {
        if (this != &other) {
            T* old = _object;
            _object = other._object;
            other._object = nullptr;
            if (old)
                old->release();
        }
        return *this;
    }
    /// The same as set(object): retains object (if not null), then releases
    /// the one held before.
    RefPtr& operator=(T* object)
    {
        set(object);
        return *this;
    }
    /// The same as reset().
    RefPtr& operator=(std::nullptr_t)
    {
        reset();
        return *this;
    }

    /// Retains object, then releases the one held before: setting the object
    /// already held keeps it alive even when this was its only reference.
    /// The holder points at the new object before the old one is released,
    /// so a destructor run by that release sees the holder already changed.
    void set(T* object)
    {
        if (object)
            object->retain();
        T* old = _object;
        _object = object;
        if (old)
            old->release();
    }
    /// Releases the held object, if any, and becomes empty (before the
    /// release, for the same reason as set()).
    void reset()
    {
        T* old = _object;
        _object = nullptr;
        if (old)
            old->release();
    }
    /// Gives the held reference to the caller without releasing it and
    /// becomes empty; the caller must release it or adopt() it elsewhere.
    T* detach() noexcept
    {
        T* object = _object;
        _object = nullptr;
        return object;
    }
    /// Exchanges the two holders' objects; no count changes.
    void swap(RefPtr& other) noexcept { std::swap(_object, other._object); }

    /// The held object, or null; not retained for the caller.
    T* get() const noexcept { return _object; }
    /// The held object's members; the holder must not be empty.
    T* operator->() const noexcept { return _object; }
    /// The held object; the holder must not be empty.
    T& operator*() const noexcept { return *_object; }
    /// Whether an object is held.
    explicit operator bool() const noexcept { return _object != nullptr; }

private:
    template <typename U>
    friend RefPtr<U> takeOut(std::vector<RefPtr<U>>& list, typename std::vector<RefPtr<U>>::iterator at) noexcept;

    T* _object;
};

/// Removes the entry at `at` from list and returns its holder, so the
/// reference goes to the caller; the later entries move down one place, in
/// order. Costs what erasing a plain pointer costs: vector::erase would move
/// each later holder through operator=, whose tests make long lists several
/// times slower to shift; here the pointers move along as they are, and no
/// count changes.
template <typename T>
RefPtr<T> takeOut(std::vector<RefPtr<T>>& list, typename std::vector<RefPtr<T>>::iterator at) noexcept
{
    RefPtr<T> taken = std::move(*at);
    RefPtr<T>* slot = &*at;
    RefPtr<T>* const last = list.data() + list.size() - 1;
    for (; slot != last; ++slot)
        slot->_object = slot[1]._object;
    last->_object = nullptr;
    list.pop_back();
    return taken;
}

/// Holders are equal when they hold the same object (or are both empty).
template <typename T, typename U>
bool operator==(const RefPtr<T>& a, const RefPtr<U>& b) noexcept
{
    return a.get() == b.get();
}
/// Holders differ when they hold different objects.
template <typename T, typename U>
bool operator!=(const RefPtr<T>& a, const RefPtr<U>& b) noexcept
{
    return a.get() != b.get();
}
/// Whether the holder holds exactly this object.
template <typename T, typename U>
bool operator==(const RefPtr<T>& a, U* b) noexcept
{
    return a.get() == b;
}
/// Whether the holder holds exactly this object.
template <typename T, typename U>
bool operator==(U* a, const RefPtr<T>& b) noexcept
{
    return a == b.get();
}
/// Whether the holder holds some other object (or none).
template <typename T, typename U>
bool operator!=(const RefPtr<T>& a, U* b) noexcept
{
    return a.get() != b;
}
/// Whether the holder holds some other object (or none).
template <typename T, typename U>
bool operator!=(U* a, const RefPtr<T>& b) noexcept
{
    return a != b.get();
}
/// Whether the holder is empty.
template <typename T>
bool operator==(const RefPtr<T>& a, std::nullptr_t) noexcept
{
    return !a;
}
/// Whether the holder is empty.
template <typename T>
bool operator==(std::nullptr_t, const RefPtr<T>& a) noexcept
{
    return !a;
}
/// Whether the holder holds an object.
template <typename T>
bool operator!=(const RefPtr<T>& a, std::nullptr_t) noexcept
{
    return static_cast<bool>(a);
}
/// Whether the holder holds an object.
template <typename T>
bool operator!=(std::nullptr_t, const RefPtr<T>& a) noexcept
{
    return static_cast<bool>(a);
}

/// Exchanges two holders' objects; no count changes.
template <typename T>
void swap(RefPtr<T>& a, RefPtr<T>& b) noexcept
{
    a.swap(b);
}

// Holders sit in every node's child list and are walked every frame: they
// must cost what the plain pointer did.
static_assert(sizeof(RefPtr<Ref>) == sizeof(Ref*), "RefPtr is one pointer wide");

} // namespace plenko
