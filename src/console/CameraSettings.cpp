/*
 * Maps a kind and a camera number to one getter or setter of the configuration store through a
 * constant table of function pointers. bGet and vSet both ask bKnown first, then index the table
 * by camera and kind and hand the chosen function the store.
 */
#include "console/CameraSettings.h"

#include "model/OrvaneConfigData.h"

namespace CameraSettings {

namespace {

// Plain functions over the store, one per camera and kind.
using FnGet = bool (*)(const COrvaneConfigDataValues&);
using FnSet = void (*)(COrvaneConfigDataValues&, bool);

// Both arrays are indexed by EKind, so their entries must stay in the order Active, Flip, Mirror.
struct SCamera {
    FnGet apfnGet[3];
    FnSet apfnSet[3];
};

// Pastes the camera's letter into the accessor names. The lambdas capture nothing and so convert
// to plain function pointers.
#define ORVANE_CAMERA(L)                                                                                       \
    SCamera{{[](const COrvaneConfigDataValues& r) { return r.bGetCamera##L##Active(); },                        \
             [](const COrvaneConfigDataValues& r) { return r.bGetFlipCamera##L(); },                            \
             [](const COrvaneConfigDataValues& r) { return r.bGetMirrorCamera##L(); }},                         \
            {[](COrvaneConfigDataValues& r, bool b) { r.vSetCamera##L##Active(b); },                            \
             [](COrvaneConfigDataValues& r, bool b) { r.vSetFlipCamera##L(b); },                                \
             [](COrvaneConfigDataValues& r, bool b) { r.vSetMirrorCamera##L(b); }}}

// Camera 1 is entry 0, the one for A.
const SCamera AST_CAMERAS[I_CAMERAS] = {ORVANE_CAMERA(A), ORVANE_CAMERA(B), ORVANE_CAMERA(C), ORVANE_CAMERA(D),
                                        ORVANE_CAMERA(E), ORVANE_CAMERA(F), ORVANE_CAMERA(G), ORVANE_CAMERA(H)};

#undef ORVANE_CAMERA

// Guards both table indexes.
bool bKnown(EKind eKind, int iCamera)
{
    return iCamera >= 1 && iCamera <= I_CAMERAS && eKind >= Active && eKind <= Mirror;
}

} // namespace

bool bGet(EKind eKind, int iCamera)
{
    if (!bKnown(eKind, iCamera))
        return false;
    return AST_CAMERAS[iCamera - 1].apfnGet[eKind](OrvaneConfigData::clCfg());
}

void vSet(EKind eKind, int iCamera, bool bValue)
{
    if (bKnown(eKind, iCamera))
        AST_CAMERAS[iCamera - 1].apfnSet[eKind](OrvaneConfigData::clCfg(), bValue);
}

} // namespace CameraSettings
