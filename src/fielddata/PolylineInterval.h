// An application interval of the applied file: the applied volume, distance
// travelled and area covered at its start and at its end (cumulative
// counters: every quantity is end minus start), its start and end positions
// and a type word. Class id I_CLASS_POLYLINE_ITV. Volumes are litres or
// kilograms, distances metres, areas square metres; -100000.0 is a value not
// yet known.
//
// Records:
//   $SPLI_,<number>,mrk,<volume %5.4f>,<area %3.2f>,<distance %2.1f>,"<SESSION|NO GPS|HANDGUN>"
//   $PL___,<position>,<number>       start and end positions (time-only without GPS)
//   $EPLI_,<number>,<volume>,<area>,<distance>
#pragma once

#include "fielddata/Polyline.h"

class CPolylineInterval : public CPolyline {
public:
    struct SApplicationState {
        double dVolume = D_UNKNOWN;
        double dDistance = D_UNKNOWN;
        double dArea = D_UNKNOWN;
    };

    enum EEvent { I_EVENT_START = 0, I_EVENT_END = 1 };

    enum EType { I_TYPE_NONE = 0, I_TYPE_SESSION = 1, I_TYPE_NO_GPS = 2, I_TYPE_HANDGUN = 3 };

    static constexpr double D_UNKNOWN = -100000.0;
    static constexpr char END_INTERVAL[] = "$EPLI_";

    SApplicationState stStart;
    SApplicationState stEnd;
    bool bNoGps = false; // the positions carry times only
    int iType = I_TYPE_NONE;
    bool bEndSet = false;
    bool bStarted = false;
    bool bStateSet = false;

    CPolylineInterval();
    ~CPolylineInterval() override;

    // 0 without GPS.
    unsigned int uiGetCount() const override;
    unsigned int uiGetCountToWrite() const override;
    void vGetInfoText(char* pcText, int iSize, const SDisplaySettings* pstDisplay,
                      const CGeoObjectSet* pclSet) override;
    // The position readers hand out nothing without GPS.
    unsigned int uiGetNextPosition(CPosition** ppclPosition) override;
    unsigned int uiGetNextPosition(CPosition* pclPosition) override;
    unsigned int uiGetNextPosToDraw(CPosition** ppclPosition) override;
    unsigned int uiGetNextPosToDraw(double& rdEasting, double& rdNorthing) override;
    unsigned int uiGetNextPosToDraw(double* pdPoint) override;
    void vWriteStart(CAgFile* pclTarget) override;
    int iInitObject(char* pcLine) override;
    int iParseVertex(char* pcLine, SPolylineVertex* pstVertex) override;
    // As the polyline's; 5006 for an end record of this interval cut short.
    int iCheckEnd(char* pcLine) override;
    void vWriteAfterStart(CAgFile* pclTarget) override;
    void vWriteEnd(CAgFile* pclTarget) override;

    // Needs no name yet; 1 "SESSION", 2 "NO GPS", 3 "HANDGUN".
    void vSetType(int iNewType);
    int iGetType() const { return iType; }
    // The start state with its position, then the end state (with a position
    // the interval is closed).
    void vSetApplicationState(SApplicationState* pstState, CPosition* pclPosition);
    void vGetApplicationState(EEvent eEvent, SApplicationState* pstState, CPosition** ppclPosition);
    // Volume of the current state; a complete state is applied.
    void vSetVolume(double dVolume, CPosition* pclPosition);
    void vSetDistance(double dDistance);
    void vSetArea(double dArea);
    // End minus start, 0 until the end is known. The volume converts from
    // litres for a volume unit, from kilograms for a mass unit.
    double dGetVolume(const char* pcUnit) const;
    double dGetDistance(const char* pacUnit) const;
    double dGetArea(const char* pacUnit) const;

    static bool bRegisterKind();

private:
    SApplicationState& rstCurrent() { return bStarted ? stEnd : stStart; }
    // Volume, area and distance after one separator each.
    static bool bReadState(const char*& pcCursor, SApplicationState* pstState);
    // Whether the last value of an end record that reads carries its decimal.
    static bool bDistanceWhole(const char* pcLine);
};
