// Includes Qt's OpenGL headers (desktop GL): no GL ES header may join them here.
#include "mapview/QGLPixelBuffer.h"

#include "mapview/MVGLErrors.h"

#include <QGLFormat>
#include <QGLPixelBuffer>
#include <QImage>
#include <QOpenGLContext>
#include <QOpenGLFunctions>

#include <cassert>

namespace {

// The error queue of the current context; empty without one.
unsigned uiGLGetError()
{
    QOpenGLContext* pclContext = QOpenGLContext::currentContext();
    return pclContext != nullptr ? pclContext->functions()->glGetError() : 0u;
}

} // namespace

// These values are a request; Qt may settle on a different format.
QGLFormat CQGLPixelBuffer::clFormat(bool trueColour, bool depth)
{
    QGLFormat clFormat;
    clFormat.setDepth(depth);
    clFormat.setDepthBufferSize(depth ? 24 : 0);
    clFormat.setRgba(true);
    clFormat.setRedBufferSize(trueColour ? 8 : 5);
    clFormat.setGreenBufferSize(trueColour ? 8 : 6);
    clFormat.setBlueBufferSize(trueColour ? 8 : 5);
    clFormat.setAlpha(trueColour);
    clFormat.setAlphaBufferSize(trueColour ? 8 : 0);
    return clFormat;
}

CQGLPixelBuffer::CQGLPixelBuffer(int width, int height, bool trueColour, bool depth)
    : m_bTrueColour(trueColour), m_bDepth(depth)
{
    Resize(width, height);
}

CQGLPixelBuffer::~CQGLPixelBuffer()
{
    delete m_pclImage;
    delete m_pclPixelBuffer;
}

void CQGLPixelBuffer::Resize(int width, int height)
{
    assert(width>0);
    assert(height>0);
    // The first call, from the constructor, finds no buffer and so always creates one.
    if (m_pclPixelBuffer != nullptr && m_pclPixelBuffer->size() == QSize(width, height))
        return;
    // Both pointers are cleared before the allocation, so the destructor does not delete them
    // twice if a later resize throws.
    delete m_pclPixelBuffer;
    m_pclPixelBuffer = nullptr;
    delete m_pclImage;
    m_pclImage = nullptr;
    m_pclPixelBuffer = new QGLPixelBuffer(width, height, clFormat(m_bTrueColour, m_bDepth), nullptr);
    // The result is not looked at: if Qt could not make a valid buffer, callers notice by a width
    // and height of 0 and by GainContext returning false.
    GainContext();
}

int CQGLPixelBuffer::GetWidth()
{
    return m_pclPixelBuffer != nullptr && m_pclPixelBuffer->isValid() ? m_pclPixelBuffer->size().width() : 0;
}

int CQGLPixelBuffer::GetHeight()
{
    return m_pclPixelBuffer != nullptr && m_pclPixelBuffer->isValid() ? m_pclPixelBuffer->size().height() : 0;
}

QImage* CQGLPixelBuffer::CreateImage()
{
    // Runs before toImage, so the error queue it is given holds what the drawing so far has left.
    MVGLErrors::vCheckReadBack(&uiGLGetError, __FILE__, __LINE__);
    // Each call replaces the image, so a pointer from an earlier call dangles afterwards. Without
    // a pixel buffer the result is an empty QImage, not a null pointer.
    delete m_pclImage;
    m_pclImage = new QImage(m_pclPixelBuffer != nullptr ? m_pclPixelBuffer->toImage() : QImage());
    return m_pclImage;
}

bool CQGLPixelBuffer::GainContext()
{
    if (m_pclPixelBuffer == nullptr || !m_pclPixelBuffer->isValid())
        return false;
    // Unlike in CQGLBridge, a failure here is handed to the caller and does not stop the program.
    return m_pclPixelBuffer->makeCurrent();
}

void CQGLPixelBuffer::ReleaseContext()
{
    if (m_pclPixelBuffer != nullptr)
        m_pclPixelBuffer->doneCurrent();
}
