// Test helpers for the field objects: positions near the frame's origin,
// polygons from corner lists and keyed files written or loaded in one go.
#pragma once

#include "core/GMFile.h"
#include "core/Position.h"
#include "fielddata/GeoObjectSet.h"
#include "fielddata/GuidanceUtil.h"
#include "fielddata/Polygon.h"

#include <cmath>
#include <string>
#include <utility>
#include <vector>

namespace FieldFixtures {

// Whole metres, so that areas of integer corners are exact in doubles.
constexpr double D_E0 = 500000.0;
constexpr double D_N0 = 5540000.0;

inline CPosition clAt(double dX, double dY)
{
    return CPosition(D_E0 + dX, D_N0 + dY, -1, -1);
}

using Corners = std::vector<std::pair<double, double>>;

// Adds the corners (metres from the origin) and, unless bOpen, closes.
template <typename TPolygon>
void vFill(TPolygon& clPolygon, const Corners& astCorners, bool bOpen = false)
{
    for (const auto& st : astCorners) {
        CPosition cl = clAt(st.first, st.second);
        clPolygon.vAddElement(&cl);
    }
    if (!bOpen)
        clPolygon.vClose();
}

// Corners every dStep metres along the closed outline of the given corners.
inline Corners astDensify(const Corners& astCorners, double dStep)
{
    Corners ast;
    for (size_t i = 0; i < astCorners.size(); ++i) {
        const auto& a = astCorners[i];
        const auto& b = astCorners[(i + 1) % astCorners.size()];
        const double dX = b.first - a.first, dY = b.second - a.second;
        const double dLength = std::sqrt(dX * dX + dY * dY);
        const int iSteps = static_cast<int>(std::round(dLength / dStep));
        for (int k = 0; k < iSteps; ++k)
            ast.emplace_back(a.first + dX * k / iSteps, a.second + dY * k / iSteps);
    }
    return ast;
}

// A keyed file of the type with the lines in its data block.
inline void vWriteDataFile(const std::string& strPath, int iType, const std::vector<std::string>& astLines)
{
    CGMFile clFile(strPath.c_str(), iType);
    clFile.iCreate();
    clFile.iOpen(CGMFile::Write);
    clFile.iPutStartData();
    for (const std::string& str : astLines)
        clFile.iPutString(str.c_str(), true);
    clFile.iPutEndData();
    clFile.iClose();
}

// Writes the whole set into a new file; answers the set's write result.
inline int iSaveSet(const std::string& strPath, int iType, const CGeoObjectSet& clSet)
{
    CGMFile clFile(strPath.c_str(), iType);
    clFile.iCreate();
    clFile.iOpen(CGMFile::Write);
    clFile.iPutStartData();
    const int iResult = clSet.iWriteToFile(&clFile, 0, nullptr, nullptr);
    clFile.iPutEndData();
    clFile.iClose();
    return iResult;
}

inline int iLoadSet(const std::string& strPath, int iType, CGeoObjectSet* pclSet,
                    CGeoObjectSet::SFileErrorInfo* pstError = nullptr)
{
    CGMFile clFile(strPath.c_str(), iType);
    return Guidance::iLoadObjectSet(&clFile, pclSet, pstError);
}

// Same vertices in the same order, within what a file keeps (7 decimals of a degree).
inline bool bSameVertices(const CPolygon& a, const CPolygon& b, double dTolerance = 0.02)
{
    if (a.uiCount != b.uiCount)
        return false;
    const CGeoDataSet::SListElement* pa = a.pstFirst;
    const CGeoDataSet::SListElement* pb = b.pstFirst;
    for (; pa != nullptr && pb != nullptr; pa = pa->pstNext, pb = pb->pstNext) {
        if (std::fabs(pa->clPosition.dEasting - pb->clPosition.dEasting) > dTolerance ||
            std::fabs(pa->clPosition.dNorthing - pb->clPosition.dNorthing) > dTolerance ||
            pa->clPosition.m_usBitFlags != pb->clPosition.m_usBitFlags)
            return false;
    }
    return true;
}

} // namespace FieldFixtures
