#include "QORDB32/LargeArray.h"

#include <sys/mman.h>

#include <cstdint>
#include <new>

namespace qormem {

namespace {

constexpr size_t kHugePage = size_t(2) << 20;
// Below this a block comes from the heap: a mapping of its own would cost
// more than the faults it saves.
constexpr size_t kLeastMapped = 2 * kHugePage;

// Where the mapping of a block begins and how long it is, kept just before
// the block.
struct SMapping
{
    void* pStart;
    size_t nLength;
};

}  // namespace

void* AllocateLarge(size_t nBytes)
{
    if (nBytes < kLeastMapped)
        return ::operator new(nBytes);
    // Room to align the block to a huge page with its header before it.
    if (nBytes > SIZE_MAX - kHugePage)
        throw std::bad_alloc();
    const size_t nLength = nBytes + kHugePage;
    void* pStart = ::mmap(nullptr, nLength, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (pStart == MAP_FAILED)
        throw std::bad_alloc();
    const auto nFirst = reinterpret_cast<std::uintptr_t>(pStart) + sizeof(SMapping);
    auto* p = reinterpret_cast<char*>((nFirst + kHugePage - 1) & ~(std::uintptr_t(kHugePage) - 1));
    // Huge pages where the system gives them on request; else small ones.
    (void)::madvise(p, nBytes, MADV_HUGEPAGE);
    reinterpret_cast<SMapping*>(p)[-1] = {pStart, nLength};
    return p;
}

void FreeLarge(void* p, size_t nBytes) noexcept
{
    if (!p)
        return;
    if (nBytes < kLeastMapped)
    {
        ::operator delete(p);
        return;
    }
    const SMapping mapping = static_cast<SMapping*>(p)[-1];
    ::munmap(mapping.pStart, mapping.nLength);
}

}  // namespace qormem
