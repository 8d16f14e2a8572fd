// Memory for the large arrays one long run keeps for a while (a report's
// gathering: a million loans, two million events), taken from the system
// in pages of 2 MB where it offers them. Filling fresh memory costs a page
// fault a page; on a virtual machine a fault every 4 KB made filling 64 MB
// take most of a second, a fault every 2 MB a fraction of that. Blocks
// below a few megabytes come from the heap as usual.
//
//     std::vector<SLoan, CLargeAllocator<SLoan>> aLoans;
#pragma once

#include <cstddef>

namespace qormem {

// nBytes of memory aligned for any type; throws std::bad_alloc.
void* AllocateLarge(size_t nBytes);
// Gives back what AllocateLarge(nBytes) gave.
void FreeLarge(void* p, size_t nBytes) noexcept;

}  // namespace qormem

template <class T>
class CLargeAllocator
{
public:
    using value_type = T;

    CLargeAllocator() = default;
    template <class U>
    CLargeAllocator(const CLargeAllocator<U>&) noexcept
    {
    }

    T* allocate(size_t n) { return static_cast<T*>(qormem::AllocateLarge(n * sizeof(T))); }
    void deallocate(T* p, size_t n) noexcept { qormem::FreeLarge(p, n * sizeof(T)); }

    template <class U>
    bool operator==(const CLargeAllocator<U>&) const noexcept
    {
        return true;
    }
};
