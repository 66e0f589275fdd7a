#include "console/CameraSettings.h"

#include "model/OrvaneConfigData.h"

namespace CameraSettings {

namespace {

using FnGet = bool (COrvaneConfigDataValues::*)() const;
using FnSet = void (COrvaneConfigDataValues::*)(bool);

struct SCamera {
    FnGet apfnGet[3];
    FnSet apfnSet[3];
};

#define ORVANE_CAMERA(L)                                                                                       \
    SCamera{{&COrvaneConfigDataValues::bGetCamera##L##Active, &COrvaneConfigDataValues::bGetFlipCamera##L,      \
             &COrvaneConfigDataValues::bGetMirrorCamera##L},                                                    \
            {&COrvaneConfigDataValues::vSetCamera##L##Active, &COrvaneConfigDataValues::vSetFlipCamera##L,      \
             &COrvaneConfigDataValues::vSetMirrorCamera##L}}

const SCamera AST_CAMERAS[I_CAMERAS] = {ORVANE_CAMERA(A), ORVANE_CAMERA(B), ORVANE_CAMERA(C), ORVANE_CAMERA(D),
                                        ORVANE_CAMERA(E), ORVANE_CAMERA(F), ORVANE_CAMERA(G), ORVANE_CAMERA(H)};

#undef ORVANE_CAMERA

bool bKnown(EKind eKind, int iCamera)
{
    return iCamera >= 1 && iCamera <= I_CAMERAS && eKind >= Active && eKind <= Mirror;
}

} // namespace

bool bGet(EKind eKind, int iCamera)
{
    if (!bKnown(eKind, iCamera))
        return false;
    return (OrvaneConfigData::clCfg().*AST_CAMERAS[iCamera - 1].apfnGet[eKind])();
}

void vSet(EKind eKind, int iCamera, bool bValue)
{
    if (bKnown(eKind, iCamera))
        (OrvaneConfigData::clCfg().*AST_CAMERAS[iCamera - 1].apfnSet[eKind])(bValue);
}

} // namespace CameraSettings
