/*
 * Reads the GPS driver's records and numbers through one device node, which is opened on first use
 * and then kept. Records go through bFetch and plain numbers through iQuery. When a fetch fails,
 * the GGA, ZDA and VTG getters clear ucValid, so callers must test it, or the bool result, before
 * using the other fields.
 */
#include "devices/KSFamilyGPS.h"

#include "devices/DeviceNode.h"
#include "geometry/Primitives.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <memory>

namespace KSFamily {
namespace GPS {

namespace {

CDeviceNode* pclNode()
{
    static std::unique_ptr<CDeviceNode> s_pclNode;
    // A null result is not remembered as a failure: the next call tries to open the node again.
    if (!s_pclNode)
        s_pclNode = pclOpenDeviceNode("/dev/ksgps", O_RDONLY);
    return s_pclNode.get();
}

bool bFetch(uint32_t uiRequest, void* pvRecord)
{
    CDeviceNode* pcl = pclNode();
    return pcl != nullptr && pcl->iIoctl(uiRequest, pvRecord) == 0;
}

int iQuery(uint32_t uiRequest)
{
    CDeviceNode* pcl = pclNode();
    return pcl != nullptr ? pcl->iIoctlValue(uiRequest, 0) : -1;
}

KS_SPORTINFO& stInfoBlock()
{
    static KS_SPORTINFO s_stInfo;
    return s_stInfo;
}

} // namespace

SVTG stWiden(const KS_SVTG& rstDriver)
{
    SVTG st{};
    st.ucValid = rstDriver.ucValid;
    st.stReceiveTime = rstDriver.stReceiveTime;
    st.dSpeed = rstDriver.dSpeed;
    st.dCourse = rstDriver.dCourse;
    st.iPeriodMs = rstDriver.iPeriodMs;
    // Still clockwise from north and not folded. Course 180 gives pi here and a dHeading of 2 pi -
    // pi + pi/2 = 3 pi/2, which is south.
    st.dCourseRadians = rstDriver.dCourse * CompGeom::I_PI / 180.0;
    // Course clockwise from north to a direction counter-clockwise from east.
    // Course 90 gives 2 pi here, which is folded to 0 like every other angle
    // of the system; the wrap also brings courses outside 0..360 into range.
    st.dHeading = CompGeom::Primitives::dNormalizeAngle(CompGeom::I_TWO_PI - st.dCourseRadians + CompGeom::I_HALF_PI);
    return st;
}

int iGetFd()
{
    CDeviceNode* pcl = pclNode();
    return pcl != nullptr ? pcl->iGetFd() : -1;
}

bool bGetGGA(SGGA* pstGGA)
{
    if (bFetch(KSGPS_IOCG_GETLOCATION, pstGGA))
        return true;
    std::perror("ioctl KSGPS_IOCG_GETLOCATION");
    pstGGA->ucValid = 0;
    return false;
}

bool bGetZDA(SZDA* pstZDA)
{
    if (bFetch(KSGPS_IOCG_GETZDA, pstZDA))
        return true;
    pstZDA->ucValid = 0;
    return false;
}

bool bGetVTG(SVTG* pstVTG)
{
    // The driver's record lacks the two angles in radians, so it is read into its own type and
    // widened afterwards.
    KS_SVTG stDriver{};
    if (!bFetch(KSGPS_IOCG_GETVTG, &stDriver)) {
        pstVTG->ucValid = 0;
        return false;
    }
    *pstVTG = stWiden(stDriver);
    return true;
}

SGGA stGetGGA()
{
    SGGA st{};
    bGetGGA(&st);
    return st;
}

SZDA stGetZDA()
{
    SZDA st{};
    bGetZDA(&st);
    return st;
}

SVTG stGetVTG()
{
    SVTG st{};
    bGetVTG(&st);
    return st;
}

int iGetReceiverType()
{
    const int iCode = iQuery(KSGPS_IOC_GETRECEIVERTYPE);
    // Codes within the range move down by one; a code outside it gives 0.
    return (iCode >= I_RECEIVER_UNKNOWN && iCode <= I_RECEIVER_V1) ? iCode - 1 : 0;
}

// Compares the driver's own code, not the shifted number iGetReceiverType returns.
bool bIsReceiverType6() { return iQuery(KSGPS_IOC_GETRECEIVERTYPE) == I_RECEIVER_V1; }

int iGetCount()
{
    const int iCount = iQuery(KSGPS_IOC_GETCOUNT);
    // A failed query (-1) also becomes 0, so callers cannot tell it from a count of none.
    return iCount > 0 ? iCount : 0;
}

const char* pcGetInfoBlock()
{
    // The block is static: each call overwrites it, so a caller that wants to keep a name must
    // copy it.
    KS_SPORTINFO& st = stInfoBlock();
    if (bFetch(KSGPS_IOCG_GETPORTINFO, &st)) {
        // Ends each name within its array whatever the driver wrote; a name filling the array
        // loses its last character.
        st.acDupPort[I_PORT_NAME_BYTES - 1] = '\0';
        st.acGpsPort[I_PORT_NAME_BYTES - 1] = '\0';
    } else {
        // Clearing keeps names from an earlier successful call from being returned after a
        // failure.
        st.auiReserved[0] = st.auiReserved[1] = 0;
        st.acDupPort[0] = '\0';
        st.acGpsPort[0] = '\0';
    }
    return reinterpret_cast<const char*>(&st);
}

// Fetches the whole block anew, then points into it.
const char* pcGetFirstName() { return pcGetInfoBlock() + offsetof(KS_SPORTINFO, acDupPort); }

const char* pcGetSecondName() { return pcGetInfoBlock() + offsetof(KS_SPORTINFO, acGpsPort); }

} // namespace GPS
} // namespace KSFamily
