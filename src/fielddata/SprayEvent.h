// A time-stamped event without a position, optionally a hazard, optionally named.
//
// Line: keyed position string in its time-only form, then ,<id>,<str|mrk>,"<name>"
//   "$EV___", or "$EV__H" when the hazard bit (0x80 of the position's flags) is set.
#pragma once

#include "fielddata/GeoData.h"

class CSprayEvent : public CGeoData {
public:
    static constexpr int I_MAX_ATTRIBUTE = 282; // 281 characters and the terminator
    static constexpr unsigned short I_HAZARD_BIT = 0x80;

    CPosition clPosition; // date, time and flags only
    char* pcAttribute = nullptr; // owned (new[]), null for none
    unsigned int uiID = 0;

    CSprayEvent();
    CSprayEvent(const CSprayEvent&) = delete;
    CSprayEvent& operator=(const CSprayEvent&) = delete;
    ~CSprayEvent() override;

    // Takes the position's date, time and flags and closes the event.
    void vSetTime(const CPosition& clTime);

    // An event has no place: asking for its extents is a programming error.
    void vGetExtents(SExtents* pstExtents, int iMode) const override;
    unsigned int uiGetID() const override;
    unsigned int uiGetCount() const override;
    unsigned int uiGetCountToWrite() const override;
    int iWriteToFile(CAgFile* pclFile) override;
    int iGetFromFile(CAgFile* pclFile) override;
    void vGetInfoText(char* pcText, int iSize, const SDisplaySettings* pstDisplay,
                      const CGeoObjectSet* pclSet) override;
    void vGetAttribute(char* pcText, int iSize) const override;
    void vSetAttribute(const char* pcText) override;
    // Parses one event line: 0, 5000 (not an event line, or malformed), 5001 (id 0), 111 (not a keyed record).
    virtual int iLoad(char* pcLine);
};
