/*
 * Reads the implement-status record into the library's own structure, over one kept node that the
 * state requests and the descriptor share.
 */
#include "devices/OrvaneImplementStatus.h"

#include "devices/BoardRequests.h"
#include "devices/KeptNode.h"

#include <cstdio>
#include <fcntl.h>

namespace Orvane {
namespace ImplementStatus {

namespace {
KSFamily::CKeptNode& clNode()
{
    static KSFamily::CKeptNode s_clNode("/dev/ovimpstatus", O_RDONLY);
    return s_clNode;
}
} // namespace

bool bGetState(SImplementState* pstState)
{
    KSFamily::CDeviceNode* pcl = clNode().pclOpen();
    OV_SIMPLEMENT stRecord{};
    if (pcl == nullptr || pcl->iIoctl(OVIMPSTATUS_IOCG_GETSTATE, &stRecord) != 0) {
        if (pcl != nullptr)
            std::perror("ioctl OVIMPSTATUS_IOCG_GETSTATE");
        // Only the valid byte is cleared; the caller's time and state keep their earlier values.
        pstState->ucValid = 0;
        return false;
    }
    pstState->ucValid = stRecord.ucValid;
    pstState->stTime = stRecord.stTime;
    pstState->iState = stRecord.ucState;
    return true;
}

SImplementState stGetState()
{
    SImplementState st;
    // After a failure the state keeps its default 0, the same as inactive, so ucValid must be
    // checked.
    if (bGetState(&st))
        st.iState = st.iState != 0 ? I_IMPLEMENT_ACTIVE : I_IMPLEMENT_INACTIVE;
    return st;
}

int iGetFd() { return clNode().iGetFd(); }

} // namespace ImplementStatus
} // namespace Orvane
