// Telling the handles that a plug-in hands back from any other pointer: a suite looks an address up before it follows
// it, so that a stale, foreign or made-up handle gets kOfxStatErrBadHandle instead of a crash.
#pragma once

#include <mutex>
#include <shared_mutex>
#include <unordered_set>

namespace vl::host {

/// A set of addresses that any thread may change or ask about.
class AddressBook {
public:
    void add(const void* address) {
        std::unique_lock lock(_lock);
        _addresses.insert(address);
    }
    /// False when the address was not in the book.
    bool remove(const void* address) {
        std::unique_lock lock(_lock);
        return _addresses.erase(address) != 0;
    }
    bool contains(const void* address) const {
        std::shared_lock lock(_lock);
        return _addresses.contains(address);
    }

private:
    mutable std::shared_mutex _lock;
    std::unordered_set<const void*> _addresses;
};

/// A base that keeps the address of every live T in one book, whether the T was made, copied or moved.
template <class T>
class Registered {
public:
    /// The T at `handle`, or null when no T lives there.
    template <class Handle>
    static T* live(Handle handle) {
        if (!handle) return nullptr;
        T* object = reinterpret_cast<T*>(handle);
        // Converting to the base only moves the address; nothing is read through it.
        return book().contains(static_cast<const Registered*>(object)) ? object : nullptr;
    }

protected:
    Registered() { book().add(this); }
    Registered(const Registered&) : Registered() {}
    Registered& operator=(const Registered&) { return *this; }
    ~Registered() { book().remove(this); }

private:
    /// Never destroyed, so that objects with static storage can leave it at any point of the program's exit.
    static AddressBook& book() {
        static AddressBook* const kBook = new AddressBook;
        return *kBook;
    }
};

}  // namespace vl::host
