// Finds which receiver family answers on an open serial port and makes the
// family's configurer.
//
// The probes, in this order, each while the family is still unknown: V1
// ("log version once" at 9600 and 19200 baud, answer "<OK"), JSeries
// ("$JAPP", answer "$>JAPP" within 3 s) and Novatel ("$PMCAG,004,908*5D",
// answer "$PMCAG,908"). A receiver that answers none is "Unknown" after
// about 5 s and gets the configurer that does nothing.
#pragma once

#include "devices/GpsDriverRecords.h"

#include <string>

class CComPort;
class CGPSConfigurer;

class CGPSDetector {
public:
    enum EGPSType {
        Novatel = 0,
        JSeries = 1,
        V1 = 2,
        Other = 3, // never the result of detection
        Unknown = 4,
        Uninitialized = 5,
    };

    // The port stays the caller's, open, and must outlive the detector.
    explicit CGPSDetector(CComPort& rclPort);

    // The family; probes only while it is still uninitialised, or when forced.
    EGPSType eDetect(bool bForce);
    // A new configurer for the detected family; the caller deletes it.
    CGPSConfigurer* pclCreateConfigurer();

    // "Novatel", "JSeries", "V1", "Other", "Unknown", "Uninitialized";
    // "BogusGPSType" for any other value.
    static const char* pcTypeName(EGPSType eType);
    static const char* pcReceiverTypeName(EGPSType eType) { return pcTypeName(eType); }
    // The GPS driver's code of a family (unknown for any other value).
    static EReceiverType eDriverReceiverType(EGPSType eType);

private:
    bool bProbeV1();
    bool bProbeV1Once();
    bool bProbeJSeries();
    bool bProbeNovatel();
    // Reads lines until one starts with the text (true) or the window since
    // the probe was written has passed, or the port failed.
    bool bListenForLine(const char* pcStart, int iWindowMs);
    // One line (LF-terminated, at most 200 bytes, 200 ms): its result code.
    int iReadLine(std::string* pstrLine);
    bool bWrite(const char* pcText);

    CComPort& m_rclPort;
    EGPSType m_eType;
};
