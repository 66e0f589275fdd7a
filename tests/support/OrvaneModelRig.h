// Test helper: the console's model on its own data-set owner (declared before
// it, as main declares them), made the signaller's current model for the
// life of the rig. A QCoreApplication is made first.
#pragma once

#include "QtApp.h"

#include "guidance/GuidanceDataSets.h"
#include "model/OrvaneModel.h"
#include "model/Signaller.h"

namespace TestSupport {

class COrvaneModelRig {
public:
    explicit COrvaneModelRig(bool bUncorrGpsRequired = false, bool bDiffGpsRequired = false)
        : m_bApp((rclCoreApp(), true)),
          m_clModel(m_clSets.pclGuidelines, m_clSets.pclApplied, m_clSets.pclCircles, m_clSets.pclNecklace,
                    m_clSets.pclBoundaries, bUncorrGpsRequired, bDiffGpsRequired)
    {
        clSignaller().vSetCurrentModel(&m_clModel);
    }
    COrvaneModelRig(const COrvaneModelRig&) = delete;
    COrvaneModelRig& operator=(const COrvaneModelRig&) = delete;

    COrvaneModel& rclModel() { return m_clModel; }
    Guidance::CGuidanceDataSets& rclSets() { return m_clSets; }

private:
    bool m_bApp;
    Guidance::CGuidanceDataSets m_clSets;
    COrvaneModel m_clModel; // leaves the signaller when it goes
};

} // namespace TestSupport
