#include "fielddata/ChunkPool.h"

#include <atomic>
#include <cstdint>
#include <mutex>
#include <new>
#include <sys/mman.h>

#if defined(__SANITIZE_ADDRESS__)
#define ORVANE_CHUNKS_FROM_HEAP 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define ORVANE_CHUNKS_FROM_HEAP 1
#endif
#endif

namespace {

std::atomic<size_t> s_uiInUse{0};

#ifndef ORVANE_CHUNKS_FROM_HEAP
struct SFreeChunk {
    SFreeChunk* pstNext;
};

// Free chunks of one size. The records ask for a handful of sizes; a chunk
// of a size beyond the table's stays unused when freed (nothing allocates in
// the free, which runs in destructors).
struct SFreeList {
    size_t uiBytes = 0;
    SFreeChunk* pstHead = nullptr;
};

struct SPool {
    std::mutex clLock;
    char* pcBlock = nullptr; // the rest of the current block
    size_t uiLeft = 0;
    SFreeList astFree[32];

    SFreeList* pstList(size_t uiBytes)
    {
        for (SFreeList& stList : astFree) {
            if (stList.uiBytes == uiBytes)
                return &stList;
            if (stList.uiBytes == 0) {
                stList.uiBytes = uiBytes;
                return &stList;
            }
        }
        return nullptr;
    }
};

SPool& rstPool()
{
    // Never destroyed: records freed by static destructors still return their chunks.
    static SPool* s_pst = new SPool;
    return *s_pst;
}

// A block of I_BLOCK bytes on an I_BLOCK boundary (so a huge page can back it).
char* pcNewBlock()
{
    const size_t uiMap = 2 * CChunkPool::I_BLOCK;
    void* pv = ::mmap(nullptr, uiMap, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (pv == MAP_FAILED)
        throw std::bad_alloc();
    char* pcMap = static_cast<char*>(pv);
    const uintptr_t uiAt = reinterpret_cast<uintptr_t>(pcMap);
    char* pcBlock = pcMap + ((CChunkPool::I_BLOCK - uiAt % CChunkPool::I_BLOCK) % CChunkPool::I_BLOCK);
    if (pcBlock > pcMap)
        ::munmap(pcMap, static_cast<size_t>(pcBlock - pcMap));
    char* pcTail = pcBlock + CChunkPool::I_BLOCK;
    if (pcTail < pcMap + uiMap)
        ::munmap(pcTail, static_cast<size_t>(pcMap + uiMap - pcTail));
#ifdef MADV_HUGEPAGE
    (void)::madvise(pcBlock, CChunkPool::I_BLOCK, MADV_HUGEPAGE);
#endif
    return pcBlock;
}
#endif

void* pvTake(size_t uiBytes)
{
#ifdef ORVANE_CHUNKS_FROM_HEAP
    return ::operator new(uiBytes);
#else
    if (uiBytes > CChunkPool::I_BLOCK / 4)
        return ::operator new(uiBytes);
    SPool& st = rstPool();
    std::lock_guard<std::mutex> clGuard(st.clLock);
    SFreeList* pstList = st.pstList(uiBytes);
    if (pstList != nullptr && pstList->pstHead != nullptr) {
        SFreeChunk* pst = pstList->pstHead;
        pstList->pstHead = pst->pstNext;
        return pst;
    }
    if (st.uiLeft < uiBytes) {
        // The rest of the old block is too small for this chunk; it stays unused.
        st.pcBlock = pcNewBlock();
        st.uiLeft = CChunkPool::I_BLOCK;
    }
    void* pv = st.pcBlock;
    st.pcBlock += uiBytes;
    st.uiLeft -= uiBytes;
    return pv;
#endif
}

} // namespace

void* CChunkPool::pvAllocate(size_t uiBytes)
{
    void* pv = pvTake(uiBytes);
    s_uiInUse += uiBytes;
    return pv;
}

void CChunkPool::vFree(void* pv, size_t uiBytes)
{
    if (pv == nullptr)
        return;
    s_uiInUse -= uiBytes;
#ifdef ORVANE_CHUNKS_FROM_HEAP
    (void)uiBytes;
    ::operator delete(pv);
#else
    if (uiBytes > I_BLOCK / 4) {
        ::operator delete(pv);
        return;
    }
    SPool& st = rstPool();
    std::lock_guard<std::mutex> clGuard(st.clLock);
    SFreeList* pstList = st.pstList(uiBytes);
    if (pstList == nullptr)
        return;
    SFreeChunk* pst = static_cast<SFreeChunk*>(pv);
    pst->pstNext = pstList->pstHead;
    pstList->pstHead = pst;
#endif
}

size_t CChunkPool::uiBytesInUse()
{
    return s_uiInUse;
}
