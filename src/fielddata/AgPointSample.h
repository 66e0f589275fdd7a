// A soil or crop sample point: a marked point with a sample number and two
// further texts. Class id I_CLASS_POINT_SPT. Record line "$PTS__" with the tail
//   ,<number>,<mrk|str>,<sample number>,"<name>","<text 2>","<text 3>"
// No file type's factory lists "$PTS__": sample points enter a set only through code.
#pragma once

#include "fielddata/AgPoint.h"

class CAgPointSample : public CAgPoint {
public:
    // Buffer size of the two further texts (127 characters and the terminator).
    static constexpr int I_MAX_SAMPLE_TEXT = 128;
    // Room of each text in a written line.
    static constexpr size_t I_MAX_WRITTEN_TEXT = 80;

    char* pcAttribute2 = nullptr; // new[]; null when none
    char* pcAttribute3 = nullptr;
    unsigned int uiSample = 0;

    CAgPointSample();
    // The point part of any point; the sample number and texts too when it is a sample point.
    explicit CAgPointSample(const CAgPoint& clSource);
    CAgPointSample(const CAgPointSample& clOther);
    CAgPointSample& operator=(const CAgPointSample& clOther);
    ~CAgPointSample() override;

    int iWriteToFile(CAgFile* pclFile) override;
    int iGetFromFile(CAgFile* pclFile) override;
    void vGetInfoText(char* pcText, int iSize, const SDisplaySettings* pstDisplay,
                      const CGeoObjectSet* pclSet) override;
    bool bGetLabelText(char* pcText, int iSize, const SDisplaySettings* pstDisplay) override;
    int iLoad(char* pcLine) override;

    // At most I_MAX_SAMPLE_TEXT - 1 characters; empty or null leaves none.
    void vSetAttribute2(const char* pcText);
    void vSetAttribute3(const char* pcText);
    void vSetSample(unsigned int uiNumber);
    unsigned int uiGetSample() const;
};
