/*
 * Supplies the root's default answers for field objects, which a kind overrides where it has
 * something better, and the helpers shared by the kinds. The helpers move a single position and
 * copy text into a caller's buffer.
 */
#include "fielddata/GeoData.h"

#include "core/Txt.h"

#include <cstring>

namespace {

constexpr int I_TEXT_NO_INFO = 16176;

// Flag bits that describe the position itself; the others belong to the holder (0x80 hazard).
constexpr unsigned short I_POSITION_BITS = CPosition::BIT_HAVE_DATA | CPosition::BIT_HAVE_TIME;

} // namespace

int CGeoData::iGetAltitudeRange(double* /*pdRange*/)
{
    return I_RES_NO_ALTITUDE;
}

unsigned int CGeoData::uiGetID() const
{
    return 0;
}

unsigned int CGeoData::uiGetCountToWrite() const
{
    return uiGetCount();
}

void CGeoData::vGetInfoText(char* pcText, int iSize, const SDisplaySettings* /*pstDisplay*/,
                            const CGeoObjectSet* /*pclSet*/)
{
    CTxt clText;
    clText.vSetText(I_TEXT_NO_INFO);
    vCopyText(pcText, iSize, clText.pcGetText());
}

bool CGeoData::bGetLabelText(char* pcText, int iSize, const SDisplaySettings* /*pstDisplay*/)
{
    CTxt clText;
    clText.vSetText(I_TEXT_NO_INFO);
    vCopyText(pcText, iSize, clText.pcGetText());
    return true;
}

// Two objects of one class are not greater either way round, so they rank as equal.
bool CGeoData::operator>(const CGeoData& clOther) const
{
    return static_cast<int>(ucClass) > static_cast<int>(clOther.ucClass);
}

// The buffer is not even terminated here, so a caller must initialise it before asking an object
// that may lack a name.
void CGeoData::vGetAttribute(char* /*pcText*/, int /*iSize*/) const {}

void CGeoData::vSetAttribute(const char* /*pcText*/) {}

bool CGeoData::bMove(const CPosition& /*clFrom*/, const CPosition& /*clTo*/)
{
    return false;
}

bool CGeoData::operator==(const CGeoData& clOther) const
{
    return eState == clOther.eState && eMethod == clOther.eMethod && ucClass == clOther.ucClass &&
           ucFormat == clOther.ucFormat;
}

int CGeoData::iUpdateUTM(CPosition* pclPosition)
{
    CPosition::SUTMPos stUTM;
    return pclPosition->iGetUTMPos(&stUTM);
}

bool CGeoData::bMovePosition(const CPosition& clFrom, const CPosition& clTo, CPosition& rclPos)
{
    // Moving from (100, 200) to (103, 196) gives a delta of (-3, 4); subtracting it takes a
    // position at (50, 50) to (53, 46).
    const CPosition clDelta = clFrom - clTo;
    CPosition clMoved = rclPos - clDelta;

    // The moved position takes the time of day and altitude of clTo; its date stays 0.
    CPosition::SUTMPos stUTM;
    clTo.iGetUTMPos(&stUTM);
    stUTM.dEasting = clMoved.dEasting;
    stUTM.dNorthing = clMoved.dNorthing;
    clMoved.vSetUTMPos(&stUTM);
    CPosition::SLatLonPos stLatLon;
    // If the conversion to degrees fails, the move still goes ahead with the UTM values set above.
    if (clMoved.iGetLatLonPos(&stLatLon) == CPosition::I_RES_SUCCESS)
        clMoved.iSetLatLonPos(&stLatLon);

    // Without a difference rclPos stays wholly as it was, including its old time and altitude.
    if (!(clMoved != rclPos))
        return false;
    // The holder's own bits (the hazard mark) stay with the position.
    const unsigned short usHolderBits = rclPos.m_usBitFlags & static_cast<unsigned short>(~I_POSITION_BITS);
    rclPos = clMoved;
    rclPos.m_usBitFlags |= usHolderBits;
    return true;
}

bool CGeoData::bInterruptRequested()
{
    return false;
}

unsigned char CGeoData::ucGetGlobalUTMZone()
{
    return static_cast<unsigned char>(CPosition::iUTMZONE);
}

unsigned char CGeoData::ucGetGlobalHemisphere()
{
    return static_cast<unsigned char>(CPosition::iHEMISPHERE);
}

void CGeoData::vCopyText(char* pcText, int iSize, const char* pcSource)
{
    if (pcText == nullptr || iSize <= 0)
        return;
    // Follows the size check because a size of 0 would wrap round to a huge limit. A size of 5
    // leaves room for 4 characters, so "boundary" is cut to "boun"; a null source gives an empty
    // text.
    const size_t uiMax = static_cast<size_t>(iSize) - 1;
    size_t uiLength = pcSource != nullptr ? std::strlen(pcSource) : 0;
    if (uiLength > uiMax)
        uiLength = uiMax;
    if (uiLength > 0)
        std::memcpy(pcText, pcSource, uiLength);
    pcText[uiLength] = '\0';
    // The buffer's last byte is written even for a short text, so iSize must not exceed the real
    // buffer size.
    pcText[uiMax] = '\0';
}
