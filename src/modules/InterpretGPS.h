// Front end of a GPS receiver on a serial port: sentence framing state, the
// current and previous fix, satellite tables and the fix-interval history.
// CReceiver (Receiver.h) reads and decodes the sentences.
#pragma once

#include <memory>

#include "core/GPSPosition.h"

class CComPort;
class CSeries;

class CInterpretGPS {
public:
    // Sentence types.
    enum {
        I_TYPE_NONE = 0,
        I_TYPE_GGA = 1,
        I_TYPE_RRE = 2,
        I_TYPE_SAT = 3,
        I_TYPE_ZDA = 4,
        I_TYPE_MSG = 5,
        I_TYPE_VTG = 6,
        I_TYPE_VLB = 7,
        I_TYPE_VLT = 8,
        I_TYPE_ALL = 9
    };
    // Result codes.
    enum {
        I_RES_NO_SENTENCE = 300, // none complete, bad checksum or failed decoding
        I_RES_SENTENCE = 301,
        I_RES_FAILED = 900
    };
    static const int I_MAX_SATELLITES = 32;
    static const int I_SENTENCE_SIZE = 4000;
    static const int I_DEFAULT_BAUD = 9600;

    // One satellite of $GPMSG.
    struct SSatellite {
        int iNumber = 0;
        double dFirst = 0.0;
        double dSecond = 0.0;
    };
    // One satellite of $PASHR,SAT.
    struct SSatelliteStatus {
        int iNumber = 0;
        int iAzimuth = 0;
        int iElevation = 0;
        int iSignalToNoise = 0;
        char cStatus = 0;
        const SSatellite* pstMessage = nullptr; // the $GPMSG entry of the same satellite
    };

    explicit CInterpretGPS(CComPort* pclPort);
    virtual ~CInterpretGPS();
    CInterpretGPS(const CInterpretGPS&) = delete;
    CInterpretGPS& operator=(const CInterpretGPS&) = delete;

    virtual int iGetKind() = 0;
    virtual int iDetect() = 0;
    virtual int iReadSentence(int* piType) = 0;
    virtual int iPrepare() { return 1; }
    virtual int iRelease() { return 1; }

    void vResetState();
    // 9600 -> 4800 -> 19200 -> 9600; any other rate goes to 9600.
    void vCycleBaud();
    void vRestart();
    // Copies at most iMax - 1 of the received bytes, not consuming them.
    void vGetSample(char* pcOut, int iMax);
    bool bIsTextInput();
    int iBytesWaiting();
    // Most common fix interval in milliseconds; 0 before any fix.
    int iGetFixInterval();
    // 0 when the fix is differential (quality 2 or more), else 900.
    int iCheckDifferential();
    void vLatchSatellites();
    void vLatchDifferential();
    void vReadClearToSend();
    char cGetLineEnd() const { return m_cLineEnd; }
    // Today's UTC date as YYDDD, from the time library's current time.
    void vFillYYDDD(CPosition::SLatLonPos* pstPos);
    void vProcessFix();

    const CGPSPosition& clGetFix() const { return m_clFix; }
    const CGPSPosition& clGetPreviousFix() const { return m_clPrevFix; }
    const char* pcGetLastSentence() const { return m_acLastSentence; }
    double dGetDistance() const { return m_dDistance; }
    // Derived ground speed (km/h) while no VTG speed is held.
    double dGetDerivedSpeed() const { return m_dDerivedSpeed; }
    bool bHaveCourse() const { return m_bCourseValid; }
    double dGetCourse() const { return m_dCourse; }
    bool bHaveSpeedKmh() const { return m_bSpeedKmh; }
    double dGetSpeedKmh() const { return m_dSpeedKmh; }
    int iGetSatelliteCount() const { return m_iSatellites; }
    const SSatellite* pstGetSatellite(int i) const;
    int iGetSatelliteStatusCount() const { return m_iStatusCount; }
    const SSatelliteStatus* pstGetSatelliteStatus(int i) const;
    int iGetLatchedSatellites() const { return m_iLatchedSatellites; }
    bool bIsDifferential() const { return m_bDifferential; }
    int iGetClearToSend() const { return m_iClearToSend; }
    int iGetRRECount() const { return m_iRRECount; }

protected:
    // Waits before detection reads the input; tests replace the wait.
    virtual void vWait(int iMilliseconds);
    // Links every status entry to the $GPMSG entry of the same satellite.
    void vLinkSatellites();

    CComPort* m_pclPort; // not owned
    bool m_bSynchronised = false;
    bool m_bBusy = false; // a sentence is being taken from the port's buffer
    CGPSPosition m_clFix;
    CGPSPosition m_clPrevFix;
    char m_acLastSentence[I_SENTENCE_SIZE] = {};
    std::unique_ptr<CSeries> m_pclIntervals; // fix intervals, ms
    double m_dDistance = 0.0;                // metres between accepted fixes
    double m_dDerivedSpeed = 0.0;            // km/h
    unsigned long m_ulDerivedSpeedTick = 0;
    double m_dCourse = 0.0; // VTG course over ground, true, degrees
    bool m_bCourseValid = false;
    double m_dSpeedKmh = 0.0;
    unsigned long m_ulSpeedTick = 0;
    bool m_bSpeedKmh = false;
    int m_iBaudRate = I_DEFAULT_BAUD;
    SSatellite m_astSatellites[I_MAX_SATELLITES];
    int m_iSatellites = 0;
    SSatelliteStatus m_astStatus[I_MAX_SATELLITES];
    int m_iStatusCount = 0;
    int m_iLatchedSatellites = 0;
    bool m_bDifferential = false;
    int m_iClearToSend = 0;
    int m_iRRECount = 0;
    int m_iPrevMsOfDay = 0; // for the date correction at midnight
    int m_iPrevYYDDD = 0;
    char m_cLineEnd = '\n';
};
