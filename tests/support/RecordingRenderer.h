// A renderer for tests of code that draws through IMVBaseRenderer: it draws
// nothing and records every call in order, with its arguments, and for each
// draw the vertices it was given (copied from the current vertex pointer)
// and the colour and line width set at that moment.
//
//   CRecordingRenderer clRec;
//   clLayer.Draw(&clView, &clRec);
//   EXPECT_EQ(clRec.astrNames(), (std::vector<std::string>{"LoadProjectionMatrix", ...}));
//   const SRendererCall& st = clRec.stCall("DrawTriangleFan"); // the first one
#pragma once

#include "mapview/MVBaseRenderer.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

namespace TestSupport {

struct SRendererCall {
    std::string strName;
    // Scalar arguments in order (start and count of a draw, the width, the
    // angle, the translation); a matrix load holds its 16 floats, SetColor its 3.
    std::vector<float> afArgs;
    // Draws: the vertices used, in drawing order (for an indexed draw the
    // vertex at each index), 2 or 3 floats each.
    std::vector<float> afVertices;
    int iVertexSize = 0;              // 2 or 3 for draws, else 0
    std::vector<uint8_t> aucIndices;  // indexed draws
    std::array<float, 3> afColour{};  // colour in force at a draw
    float fLineWidth = 1.0f;          // line width in force at a draw
};

class CRecordingRenderer : public IMVBaseRenderer {
public:
    std::vector<SRendererCall> astCalls;
    bool bCheckResult = false; // what CheckForErrors returns

    void LoadWorldMatrix(const float* mat) override { vAdd("LoadWorldMatrix", std::vector<float>(mat, mat + 16)); }
    void LoadWorldIdentity() override { vAdd("LoadWorldIdentity", {}); }
    void LoadProjectionMatrix(const float* mat) override
    {
        vAdd("LoadProjectionMatrix", std::vector<float>(mat, mat + 16));
    }
    void LoadProjectionIdentity() override { vAdd("LoadProjectionIdentity", {}); }
    void SetColor(const float* clr) override
    {
        m_afColour = {clr[0], clr[1], clr[2]};
        vAdd("SetColor", {clr[0], clr[1], clr[2]});
    }
    void SetLineWidth(float lineWidth) override
    {
        m_fLineWidth = lineWidth;
        vAdd("SetLineWidth", {lineWidth});
    }
    void TranslateWorld(float x, float y) override { vAdd("TranslateWorld", {x, y}); }
    void TranslateWorld(float x, float y, float z) override { vAdd("TranslateWorld", {x, y, z}); }
    void ZRotateWorld(float degrees) override { vAdd("ZRotateWorld", {degrees}); }
    void SetXYVertexPointer(const float* vertices) override
    {
        m_pfVertices = vertices;
        m_iVertexSize = 2;
        vAdd("SetXYVertexPointer", {});
    }
    void SetXYZVertexPointer(const float* vertices) override
    {
        m_pfVertices = vertices;
        m_iVertexSize = 3;
        vAdd("SetXYZVertexPointer", {});
    }
    void DrawTriangleFan(int start, int count) override { vDraw("DrawTriangleFan", start, count); }
    void DrawTriangles(int start, int count) override { vDraw("DrawTriangles", start, count); }
    void DrawTriangles(const uint8_t* indices, int count) override
    {
        SRendererCall& st = stDraw("DrawTriangles", {static_cast<float>(count)});
        st.aucIndices.assign(indices, indices + count);
        for (uint8_t uc : st.aucIndices)
            vCopyVertex(st, uc);
    }
    void DrawLineLoop(int start, int count) override { vDraw("DrawLineLoop", start, count); }
    void DrawLineStrip(int start, int count) override { vDraw("DrawLineStrip", start, count); }
    void DrawLines(int start, int count) override { vDraw("DrawLines", start, count); }
    bool CheckForErrors() override
    {
        vAdd("CheckForErrors", {});
        return bCheckResult;
    }

    void vClear() { astCalls.clear(); }

    std::vector<std::string> astrNames() const
    {
        std::vector<std::string> astr;
        for (const SRendererCall& st : astCalls)
            astr.push_back(st.strName);
        return astr;
    }
    size_t uiCount(const std::string& strName) const
    {
        return static_cast<size_t>(std::count_if(astCalls.begin(), astCalls.end(),
                                                 [&](const SRendererCall& st) { return st.strName == strName; }));
    }
    // The n-th call of that name (0 = the first); throws when there is none.
    const SRendererCall& stCall(const std::string& strName, size_t n = 0) const
    {
        for (const SRendererCall& st : astCalls)
            if (st.strName == strName && n-- == 0)
                return st;
        throw std::out_of_range("no call " + strName);
    }
    // Every draw call (names beginning with "Draw"), in order.
    std::vector<SRendererCall> astDraws() const
    {
        std::vector<SRendererCall> ast;
        for (const SRendererCall& st : astCalls)
            if (st.strName.compare(0, 4, "Draw") == 0)
                ast.push_back(st);
        return ast;
    }

private:
    SRendererCall& vAdd(const char* pcName, std::vector<float> afArgs)
    {
        SRendererCall st;
        st.strName = pcName;
        st.afArgs = std::move(afArgs);
        astCalls.push_back(std::move(st));
        return astCalls.back();
    }
    SRendererCall& stDraw(const char* pcName, std::vector<float> afArgs)
    {
        SRendererCall& st = vAdd(pcName, std::move(afArgs));
        st.iVertexSize = m_iVertexSize;
        st.afColour = m_afColour;
        st.fLineWidth = m_fLineWidth;
        return st;
    }
    void vDraw(const char* pcName, int start, int count)
    {
        SRendererCall& st = stDraw(pcName, {static_cast<float>(start), static_cast<float>(count)});
        for (int i = start; i < start + count; ++i)
            vCopyVertex(st, i);
    }
    void vCopyVertex(SRendererCall& st, int i)
    {
        if (m_pfVertices == nullptr)
            return;
        const float* pf = m_pfVertices + static_cast<size_t>(i) * static_cast<size_t>(m_iVertexSize);
        st.afVertices.insert(st.afVertices.end(), pf, pf + m_iVertexSize);
    }

    const float* m_pfVertices = nullptr;
    int m_iVertexSize = 2;
    std::array<float, 3> m_afColour{};
    float m_fLineWidth = 1.0f;
};

} // namespace TestSupport
