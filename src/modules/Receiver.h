// NMEA and proprietary sentences of a GPS receiver: framing, checksums and
// the decoders of GGA, VTG, ZDA, RRE, MSG, $PASHR,SAT, $PVLB,BP and the
// $PVLT status.
#pragma once

#include "modules/InterpretGPS.h"

class CReceiver : public CInterpretGPS {
public:
    static const int I_MAX_BP_FLAGS = 32;
    static const int I_STATION_ID_LENGTH = 7;

    struct SDate {
        int iYear = 0;
        int iMonth = 0;
        int iDay = 0;
        int iHour = 0;
        int iMinute = 0;
        int iSecond = 0;
        int iMilliseconds = 0;
    };

    explicit CReceiver(CComPort* pclPort);
    ~CReceiver() override;

    int iGetKind() override { return 0; }
    // Waits 1333 ms, then reads sentences while there are any: 0 when one of
    // them was a GGA, else 900.
    int iDetect() override;
    int iReadSentence(int* piType) override;

    virtual bool bHaveBPFlags() const { return m_iBPCount > 0; }
    virtual bool bGetBPHeader() const { return m_bBPHeader; }
    // 0 and flag i (0-based, below the count), else 1.
    virtual int iGetBPFlag(int i, char* pcFlag) const;
    virtual int iGetBPCount() const { return m_iBPCount; }
    virtual double dGetVTGSpeed() const { return m_dVTGSpeed; } // m/s
    virtual bool bIsDifferentialMode() const { return m_bDifferentialMode; }
    virtual const char* pcGetStationId() const { return m_acStationId; }
    // The station identifier as a decimal number; 0 when it holds any other character.
    virtual int iGetStationNumber() const;
    virtual int iGetDiffAge() const { return m_iDiffAge; }
    virtual bool bHaveDate() const { return m_bDateValid; }
    virtual SDate stGetDate() const { return m_stDate; }
    // 0 on success.
    virtual int iDecodeGGA(const char* pcSentence);

    // 301 and the sentence (up to and including its line feed) in pcBuff, or
    // 300 when no whole sentence is waiting or it does not fit in iMax - 1.
    int iGetString(int* piType, char* pcBuff, int iMax);
    // 0 when the "*hh" checksum (upper-case digits) matches, else 1.
    static int iTestChecksum(const char* pcSentence);
    // Writes "*hh\r\n" for the n bytes of data (7 bytes with the terminator).
    static void iAppendChecksum(char* pcOut, const char* pcData, int n);
    int iDecodeVTG(const char* pcSentence);
    int iDecodeZDA(const char* pcSentence);
    int iDecodeRRE(const char* pcSentence);
    int iDecodeSAT(const char* pcSentence);
    int iDecodeMSG(const char* pcSentence);
    int iDecodeVLB(const char* pcSentence);
    int iDecodeVLTStatus(const char* pcSentence);
    int iGetVLTStatus() const { return m_iVLTStatus; }
    // Reads a sentence; GGA, RRE and VTG sentences are copied to pclOut.
    int iRelay(int* piType, CComPort* pclOut);
    static const char* pcTypeName(int iType);
    // Sentence type of a prefix ("$GPGGA" ...), I_TYPE_NONE for any other.
    static int iTypeOf(const char* pcSentence);

private:
    char m_acSentence[I_SENTENCE_SIZE] = {};
    bool m_bBPHeader = false;
    char m_acBPFlags[I_MAX_BP_FLAGS] = {};
    int m_iBPCount = 0;
    double m_dVTGSpeed = 0.0;
    bool m_bDifferentialMode = false;
    char m_acStationId[I_STATION_ID_LENGTH + 1] = {};
    int m_iDiffAge = -1;
    int m_iVLTStatus = 0;
    SDate m_stDate;
    bool m_bDateValid = false;
};
