// The software renderer: the same operations as the GL renderer, done with a
// QPainter. It keeps the world and projection matrices itself (borrowed from
// the caller, or its own after a translation or rotation), transforms every
// vertex into pixels of the painter's target and paints each triangle and
// segment with one QPainter call (a fan that covers a simple polygon is that
// polygon, one call). Primitives are clipped against the near
// plane in clip space before the division by w, as GL does, so ground that
// reaches behind the camera is not painted mirrored across the picture.
//
// The matrices must have the structure the views give them: a world matrix
// is affine (elements 3, 7, 11 zero, 15 one); a projection has non-zero
// elements only at 0, 5, 10, 11, 12, 13, 14, 15. Both are held by pointer,
// so they must stay unchanged until the next matrix operation or the end of
// the frame.
#pragma once

#include "mapview/MVBaseRenderer.h"

#include <QBrush>
#include <QPen>
#include <QPointF>

class QPainter;

class CMVRendererQt : public IMVBaseRenderer {
public:
    // The one software renderer of the process; created on first use, never deleted.
    static CMVRendererQt* pclGetInstance();

    CMVRendererQt();

    // Starts a frame on a painter whose target is width x height pixels:
    // no vertex array, identity matrices. Pen and brush keep their colour and width.
    void PrepareForUpdate(QPainter* painter, float width, float height);
    // Ends the frame: no painter, vertex array or matrices.
    void EndUpdate();

    void LoadWorldMatrix(const float* mat) override;
    void LoadWorldIdentity() override;
    void LoadProjectionMatrix(const float* mat) override;
    void LoadProjectionIdentity() override;
    void SetColor(const float* clr) override;
    void SetLineWidth(float lineWidth) override;
    void TranslateWorld(float x, float y) override;
    void TranslateWorld(float x, float y, float z) override;
    void ZRotateWorld(float degrees) override;
    void SetXYVertexPointer(const float* vertices) override;
    void SetXYZVertexPointer(const float* vertices) override;
    void DrawTriangleFan(int start, int count) override;
    void DrawTriangles(int start, int count) override;
    void DrawTriangles(const uint8_t* indices, int count) override;
    void DrawLineLoop(int start, int count) override;
    void DrawLineStrip(int start, int count) override;
    void DrawLines(int start, int count) override;
    // QPainter reports no errors: always false.
    bool CheckForErrors() override;

    // Prints a matrix to the standard output ("Identity" for null), for diagnosis.
    static void PrintMatrix(const float* mat);

private:
    // A vertex in clip coordinates, with its raw (x, y) for w = 0.
    struct SClipVertex {
        double x, y, z, w;
        double rawX, rawY;
    };
    enum EPaintMode { NONE, FILL, STROKE };
    static constexpr int I_MAX_FAN_POLYGON = 32;

    const float* pfCombined();
    SClipVertex stClip(int i);
    QPointF clToPixel(const SClipVertex& v) const;
    void vUseMode(EPaintMode eMode);
    void vTriangle(int i0, int i1, int i2);
    bool bFanAsPolygon(int start, int count);
    void vSegment(int i0, int i1);

    QPainter* m_pclPainter = nullptr;
    float m_fWidth = 0.0f, m_fHeight = 0.0f;
    QPen m_clPen;
    QBrush m_clBrush;
    bool m_b3D = false; // three floats per vertex
    const float* m_pfVertices = nullptr;
    const float* m_pfWorld = nullptr;      // null: identity
    const float* m_pfProjection = nullptr; // null: identity
    float m_afOwnWorld[16];
    bool m_bCombinedValid = false;
    const float* m_pfCombined = nullptr; // null: identity
    float m_afOwnCombined[16];
    // What the painter was last set up for, so pen and brush change only when needed.
    EPaintMode m_ePaintMode = NONE;
};
