// Common interface of the receiver configurers: switch NMEA sentences on and
// off, set their rates (Hz) and set the differential source and the SBAS
// satellites (PRN 120-138). Each family's configurer turns these into its
// own commands on the serial port.
#pragma once

#include <cstddef>

class CGPSConfigurer {
public:
    static constexpr int I_FIRST_PRN = 120;
    static constexpr int I_LAST_PRN = 138;
    static constexpr int I_PRNS = I_LAST_PRN - I_FIRST_PRN + 1;

    // Byte (PRN - 120) non-zero when that PRN is selected. "Automatic" means
    // that all 19 or none are selected.
    struct SPRNMask {
        unsigned char aucSelected[I_PRNS] = {};

        void vSelect(int iPRN);
        bool bSelected(int iPRN) const;
        int iCount() const;
        bool bAutomatic() const;
        // The n-th (0 = lowest) selected PRN, -1 when there are fewer.
        int iNthSelected(int iNth) const;
    };

    // The sentence kinds, in the order the configuration sets them.
    enum ESentence { I_GGA, I_GSA, I_GSV, I_VTG, I_ZDA, I_SENTENCES };

    CGPSConfigurer() = default;
    virtual ~CGPSConfigurer() = default;
    CGPSConfigurer(const CGPSConfigurer&) = delete;
    CGPSConfigurer& operator=(const CGPSConfigurer&) = delete;

    // An output setter stores the flag and sends the kind's command; a rate
    // setter stores the rate (as the family takes it) and sends the kind's
    // command again with the stored flag.
    virtual void vSetGGAOutput(bool bOn) { vSetOutput(I_GGA, bOn); }
    virtual void vSetGGARate(float fHz) { vSetRate(I_GGA, fHz); }
    virtual void vSetGSAOutput(bool bOn) { vSetOutput(I_GSA, bOn); }
    virtual void vSetGSARate(float fHz) { vSetRate(I_GSA, fHz); }
    virtual void vSetGSVOutput(bool bOn) { vSetOutput(I_GSV, bOn); }
    virtual void vSetGSVRate(float fHz) { vSetRate(I_GSV, fHz); }
    virtual void vSetVTGOutput(bool bOn) { vSetOutput(I_VTG, bOn); }
    virtual void vSetVTGRate(float fHz) { vSetRate(I_VTG, fHz); }
    virtual void vSetZDAOutput(bool bOn) { vSetOutput(I_ZDA, bOn); }
    virtual void vSetZDARate(float fHz) { vSetRate(I_ZDA, fHz); }
    virtual void vSetDifferential(const SPRNMask& rstPRNs, bool bCorrections, bool bAllowType0) = 0;

    bool bOutput(ESentence eSentence) const { return m_abOutput[eSentence]; }
    float fRate(ESentence eSentence) const { return m_afRate[eSentence]; }
    // "GPGGA", "GPGSA", "GPGSV", "GPVTG", "GPZDA".
    static const char* pcSentenceName(ESentence eSentence);

    // Where the configurers pause between commands (milliseconds); tests put
    // a recorder here.
    using FnPause = void (*)(unsigned uiMilliseconds);
    static FnPause pfnPause;

protected:
    // Sends the kind's command for the stored flag and rate.
    virtual void vSendOutput(ESentence eSentence) = 0;
    // The rate stored for the one asked for (Hz).
    virtual float fStoredRate(ESentence, float fHz) const { return fHz; }
    static void vPause(unsigned uiMilliseconds) { pfnPause(uiMilliseconds); }

private:
    void vSetOutput(ESentence eSentence, bool bOn);
    void vSetRate(ESentence eSentence, float fHz);

    // Hz; at construction GGA and VTG 5, ZDA 0.2, GSA and GSV 1.
    float m_afRate[I_SENTENCES] = {5.0f, 1.0f, 1.0f, 5.0f, 0.2f};
    bool m_abOutput[I_SENTENCES] = {};
};
