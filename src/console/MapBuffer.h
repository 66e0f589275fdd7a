// The drawing buffer of a map widget, chosen by the command line.
#pragma once

class CMVBufferBase;
class QWidget;

namespace MapBuffer {

// Null with --no-mv; a QImage buffer with --use-qt-mv, the frame buffer's
// GL buffer with the frame-buffer map view, else the GL bridge. The buffer
// is a child of pclOwner; rbFlip tells whether its rows arrive bottom-up.
CMVBufferBase* pclMakeMapBuffer(QWidget* pclOwner, bool& rbFlip);

} // namespace MapBuffer
