// The recording renderer that the layer and coverage tests read.
#include "RecordingRenderer.h"

#include <gtest/gtest.h>

namespace {

TEST(RecordingRenderer, RecordsCallsVerticesAndTheColourInForce)
{
    TestSupport::CRecordingRenderer clRec;
    const float afRed[] = {1, 0, 0};
    const float afXY[] = {0, 0, 1, 0, 1, 1, 0, 1};
    const float afXYZ[] = {0, 0, 0, 5, 5, 5, 9, 9, 9};
    const uint8_t aucIndices[] = {2, 0, 1};
    clRec.SetColor(afRed);
    clRec.SetLineWidth(3);
    clRec.SetXYVertexPointer(afXY);
    // Starts at vertex 1 and takes 3, so the record must hold (1,0), (1,1) and (0,1), with the
    // pair before the start left out.
    clRec.DrawTriangleFan(1, 3);
    clRec.SetXYZVertexPointer(afXYZ);
    // The indices 2, 0, 1 are kept as given, while the vertices are looked up through them: the 9s
    // first, then the 0s, then the 5s.
    clRec.DrawTriangles(aucIndices, 3);
    clRec.TranslateWorld(4, 5);
    EXPECT_FALSE(clRec.CheckForErrors());

    // The error check is logged like the other calls, so it has to run before this comparison.
    EXPECT_EQ(clRec.astrNames(), (std::vector<std::string>{"SetColor", "SetLineWidth", "SetXYVertexPointer",
                                                           "DrawTriangleFan", "SetXYZVertexPointer", "DrawTriangles",
                                                           "TranslateWorld", "CheckForErrors"}));
    const TestSupport::SRendererCall& stFan = clRec.stCall("DrawTriangleFan");
    EXPECT_EQ(stFan.afArgs, (std::vector<float>{1, 3}));
    EXPECT_EQ(stFan.afVertices, (std::vector<float>{1, 0, 1, 1, 0, 1}));
    EXPECT_EQ(stFan.iVertexSize, 2);
    EXPECT_EQ(stFan.afColour, (std::array<float, 3>{1, 0, 0}));
    EXPECT_EQ(stFan.fLineWidth, 3.0f);
    const TestSupport::SRendererCall& stIndexed = clRec.stCall("DrawTriangles");
    EXPECT_EQ(stIndexed.aucIndices, (std::vector<uint8_t>{2, 0, 1}));
    EXPECT_EQ(stIndexed.afVertices, (std::vector<float>{9, 9, 9, 0, 0, 0, 5, 5, 5}));
    EXPECT_EQ(clRec.astDraws().size(), 2u);
    EXPECT_EQ(clRec.uiCount("TranslateWorld"), 1u);
    // Asking for a call that was never made throws instead of giving an empty record, so a test
    // cannot read one by mistake.
    EXPECT_THROW(clRec.stCall("DrawLines"), std::out_of_range);
}

} // namespace
