/*
 * Picks one drawing buffer from the command line's flags and hands it to the owner widget as a
 * child, so no caller deletes it.
 */
#include "console/MapBuffer.h"

#include "console/OrvaneArgumentParser.h"

#include "devices/OrvanePower.h"
#include "mapview/MVBufferQGL.h"
#include "mapview/MVBufferQGLBridge.h"
#include "mapview/MVBufferQImage.h"

#include <QWidget>

namespace MapBuffer {

CMVBufferBase* pclMakeMapBuffer(QWidget* pclOwner, bool& rbFlip)
{
    // Set first, so that the early return and the two buffers that need no flip leave a defined
    // value.
    rbFlip = false;
    const OrvaneArgumentParser::COrvaneArgumentParser& rclOptions =
        *OrvaneArgumentParser::COrvaneArgumentParser::pclGetInstance();
    if (!rclOptions.m_bUseMapView)
        return nullptr;
    CMVBufferBase* pclBuffer = nullptr;
    // The Qt buffer wins if both flags are set.
    if (rclOptions.m_bUseQtMapView) {
        pclBuffer = new CMVBufferQImage(pclOwner);
    } else if (rclOptions.m_bUseFbMapView) {
        pclBuffer = new CMVBufferQGL(pclOwner);
    } else {
        pclBuffer = new CMVBufferQGLBridge(pclOwner, false);
        rbFlip = Orvane::bIsEmbedded(); // the pbuffer's rows arrive bottom-up
    }
    pclBuffer->setParent(pclOwner);
    return pclBuffer;
}

} // namespace MapBuffer
