// The GL renderer on a real OpenGL ES 1.1 context (Mesa, surfaceless pbuffer).
#include "mapview/MVRendererGL.h"

#include "GlesPbuffer.h"
#include "Process.h"

#include <gtest/gtest.h>

#include <cmath>
#include <deque>
#include <string>

namespace {

const char* const G_PCENUM = "An unacceptable value is specified for an enumerated argument.\r\n";
const char* const G_PCVALUE = "A numeric argument is out of range.\r\n";
const char* const G_PCOPERATION = "The specified operation is not allowed in the current state.\r\n";
const char* const G_PCMEMORY = "There is not enough memory left to execute the command.\r\n";

// Gives each test its own 64 x 64 pbuffer, while the renderer is a single shared instance. What is
// set on the renderer itself can therefore outlast a test.
class RendererGL : public ::testing::Test {
protected:
    // A fatal failure here keeps the test body from running, so no GL call is made without a valid
    // buffer.
    void SetUp() override { ASSERT_TRUE(m_clBuffer.bValid()) << m_clBuffer.strError(); }

    TestSupport::CGlesPbuffer m_clBuffer{64, 64};
    CMVRendererGL& m_clRenderer = *CMVRendererGL::pclGetInstance();
};

TEST_F(RendererGL, TheContextIsOpenGLES1)
{
    // rfind from position 0 is a prefix test; the rest of the version string depends on the
    // driver.
    EXPECT_EQ(TestSupport::CGlesPbuffer::strGLString(GL_VERSION).rfind("OpenGL ES-CM 1.1", 0), 0u)
        << TestSupport::CGlesPbuffer::strGLString(GL_VERSION);
    EXPECT_EQ(CMVRendererGL::pclGetInstance(), &m_clRenderer);
}

TEST_F(RendererGL, QueuedErrorsOfRealCallsAreReportedInOrder)
{
    testing::internal::CaptureStdout();
    EXPECT_FALSE(m_clRenderer.CheckForErrors()); // nothing queued
    // Mesa keeps one error until it is read, so the second error is queued
    // after the first check.
    glMatrixMode(0x1234);
    EXPECT_TRUE(m_clRenderer.CheckForErrors());
    // The negative width goes through to GL, which rejects it as out of range. The QPainter
    // renderer differs: it stops the program for a width that is not above 0.
    m_clRenderer.SetLineWidth(-1.0f);
    EXPECT_TRUE(m_clRenderer.CheckForErrors());
    EXPECT_FALSE(m_clRenderer.CheckForErrors());
    EXPECT_EQ(testing::internal::GetCapturedStdout(), std::string(G_PCENUM) + G_PCVALUE);
}

// A scripted error queue in place of glGetError.
std::deque<unsigned> g_auiQueue;
// Hands out the queued codes one per call, then 0, which is GL's "no error" and ends the draining.
// It is a plain function over a global queue because the error source is set as a function
// pointer.
unsigned uiNextScripted()
{
    if (g_auiQueue.empty())
        return 0;
    const unsigned ui = g_auiQueue.front();
    g_auiQueue.pop_front();
    return ui;
}

TEST_F(RendererGL, OneCheckDrainsEveryQueuedCode)
{
    g_auiQueue = {0x0500, 0x0501, 0x0503, 0x0504};
    CMVRendererGL::SetErrorSource(&uiNextScripted);
    testing::internal::CaptureStdout();
    const bool bReported = m_clRenderer.CheckForErrors();
    const std::string strOut = testing::internal::GetCapturedStdout();
    // Taken off before the expectations: the source is set through a static function and would
    // otherwise still be in force in later tests.
    CMVRendererGL::SetErrorSource(nullptr);
    EXPECT_TRUE(bReported);
    EXPECT_EQ(strOut, std::string(G_PCENUM) + G_PCVALUE + "This command would cause a stack overflow.\r\n" +
                          "This command would cause a stack underflow.\r\n");
    EXPECT_TRUE(g_auiQueue.empty());
}

// Out of memory and unknown codes stop the program after all their lines.
TEST(RendererGLDeath, FatalCodesStopTheProgramAfterTheirLines)
{
    // The fatal code stands last in the first case and first in the third, where the line of the
    // following code must still appear. So the queue is drained before the program stops.
    struct {
        std::deque<unsigned> auiQueue;
        std::string strLines;
    } const astCases[] = {
        {{0x0502, 0x0505}, std::string(G_PCOPERATION) + G_PCMEMORY},
        {{1286}, "Unknown Error (ErrNo. 1286)\r\n"},
        {{1286, 0x0500}, std::string("Unknown Error (ErrNo. 1286)\r\n") + G_PCENUM},
    };
    for (const auto& c : astCases) {
        // The lines go to the standard output, which EXPECT_DEATH does not match, so a child
        // process is used whose output and error streams can both be read.
        TestSupport::CChild clChild([&] {
            g_auiQueue = c.auiQueue;
            CMVRendererGL::SetErrorSource(&uiNextScripted);
            CMVRendererGL::pclGetInstance()->CheckForErrors();
            return 0; // not reached
        });
        const TestSupport::SChildResult st = clChild.stWait();
        EXPECT_EQ(st.iExitStatus, -1) << c.strLines; // aborted
        EXPECT_EQ(st.strOut, c.strLines);
        EXPECT_NE(st.strErr.find("!assertion"), std::string::npos) << st.strErr;
    }
}

// Reads a matrix in GL's column-major order, so the translation is in elements 12 to 14.
std::vector<float> afMatrix(GLenum eWhich)
{
    std::vector<float> af(16);
    glGetFloatv(eWhich, af.data());
    return af;
}

TEST_F(RendererGL, WorldOperationsChangeTheModelViewWhateverTheMode)
{
    // Scales x and y by 2, so it cannot be mistaken for the identity if an operation lands on the
    // wrong matrix.
    const float afProjection[16] = {2, 0, 0, 0, 0, 2, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    m_clRenderer.LoadWorldIdentity();
    // Loading the projection before each world operation leaves GL in projection mode, so each of
    // them has to switch to the model-view itself.
    m_clRenderer.LoadProjectionMatrix(afProjection);
    m_clRenderer.ZRotateWorld(90);
    m_clRenderer.LoadProjectionMatrix(afProjection);
    m_clRenderer.TranslateWorld(3, 4);
    m_clRenderer.LoadProjectionMatrix(afProjection);
    m_clRenderer.TranslateWorld(0, 0, 5);
    const std::vector<float> afWorld = afMatrix(GL_MODELVIEW_MATRIX);
    // x now points along the former y axis; the translations are in the rotated frame.
    const float afExpected[16] = {0, 1, 0, 0, -1, 0, 0, 0, 0, 0, 1, 0, -4, 3, 5, 1};
    // After the turn the x axis is (0, 1) and the y axis (-1, 0). Moving by (3, 4) gives 3 * (0,
    // 1) + 4 * (-1, 0) = (-4, 3), and the last call adds z = 5.
    for (int i = 0; i < 16; ++i)
        EXPECT_NEAR(afWorld[i], afExpected[i], 1e-6) << i;
    EXPECT_EQ(afMatrix(GL_PROJECTION_MATRIX), std::vector<float>(afProjection, afProjection + 16));
    GLint iMode = 0;
    glGetIntegerv(GL_MATRIX_MODE, &iMode);
    EXPECT_EQ(iMode, GL_MODELVIEW); // that of the last operation

    m_clRenderer.LoadWorldMatrix(afProjection);
    EXPECT_EQ(afMatrix(GL_MODELVIEW_MATRIX), std::vector<float>(afProjection, afProjection + 16));
    m_clRenderer.LoadProjectionIdentity();
    EXPECT_EQ(afMatrix(GL_PROJECTION_MATRIX)[0], 1.0f);
    EXPECT_FALSE(m_clRenderer.CheckForErrors());
}

TEST_F(RendererGL, FrameStartClearsAndColoursAreOpaque)
{
    const float afField[] = {0.0f, 0.5f, 0.2f};
    m_clRenderer.PrepareForUpdate(afField);
    EXPECT_TRUE(glIsEnabled(GL_VERTEX_ARRAY));
    EXPECT_FALSE(glIsEnabled(GL_CULL_FACE));
    GLint iShade = 0;
    glGetIntegerv(GL_SHADE_MODEL, &iShade);
    EXPECT_EQ(iShade, GL_FLAT);
    // 0.5 * 255 = 127.5 is stored as 128, and 0.2 * 255 = 51.
    EXPECT_EQ(m_clBuffer.clReadImage().pixel(10, 10), qRgb(0, 128, 51));

    // An earlier translucent colour with blending on does not show through.
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glColor4f(0, 0, 1, 0.25f);
    const float afRed[] = {1, 0, 0};
    // Has to set alpha to 1 as well: with the 0.25 left over, the square would blend to about a
    // quarter red over the green field.
    m_clRenderer.SetColor(afRed);
    m_clRenderer.LoadWorldIdentity();
    m_clRenderer.LoadProjectionIdentity();
    const float afSquare[] = {-1, -1, 1, -1, 1, 1, -1, 1};
    // With both matrices at identity, -1 to 1 spans the whole buffer, so the pixel in the middle
    // is covered.
    m_clRenderer.SetXYVertexPointer(afSquare);
    m_clRenderer.DrawTriangleFan(0, 4);
    m_clRenderer.Flush();
    glDisable(GL_BLEND);
    EXPECT_EQ(m_clBuffer.clReadImage().pixel(32, 32), qRgb(255, 0, 0));
    EXPECT_FALSE(m_clRenderer.CheckForErrors());
}

TEST_F(RendererGL, IndexedTrianglesAndLinesDraw)
{
    const float afBlack[] = {0, 0, 0}, afWhite[] = {1, 1, 1};
    m_clRenderer.PrepareForUpdate(afBlack);
    m_clRenderer.LoadWorldIdentity();
    m_clRenderer.LoadProjectionIdentity();
    m_clRenderer.SetColor(afWhite);
    // Left half: two indexed triangles; a horizontal line across the right half.
    const float afVertices[] = {-1, -1, 0, -1, 0, 1, -1, 1, 0.1f, 0.5f, 1, 0.5f};
    const uint8_t aucIndices[] = {0, 1, 2, 2, 3, 0};
    m_clRenderer.SetXYVertexPointer(afVertices);
    m_clRenderer.DrawTriangles(aucIndices, 6);
    m_clRenderer.SetLineWidth(3);
    // Starts at vertex 4, the point (0.1, 0.5), in the same array. The height 0.5 falls at row
    // (0.5 + 1) / 2 * 64 = 48.
    m_clRenderer.DrawLines(4, 2);
    const QImage clImage = m_clBuffer.clReadImage(); // bottom-up: row 0 is the bottom of GL
    EXPECT_EQ(clImage.pixel(10, 10), qRgb(255, 255, 255));
    EXPECT_EQ(clImage.pixel(50, 10), qRgb(0, 0, 0));
    int iRows = 0;
    // Column 50 lies right of the triangles, so the white rows in it come from the line alone and
    // give its width.
    for (int y = 0; y < 64; ++y)
        iRows += clImage.pixel(50, y) == qRgb(255, 255, 255);
    EXPECT_EQ(iRows, 3);
    m_clRenderer.SetLineWidth(1);
    EXPECT_FALSE(m_clRenderer.CheckForErrors());
}

TEST_F(RendererGL, EveryDrawHasTheColourSetLast)
{
    const float afBlack[] = {0, 0, 0}, afRed[] = {1, 0, 0}, afGreen[] = {0, 1, 0}, afBlue[] = {0, 0, 1};
    m_clRenderer.PrepareForUpdate(afBlack);
    m_clRenderer.LoadWorldIdentity();
    m_clRenderer.LoadProjectionIdentity();
    // Three quarters of the picture from one array: two fans (the second from
    // vertex 4), and indexed triangles of vertices 8 to 11; then a line.
    const float afVertices[] = {-1, 0, 0, 0, 0, 1, -1, 1,  0, 0, 1, 0, 1, 1, 0, 1,
                                -1, -1, 0, -1, 0, 0, -1, 0, 0.1f, -0.5f, 1, -0.5f};
    // Indices count from the start of the array, not from the last vertex drawn.
    const uint8_t aucIndices[] = {8, 9, 10, 10, 11, 8};
    m_clRenderer.SetXYVertexPointer(afVertices);
    m_clRenderer.SetColor(afRed);
    m_clRenderer.DrawTriangleFan(0, 4);
    m_clRenderer.SetColor(afGreen);
    m_clRenderer.DrawTriangleFan(4, 4);
    m_clRenderer.SetColor(afBlue);
    m_clRenderer.DrawTriangles(aucIndices, 6);
    m_clRenderer.SetColor(afRed);
    m_clRenderer.SetLineWidth(3);
    m_clRenderer.DrawLines(12, 2);
    m_clRenderer.SetLineWidth(1);
    const QImage clImage = m_clBuffer.clReadImage(); // bottom-up
    // Each sample lies in a different quarter, so a draw made in a colour set before or after its
    // own would show. Row 48 is in the upper half, since the image is bottom-up.
    EXPECT_EQ(clImage.pixel(16, 48), qRgb(255, 0, 0));
    EXPECT_EQ(clImage.pixel(48, 48), qRgb(0, 255, 0));
    EXPECT_EQ(clImage.pixel(16, 16), qRgb(0, 0, 255));
    // The line at y = -0.5 runs through row 16. The sample at row 4 is in the same quarter but off
    // the line, and keeps the black of the clear.
    EXPECT_EQ(clImage.pixel(48, 16), qRgb(255, 0, 0));
    EXPECT_EQ(clImage.pixel(48, 4), qRgb(0, 0, 0));
    EXPECT_FALSE(m_clRenderer.CheckForErrors());
}

} // namespace
