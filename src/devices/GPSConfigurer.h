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

    CGPSConfigurer() = default;
    virtual ~CGPSConfigurer() = default;
    CGPSConfigurer(const CGPSConfigurer&) = delete;
    CGPSConfigurer& operator=(const CGPSConfigurer&) = delete;

    virtual void vSetGGAOutput(bool bOn) = 0;
    virtual void vSetGGARate(float fHz) = 0;
    virtual void vSetGSAOutput(bool bOn) = 0;
    virtual void vSetGSARate(float fHz) = 0;
    virtual void vSetGSVOutput(bool bOn) = 0;
    virtual void vSetGSVRate(float fHz) = 0;
    virtual void vSetVTGOutput(bool bOn) = 0;
    virtual void vSetVTGRate(float fHz) = 0;
    virtual void vSetZDAOutput(bool bOn) = 0;
    virtual void vSetZDARate(float fHz) = 0;
    virtual void vSetDifferential(const SPRNMask& rstPRNs, bool bCorrections, bool bAllowType0) = 0;

    // Where the configurers pause between commands (milliseconds); tests put
    // a recorder here.
    using FnPause = void (*)(unsigned uiMilliseconds);
    static FnPause pfnPause;

protected:
    static void vPause(unsigned uiMilliseconds) { pfnPause(uiMilliseconds); }

    float m_fGGARate = 5.0f;
    float m_fVTGRate = 5.0f;
    float m_fZDARate = 0.2f;
    float m_fGSVRate = 1.0f;
    float m_fGSARate = 1.0f;
    bool m_bGGAOutput = false;
    bool m_bVTGOutput = false;
    bool m_bZDAOutput = false;
    bool m_bGSVOutput = false;
    bool m_bGSAOutput = false;
};
