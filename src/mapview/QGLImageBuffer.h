// An off-screen OpenGL ES target whose pixels can be fetched as a QImage.
#pragma once

class QImage;

class IQGLImageBuffer {
public:
    virtual ~IQGLImageBuffer() = default;
    virtual void Resize(int width, int height) = 0;
    virtual int GetWidth() = 0;
    virtual int GetHeight() = 0;
    // Reads the pixels of the last drawing into the image and returns it.
    virtual QImage* CreateImage() = 0;
    // The last image, or null.
    virtual QImage* GetImage() = 0;
    // Makes the target's GL context current.
    virtual bool GainContext() = 0;
    virtual void ReleaseContext() = 0;
};
