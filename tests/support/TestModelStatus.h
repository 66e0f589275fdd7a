// Test helper: what the GUI kit asks of the model, answered by a test: the
// current model's GPS, and section-control hardware as the test sets it.
// Install it with GuiHelpers::vSetModelStatus. No gtest here, so benchmarks
// can include it.
#pragma once

#include "guikit/GuiHelpers.h"
#include "model/OrvaneModel.h"
#include "model/Signaller.h"

namespace TestSupport {

class CTestModelStatus : public GuiHelpers::IModelStatus {
public:
    bool bHaveAcceptableGps() const override
    {
        const COrvaneModel* pcl = clSignaller().pclCurrentModel();
        return pcl != nullptr && pcl->bHaveAcceptableGps();
    }
    bool bHaveBoomControl() const override { return m_bBoomControl; }
    bool m_bBoomControl = true;
};

} // namespace TestSupport
