// Frames in host memory that an OpenCL CPU device can read and write where they are.
#pragma once

#include <cstdint>
#include <new>
#include <vector>

namespace vl {

/// What a CPU device asks of the address of memory that it is to use in place; PoCL asks 128 bytes. The engine checks
/// the device's own figure, and copies memory that misses it.
inline constexpr std::size_t kInPlaceAlignment = 128;

inline bool alignedForInPlace(const void* memory) {
    return reinterpret_cast<std::uintptr_t>(memory) % kInPlaceAlignment == 0;
}

/// Allocates at the start of a page, which suits every device.
template <class T>
struct PageAlignedAllocator {
    using value_type = T;
    static constexpr std::align_val_t kPage{4096};

    PageAlignedAllocator() = default;
    template <class U>
    PageAlignedAllocator(const PageAlignedAllocator<U>&) {}

    T* allocate(std::size_t count) { return static_cast<T*>(::operator new(count * sizeof(T), kPage)); }
    void deallocate(T* memory, std::size_t count) { ::operator delete(memory, count * sizeof(T), kPage); }
    template <class U>
    bool operator==(const PageAlignedAllocator<U>&) const {
        return true;
    }
};

template <class T>
using PageAlignedVector = std::vector<T, PageAlignedAllocator<T>>;

}  // namespace vl
