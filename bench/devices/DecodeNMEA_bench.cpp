// The receiver's bytes to decoded records: a second of a 20 Hz GGA + VTG
// stream through the sentence buffer (in 180-byte reads, as the daemon
// reads) and the decoders. Items are sentences.
#include "core/NMEAStuff.h"
#include "devices/BufferNMEA.h"
#include "devices/DecodeNMEA.h"
#include "devices/ProcessData.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

std::string strSentence(const std::string& strBody)
{
    // The checksum is computed from the finished body, so sentences whose fields vary still carry
    // a matching one.
    return "$" + strBody + "*" + NMEAStuff::clChecksumText("$" + strBody) + "\r\n";
}

// One second at 20 Hz: 40 sentences.
std::string strOneSecond()
{
    std::string str;
    for (int i = 0; i < 20; ++i) {
        char ac[160];
        // i / 20 stays 0 in this loop, so only the hundredths move: i = 19 gives 123500.95. The
        // index is also appended to the minutes of both coordinates, so that every fix differs.
        std::snprintf(ac, sizeof ac, "GPGGA,1235%02d.%02d,4807.038%02d,N,01131.000%02d,E,4,12,0.8,545.4,M,46.9,M,1.0,0031",
                      i / 20, i * 5, i, i);
        str += strSentence(ac);
        std::snprintf(ac, sizeof ac, "GPVTG,%05.1f,T,034.4,M,005.5,N,010.2,K,D", 54.0 + i * 0.1);
        str += strSentence(ac);
    }
    return str;
}

// Must match what strOneSecond builds, 20 passes of two sentences, since both the item rate and
// the decode check rest on it.
constexpr int I_SENTENCES_PER_SECOND = 40;
constexpr size_t I_READ_BYTES = 180;

// Uses the same stream and read size as BM_CutAndDecode, so the difference between the two is what
// decoding adds.
void BM_CutSentences(benchmark::State& rclState)
{
    const std::string str = strOneSecond();
    // One buffer serves all reads, because a 180-byte read can end inside a sentence whose rest
    // comes with the next.
    CBufferNMEA cl;
    for (auto _ : rclState) {
        for (size_t ui = 0; ui < str.size(); ui += I_READ_BYTES) {
            // The last read takes only what is left of the stream.
            const size_t uiBytes = std::min(I_READ_BYTES, str.size() - ui);
            benchmark::DoNotOptimize(cl.clAddNewData(str.data() + ui, static_cast<int>(uiBytes), -1));
        }
    }
    rclState.SetItemsProcessed(rclState.iterations() * I_SENTENCES_PER_SECOND);
}
BENCHMARK(BM_CutSentences);

void BM_CutAndDecode(benchmark::State& rclState)
{
    // No GPS driver: the records are decoded and checked, then go nowhere.
    ::setenv("ORVANE_BOARD_ROOT", "/nonexistent/orvane-bench", 1);
    const std::string str = strOneSecond();
    CBufferNMEA cl;
    int iValid = 0;
    for (auto _ : rclState) {
        for (size_t ui = 0; ui < str.size(); ui += I_READ_BYTES) {
            const size_t uiBytes = std::min(I_READ_BYTES, str.size() - ui);
            // A true result adds one, so iValid counts the sentences that were accepted.
            for (const CTString& clSentence : cl.clAddNewData(str.data() + ui, static_cast<int>(uiBytes), -1))
                iValid += ProcessData::bProcessNMEAString(nullptr, clSentence);
        }
    }
    // Three iterations, for instance, must yield 120. Any shortfall reports an error, so that a
    // rate for rejected sentences is not mistaken for decoding speed.
    if (iValid != rclState.iterations() * I_SENTENCES_PER_SECOND)
        rclState.SkipWithError("a sentence did not decode");
    rclState.SetItemsProcessed(rclState.iterations() * I_SENTENCES_PER_SECOND);
}
BENCHMARK(BM_CutAndDecode);

void BM_DecodeGGA(benchmark::State& rclState)
{
    // Split once ahead of the loop, so the timing covers only turning ready fields into a record.
    const std::vector<CTString> acl =
        CTStringOps::clSplit("$GPGGA,123519.05,4807.038,N,01131.000,E,4,12,0.8,545.4,M,46.9,M,1.0,0031*00", ",");
    for (auto _ : rclState)
        benchmark::DoNotOptimize(DecodeNMEA::stDecodeGGA(acl));
    rclState.SetItemsProcessed(rclState.iterations());
}
BENCHMARK(BM_DecodeGGA);

} // namespace
