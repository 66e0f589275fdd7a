/*
 * Answers the map driver's questions by forwarding them to the argument parser and the guidance
 * arbitrator. It keeps no state of its own, so each call reads the current values.
 */
#include "console/MapDriverShell.h"

#include "console/GuidanceArbitrator.h"
#include "console/OrvaneArgumentParser.h"

SMVMapOptions CMapDriverShell::stGetMapOptions() const
{
    const OrvaneArgumentParser::COrvaneArgumentParser& rcl = *OrvaneArgumentParser::COrvaneArgumentParser::pclGetInstance();
    SMVMapOptions st;
    st.bMapViewEnabled = rcl.m_bUseMapView;
    st.bDrawAsApplied = rcl.m_bDrawAsApplied;
    st.bAsAppliedOverlap = rcl.m_bAsAppliedOverlap;
    st.bDrawRecordMesh = rcl.m_bDrawRecordMesh;
    st.bQtMapView = rcl.m_bUseQtMapView;
    st.bFramebufferMapView = rcl.m_bUseFbMapView;
    return st;
}

int CMapDriverShell::iGetGuidanceMode() const
{
    // The enumerator leaves as a plain int, matching the interface's return type.
    return GuidanceArbitrator::CGuidanceArbitrator::pclGetInstance()->eGetGuidanceMode();
}

QObject* CMapDriverShell::pclGetGuidanceArbitrator() const
{
    return GuidanceArbitrator::CGuidanceArbitrator::pclGetInstance();
}
