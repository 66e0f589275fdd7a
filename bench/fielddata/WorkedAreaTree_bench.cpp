// Worked-area question on a recorded field: back-and-forth passes 1000 m
// long, 8 m apart, a position every metre, strip half-width 3 m. The chain
// grows with the field (10, 100, 1000 passes for 10k, 100k, 1M positions).
//
// Three kinds of questions: points anywhere in the field (cold memory once the
// chain outgrows the caches), points between two passes (no strip holds them:
// the whole descent, no position tested), and points along a track beside one
// pass, as the engine asks them while a vehicle drives. The counter
// nodes_per_query is the number of tree nodes the questions visit.
#include "fielddata/GeoDataSubset.h"

#include <benchmark/benchmark.h>

#include <map>
#include <memory>
#include <random>
#include <vector>

namespace {

constexpr double E0 = 500000.0;
constexpr double N0 = 5500000.0;
constexpr double D_PASS_LENGTH = 1000.0;
constexpr double D_SPACING = 8.0;
constexpr double D_RADIUS = 3.0;

class CChain : public CGeoDataSet {
public:
    void vWriteStart(CAgFile*) override {}
    void vWriteElement(CAgFile*, CPosition*) override {}
    int iWriteToFile(CAgFile*) override { return 0; }
    int iGetFromFile(CAgFile*) override { return 0; }
};

void vSetFrame()
{
    static const bool s_bDone = [] {
        CPosition::SLatLonPos st;
        st.dLatitude = 49.6;
        st.dLongitude = 9.0;
        CPosition clFirst(&st);
        return CPosition::bUTMValid();
    }();
    (void)s_bDone;
}

CChain& clField(long lPositions)
{
    static std::map<long, std::unique_ptr<CChain>> s_aclFields;
    std::unique_ptr<CChain>& rpcl = s_aclFields[lPositions];
    if (!rpcl) {
        vSetFrame();
        rpcl = std::make_unique<CChain>();
        rpcl->vEnableBinTree(D_RADIUS, CGeoDataSet::D_DEFAULT_LEAF_SIZE);
        const long lPerPass = static_cast<long>(D_PASS_LENGTH);
        for (long i = 0; i < lPositions; ++i) {
            const long lPass = i / lPerPass;
            const double dAlong = static_cast<double>(i % lPerPass);
            const double dX = lPass % 2 == 0 ? dAlong : D_PASS_LENGTH - 1.0 - dAlong;
            CPosition::SUTMPos stUTM;
            stUTM.dEasting = E0 + dX;
            stUTM.dNorthing = N0 + D_SPACING * static_cast<double>(lPass);
            CPosition cl;
            cl.vSetUTMPos(&stUTM);
            rpcl->vAddElement(&cl, true);
        }
        rpcl->vClose();
    }
    return *rpcl;
}

enum EQuestions { I_ANYWHERE, I_BETWEEN_PASSES, I_ALONG_TRACK };

std::vector<xy> aclQueries(long lPositions, EQuestions eWhich)
{
    const long lPasses = (lPositions + static_cast<long>(D_PASS_LENGTH) - 1) / static_cast<long>(D_PASS_LENGTH);
    std::mt19937 clRandom(11);
    std::uniform_real_distribution<double> clAlong(0.0, D_PASS_LENGTH - 1.0);
    std::uniform_int_distribution<long> clPass(0, lPasses > 1 ? lPasses - 2 : 0);
    std::uniform_real_distribution<double> clAcross(0.0, D_SPACING * static_cast<double>(lPasses - 1));
    const double dTrackPass = D_SPACING * static_cast<double>(clPass(clRandom));
    std::vector<xy> acl(4096);
    for (size_t i = 0; i < acl.size(); ++i) {
        xy& p = acl[i];
        switch (eWhich) {
        case I_ANYWHERE: // about 3 in 4 on worked ground
            p = xy(E0 + clAlong(clRandom), N0 + clAcross(clRandom));
            break;
        case I_BETWEEN_PASSES: // 4 m from both neighbours
            p = xy(E0 + clAlong(clRandom), N0 + D_SPACING * static_cast<double>(clPass(clRandom)) + D_SPACING / 2.0);
            break;
        case I_ALONG_TRACK: // a metre apart, alternately 2 m and 4.5 m beside the pass
            p = xy(E0 + static_cast<double>(i / 2 % 1000), N0 + dTrackPass + (i % 2 == 0 ? 2.0 : 4.5));
            break;
        }
    }
    return acl;
}

// The nodes a question visits: the descent of CWorkedAreaNode::bInWorkedArea, counted.
long lNodesVisited(CWorkedAreaNode* pcl, double dX, double dY, bool* pbFound)
{
    const float fX = static_cast<float>(dX);
    const float fY = static_cast<float>(dY);
    const CWorkedAreaNode::SExtent& st = pcl->clExtent;
    if (!st.bValid || fX > st.fRight || fX < st.fLeft || fY > st.fTop || fY < st.fBottom)
        return 1;
    if (pcl->m_pclSon1 == nullptr) {
        *pbFound = pcl->bInArea(dX, dY);
        return 1;
    }
    long lCount = 1 + lNodesVisited(pcl->m_pclSon1, dX, dY, pbFound);
    if (!*pbFound)
        lCount += lNodesVisited(pcl->m_pclSon2, dX, dY, pbFound);
    return lCount;
}

void vRun(benchmark::State& state, EQuestions eWhich)
{
    const long lPositions = state.range(0);
    CChain& cl = clField(lPositions);
    const std::vector<xy> acl = aclQueries(lPositions, eWhich);
    long lNodes = 0;
    for (const xy& p : acl) {
        bool bFound = false;
        lNodes += lNodesVisited(cl.pclTree, p.x, p.y, &bFound);
    }
    state.counters["nodes_per_query"] = static_cast<double>(lNodes) / static_cast<double>(acl.size());
    size_t i = 0;
    long lHits = 0;
    for (auto _ : state) {
        const xy& p = acl[i++ & (acl.size() - 1)];
        const bool bIn = cl.bInWorkedArea(p.x, p.y);
        lHits += bIn ? 1 : 0;
        benchmark::DoNotOptimize(bIn);
    }
    state.counters["hit_ratio"] =
        benchmark::Counter(static_cast<double>(lHits), benchmark::Counter::kAvgIterations);
}

void BM_WorkedAreaQueryAnywhere(benchmark::State& state)
{
    vRun(state, I_ANYWHERE);
}

void BM_WorkedAreaQueryBetweenPasses(benchmark::State& state)
{
    vRun(state, I_BETWEEN_PASSES);
}

void BM_WorkedAreaQueryAlongTrack(benchmark::State& state)
{
    vRun(state, I_ALONG_TRACK);
}

} // namespace

BENCHMARK(BM_WorkedAreaQueryAnywhere)->Arg(10000)->Arg(100000)->Arg(1000000);
BENCHMARK(BM_WorkedAreaQueryBetweenPasses)->Arg(10000)->Arg(100000)->Arg(1000000);
BENCHMARK(BM_WorkedAreaQueryAlongTrack)->Arg(10000)->Arg(100000)->Arg(1000000);
