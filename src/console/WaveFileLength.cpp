/*
 * Works out a wave file's playing time in whole milliseconds from its data size and byte rate,
 * without decoding samples. Chunks are walked in file order, so the format must precede the data.
 * Zero stands for an unreadable or malformed file as well as for an empty sound.
 */
#include "console/SoundSink.h"

#include <algorithm>
#include <cstdint>
#include <fstream>

namespace {

// Assembled byte by byte, so the host's byte order does not matter: 44 AC 00 00 (hex) gives 44100.
uint32_t uiLittle32(const unsigned char* puc)
{
    return static_cast<uint32_t>(puc[0]) | static_cast<uint32_t>(puc[1]) << 8 | static_cast<uint32_t>(puc[2]) << 16 |
           static_cast<uint32_t>(puc[3]) << 24;
}

} // namespace

int iWaveFileLengthMs(const std::string& strPath)
{
    std::ifstream clIn(strPath, std::ios::binary);
    unsigned char aucHead[12];
    if (!clIn.read(reinterpret_cast<char*>(aucHead), sizeof aucHead) ||
        std::string(reinterpret_cast<char*>(aucHead), 4) != "RIFF" ||
        std::string(reinterpret_cast<char*>(aucHead + 8), 4) != "WAVE")
        return 0;
    uint32_t uiBytesPerSecond = 0;
    // Chunk by chunk: "fmt " carries the byte rate, "data" the samples.
    for (int iChunk = 0; iChunk < 64; ++iChunk) {
        unsigned char aucChunk[8];
        if (!clIn.read(reinterpret_cast<char*>(aucChunk), sizeof aucChunk))
            return 0;
        const std::string strId(reinterpret_cast<char*>(aucChunk), 4);
        const uint32_t uiSize = uiLittle32(aucChunk + 4);
        if (strId == "fmt ") {
            unsigned char aucFormat[16];
            if (uiSize < sizeof aucFormat || !clIn.read(reinterpret_cast<char*>(aucFormat), sizeof aucFormat))
                return 0;
            uiBytesPerSecond = uiLittle32(aucFormat + 8);
            // Skips any format extension and the pad byte after an odd size: 18 skips 2, 17 skips
            // 1 + 1.
            clIn.seekg(static_cast<std::streamoff>(uiSize - sizeof aucFormat + (uiSize & 1u)), std::ios::cur);
        } else if (strId == "data") {
            if (uiBytesPerSecond == 0)
                return 0;
            // A file cut short plays what it holds.
            const std::streamoff llHere = clIn.tellg();
            clIn.seekg(0, std::ios::end);
            const std::streamoff llLeft = clIn.tellg() - llHere;
            const uint64_t ullBytes = std::min<uint64_t>(uiSize, llLeft > 0 ? static_cast<uint64_t>(llLeft) : 0);
            // The product is taken in 64 bits, since 32 would overflow beyond about 4.3 million
            // bytes; 4410 bytes at 44100 per second give 100.
            return static_cast<int>(ullBytes * 1000u / uiBytesPerSecond);
        } else {
            clIn.seekg(static_cast<std::streamoff>(uiSize) + (uiSize & 1u), std::ios::cur);
        }
    }
    return 0;
}
