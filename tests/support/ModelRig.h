// Test helpers for the application model: the model on its own data-set owner
// (declared before it, as main declares them), with the engine and the
// vehicle model in reach of tests that drive them directly, and the reset of
// what the position cycle remembers for the whole program (compiled into
// tests only).
#pragma once

#include "guidance/GuidanceDataSets.h"
#include "model/Model.h"
#include "model/ModelCycleMemory.h"
#include "model/Viewer.h"

#include <functional>
#include <vector>

namespace TestSupport {

class CTestModel : public CModel {
public:
    using CModel::CModel;
    using CModel::rclEngine;
    CVehicle& rclVehicle() { return m_clVehicle; }
};

class CModelRig {
public:
    explicit CModelRig(bool bUncorrGpsRequired = false, bool bDiffGpsRequired = false)
        : m_clModel(m_clSets.pclGuidelines, m_clSets.pclApplied, m_clSets.pclCircles, m_clSets.pclNecklace,
                    m_clSets.pclBoundaries, bUncorrGpsRequired, bDiffGpsRequired)
    {
    }
    CModelRig(const CModelRig&) = delete;
    CModelRig& operator=(const CModelRig&) = delete;

    CTestModel& rclModel() { return m_clModel; }
    Guidance::CGuidanceDataSets& rclSets() { return m_clSets; }

private:
    Guidance::CGuidanceDataSets m_clSets;
    CTestModel m_clModel;
};

// A viewer that logs what it is told: the kind of each vUpdate, -1 for each
// vLineMoved. An optional hook runs inside vUpdate (after the log entry).
class CKindLog : public CViewer {
public:
    std::vector<int> m_aiKinds;
    std::function<void(int)> m_fnOnUpdate;

    void vUpdate(int iKind) override
    {
        m_aiKinds.push_back(iKind);
        if (m_fnOnUpdate)
            m_fnOnUpdate(iKind);
    }
    void vLineMoved() override { m_aiKinds.push_back(-1); }
    int iCount(int iKind) const
    {
        int n = 0;
        for (int k : m_aiKinds)
            n += k == iKind ? 1 : 0;
        return n;
    }
};

// What the position cycle remembers starts from zero again; with bKeepZone
// the UTM zone and hemisphere it fixed stay (the program-wide frame does not
// change within a process either).
inline void vResetCycleMemory(bool bKeepZone = true)
{
    ModelCycle::SMemory& rst = ModelCycle::rstMemory();
    const ModelCycle::SMemory stOld = rst;
    rst = ModelCycle::SMemory();
    if (bKeepZone) {
        rst.iUtmZone = stOld.iUtmZone;
        rst.iUtmHemisphere = stOld.iUtmHemisphere;
    }
}

} // namespace TestSupport
