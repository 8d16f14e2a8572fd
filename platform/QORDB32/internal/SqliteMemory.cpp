#include "QORDB32/internal/SqliteMemory.h"

#include <sqlite3.h>

#include <algorithm>
#include <bit>
#include <cstdlib>
#include <cstring>

namespace qordb {

namespace sqlitememory {

namespace {

// Size classes of 32, 64, ... kLargestCached bytes.
constexpr size_t kClasses = 6;
constexpr size_t kSmallest = 32;
static_assert(kSmallest == size_t{1} << 5);
static_assert(kSmallest << (kClasses - 1) == kLargestCached);
constexpr size_t kUncached = static_cast<size_t>(-1);
// A class keeps at most this many bytes a thread (and at least 16 blocks):
// a statement frees its values in one burst, and the next takes them again.
constexpr size_t kKeptBytes = 16 * 1024;

// In front of every block, so that Release and UsableSize need no lookup;
// 16 bytes keep the block as aligned as the C library's.
struct alignas(16) SHeader
{
    size_t nUsable;
    size_t nClass;  // kUncached: the C library's alone
};
static_assert(sizeof(SHeader) == 16);

struct SFree
{
    SFree* pNext;
};

// Trivially destructible, so that it stays usable while other objects of
// an ending thread are destroyed (a connection closed then frees blocks).
struct SLists
{
    SFree* aHead[kClasses];
    size_t aCount[kClasses];
    bool bArmed;  // the thread's drain is registered
    bool bEnded;  // the lists were handed back: the thread is ending
};
thread_local constinit SLists t_lists{};

// Hands a thread's lists back to the C library when the thread ends.
struct SDrain
{
    bool bUsed = false;
    ~SDrain()
    {
        SLists& l = t_lists;
        for (size_t c = 0; c < kClasses; ++c)
        {
            while (SFree* p = l.aHead[c])
            {
                l.aHead[c] = p->pNext;
                std::free(reinterpret_cast<SHeader*>(p) - 1);
            }
            l.aCount[c] = 0;
        }
        l.bEnded = true;
    }
};
thread_local SDrain t_drain;

// 0 for up to 32 bytes, 1 for up to 64, ...
size_t ClassOf(size_t n) { return n <= kSmallest ? 0 : static_cast<size_t>(std::bit_width(n - 1)) - 5; }

constexpr size_t ClassSize(size_t c) { return kSmallest << c; }
constexpr size_t ClassCap(size_t c) { return std::max<size_t>(16, kKeptBytes / ClassSize(c)); }

SHeader* HeaderOf(void* p) { return static_cast<SHeader*>(p) - 1; }

void* Fresh(size_t nUsable, size_t nClass)
{
    auto* h = static_cast<SHeader*>(std::malloc(sizeof(SHeader) + nUsable));
    if (!h)
        return nullptr;
    h->nUsable = nUsable;
    h->nClass = nClass;
    return h + 1;
}

}  // namespace

void* Allocate(int nBytes)
{
    const size_t n = nBytes > 0 ? static_cast<size_t>(nBytes) : 1;
    if (n > kLargestCached)
        return Fresh((n + 15) & ~size_t{15}, kUncached);
    const size_t c = ClassOf(n);
    SLists& l = t_lists;
    if (SFree* p = l.aHead[c])
    {
        l.aHead[c] = p->pNext;
        --l.aCount[c];
        return p;
    }
    return Fresh(ClassSize(c), c);
}

void Release(void* p)
{
    if (!p)
        return;
    SHeader* h = HeaderOf(p);
    const size_t c = h->nClass;
    SLists& l = t_lists;
    if (c == kUncached || l.bEnded || l.aCount[c] >= ClassCap(c))
    {
        std::free(h);
        return;
    }
    if (!l.bArmed)
    {
        t_drain.bUsed = true;  // constructs it, so that its destructor runs
        l.bArmed = true;
    }
    auto* f = static_cast<SFree*>(p);
    f->pNext = l.aHead[c];
    l.aHead[c] = f;
    ++l.aCount[c];
}

void* Reallocate(void* p, int nBytes)
{
    if (!p)
        return Allocate(nBytes);
    const size_t nOld = HeaderOf(p)->nUsable;
    if (nBytes > 0 && static_cast<size_t>(nBytes) <= nOld)
        return p;
    void* pNew = Allocate(nBytes);
    if (!pNew)
        return nullptr;  // p stays as it was
    std::memcpy(pNew, p, std::min(nOld, static_cast<size_t>(nBytes)));
    Release(p);
    return pNew;
}

int UsableSize(void* p) { return p ? static_cast<int>(HeaderOf(p)->nUsable) : 0; }

size_t CachedBlocks()
{
    size_t n = 0;
    for (size_t c = 0; c < kClasses; ++c)
        n += t_lists.aCount[c];
    return n;
}

namespace {

int Roundup(int nBytes)
{
    const size_t n = nBytes > 0 ? static_cast<size_t>(nBytes) : 1;
    if (n > kLargestCached)
        return static_cast<int>((n + 15) & ~size_t{15});
    return static_cast<int>(ClassSize(ClassOf(n)));
}

int Init(void*) { return SQLITE_OK; }
void Shutdown(void*) {}

}  // namespace

}  // namespace sqlitememory

void ConfigureSqliteMemory()
{
    static const bool s_bConfigured = [] {
        (void)sqlite3_config(SQLITE_CONFIG_MEMSTATUS, 0);
#if !defined(__SANITIZE_ADDRESS__)
        // Under AddressSanitizer SQLite keeps the C library's allocator,
        // whose every block the sanitizer watches; the cache's own code is
        // tested directly.
        static const sqlite3_mem_methods methods = {
            &sqlitememory::Allocate, &sqlitememory::Release, &sqlitememory::Reallocate,
            &sqlitememory::UsableSize, &sqlitememory::Roundup, &sqlitememory::Init,
            &sqlitememory::Shutdown, nullptr};
        (void)sqlite3_config(SQLITE_CONFIG_MALLOC, &methods);
#endif
        return true;
    }();
    (void)s_bConfigured;
}

namespace {

// When the engine's library is loaded, before anything of the process can
// have used SQLite (a tool that looks at a database file first, say).
const bool s_bMemoryConfigured = (ConfigureSqliteMemory(), true);

}  // namespace

}  // namespace qordb
