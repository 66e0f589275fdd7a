/*
 * Stores two modes, signals each write and gives readers the installed holder, or else a
 * function-local default.
 */
#include "providers/GuidanceModes.h"

namespace GuidanceArbitrator {

namespace {

CGuidanceModes* s_pclInstalled = nullptr;

} // namespace

CGuidanceModes::~CGuidanceModes()
{
    // A holder withdraws only itself, so destroying one that is not installed changes nothing and
    // readers never get a dangling pointer.
    if (s_pclInstalled == this)
        s_pclInstalled = nullptr;
}

void CGuidanceModes::vSetLightbarMode(ELightbarModes eMode)
{
    m_eLightbarMode = eMode;
    emit LightbarModeChanged();
}

void CGuidanceModes::vSetGuidanceMode(EGuidanceModes eMode)
{
    m_eGuidanceMode = eMode;
    emit GuidanceModeChanged();
}

CGuidanceModes* CGuidanceModes::pclGetInstance()
{
    static CGuidanceModes s_clDefault;
    return s_pclInstalled != nullptr ? s_pclInstalled : &s_clDefault;
}

void CGuidanceModes::vInstall(CGuidanceModes* pclModes)
{
    s_pclInstalled = pclModes;
}

} // namespace GuidanceArbitrator
