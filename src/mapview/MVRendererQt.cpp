/*
 * Turns GL-style drawing calls into QPainter polygons and lines. A frame runs from
 * PrepareForUpdate to EndUpdate; in between, callers load matrices, set a vertex array and draw. A
 * draw first sets up the painter with vUseMode, then takes its vertices through stClip into clip
 * space, cuts them at the near plane and maps them to pixels with clToPixel. Two cached states
 * link the methods: the combined matrix, dropped by every matrix operation, and the paint mode,
 * dropped when colour or width changes.
 */
#include "mapview/MVRendererQt.h"

#include <QColor>
#include <QLineF>
#include <QPainter>

#include <cassert>
#include <cmath>
#include <cstdio>

CMVRendererQt* CMVRendererQt::pclGetInstance()
{
    static CMVRendererQt* s_pclInstance = nullptr;
    if (s_pclInstance == nullptr)
        s_pclInstance = new CMVRendererQt;
    return s_pclInstance;
}

CMVRendererQt::CMVRendererQt()
    : m_clPen(Qt::black), m_clBrush(Qt::black, Qt::SolidPattern)
{
    // A default QPen is not cosmetic in Qt 5: widths are pixels, whatever
    // the painter's transform.
    m_clPen.setCosmetic(true);
}

// Forgets everything borrowed during the previous frame, so the vertex array has to be set again
// before the first draw; the matrices may be left alone, since null stands for identity.
void CMVRendererQt::PrepareForUpdate(QPainter* painter, float width, float height)
{
    assert(painter!=__null);
    assert(width>=1.0f);
    assert(height>=1.0f);
    m_pclPainter = painter;
    m_fWidth = width;
    m_fHeight = height;
    m_pfVertices = nullptr;
    m_pfWorld = nullptr;
    m_pfProjection = nullptr;
    m_bCombinedValid = false;
    m_ePaintMode = NONE; // a new painter has its own pen and brush
}

// With the painter null, the asserts of the other operations catch a call outside a frame in
// builds that keep asserts.
void CMVRendererQt::EndUpdate()
{
    m_pclPainter = nullptr;
    m_pfVertices = nullptr;
    m_pfWorld = nullptr;
    m_pfProjection = nullptr;
    m_bCombinedValid = false;
}

void CMVRendererQt::LoadWorldMatrix(const float* mat)
{
    assert(m_pclPainter!=__null);
    assert(mat!=__null);
    // Only the pointer is kept. The asserts matter because pfCombined leaves out the elements they
    // check: a matrix of another shape would give a wrong product without any message.
    m_pfWorld = mat;
    assert(mat[ 3]==0.0f);
    assert(mat[ 7]==0.0f);
    assert(mat[11]==0.0f);
    assert(mat[15]==1.0f);
    m_bCombinedValid = false;
}

void CMVRendererQt::LoadWorldIdentity()
{
    assert(m_pclPainter!=__null);
    m_pfWorld = nullptr;
    m_bCombinedValid = false;
}

void CMVRendererQt::LoadProjectionMatrix(const float* mat)
{
    assert(m_pclPainter!=__null);
    assert(mat!=__null);
    m_pfProjection = mat;
    assert(mat[ 1]==0.0f);
    assert(mat[ 2]==0.0f);
    assert(mat[ 3]==0.0f);
    assert(mat[ 4]==0.0f);
    assert(mat[ 6]==0.0f);
    assert(mat[ 7]==0.0f);
    assert(mat[ 8]==0.0f);
    assert(mat[ 9]==0.0f);
    m_bCombinedValid = false;
}

void CMVRendererQt::LoadProjectionIdentity()
{
    assert(m_pclPainter!=__null);
    m_pfProjection = nullptr;
    m_bCombinedValid = false;
}

void CMVRendererQt::SetColor(const float* clr)
{
    assert(m_pclPainter!=__null);
    assert(clr!=__null);
    const QColor clColour = QColor::fromRgbF(clr[0], clr[1], clr[2], 1.0);
    m_clBrush.setColor(clColour);
    m_clPen.setColor(clColour);
    // Colour goes into both pen and brush, but the painter holds copies of the old ones. NONE
    // makes the next vUseMode hand over the new ones, even if the kind of primitive stays the
    // same.
    m_ePaintMode = NONE;
}

void CMVRendererQt::SetLineWidth(float lineWidth)
{
    assert(m_pclPainter!=__null);
    assert(lineWidth>0.0f);
    m_clPen.setWidthF(lineWidth);
    m_ePaintMode = NONE;
}

void CMVRendererQt::TranslateWorld(float x, float y) { TranslateWorld(x, y, 0.0f); }

// Multiplies the translation in on the right, so the offset is measured along the already rotated
// axes: after ZRotateWorld(90) on identity, TranslateWorld(10, 0) moves the origin to about (0,
// 10).
void CMVRendererQt::TranslateWorld(float x, float y, float z)
{
    assert(m_pclPainter!=__null);
    static const float s_afIdentity[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    const float* W = m_pfWorld != nullptr ? m_pfWorld : s_afIdentity;
    float* O = m_afOwnWorld;
    // The translation column first: it reads W's rotation, which the copy
    // below leaves as it is when W is the own matrix.
    const float f12 = W[0] * x + W[4] * y + W[8] * z + W[12];
    const float f13 = W[1] * x + W[5] * y + W[9] * z + W[13];
    const float f14 = W[2] * x + W[6] * y + W[10] * z + W[14];
    for (int i : {0, 1, 2, 4, 5, 6, 8, 9, 10})
        O[i] = W[i];
    // The own matrix starts uninitialised, so the constant bottom row has to be written here as
    // well.
    O[3] = O[7] = O[11] = 0.0f;
    O[12] = f12;
    O[13] = f13;
    O[14] = f14;
    O[15] = 1.0f;
    // The result lives in the own matrix, so the caller's matrix is never written and further
    // translations and rotations build on this one.
    m_pfWorld = O;
    m_bCombinedValid = false;
}

// Multiplies a rotation about z in on the right. This changes only the first two columns; the
// third column and the translation stay as they are.
void CMVRendererQt::ZRotateWorld(float degrees)
{
    assert(m_pclPainter!=__null);
    static const float s_afIdentity[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    const float* W = m_pfWorld != nullptr ? m_pfWorld : s_afIdentity;
    const float r = degrees * 0.017453292f;
    const float s = std::sin(r), c = std::cos(r);
    // Each new column needs both old ones, and W may be the own matrix, so the results wait here
    // until both are complete.
    float afCol0[3], afCol1[3];
    for (int i = 0; i < 3; ++i) {
        afCol0[i] = c * W[i] + s * W[4 + i];
        afCol1[i] = c * W[4 + i] - s * W[i];
    }
    float* O = m_afOwnWorld;
    if (W != O)
        for (int i : {8, 9, 10, 12, 13, 14})
            O[i] = W[i];
    for (int i = 0; i < 3; ++i) {
        O[i] = afCol0[i];
        O[4 + i] = afCol1[i];
    }
    O[3] = O[7] = O[11] = 0.0f;
    O[15] = 1.0f;
    m_pfWorld = O;
    m_bCombinedValid = false;
}

void CMVRendererQt::SetXYVertexPointer(const float* vertices)
{
    assert(m_pclPainter!=__null);
    // The array is not read until a draw call, so it must stay alive and hold the wanted values
    // until then.
    m_pfVertices = vertices;
    m_b3D = false;
}

void CMVRendererQt::SetXYZVertexPointer(const float* vertices)
{
    assert(m_pclPainter!=__null);
    m_pfVertices = vertices;
    m_b3D = true;
}

void CMVRendererQt::DrawTriangleFan(int start, int count)
{
    assert(m_pclPainter!=__null);
    assert(start>=0);
    assert(count>=3);
    vUseMode(FILL);
    if (bFanAsPolygon(start, count))
        return;
    // Fallback with one polygon per triangle, each clipped by itself: start 4 and count 5 give (4,
    // 5, 6), (4, 6, 7) and (4, 7, 8).
    for (int i = 2; i < count; ++i)
        vTriangle(start, start + i - 1, start + i);
}

void CMVRendererQt::DrawTriangles(int start, int count)
{
    assert(m_pclPainter!=__null);
    assert(start>=0);
    assert(count>=3);
    vUseMode(FILL);
    // Vertices left over after the last full triple are ignored: a count of 7 paints two
    // triangles.
    for (int k = 0; k + 2 < count; k += 3)
        vTriangle(start + k, start + k + 1, start + k + 2);
}

void CMVRendererQt::DrawTriangles(const uint8_t* indices, int count)
{
    assert(m_pclPainter!=__null);
    assert(indices!=__null);
    assert(count>=3);
    vUseMode(FILL);
    // Indices count from the beginning of the vertex array and, being bytes, reach at most vertex
    // 255.
    for (int k = 0; k + 2 < count; k += 3)
        vTriangle(indices[k], indices[k + 1], indices[k + 2]);
}

void CMVRendererQt::DrawLineLoop(int start, int count)
{
    assert(m_pclPainter!=__null);
    assert(start>=0);
    assert(count>=2);
    vUseMode(STROKE);
    for (int i = 1; i < count; ++i)
        vSegment(start + i - 1, start + i);
    // With two vertices the closing segment would only paint the first one again.
    if (count > 2)
        vSegment(start + count - 1, start);
}

void CMVRendererQt::DrawLineStrip(int start, int count)
{
    assert(m_pclPainter!=__null);
    assert(start>=0);
    assert(count>=2);
    vUseMode(STROKE);
    for (int i = 1; i < count; ++i)
        vSegment(start + i - 1, start + i);
}

void CMVRendererQt::DrawLines(int start, int count)
{
    assert(m_pclPainter!=__null);
    assert(start>=0);
    assert(count>=2);
    vUseMode(STROKE);
    for (int k = 0; k + 1 < count; k += 2)
        vSegment(start + k, start + k + 1);
}

bool CMVRendererQt::CheckForErrors()
{
    assert(m_pclPainter!=__null);
    return false;
}

void CMVRendererQt::PrintMatrix(const float* mat)
{
    if (mat == nullptr) {
        std::printf("Identity\n");
        return;
    }
    // Prints in memory order. The matrices are stored by columns, so each printed row is a column
    // and the translation appears in the last row.
    std::printf("[[%f, %f, %f, %f],\n [%f, %f, %f, %f],\n [%f, %f, %f, %f],\n [%f, %f, %f, %f]]\n", mat[0], mat[1],
                mat[2], mat[3], mat[4], mat[5], mat[6], mat[7], mat[8], mat[9], mat[10], mat[11], mat[12], mat[13],
                mat[14], mat[15]);
}

// P x W from the elements the structure leaves non-zero: 16 products, 4 sums.
const float* CMVRendererQt::pfCombined()
{
    // A separate flag is needed because null is a valid result here, meaning identity. The product
    // is thus formed once per matrix change, not once per vertex.
    if (m_bCombinedValid)
        return m_pfCombined;
    const float* W = m_pfWorld;
    const float* P = m_pfProjection;
    // If one side is identity, the other matrix is used in place, without a copy.
    if (W == nullptr)
        m_pfCombined = P;
    else if (P == nullptr)
        m_pfCombined = W;
    else {
        float* C = m_afOwnCombined;
        C[0] = W[0] * P[0];
        C[1] = W[1] * P[5];
        C[2] = W[2] * P[10];
        C[3] = W[2] * P[11];
        C[4] = W[4] * P[0];
        C[5] = W[5] * P[5];
        C[6] = W[6] * P[10];
        C[7] = W[6] * P[11];
        C[8] = W[8] * P[0];
        C[9] = W[9] * P[5];
        C[10] = W[10] * P[10];
        C[11] = W[10] * P[11];
        // The last column also takes in the projection's own last column, because element 15 of
        // the world matrix is 1.
        C[12] = W[12] * P[0] + P[12];
        C[13] = W[13] * P[5] + P[13];
        C[14] = W[14] * P[10] + P[14];
        C[15] = W[14] * P[11] + P[15];
        m_pfCombined = C;
    }
    m_bCombinedValid = true;
    return m_pfCombined;
}

CMVRendererQt::SClipVertex CMVRendererQt::stClip(int i)
{
    // The index counts vertices, not floats: vertex 5 starts at float 15 with three floats per
    // vertex and at float 10 with two.
    const float* v = m_pfVertices + (m_b3D ? 3 * i : 2 * i);
    const double x = v[0], y = v[1], z = m_b3D ? v[2] : 0.0;
    const float* C = pfCombined();
    if (C == nullptr) // both identity: kept, and painted at the raw (x, y)
        return {x, y, 0.0, 0.0, x, y};
    return {C[0] * x + C[4] * y + C[8] * z + C[12], C[1] * x + C[5] * y + C[9] * z + C[13],
            C[2] * x + C[6] * y + C[10] * z + C[14], C[3] * x + C[7] * y + C[11] * z + C[15], x, y};
}

QPointF CMVRendererQt::clToPixel(const SClipVertex& v) const
{
    // Without matrices, and at w exactly 0, the raw (x, y) are the pixel.
    if (v.w == 0.0)
        return QPointF(static_cast<float>(v.rawX), static_cast<float>(v.rawY));
    // Maps -1..1 to the target and turns y over, as painter rows grow downwards: on 800 x 600,
    // (0.5, 0.5) becomes pixel (600, 150).
    const double X = v.x / v.w, Y = v.y / v.w;
    return QPointF(static_cast<float>((X + 1.0) * 0.5 * m_fWidth), static_cast<float>((1.0 - Y) * 0.5 * m_fHeight));
}

namespace {

// Signed distance to the near plane in clip space: kept where z >= -w.
inline double dNear(double z, double w) { return z + w; }

// Point at fraction t from a to b, taken before the division by w, where a straight edge is still
// linear. It is a template because the vertex type is private to the class and cannot be named
// here.
template <class V>
V stBetween(const V& a, const V& b, double t)
{
    return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t,
            a.w + (b.w - a.w) * t, a.rawX + (b.rawX - a.rawX) * t, a.rawY + (b.rawY - a.rawY) * t};
}

} // namespace

// Fills go without a pen so that no outline widens them; strokes go without a brush.
void CMVRendererQt::vUseMode(EPaintMode eMode)
{
    if (m_ePaintMode == eMode)
        return;
    if (eMode == FILL) {
        m_pclPainter->setPen(Qt::NoPen);
        m_pclPainter->setBrush(m_clBrush);
    } else {
        m_pclPainter->setPen(m_clPen);
        m_pclPainter->setBrush(Qt::NoBrush);
    }
    m_ePaintMode = eMode;
}

// Walks the edges in order and emits each kept corner and each crossing. With distances 3, 1 and
// -1 this gives corner 0, corner 1, the middle of edge 1-2, and a point a quarter of the way from
// corner 2 to corner 0: four points.
void CMVRendererQt::vTriangle(int i0, int i1, int i2)
{
    const SClipVertex av[3] = {stClip(i0), stClip(i1), stClip(i2)};
    const double ad[3] = {dNear(av[0].z, av[0].w), dNear(av[1].z, av[1].w), dNear(av[2].z, av[2].w)};
    QPointF aclPoints[4];
    int n = 0;
    if (ad[0] >= 0.0 && ad[1] >= 0.0 && ad[2] >= 0.0) {
        for (const SClipVertex& v : av)
            aclPoints[n++] = clToPixel(v);
    } else {
        // One plane cuts a triangle into at most a quadrilateral.
        for (int k = 0; k < 3; ++k) {
            const int j = (k + 1) % 3;
            if (ad[k] >= 0.0)
                aclPoints[n++] = clToPixel(av[k]);
            // The two distances lie on different sides of zero, so the divisor cannot be zero.
            if ((ad[k] >= 0.0) != (ad[j] >= 0.0))
                aclPoints[n++] = clToPixel(stBetween(av[k], av[j], ad[k] / (ad[k] - ad[j])));
        }
        // Happens when no corner is kept; a single kept corner already gives three points.
        if (n < 3)
            return;
    }
    m_pclPainter->drawPolygon(aclPoints, n, Qt::OddEvenFill);
}

// A fan whose vertices all lie in front of the near plane, within a half
// turn around its first vertex and in turning order, covers exactly the
// polygon of its vertices: one painter call instead of one per triangle
// (the map's coverage quads, boom bars and arrows are such fans).
bool CMVRendererQt::bFanAsPolygon(int start, int count)
{
    // False means that nothing has been painted and the caller must paint the triangles. All tests
    // therefore come before the one drawPolygon call.
    if (count > I_MAX_FAN_POLYGON)
        return false;
    QPointF aclPoints[I_MAX_FAN_POLYGON];
    for (int i = 0; i < count; ++i) {
        const SClipVertex v = stClip(start + i);
        if (dNear(v.z, v.w) < 0.0)
            return false;
        aclPoints[i] = clToPixel(v);
    }
    const QPointF& p0 = aclPoints[0];
    // Twice the signed area of the triangle p0, a, b; its sign tells which way the triangle turns.
    auto dCross = [&](const QPointF& a, const QPointF& b) {
        return (a.x() - p0.x()) * (b.y() - p0.y()) - (a.y() - p0.y()) * (b.x() - p0.x());
    };
    double dSign = 0.0; // the turning direction, from the first triangle with area
    for (int i = 1; i + 1 < count && dSign == 0.0; ++i)
        dSign = dCross(aclPoints[i], aclPoints[i + 1]);
    // All the triangles are flat, so there is no turning direction to compare with.
    if (dSign == 0.0)
        return false;
    // The first test wants every triangle to turn the same way, the second wants every vertex
    // within a half turn of the first edge. For (0,0), (1,0), (0,1), (-1,-1) the triangles give 1
    // and 1, but the second test gives -1 and rejects the fan. A fan overlapping itself would get
    // holes from the odd-even fill.
    for (int i = 1; i + 1 < count; ++i)
        if (dCross(aclPoints[i], aclPoints[i + 1]) * dSign < 0.0 || dCross(aclPoints[1], aclPoints[i + 1]) * dSign < 0.0)
            return false;
    m_pclPainter->drawPolygon(aclPoints, count, Qt::OddEvenFill);
    return true;
}

void CMVRendererQt::vSegment(int i0, int i1)
{
    SClipVertex a = stClip(i0), b = stClip(i1);
    const double da = dNear(a.z, a.w), db = dNear(b.z, b.w);
    if (da < 0.0 && db < 0.0)
        return;
    // Both branches measure the fraction from a towards b: distances -1 and 3 give 0.25, so a
    // moves a quarter of the way to b.
    if (da < 0.0)
        a = stBetween(a, b, da / (da - db));
    else if (db < 0.0)
        b = stBetween(a, b, da / (da - db));
    const QLineF clLine(clToPixel(a), clToPixel(b));
    m_pclPainter->drawLines(&clLine, 1);
}
