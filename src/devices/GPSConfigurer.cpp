/*
 * Keeps an on/off flag and a rate for each sentence kind and has the family's vSendOutput send
 * them. The setters store first and send afterwards, so the command sees the new values, and a
 * rate change is sent even while the kind is off.
 */
#include "devices/GPSConfigurer.h"

#include "core/Shims.h"

namespace {

void vSleep(unsigned uiMilliseconds)
{
    Shims::Sleep(uiMilliseconds);
}

} // namespace

CGPSConfigurer::FnPause CGPSConfigurer::pfnPause = vSleep;

// A PRN outside 120-138 is ignored without notice, which keeps the index inside the array.
void CGPSConfigurer::SPRNMask::vSelect(int iPRN)
{
    if (iPRN >= I_FIRST_PRN && iPRN <= I_LAST_PRN)
        aucSelected[iPRN - I_FIRST_PRN] = 1;
}

bool CGPSConfigurer::SPRNMask::bSelected(int iPRN) const
{
    return iPRN >= I_FIRST_PRN && iPRN <= I_LAST_PRN && aucSelected[iPRN - I_FIRST_PRN] != 0;
}

int CGPSConfigurer::SPRNMask::iCount() const
{
    int iCount = 0;
    for (const unsigned char uc : aucSelected)
        iCount += uc != 0 ? 1 : 0;
    return iCount;
}

bool CGPSConfigurer::SPRNMask::bAutomatic() const
{
    const int iCount = this->iCount();
    return iCount == 0 || iCount == I_PRNS;
}

// iNth drops only on selected PRNs: with 122 and 131 selected, iNth 1 passes 122 and returns 131.
int CGPSConfigurer::SPRNMask::iNthSelected(int iNth) const
{
    for (int iPRN = I_FIRST_PRN; iPRN <= I_LAST_PRN; ++iPRN)
        if (bSelected(iPRN) && iNth-- == 0)
            return iPRN;
    return -1;
}

const char* CGPSConfigurer::pcSentenceName(ESentence eSentence)
{
    static const char* const s_apcNames[I_SENTENCES] = {"GPGGA", "GPGSA", "GPGSV", "GPVTG", "GPZDA"};
    return s_apcNames[eSentence];
}

void CGPSConfigurer::vSetOutput(ESentence eSentence, bool bOn)
{
    m_abOutput[eSentence] = bOn;
    vSendOutput(eSentence);
}

void CGPSConfigurer::vSetRate(ESentence eSentence, float fHz)
{
    m_afRate[eSentence] = fStoredRate(eSentence, fHz);
    vSetOutput(eSentence, m_abOutput[eSentence]);
}
