/*
 * Checks how GL-style vertex arrays, matrices and draw calls come out as QPainter calls and
 * pixels. A recording paint device keeps the polygons, segments and pen that reach its engine, so
 * shapes, transforms and clipping can be compared as coordinates; the picture tests paint into a
 * QImage and read pixels instead. The fixture opens a frame before each test, because the renderer
 * needs a painter to load matrices and draw. Recorded shapes pile up from draw to draw, so a test
 * either clears them or counts on the earlier ones still being there.
 */
#include "mapview/MVRendererQt.h"

#include <QImage>
#include <QPaintDevice>
#include <QPaintEngine>
#include <QPainter>

#include <gtest/gtest.h>

#include <functional>
#include <utility>
#include <string>
#include <vector>

namespace {

// A paint device whose engine records the polygons and lines QPainter hands
// it, and the pen in force, instead of painting.
class CRecordingEngine : public QPaintEngine {
public:
    // QPainter emulates what an engine says it lacks, which could change the calls; claiming all
    // features has them handed on directly.
    CRecordingEngine() : QPaintEngine(QPaintEngine::AllFeatures) {}
    bool begin(QPaintDevice*) override { return true; }
    bool end() override { return true; }
    // The state's pen is read only when it is marked as changed, so clPen stays the pen of the
    // last change.
    void updateState(const QPaintEngineState& state) override
    {
        if (state.state() & QPaintEngine::DirtyPen)
            clPen = state.pen();
    }
    void drawPixmap(const QRectF&, const QPixmap&, const QRectF&) override {}
    Type type() const override { return QPaintEngine::User; }
    void drawPolygon(const QPointF* points, int pointCount, PolygonDrawMode) override
    {
        // The points belong to the caller for the length of the call only, hence the copy.
        aaclPolygons.emplace_back(points, points + pointCount);
    }
    void drawLines(const QLineF* lines, int lineCount) override
    {
        // Calls are counted apart from segments, so that several lines handed over in one call can
        // be told from one call each.
        ++iLineCalls;
        aclLines.insert(aclLines.end(), lines, lines + lineCount);
    }

    std::vector<std::vector<QPointF>> aaclPolygons;
    std::vector<QLineF> aclLines;
    int iLineCalls = 0;
    QPen clPen;
};

class CRecordingDevice : public QPaintDevice {
public:
    QPaintEngine* paintEngine() const override { return &m_clEngine; }
    CRecordingEngine& clEngine() { return m_clEngine; }

protected:
    // QPainter asks the device for its size and resolution. The width and height equal those the
    // fixture gives the renderer.
    int metric(PaintDeviceMetric eMetric) const override
    {
        switch (eMetric) {
        case PdmWidth:
            return 200;
        case PdmHeight:
            return 100;
        case PdmDpiX:
        case PdmDpiY:
        case PdmPhysicalDpiX:
        case PdmPhysicalDpiY:
            return 96;
        case PdmDepth:
            return 32;
        case PdmDevicePixelRatio:
            return 1;
        case PdmDevicePixelRatioScaled:
            // Qt expects this value as the ratio times a fixed scale; for a ratio of 1 that is the
            // scale itself.
            return static_cast<int>(devicePixelRatioFScale());
        default:
            return 0;
        }
    }

private:
    // Mutable because paintEngine() is const but has to return an engine that can be changed.
    mutable CRecordingEngine m_clEngine;
};

const float G_AFIDENTITY[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};

// A frame of 200 x 100 pixels on the recording device.
class RendererQt : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The painter must be active on the device before the renderer is given it.
        m_clPainter.begin(&m_clDevice);
        m_clRenderer.PrepareForUpdate(&m_clPainter, 200, 100);
    }
    void TearDown() override { m_clPainter.end(); }
    CRecordingEngine& clEngine() { return m_clDevice.clEngine(); }
    // The first corner of the only polygon painted.
    QPointF clFirstCorner()
    {
        EXPECT_EQ(clEngine().aaclPolygons.size(), 1u);
        // The expectation above does not end the test, so an empty list needs a value to return;
        // (-1, -1) is not among the corners the tests expect.
        return clEngine().aaclPolygons.empty() ? QPointF(-1, -1) : clEngine().aaclPolygons[0][0];
    }

    // Declared before the painter, so it is destroyed after it.
    CRecordingDevice m_clDevice;
    QPainter m_clPainter;
    CMVRendererQt m_clRenderer;
};

TEST_F(RendererQt, EachTriangleAndSegmentIsOnePainterCall)
{
    // A square in vertices 0 to 3, its centre as vertex 4, then three more points for the longer
    // draws.
    const float afVertices[] = {0, 0, 10, 0, 10, 10, 0, 10, 5, 5, 20, 20, 30, 30, 40, 40};
    const uint8_t aucIndices[] = {0, 1, 2, 2, 3, 0, 4};
    m_clRenderer.SetXYVertexPointer(afVertices);
    // Incomplete primitives are dropped: 5 vertices give 2 lines, 7 give 2 triangles. A loop of 2
    // is one segment, not there and back. Seen from vertex 0 of the square, vertex 3 lies at 90
    // degrees and vertex 4 at 45, so the fan of 5 turns back and falls into 5 - 2 = 3 triangles.
    struct {
        const char* pcName;
        std::function<void(CMVRendererQt&)> fnDraw;
        std::vector<size_t> auiPolygons; // corners of each polygon painted
        size_t uiSegments;
    } const astCases[] = {
        {"lines of 5", [](CMVRendererQt& cl) { cl.DrawLines(0, 5); }, {}, 2},
        {"loop of 2", [](CMVRendererQt& cl) { cl.DrawLineLoop(0, 2); }, {}, 1},
        {"loop of 3", [](CMVRendererQt& cl) { cl.DrawLineLoop(0, 3); }, {}, 3},
        {"strip of 4", [](CMVRendererQt& cl) { cl.DrawLineStrip(1, 4); }, {}, 3},
        {"triangles of 7", [](CMVRendererQt& cl) { cl.DrawTriangles(0, 7); }, {3, 3}, 0},
        {"indexed triangles of 7", [&](CMVRendererQt& cl) { cl.DrawTriangles(aucIndices, 7); }, {3, 3}, 0},
        // A fan that turns one way within half a turn covers its polygon: one call.
        {"convex fan of 4", [](CMVRendererQt& cl) { cl.DrawTriangleFan(0, 4); }, {4}, 0},
        // The fifth vertex turns back: one call per triangle.
        {"folded fan of 5", [](CMVRendererQt& cl) { cl.DrawTriangleFan(0, 5); }, {3, 3, 3}, 0},
    };
    for (const auto& c : astCases) {
        clEngine().aaclPolygons.clear();
        clEngine().aclLines.clear();
        clEngine().iLineCalls = 0;
        c.fnDraw(m_clRenderer);
        std::vector<size_t> auiPolygons;
        for (const auto& acl : clEngine().aaclPolygons)
            auiPolygons.push_back(acl.size());
        EXPECT_EQ(auiPolygons, c.auiPolygons) << c.pcName;
        EXPECT_EQ(clEngine().aclLines.size(), c.uiSegments) << c.pcName;
        // Equal numbers of calls and segments mean that no two segments shared a call.
        EXPECT_EQ(static_cast<size_t>(clEngine().iLineCalls), c.uiSegments) << c.pcName;
    }
    // The loop of 3 closes back to the first vertex; the indexed pair uses its indices.
    m_clRenderer.DrawLineLoop(0, 3);
    EXPECT_EQ(clEngine().aclLines.back(), QLineF(10, 10, 0, 0));
    clEngine().aaclPolygons.clear();
    // Starting at the fourth index gives 2, 3, 0, and the corners must come in that order.
    m_clRenderer.DrawTriangles(aucIndices + 3, 3);
    EXPECT_EQ(clEngine().aaclPolygons[0], (std::vector<QPointF>{{10, 10}, {0, 10}, {0, 0}}));
}

TEST(RendererQtPicture, AFanPaintsTheSamePixelsAsItsTriangles)
{
    // A centred hexagon (a full turn: painted triangle by triangle) and a
    // pentagon fanned from a corner (one polygon) against the triangles one by one.
    const float afHexagon[] = {50, 50, 90, 50, 70, 85, 30, 85, 10, 50, 30, 15, 70, 15, 90, 50};
    const float afPentagon[] = {10, 10, 60, 5, 95, 40, 70, 95, 20, 70};
    for (const auto& pr : {std::make_pair(afHexagon, 8), std::make_pair(afPentagon, 5)}) {
        QImage aclImages[2];
        // Pass 0 draws the fan, pass 1 its triangles. The painter is local to the pass, so it has
        // finished with the image before the two are compared.
        for (int iPass = 0; iPass < 2; ++iPass) {
            aclImages[iPass] = QImage(100, 100, QImage::Format_RGB32);
            aclImages[iPass].fill(Qt::black);
            QPainter clPainter(&aclImages[iPass]);
            CMVRendererQt clRenderer;
            clRenderer.PrepareForUpdate(&clPainter, 100, 100);
            clRenderer.SetXYVertexPointer(pr.first);
            if (iPass == 0) {
                clRenderer.DrawTriangleFan(0, pr.second);
                continue;
            }
            std::vector<float> af;
            // A fan of n vertices is the n - 2 triangles (0, i - 1, i); the pentagon gives
            // (0,1,2), (0,2,3) and (0,3,4), which is 9 vertices.
            for (int i = 2; i < pr.second; ++i)
                for (int k : {0, i - 1, i})
                    af.insert(af.end(), pr.first + 2 * k, pr.first + 2 * k + 2);
            clRenderer.SetXYVertexPointer(af.data());
            clRenderer.DrawTriangles(0, static_cast<int>(af.size() / 2));
        }
        // Compares every pixel, so a seam or a widened edge between the two ways of painting would
        // fail.
        EXPECT_EQ(aclImages[0], aclImages[1]) << pr.second;
    }
}

TEST_F(RendererQt, VerticesReachPixelsThroughBothMatrices)
{
    // Only the first corner is looked at; the other two are there because a fan needs three
    // vertices.
    const float afPoint[] = {10, 20, 0, 0, 0, 0};
    m_clRenderer.SetXYVertexPointer(afPoint);
    m_clRenderer.DrawTriangleFan(0, 3); // both identity: the coordinates are pixels
    EXPECT_EQ(clFirstCorner(), QPointF(10, 20));

    // An identity matrix given explicitly: normalised coordinates.
    const float afNormalised[] = {0, 0, -1, 1, 1, -1};
    m_clRenderer.LoadWorldMatrix(G_AFIDENTITY);
    m_clRenderer.SetXYVertexPointer(afNormalised);
    clEngine().aaclPolygons.clear();
    m_clRenderer.DrawTriangleFan(0, 3);
    // Pixel x is (x + 1) / 2 * 200 and y is (1 - y) / 2 * 100, with y pointing up in normalised
    // coordinates. So (0, 0) goes to (100, 50) and (-1, 1) to the top-left corner.
    EXPECT_EQ(clEngine().aaclPolygons[0], (std::vector<QPointF>{{100, 50}, {0, 0}, {200, 100}}));

    // w exactly 0 leaves the raw (x, y).
    const float afNoW[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, -1, 0, 0, 0, 0};
    // In column-major order this matrix makes w = -z. Vertices given as (x, y) have z = 0, so w is
    // exactly 0 and there is no division to do.
    m_clRenderer.LoadProjectionMatrix(afNoW);
    const float afRaw[] = {37, 41, 0, 0, 0, 0};
    m_clRenderer.SetXYVertexPointer(afRaw);
    clEngine().aaclPolygons.clear();
    m_clRenderer.DrawTriangleFan(0, 3);
    EXPECT_EQ(clFirstCorner(), QPointF(37, 41));
}

TEST_F(RendererQt, WorldTranslationAndRotationUseTheRenderersOwnCopy)
{
    float afWorld[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0.25f, 0, 0, 1};
    const std::vector<float> afBefore(afWorld, afWorld + 16);
    m_clRenderer.LoadWorldMatrix(afWorld);
    m_clRenderer.TranslateWorld(0.5f, 0);
    // The caller's array must not change, although the translation was applied to the matrix
    // loaded from it.
    EXPECT_EQ(std::vector<float>(afWorld, afWorld + 16), afBefore);
    const float afVertex[] = {0, 0, 0, 0, 0, 0};
    m_clRenderer.SetXYVertexPointer(afVertex);
    m_clRenderer.DrawTriangleFan(0, 3);
    // (0.75 + 1) / 2 * 200 = 175.
    EXPECT_EQ(clFirstCorner(), QPointF(175, 50)); // x = 0.25 + 0.5 normalised

    // From identity, 90 degrees take (1, 0) to (0, 1) before projection.
    m_clRenderer.LoadWorldIdentity();
    m_clRenderer.ZRotateWorld(90);
    const float afXAxis[] = {1, 0, 1, 0, 1, 0};
    m_clRenderer.SetXYVertexPointer(afXAxis);
    clEngine().aaclPolygons.clear();
    m_clRenderer.DrawTriangleFan(0, 3);
    // (0, 1) lies at the middle of the top edge, (100, 0). The tolerance is for the sine and
    // cosine of 90 degrees, which are not exact in floating point.
    EXPECT_NEAR(clFirstCorner().x(), 100, 1e-4);
    EXPECT_NEAR(clFirstCorner().y(), 0, 1e-4);

    // Rotation then translation in the rotated frame, as GL composes them.
    m_clRenderer.LoadWorldIdentity();
    m_clRenderer.ZRotateWorld(90);
    m_clRenderer.TranslateWorld(0.5f, 0, 0);
    const float afOrigin[] = {0, 0, 0, 0, 0, 0};
    m_clRenderer.SetXYVertexPointer(afOrigin);
    clEngine().aaclPolygons.clear();
    m_clRenderer.DrawTriangleFan(0, 3);
    // Moving 0.5 along the turned x axis leads to (0, 0.5), that is pixel (100, 25). In the other
    // order the origin would end at (150, 50).
    EXPECT_NEAR(clFirstCorner().x(), 100, 1e-4);
    EXPECT_NEAR(clFirstCorner().y(), 25, 1e-4);
}

// A camera at the origin looking down -z: 90 degrees field of view, near 1, far 100.
const float G_AFPERSPECTIVE[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, -101.0f / 99, -1, 0, 0, -200.0f / 99, 0};

TEST_F(RendererQt, GeometryBehindTheCameraIsClippedAtTheNearPlane)
{
    // This matrix gives w = -z, so points ahead of the eye have a positive w. At the near plane, z
    // = -1, depth comes out as 101/99 - 200/99 = -1, which is -w.
    m_clRenderer.LoadProjectionMatrix(G_AFPERSPECTIVE);
    // From 10 m ahead to 10 m behind, 1 m below the eye: only the part in
    // front is painted, ending where it leaves the near plane at the bottom
    // edge. Divided by w without clipping, the far end would land above the
    // centre, mirrored.
    const float afSegment[] = {0, -1, -10, 0, -1, 10};
    m_clRenderer.SetXYZVertexPointer(afSegment);
    m_clRenderer.DrawLines(0, 2);
    ASSERT_EQ(clEngine().aclLines.size(), 1u);
    // At z = -10, w is 10 and y is -1 / 10 = -0.1, so the pixel is (1 + 0.1) / 2 * 100 = 55. At
    // the cut w is 1 and y is -1, which is the bottom edge, 100.
    EXPECT_NEAR(clEngine().aclLines[0].p1().y(), 55, 1e-3);
    EXPECT_NEAR(clEngine().aclLines[0].p2().y(), 100, 1e-3);
    EXPECT_NEAR(clEngine().aclLines[0].p2().x(), 100, 1e-3);

    // A triangle with one corner behind becomes a quadrilateral in front;
    // one wholly behind paints nothing.
    const float afTriangle[] = {-1, -1, -10, 1, -1, -10, 0, -1, 10, -1, -1, 5, 1, -1, 5, 0, -1, 10};
    m_clRenderer.SetXYZVertexPointer(afTriangle);
    m_clRenderer.DrawTriangles(0, 6);
    ASSERT_EQ(clEngine().aaclPolygons.size(), 1u);
    // Two corners remain and the two edges to the third are each cut once, which makes four.
    ASSERT_EQ(clEngine().aaclPolygons[0].size(), 4u);
    // The corners in front lie at 55 and the cuts at 100. The corner behind, divided by its w of
    // -10, would have landed at 45.
    for (const QPointF& cl : clEngine().aaclPolygons[0])
        EXPECT_GE(cl.y(), 55 - 1e-3);

    // Both ends behind: nothing.
    const float afBehind[] = {0, -1, 2, 0, 1, 3};
    m_clRenderer.SetXYZVertexPointer(afBehind);
    m_clRenderer.DrawLineStrip(0, 2);
    // The list has not been cleared since the first segment, so a count of 1 means that nothing
    // was added.
    EXPECT_EQ(clEngine().aclLines.size(), 1u);
}

TEST_F(RendererQt, PenIsCosmeticAndTakesColourAndWidth)
{
    const float afRed[] = {1, 0, 0};
    m_clRenderer.SetColor(afRed);
    m_clRenderer.SetLineWidth(3);
    const float afSegment[] = {0, 0, 10, 10};
    m_clRenderer.SetXYVertexPointer(afSegment);
    // QPainter may hold back a change of pen until it draws, so something is drawn before the pen
    // is read.
    m_clRenderer.DrawLines(0, 2);
    // A cosmetic pen keeps its width in pixels under any painter transform, as a GL line does.
    EXPECT_TRUE(clEngine().clPen.isCosmetic());
    EXPECT_EQ(clEngine().clPen.widthF(), 3.0);
    EXPECT_EQ(clEngine().clPen.color(), QColor(255, 0, 0));
    EXPECT_FALSE(m_clRenderer.CheckForErrors());
}

TEST(RendererQtPicture, ShapesPaintOpaqueInTheirColours)
{
    QImage clImage(100, 100, QImage::Format_RGB32);
    clImage.fill(Qt::black);
    QPainter clPainter(&clImage);
    CMVRendererQt clRenderer;
    clRenderer.PrepareForUpdate(&clPainter, 100, 100);
    const float afGreen[] = {0, 0.5f, 0.2f}, afWhite[] = {1, 1, 1};
    const float afSquare[] = {10, 10, 40, 10, 40, 40, 10, 40};
    // No matrix has been loaded, so these coordinates are pixels: (25, 25) is inside the square
    // and (5, 5) outside.
    clRenderer.SetXYVertexPointer(afSquare);
    clRenderer.SetColor(afGreen);
    clRenderer.DrawTriangleFan(0, 4);
    const float afLine[] = {50, 70.5f, 90, 70.5f};
    // The height 70.5 is the centre of pixel row 70, so a width of 3 covers rows 69, 70 and 71
    // entirely.
    clRenderer.SetXYVertexPointer(afLine);
    clRenderer.SetColor(afWhite);
    clRenderer.SetLineWidth(3);
    clRenderer.DrawLines(0, 2);
    // Ends the painting before the image is read.
    clPainter.end();
    EXPECT_EQ(clImage.pixel(25, 25), qRgb(0, 128, 51));
    EXPECT_EQ(clImage.pixel(5, 5), qRgb(0, 0, 0));
    int iRows = 0;
    for (int y = 60; y < 80; ++y)
        iRows += clImage.pixel(70, y) == qRgb(255, 255, 255);
    EXPECT_EQ(iRows, 3); // three pixels wide
}

TEST(RendererQtDeath, PreconditionsStopTheProgramWithTheirCondition)
{
    // No frame has been opened yet, which is what the first check needs.
    CMVRendererQt clRenderer;
    const float afIdentity[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    // Each bad matrix differs from the identity in one element, the one named by the expected
    // condition: 9 here, 15 in the next.
    float afBadProjection[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0.5f, 1, 0, 0, 0, 0, 1};
    float afBadWorld[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 2};
    EXPECT_DEATH(clRenderer.LoadWorldMatrix(afIdentity), "m_pclPainter!=__null");
    QImage clImage(10, 10, QImage::Format_RGB32);
    QPainter clPainter(&clImage);
    EXPECT_DEATH(clRenderer.PrepareForUpdate(&clPainter, 0.5f, 10), "width>=1\\.0f");
    // EXPECT_DEATH runs its statement in a child process, so the call above changed nothing here.
    // This one opens the frame, without which the checks below would stop at the missing painter.
    clRenderer.PrepareForUpdate(&clPainter, 10, 10);
    // The text is a regular expression, so the brackets and the dot are escaped; the space before
    // the 9 is part of the condition as written.
    EXPECT_DEATH(clRenderer.LoadProjectionMatrix(afBadProjection), "mat\\[ 9\\]==0\\.0f");
    EXPECT_DEATH(clRenderer.LoadWorldMatrix(afBadWorld), "mat\\[15\\]==1\\.0f");
    EXPECT_DEATH(clRenderer.SetLineWidth(0), "lineWidth>0\\.0f");
    // No vertex array has been set, yet the count is what stops the call, so the arguments are
    // checked before any vertex is used.
    EXPECT_DEATH(clRenderer.DrawLines(0, 1), "count>=2");
    EXPECT_DEATH(clRenderer.DrawTriangleFan(-1, 3), "start>=0");
    EXPECT_DEATH(clRenderer.DrawTriangles(nullptr, 3), "indices!=__null");
    // Takes the painter away again, so drawing after it stops as it would before the first frame.
    clRenderer.EndUpdate();
    EXPECT_DEATH(clRenderer.DrawLines(0, 2), "m_pclPainter!=__null");
}

TEST(RendererQtPrint, MatrixIsPrintedInArrayOrder)
{
    testing::internal::CaptureStdout();
    // A null pointer stands for the identity and is printed as a word, not as numbers.
    CMVRendererQt::PrintMatrix(nullptr);
    // Sixteen different values show the order: four successive elements to a row, so with
    // column-major matrices each printed row is a column.
    const float afM[16] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16};
    CMVRendererQt::PrintMatrix(afM);
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              "Identity\n"
              "[[1.000000, 2.000000, 3.000000, 4.000000],\n"
              " [5.000000, 6.000000, 7.000000, 8.000000],\n"
              " [9.000000, 10.000000, 11.000000, 12.000000],\n"
              " [13.000000, 14.000000, 15.000000, 16.000000]]\n");
}

} // namespace
