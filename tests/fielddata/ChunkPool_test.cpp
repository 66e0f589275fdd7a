#include "fielddata/ChunkPool.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <set>
#include <vector>

// Chunks of many sizes, written whole, do not overlap, are 8-aligned, are
// counted while in use, and a freed chunk serves the next one of its size.
TEST(ChunkPool, ChunksAreDisjointCountedAndReused)
{
    const size_t uiBefore = CChunkPool::uiBytesInUse();
    const size_t auiSizes[] = {1152, 2304, 4608, 36864, 294912, CChunkPool::I_BLOCK};
    std::vector<std::pair<unsigned char*, size_t>> vst;
    size_t uiTotal = 0;
    for (int iRound = 0; iRound < 40; ++iRound) {
        for (const size_t ui : auiSizes) {
            unsigned char* puc = static_cast<unsigned char*>(CChunkPool::pvAllocate(ui));
            ASSERT_EQ(reinterpret_cast<uintptr_t>(puc) % 8, 0u);
            std::memset(puc, static_cast<int>(vst.size() & 0xFF), ui);
            vst.emplace_back(puc, ui);
            uiTotal += ui;
        }
    }
    EXPECT_EQ(CChunkPool::uiBytesInUse() - uiBefore, uiTotal);
    // Every chunk still holds its own fill: none was handed out twice.
    for (size_t i = 0; i < vst.size(); ++i) {
        const auto& st = vst[i];
        EXPECT_EQ(st.first[0], static_cast<unsigned char>(i & 0xFF));
        EXPECT_EQ(st.first[st.second - 1], static_cast<unsigned char>(i & 0xFF));
    }
    std::set<void*> setFreed;
    for (const auto& st : vst) {
        if (st.second == 36864)
            setFreed.insert(st.first);
        CChunkPool::vFree(st.first, st.second);
    }
    EXPECT_EQ(CChunkPool::uiBytesInUse(), uiBefore);
    void* pv = CChunkPool::pvAllocate(36864);
#if !defined(__SANITIZE_ADDRESS__)
    EXPECT_EQ(setFreed.count(pv), 1u);
#endif
    CChunkPool::vFree(pv, 36864);
    CChunkPool::vFree(nullptr, 36864);
}
