/*
 * Reads the two sensors through device nodes kept for the life of the process and turns raw
 * readings into Celsius. The readings, the descriptor and the notification requests all go through
 * pclSensor, which checks the index and opens the nodes.
 */
#include "devices/OrvaneTemperature.h"

#include "devices/BoardRequests.h"
#include "devices/KeptNode.h"

#include <cstdio>
#include <fcntl.h>

namespace Orvane {
namespace Temperature {

namespace {

// Both sensors, opened together; nullptr for another index.
KSFamily::CDeviceNode* pclSensor(int iSensor)
{
    static KSFamily::CKeptNode s_aclNodes[2] = {{"/dev/ovdigitemp0", O_RDONLY}, {"/dev/ovdigitemp1", O_RDONLY}};
    if (iSensor < 0 || iSensor > 1)
        return nullptr;
    // Both results are ignored here; only the node asked for decides the return value, so one
    // missing sensor does not block the other.
    s_aclNodes[0].pclOpen();
    s_aclNodes[1].pclOpen();
    return s_aclNodes[iSensor].pclIfOpen();
}

} // namespace

bool bGetTemperature(int iSensor, STemperature* pstReading)
{
    KSFamily::CDeviceNode* pcl = pclSensor(iSensor);
    OV_STEMPERATURE stRecord{};
    if (pcl == nullptr || pcl->iIoctl(OVDIGITEMP_IOCG_GETTEMP, &stRecord) != 0) {
        if (pcl != nullptr)
            std::perror("ioctl OVDIGITEMP_IOCG_GETTEMP");
        pstReading->ucValid = 0;
        return false;
    }
    // True means that the request succeeded; the driver's own valid byte can still be 0, so
    // callers look at both.
    pstReading->ucValid = stRecord.ucValid;
    pstReading->stTime = stRecord.stTime;
    pstReading->fCelsius = fToCelsius(stRecord.iTenthsKelvin);
    return true;
}

STemperature stGetTemperature(int iSensor)
{
    STemperature st;
    bGetTemperature(iSensor, &st);
    return st;
}

int iGetFd(int iSensor)
{
    KSFamily::CDeviceNode* pcl = pclSensor(iSensor);
    return pcl != nullptr ? pcl->iGetFd() : -1;
}

void vSetNotify(int iSensor, int iMask)
{
    static const uint32_t s_auiRequests[3] = {OVDIGITEMP_IOC_NOTIFY1, OVDIGITEMP_IOC_NOTIFY2, OVDIGITEMP_IOC_NOTIFY3};
    KSFamily::CDeviceNode* pcl = pclSensor(iSensor);
    if (pcl == nullptr)
        return;
    // A mask of 5 issues the first and third requests; bits above 2 are ignored.
    for (int i = 0; i < 3; ++i) {
        if ((iMask & (1 << i)) != 0 && pcl->iIoctlValue(s_auiRequests[i], 0) != 0) {
            std::perror("ioctl OVDIGITEMP_IOC_NOTIFY***");
            return;
        }
    }
}

// 2982 gives 25.2 and 2725 gives -0.5; dividing by 10.0 keeps the tenths.
float fToCelsius(int iRaw) { return static_cast<float>((iRaw - 2730) / 10.0); }

} // namespace Temperature
} // namespace Orvane
