// The adaptive curve's records in the guideline file: header, the recorded
// first pass, the vertices of the right then the left guide line, end record.
#include "fielddata/GuideAdaptiveCurve.h"

#include "core/AgFile.h"
#include "core/Define.h"
#include "core/GPSPosition.h"
#include "core/NumericLocale.h"

#include <cassert>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <iostream>

namespace {

using CompGeom::StripTree::CLeafIterator;

// Turns the curve into text records and back. Writing needs a closed data set with both guide
// lines; a failed header, vertex or end record is remembered in m_iWriteResult while the steps
// after it still run. Reading replays the first-pass positions through vAddElement, as if they
// were being driven, but rebuilds the two guide lines straight from their stored vertices instead
// of offsetting the pass again. A block that reads back in full leaves the curve Ended, so the
// next position update latches.
constexpr const char* I_KEY_HEADER = "$SAC__";
constexpr const char* I_KEY_HEADER_UNCORRECTED = "$SAC_U";
constexpr const char* I_KEY_MASTER = "$AM___";
constexpr const char* I_KEY_RIGHT = "$AR___";
constexpr const char* I_KEY_LEFT = "$AL___";
constexpr const char* I_KEY_END = "$EAC__";
// Object number, width, left passes, right passes, an ignored number and the active flag; the
// quoted text that closes the header is not counted.
constexpr int I_HEADER_FIELDS = 6;

} // namespace

void CGuideAdaptiveCurve::vWriteStart(CAgFile* pclFile)
{
    assert(pclFile);
    char acLine[CDefine::I_MAXLENGTH];
    {
        // With a decimal comma a width of 12.5 would go out as 12,50000 and read back as two
        // fields.
        CNumericLocale clLocale;
        std::snprintf(acLine, sizeof acLine, "%s,%d,%6.5f,%ld,%ld,%ld,%d,\"%s\"",
                      ucFormat > 2 ? I_KEY_HEADER : I_KEY_HEADER_UNCORRECTED, static_cast<int>(uiID), m_dBoomWidth,
                      m_lLeftPasses, m_lRightPasses, 0L, m_bActive ? 1 : 0, "");
    }
    if (pclFile->iPutString(acLine, true) != CFileBase::I_RES_SUCCESS && m_iWriteResult == I_RES_SUCCESS)
        m_iWriteResult = CFileBase::I_RES_WRITE_FAILED;
}

// The position does not tell which line it belongs to: m_bWriteRight, set by iWriteToFile around
// the right line, chooses the keyword.
void CGuideAdaptiveCurve::vWriteElement(CAgFile* pclFile, CPosition* pclPosition)
{
    assert(pclFile);
    CPosition::SLatLonPos stLL;
    pclPosition->iGetLatLonPos(&stLL);
    char acTail[32];
    std::snprintf(acTail, sizeof acTail, ",%d", static_cast<int>(uiID));
    const int iResult = pclFile->iPutKeyedPosStringFaster(m_bWriteRight ? I_KEY_RIGHT : I_KEY_LEFT, &stLL, acTail);
    if (iResult != CAgFile::I_RES_SUCCESS && m_iWriteResult == I_RES_SUCCESS)
        m_iWriteResult = iResult;
}

// Writes the positions the simplifier kept. A failure does not stop the loop and is not entered in
// m_iWriteResult; the caller learns of it only from the return value.
int CGuideAdaptiveCurve::iWriteMiddle(CAgFile* pclFile)
{
    assert(pclFile);
    char acTail[32];
    std::snprintf(acTail, sizeof acTail, ",%d", static_cast<int>(uiID));
    int iLast = I_RES_SUCCESS;
    for (const SListElement& stElement : *this) {
        CPosition::SLatLonPos stLL;
        stElement.clPosition.iGetLatLonPos(&stLL);
        const int iResult = pclFile->iPutKeyedPosStringFaster(I_KEY_MASTER, &stLL, acTail);
        if (iResult != CAgFile::I_RES_SUCCESS)
            iLast = iResult;
    }
    return iLast;
}

// Guide-line vertices are bare plane points, so altitude and time are borrowed; with an empty
// position list the constructor's values stay.
CPosition CGuideAdaptiveCurve::clVertexPosition(const xy& p) const
{
    CPosition clVertex(p.x, p.y, -1, -1);
    if (pstFirst != nullptr) {
        clVertex.fAltitude = pstFirst->clPosition.fAltitude;
        clVertex.iMsOfDay = pstFirst->clPosition.iMsOfDay;
        clVertex.iYYDDD = pstFirst->clPosition.iYYDDD;
    }
    return clVertex;
}

// Neighbouring leaves share a vertex, so the start of the first chord is written once and then the
// end of each chord: three leaves give four records. The result covers the whole write so far, not
// this line alone.
int CGuideAdaptiveCurve::iWriteLine(CAgFile* pclFile, const CStripTreeGuidance& clLine)
{
    bool bFirst = true;
    for (CLeafIterator it(&clLine, 0.0); it != CLeafIterator::clEnd(); ++it) {
        if (bFirst) {
            CPosition clStart = clVertexPosition(it->stChord().p0);
            vWriteElement(pclFile, &clStart);
            bFirst = false;
        }
        CPosition clVertex = clVertexPosition(it->stChord().p1);
        vWriteElement(pclFile, &clVertex);
    }
    return m_iWriteResult;
}

int CGuideAdaptiveCurve::iWriteToFile(CAgFile* pclFile)
{
    assert(pclFile);
    assert(CAgFile::I_RES_ALREADY_OPEN == pclFile->CBasicFile::iOpen(CFileBase::Write));
    // eState is the data set's state, separate from the curve's m_eState.
    if (eState != I_DATA_CLOSED || !m_pclLeft || !m_pclRight)
        return I_RES_NO_ELEMENT;
    // A line that did not reach the file is reported, not passed over: the
    // first failure is the result.
    m_iWriteResult = I_RES_SUCCESS;
    vWriteStart(pclFile);
    const int iMiddle = iWriteMiddle(pclFile);
    // A failed first-pass record ends the write here, before the guide lines and the end record; a
    // failed vertex is only remembered.
    if (iMiddle != I_RES_SUCCESS)
        return iMiddle;
    // The flag must be back at 0 before the left line, or its vertices would be written, and later
    // read, as right ones.
    m_bWriteRight = 1;
    iWriteLine(pclFile, *m_pclRight);
    m_bWriteRight = 0;
    iWriteLine(pclFile, *m_pclLeft);
    char acLine[32];
    std::snprintf(acLine, sizeof acLine, "%s,%d", I_KEY_END, static_cast<int>(uiID));
    if (pclFile->iPutString(acLine, true) != CFileBase::I_RES_SUCCESS && m_iWriteResult == I_RES_SUCCESS)
        m_iWriteResult = CFileBase::I_RES_WRITE_FAILED;
    return m_iWriteResult;
}

int CGuideAdaptiveCurve::iGetFromFile(CAgFile* pclFile)
{
    assert(pclFile);
    char acLine[CDefine::I_MAXLENGTH];
    if (pclFile->iGetString(acLine, CDefine::I_MAXLENGTH) != CFileBase::I_RES_SUCCESS) {
        vRemoveAll();
        return CFileBase::I_RES_BAD_RECORD;
    }

    // Both header keywords ("$SAC__", "$SAC_U") are taken; the format level stays.
    int aiField[4] = {0, 0, 0, 0}; // object number, left passes, right passes, ignored
    int iActive = 0;
    double dWidth = 0.0;
    int iFields = 0;
    // The fields start at offset 7, past the six-character keyword and its comma; the length test
    // keeps that offset inside the string.
    if (std::strncmp(acLine, "$SAC", 4) == 0 && std::strlen(acLine) > 9) {
        CNumericLocale clLocale;
        iFields = std::sscanf(acLine + 7, "%d,%lf,%d,%d,%d,%d", &aiField[0], &dWidth, &aiField[1], &aiField[2],
                              &aiField[3], &iActive);
    }
    if (iFields >= 2)
        m_dBoomWidth = dWidth;
    if (iFields >= 3)
        m_lLeftPasses = aiField[1];
    if (iFields >= 4)
        m_lRightPasses = aiField[2];
    // The first pass's positions go through the recording step, which needs a
    // width: a header without one is refused like one that does not parse.
    if (iFields < I_HEADER_FIELDS || !std::isfinite(dWidth) || !(dWidth > 0.0)) {
        std::cerr << "$PVLT,DBG,adaptive curve: header refused: " << acLine << std::endl;
        return CFileBase::I_RES_CANT_READ;
    }
    vSetID(static_cast<unsigned int>(aiField[0]));
    // Must come before the position records, whose recording step uses the width. The end trim
    // follows from it too: 3 m gives max(3 * 3, 1.5) = 9 m.
    vSetBoomWidth(dWidth);
    m_bActive = iActive != 0;

    std::vector<xy> clLeft, clRight;
    bool bHaveMaster = false, bHaveLeft = false, bHaveRight = false;
    int iParseResult = I_RES_SUCCESS;
    // The end of the file stops the loop just as the end record does; what was collected by then
    // is judged below.
    while (pclFile->iGetString(acLine, CDefine::I_MAXLENGTH) == CFileBase::I_RES_SUCCESS &&
           std::strncmp(acLine, "$EAC", 4) != 0) {
        char acKeyword[CDefine::I_KEY_SIZE] = {};
        CPosition::SLatLonPos stLL;
        iParseResult = CAgFile::iGetKeyedPosStringFaster(acLine, acKeyword, &stLL, nullptr);
        // A point at 0, 0, 0 is the writer's "no position", written without coordinates.
        if (iParseResult == CFileBase::I_RES_SUCCESS &&
            (!CPosition::bLatLonUsable(stLL) || !CPosition::bNearFrame(stLL.dLongitude) ||
             CGPSPosition::bIsUnreal(&stLL)))
            iParseResult = CFileBase::I_RES_BAD_RECORD;
        if (iParseResult != CFileBase::I_RES_SUCCESS) {
            std::cerr << "$PVLT,DBG,adaptive curve: position record refused: " << acLine << std::endl;
            break;
        }
        CPosition clPosition(&stLL);
        switch (acKeyword[2]) {
        case 'M':
            bHaveMaster = true;
            // vAddElement takes positions only while Recording, so the state is set ahead of the
            // call.
            m_eState = Recording;
            vAddElement(&clPosition);
            break;
        case 'L':
            bHaveLeft = true;
            clLeft.push_back(xy(clPosition.dEasting, clPosition.dNorthing));
            break;
        default:
            bHaveRight = true;
            clRight.push_back(xy(clPosition.dEasting, clPosition.dNorthing));
            break;
        }
    }

    // Read back with tolerance 0, every stored vertex stays a vertex.
    int iResult = I_RES_SUCCESS;
    // One segment takes two vertices, so a shorter list cannot form a line.
    if (clLeft.size() < 2 || clRight.size() < 2) {
        iResult = CFileBase::I_RES_CANT_READ;
    } else {
        m_pclLeft = std::make_unique<CStripTreeGuidance>(clLeft.data(), clLeft.data() + clLeft.size(), 0.0);
        m_pclRight = std::make_unique<CStripTreeGuidance>(clRight.data(), clRight.data() + clRight.size(), 0.0);
        m_uiGuideCount = m_pclLeft->uiLeafCount() + m_pclRight->uiLeafCount();
        m_eState = Ended;
    }
    // A refused record outweighs a line that is too short: the loop stopped at that record, so the
    // short line may only be its consequence.
    if (iParseResult != I_RES_SUCCESS)
        iResult = iParseResult;
    // A missing group overrides both results above: the curve is emptied and the block reported as
    // a bad record.
    if (!bHaveMaster || !bHaveLeft || !bHaveRight) {
        std::cerr << "$PVLT,DBG,adaptive curve " << uiID << ": block without its pass or a guide line" << std::endl;
        vRemoveAll();
        return CFileBase::I_RES_BAD_RECORD;
    }
    if (iResult != I_RES_SUCCESS) {
        std::cerr << "$PVLT,DBG,adaptive curve " << uiID << ": block refused, " << iResult << std::endl;
        return iResult;
    }

    m_eState = Ended;
    // iWriteToFile refuses a data set that is not closed, so without this a curve read back could
    // not be saved again.
    eState = I_DATA_CLOSED;
    // Replaying the first pass also filled the track; it is emptied so that the next pass does not
    // continue from it.
    m_clRawData.clear();
    clFlushPositions();
    m_bNewPass = true;
    m_pclRight->vDump(0);
    m_pclLeft->vDump(0);
    return I_RES_SUCCESS;
}
