// The path of a hand-gun application: the volume and distance counters at its
// start and end (every quantity is end minus start) and the positions in
// between, which carry times only when there was no GPS. Class id
// I_CLASS_POLYLINE_HGN. The record format byte doubles as the GPS mode: 0
// without GPS, 1 or 2 uncorrected fixes, higher corrected.
//
// Records:
//   $SHG__,<number>,<GPS mode 0-4>,<volume %5.4f>,<distance %2.1f>
//   $PL___,<position>,<number>       time-only lines in GPS mode 0
//   $EHG__,<number>,<volume>,<distance>
#pragma once

#include "fielddata/Polyline.h"

class CPolylineHandgun : public CPolyline {
public:
    struct SHandgunData {
        double dVolume = D_UNKNOWN;   // litres or kilograms
        double dDistance = D_UNKNOWN; // metres
    };

    static constexpr double D_UNKNOWN = -100000.0;
    static constexpr char START_HANDGUN[] = "$SHG__";
    static constexpr char END_HANDGUN[] = "$EHG__";
    static constexpr unsigned char I_MAX_GPS_MODE = 4;
    static constexpr unsigned char I_DEFAULT_GPS_MODE = 3;

    SHandgunData stStart;
    SHandgunData stEnd;
    bool bEndSet = false;
    bool bStartSet = false;

    explicit CPolylineHandgun(unsigned char ucGpsMode = I_DEFAULT_GPS_MODE);
    ~CPolylineHandgun() override;

    // 0 in GPS mode 0.
    unsigned int uiGetCount() const override;
    unsigned int uiGetCountToWrite() const override;
    void vGetInfoText(char* pcText, int iSize, const SDisplaySettings* pstDisplay,
                      const CGeoObjectSet* pclSet) override;
    // The number in the label format; answers false.
    bool bGetLabelText(char* pcText, int iSize, const SDisplaySettings* pstDisplay) override;
    // Nothing in GPS mode 0.
    unsigned int uiGetNextPosition(CPosition** ppclPosition) override;
    unsigned int uiGetNextPosition(CPosition* pclPosition) override;
    unsigned int uiGetNextPosToDraw(CPosition** ppclPosition) override;
    void vWriteStart(CAgFile* pclTarget) override;
    int iInitObject(char* pcLine) override;
    int iParseVertex(char* pcLine, SPolylineVertex* pstVertex) override;
    int iCheckEnd(char* pcLine) override;
    void vWriteAfterStart(CAgFile* pclTarget) override;
    void vWriteEnd(CAgFile* pclTarget) override;
    // The read cursor whatever the GPS mode.
    virtual unsigned int uiGetNextPositionUnfiltered(CPosition* pclPosition);

    // The end counters count only once the start counters are known.
    void vSetData(const SHandgunData* pstData, bool bStart);
    void vGetData(SHandgunData* pstData, bool bStart) const;
    // End minus start, 0 until the end is known; a null unit gives metres
    // (litres or kilograms for the volume).
    double dGetPathDistance(const char* pacUnit) const;
    double dGetVolume(const char* pcUnit) const;

    static bool bRegisterKind();

private:
    bool bWithoutGps() const { return ucFormat == 0; }
};
