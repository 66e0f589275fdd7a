// Loading an applied file of 100k and 1M recorded points the way the data
// controller does (time, and memory of the loaded set), saving the loaded
// set the way the controller does (block-buffered, and line by line for
// comparison) beside a plain read-and-parse and a plain write of the same
// bytes, building the record mesh over it, and the mesh query the
// applied-area test makes at every fix.
//
// The short form (CTest) makes the 100k set only.
//
// The field: passes of 1000 points 1 m apart (the closest the guidance engine
// records them), 12 m wide, side by side; the mesh cell is 1.25 x the width
// and a query has a radius of one width, as the guidance engine asks it: at
// random places of the field (cold caches), and fix after fix along a pass.
#include "core/BufferedGMFile.h"
#include "core/GMFile.h"
#include "core/Keyword.h"
#include "core/Position.h"
#include "fielddata/ChunkPool.h"
#include "fielddata/GuidanceUtil.h"
#include "fielddata/RecordMesh.h"
#include "fielddata/RecordObjectSet.h"

#include <benchmark/benchmark.h>

#include "BenchRun.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <fstream>
#include <malloc.h>
#include <map>
#include <sstream>
#include <memory>
#include <random>
#include <string>
#include <sys/resource.h>
#include <unistd.h>

namespace {

constexpr int I_POINTS_PER_PASS = 1000;
constexpr double D_SPACING = 1.0;
constexpr double D_WIDTH = 12.0;
constexpr double D_EAST = 500000.0;
constexpr double D_NORTH = 5540000.0;

// Bytes the allocator and the point chunk pool have handed out and not taken
// back, in MiB: unlike the resident size it sees a set built into memory that
// an earlier one freed.
double dAllocatedMiB()
{
    const struct mallinfo2 st = ::mallinfo2();
    return static_cast<double>(st.uordblks + st.hblkhd + CChunkPool::uiBytesInUse()) / (1024.0 * 1024.0);
}

// The process's peak resident memory, in MiB.
double dPeakMiB()
{
    struct rusage st;
    ::getrusage(RUSAGE_SELF, &st);
    return static_cast<double>(st.ru_maxrss) / 1024.0;
}

std::string strDirectory()
{
    static const std::string s_str = [] {
        const char* pcTmp = std::getenv("TMPDIR");
        std::string str = std::string(pcTmp != nullptr && *pcTmp != '\0' ? pcTmp : "/tmp") + "/appliedbench-XXXXXX";
        if (::mkdtemp(&str[0]) == nullptr)
            std::abort();
        return str;
    }();
    return s_str;
}

// The applied file of iPoints points, written once per process and removed at exit.
const std::string& strFile(int iPoints)
{
    static std::map<int, std::string> s_mapFiles;
    auto it = s_mapFiles.find(iPoints);
    if (it != s_mapFiles.end())
        return it->second;
    CPosition::SLatLonPos stOrigin;
    stOrigin.dLatitude = 50.0;
    stOrigin.dLongitude = 8.5;
    CPosition clFrame(&stOrigin);
    const std::string strName = strDirectory() + "/applied" + std::to_string(iPoints) + ".rcd";
    FILE* pst = std::fopen(strName.c_str(), "wb");
    if (pst == nullptr)
        std::abort();
    std::fputs("$FH___,\"Harrowdale RCD File\"\r\n$FV___,1.4\r\n$MDAT_,01242011\r\n$SDATA\r\n", pst);
    for (int iPass = 0; iPass * I_POINTS_PER_PASS < iPoints; ++iPass) {
        const unsigned int uiID = static_cast<unsigned int>(iPass + 1);
        std::fprintf(pst, "$SPLR_,%u,str,%.5f,1.00,0.00,\"\"\r\n", uiID, D_WIDTH);
        for (int i = 0; i < I_POINTS_PER_PASS; ++i) {
            const double dAlong = (iPass % 2 == 0 ? i : I_POINTS_PER_PASS - 1 - i) * D_SPACING;
            CPosition clPoint(D_EAST + dAlong, D_NORTH + iPass * D_WIDTH, -1, -1, 250.0f, 80000.0f);
            CPosition::SLatLonPos st;
            clPoint.iGetLatLonPos(&st);
            // A point a second, passes one after the other, day after day.
            const long lSeconds = 8L * 3600 + static_cast<long>(iPass) * (I_POINTS_PER_PASS + 40) + i;
            const long lOfDay = lSeconds % 86400;
            std::fprintf(pst, "$PL___,%05ld%02ld%02ld%02ld.%02d,%.7f,%.7f,250.00,%u\r\n", 11234 + lSeconds / 86400,
                         lOfDay / 3600, lOfDay / 60 % 60, lOfDay % 60, 0, st.dLatitude, st.dLongitude, uiID);
        }
        std::fprintf(pst, "$EPLR_,%u\r\n", uiID);
    }
    std::fclose(pst);
    static bool s_bCleanup = [] {
        std::atexit([] {
            for (const auto& st : s_mapFiles)
                std::remove(st.second.c_str());
            ::rmdir(strDirectory().c_str());
        });
        return true;
    }();
    (void)s_bCleanup;
    return s_mapFiles.emplace(iPoints, strName).first->second;
}

std::unique_ptr<CRecordObjectSet> pclLoad(const std::string& strName)
{
    auto pclSet = std::make_unique<CRecordObjectSet>(0, 0);
    pclSet->vSetFileType(CKeyword::I_FT_RCD);
    CGMFile clFile(strName.c_str(), 0);
    if (Guidance::iLoadObjectSet(&clFile, pclSet.get(), nullptr) != Guidance::I_LOAD_SUCCESS)
        std::abort();
    return pclSet;
}

void BM_LoadAppliedFile(benchmark::State& state)
{
    const int iPoints = static_cast<int>(state.range(0));
    const std::string& strName = strFile(iPoints);
    double dGrowth = 0.0;
    unsigned int uiLoaded = 0;
    for (auto _ : state) {
        const double dBefore = dAllocatedMiB();
        std::unique_ptr<CRecordObjectSet> pclSet = pclLoad(strName);
        dGrowth = std::max(dGrowth, dAllocatedMiB() - dBefore);
        uiLoaded = pclSet->uiGetNumElements();
        state.PauseTiming();
        pclSet.reset();
        state.ResumeTiming();
    }
    state.counters["points"] = uiLoaded;
    state.counters["set_MiB"] = dGrowth;
    state.counters["peak_rss_MiB"] = dPeakMiB();
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * iPoints);
}

std::string strBytes(const std::string& strName)
{
    std::ifstream clIn(strName, std::ios::binary);
    std::ostringstream clOut;
    clOut << clIn.rdbuf();
    return clOut.str();
}

// The save of the data controller: header, data start, the set, close (which syncs).
template <typename TFile>
void vSave(benchmark::State& state)
{
    const int iPoints = static_cast<int>(state.range(0));
    std::unique_ptr<CRecordObjectSet> pclSet = pclLoad(strFile(iPoints));
    const std::string strOut = strDirectory() + "/saved.rcd";
    for (auto _ : state) {
        state.PauseTiming();
        ::unlink(strOut.c_str());
        state.ResumeTiming();
        TFile clFile(strOut.c_str(), 0);
        if (clFile.iCreate() != 0 || clFile.iOpen(CGMFile::Write) != 0)
            std::abort();
        clFile.iPutStartData();
        pclSet->vWriteHeader(&clFile);
        pclSet->iWriteToFile(&clFile, 1, nullptr, nullptr);
        if (clFile.iClose() != 0)
            std::abort();
    }
    const size_t uiBytes = strBytes(strOut).size();
    ::unlink(strOut.c_str());
    state.counters["file_MB"] = static_cast<double>(uiBytes) / 1e6;
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(uiBytes));
}

void BM_SaveAppliedSet(benchmark::State& state)
{
    vSave<CBufferedGMFile>(state);
}

void BM_SaveAppliedSetLineByLine(benchmark::State& state)
{
    vSave<CGMFile>(state);
}

// The bytes of a saved set in one write(), synced and closed as a save closes.
void BM_PlainWrite(benchmark::State& state)
{
    const std::string strData = strBytes(strFile(static_cast<int>(state.range(0))));
    const std::string strOut = strDirectory() + "/plain.rcd";
    for (auto _ : state) {
        state.PauseTiming();
        ::unlink(strOut.c_str());
        state.ResumeTiming();
        const int iFd = ::open(strOut.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
        if (iFd < 0 || ::write(iFd, strData.data(), strData.size()) != static_cast<ssize_t>(strData.size()) ||
            ::fsync(iFd) != 0 || ::close(iFd) != 0)
            std::abort();
    }
    ::unlink(strOut.c_str());
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(strData.size()));
}

// Reading the file in one go and taking the numbers of every point line
// (date-time, latitude, longitude, altitude, record) with strtod alone.
void BM_PlainReadAndParse(benchmark::State& state)
{
    const std::string& strName = strFile(static_cast<int>(state.range(0)));
    double dSum = 0.0;
    size_t uiBytes = 0;
    for (auto _ : state) {
        const std::string strData = strBytes(strName);
        uiBytes = strData.size();
        const char* pc = strData.c_str();
        while (*pc != '\0') {
            const char* pcEnd = std::strchr(pc, '\n');
            if (std::strncmp(pc, "$PL___,", 7) == 0) {
                char* pcField = const_cast<char*>(pc + 7);
                for (int i = 0; i < 5; ++i) {
                    dSum += std::strtod(pcField, &pcField);
                    ++pcField;
                }
            }
            if (pcEnd == nullptr)
                break;
            pc = pcEnd + 1;
        }
        benchmark::DoNotOptimize(dSum);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(uiBytes));
}

void BM_BuildMesh(benchmark::State& state)
{
    std::unique_ptr<CRecordObjectSet> pclSet = pclLoad(strFile(static_cast<int>(state.range(0))));
    size_t uiEntries = 0;
    for (auto _ : state) {
        CRecordMesh clMesh(1.25 * D_WIDTH);
        clMesh.vAddRecords(pclSet.get(), 0.0, 0.5);
        uiEntries = clMesh.uiGetEntryCount();
    }
    state.counters["entries"] = static_cast<double>(uiEntries);
}

void vQueries(benchmark::State& state, bool bAlongAPass)
{
    const int iPoints = static_cast<int>(state.range(0));
    std::unique_ptr<CRecordObjectSet> pclSet = pclLoad(strFile(iPoints));
    CRecordMesh clMesh(1.25 * D_WIDTH);
    clMesh.vAddRecords(pclSet.get(), 0.0, 0.5);
    const int iPasses = iPoints / I_POINTS_PER_PASS;
    std::mt19937 clRandom(3);
    std::uniform_real_distribution<double> clAlong(0.0, I_POINTS_PER_PASS * D_SPACING);
    std::uniform_real_distribution<double> clAcross(0.0, iPasses * D_WIDTH);
    std::vector<std::pair<double, double>> vstPoints(4096);
    for (size_t i = 0; i < vstPoints.size(); ++i)
        // Along a pass: 0.6 m a fix (3 m/s at 5 Hz), half a width beside the middle pass.
        vstPoints[i] = bAlongAPass ? std::make_pair(D_EAST + 0.6 * static_cast<double>(i % 1000),
                                                    D_NORTH + (iPasses / 2 + 0.5) * D_WIDTH)
                                   : std::make_pair(D_EAST + clAlong(clRandom), D_NORTH + clAcross(clRandom));
    size_t uiAt = 0;
    uint64_t ullFound = 0;
    for (auto _ : state) {
        const auto& st = vstPoints[uiAt++ & 4095];
        ullFound += clMesh.uiFindSegments(st.first, st.second, D_WIDTH, false);
        benchmark::DoNotOptimize(clMesh.ppstFound);
    }
    state.counters["candidates"] = static_cast<double>(ullFound) / static_cast<double>(state.iterations());
}

void BM_MeshQueryRandom(benchmark::State& state)
{
    vQueries(state, false);
}

void BM_MeshQueryAlongAPass(benchmark::State& state)
{
    vQueries(state, true);
}

} // namespace

// 1M points, and 100k beside where the size matters; the short form 100k only.
void vLarge(benchmark::internal::Benchmark* pcl) { pcl->Arg(BenchSupport::tForm(1000000, 100000)); }
void vBoth(benchmark::internal::Benchmark* pcl)
{
    pcl->Arg(100000);
    if (BenchSupport::bFull())
        pcl->Arg(1000000);
}

// The first load of a process stands alone: later ones reuse memory that it freed.
BENCHMARK(BM_LoadAppliedFile)->Name("BM_FirstLoadAppliedFile")->Apply(vLarge)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LoadAppliedFile)->Apply(vBoth)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PlainReadAndParse)->Apply(vLarge)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SaveAppliedSet)->Apply(vLarge)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SaveAppliedSetLineByLine)->Apply(vLarge)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PlainWrite)->Apply(vLarge)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BuildMesh)->Apply(vBoth)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MeshQueryRandom)->Apply(vBoth)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_MeshQueryAlongAPass)->Apply(vBoth)->Unit(benchmark::kMicrosecond);
