/*
 * Holds one position and an owned name, and answers for them with extents, altitude range, count
 * and distance. The name lives in a new[] buffer, null when there is none, which pcCopyBounded
 * fills, so copying and assigning give each object a buffer of its own. vSetPosition closes the
 * point, and the state decides what the count and the altitude range answer.
 */
#include "fielddata/AgPointBase.h"

#include <cassert>
#include <cmath>
#include <cstring>

CAgPointBase::CAgPointBase(const CAgPointBase& clOther)
    : CGeoData(clOther),
      clPosition(clOther.clPosition),
      pcAttribute(pcCopyBounded(clOther.pcAttribute, I_MAX_ATTRIBUTE - 1))
{
}

CAgPointBase& CAgPointBase::operator=(const CAgPointBase& clOther)
{
    if (this == &clOther)
        return *this;
    CGeoData::operator=(clOther);
    clPosition = clOther.clPosition;
    // The new copy is made before the old name is freed, so a failed allocation leaves pcAttribute
    // valid.
    char* pcNew = pcCopyBounded(clOther.pcAttribute, I_MAX_ATTRIBUTE - 1);
    delete[] pcAttribute;
    pcAttribute = pcNew;
    return *this;
}

CAgPointBase::~CAgPointBase()
{
    delete[] pcAttribute;
}

void CAgPointBase::vSetPosition(const CPosition& clNew)
{
    clPosition = clNew;
    // Runs on the stored copy, since clNew is const.
    iUpdateUTM(&clPosition);
    eState = I_DATA_CLOSED;
}

double CAgPointBase::dGetDist(double dEasting, double dNorthing) const
{
    const double dX = clPosition.dEasting - dEasting;
    const double dY = clPosition.dNorthing - dNorthing;
    return std::sqrt(dX * dX + dY * dY);
}

bool CAgPointBase::operator==(const CAgPointBase& clOther) const
{
    return clPosition == clOther.clPosition;
}

void CAgPointBase::vGetExtents(SExtents* pstExtents, int iMode) const
{
    assert(I_DATA_NONE != eState);
    if (iMode == I_EXTENTS_LATLON) {
        pstExtents->dTop = pstExtents->dBottom = clPosition.dGetLatitude();
        pstExtents->dLeft = pstExtents->dRight = clPosition.dGetLongitude();
        return;
    }
    pstExtents->dTop = pstExtents->dBottom = clPosition.dNorthing;
    pstExtents->dLeft = pstExtents->dRight = clPosition.dEasting;
}

int CAgPointBase::iGetAltitudeRange(double* pdRange)
{
    if (eState == I_DATA_NONE)
        return I_RES_NO_ALTITUDE;
    pdRange[0] = clPosition.fAltitude;
    pdRange[1] = clPosition.fAltitude;
    return I_RES_SUCCESS;
}

unsigned int CAgPointBase::uiGetID() const
{
    return 0;
}

unsigned int CAgPointBase::uiGetCount() const
{
    return eState != I_DATA_NONE ? 1 : 0;
}

void CAgPointBase::vGetAttribute(char* pcText, int iSize) const
{
    vCopyText(pcText, iSize, pcAttribute != nullptr ? pcAttribute : "");
}

void CAgPointBase::vSetAttribute(const char* pcText)
{
    const size_t iSize = pcText != nullptr ? std::strlen(pcText) : 0; // code passes at most 281 characters
    assert(static_cast<size_t>(I_MAX_ATTRIBUTE) > iSize);
    // Copied before the old buffer is freed, so pcText may point into the point's own name.
    char* pcNew = pcCopyBounded(pcText, I_MAX_ATTRIBUTE - 1);
    delete[] pcAttribute;
    pcAttribute = pcNew;
}

int CAgPointBase::iLoad(char* /*pcLine*/)
{
    return I_RES_BAD_START;
}

const char* CAgPointBase::pcGetAttribute() const
{
    return pcAttribute;
}

// Changes made through this pointer bypass vSetPosition: neither the UTM form nor eState follows
// them.
CPosition* CAgPointBase::pclGetPosition()
{
    return &clPosition;
}

// The caller owns the result and frees it with delete[]. With uiMax 281, a text of 300 characters
// gives a buffer of 282 bytes, the terminator included.
char* CAgPointBase::pcCopyBounded(const char* pcText, size_t uiMax)
{
    if (pcText == nullptr || pcText[0] == '\0')
        return nullptr;
    size_t uiLength = std::strlen(pcText);
    if (uiLength > uiMax)
        uiLength = uiMax;
    char* pcCopy = new char[uiLength + 1];
    std::memcpy(pcCopy, pcText, uiLength);
    pcCopy[uiLength] = '\0';
    return pcCopy;
}
