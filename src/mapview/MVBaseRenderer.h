// The drawing interface of the map view. Every layer draws only through it,
// so one layer gives the same picture through OpenGL ES 1 (CMVRendererGL)
// and through QPainter (CMVRendererQt).
//
// Matrices are 16 floats in column-major order (row r, column c at index
// 4c + r). The world matrix takes scene coordinates to eye coordinates, the
// projection matrix eye coordinates to clip coordinates. Colours are opaque
// RGB triples in 0..1; rotations are degrees counter-clockwise about z.
// A vertex pointer is borrowed: it must stay valid until the draws that use
// it are done, within the same draw operation of the layer.
#pragma once

#include <cstdint>

class IMVBaseRenderer {
public:
    virtual ~IMVBaseRenderer() = default;

    virtual void LoadWorldMatrix(const float* mat) = 0;
    virtual void LoadWorldIdentity() = 0;
    virtual void LoadProjectionMatrix(const float* mat) = 0;
    virtual void LoadProjectionIdentity() = 0;
    virtual void SetColor(const float* clr) = 0;
    virtual void SetLineWidth(float lineWidth) = 0;
    virtual void TranslateWorld(float x, float y) = 0;
    virtual void TranslateWorld(float x, float y, float z) = 0;
    virtual void ZRotateWorld(float degrees) = 0;
    // Tightly packed vertices of two (x, y) or three (x, y, z) floats.
    virtual void SetXYVertexPointer(const float* vertices) = 0;
    virtual void SetXYZVertexPointer(const float* vertices) = 0;
    virtual void DrawTriangleFan(int start, int count) = 0;
    virtual void DrawTriangles(int start, int count) = 0;
    // Byte indices into the vertex array: one draw addresses at most 256 vertices.
    virtual void DrawTriangles(const uint8_t* indices, int count) = 0;
    virtual void DrawLineLoop(int start, int count) = 0;
    virtual void DrawLineStrip(int start, int count) = 0;
    virtual void DrawLines(int start, int count) = 0;
    // Reports what went wrong since the last check; true when it reported anything.
    virtual bool CheckForErrors() = 0;
};
