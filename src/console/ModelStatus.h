// CModelStatus: what the GUI kit asks of the current model
// (GuiHelpers::IModelStatus), answered from the signaller's current model.
// main installs it (GuiHelpers::vSetModelStatus) right after making its
// model current; without a current model there is no acceptable GPS and no
// boom control.
#pragma once

#include "guikit/GuiHelpers.h"

class CModelStatus : public GuiHelpers::IModelStatus {
public:
    bool bHaveAcceptableGps() const override;
    bool bHaveBoomControl() const override;
};
