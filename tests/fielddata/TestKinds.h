// Fixtures for the field-data tests: positions in the test frame and a small
// position-list kind with records of its own, registered for whatever class
// id a test needs (the real kinds live elsewhere).
//
// Records of the chain kind:
//   <start keyword>,<number>      the keyword of its class in the factory list
//   $TV___,<position>,<number>    one per element; several chains may interleave
//   $TE___,<number>               end
// A start record whose number is 0 or missing is refused (5001), a vertex line
// that does not parse gives 5002, and a file that ends before the end record
// gives 5006; a start record naming 5007 answers 5007.
#pragma once

#include "core/AgFile.h"
#include "fielddata/GeoDataSet.h"
#include "fielddata/GeoObjectSet.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace TestKinds {

// A place in the test frame (zone 32 north), metres.
constexpr double E0 = 500000.0;
constexpr double N0 = 5500000.0;

inline CPosition clAt(double dE, double dN, float fAlt = 0.0f, float fTimeHMS = 0.0f)
{
    CPosition::SUTMPos st;
    st.dEasting = dE;
    st.dNorthing = dN;
    st.fAltitude = fAlt;
    st.fTimeHMS = fTimeHMS;
    CPosition cl;
    cl.vSetUTMPos(&st);
    return cl;
}

class CTestChain : public CGeoDataSet {
public:
    static inline const char* s_pcStartKeyword = "$SPG__";

    explicit CTestChain(unsigned int uiClass = I_CLASS_POLYGON) { ucClass = uiClass; }
    // The list's rebuilding copy.
    explicit CTestChain(const CGeoDataSet* pclSource) : CGeoDataSet(pclSource) {}

    void vWriteStart(CAgFile* pclTarget) override
    {
        pclTarget->iPutString((std::string(s_pcStartKeyword) + "," + std::to_string(uiID)).c_str(), true);
    }
    void vWriteElement(CAgFile* pclTarget, CPosition* pclPosition) override
    {
        CPosition::SLatLonPos st;
        pclPosition->iGetLatLonPos(&st);
        pclTarget->iPutKeyedPosString("$TV___", &st, ("," + std::to_string(uiID)).c_str());
    }
    int iWriteToFile(CAgFile* pclTarget) override
    {
        if (uiCount == 0)
            return I_RES_NO_ELEMENT;
        vWriteStart(pclTarget);
        for (SListElement* pst = pstFirst; pst != nullptr; pst = pst->pstNext)
            vWriteElement(pclTarget, &pst->clPosition);
        pclTarget->iPutString(("$TE___," + std::to_string(uiID)).c_str(), true);
        return I_RES_SUCCESS;
    }
    int iGetFromFile(CAgFile* pclSource) override
    {
        char acLine[CDefine::I_MAXLENGTH + 1];
        if (pclSource->iGetString(acLine, CDefine::I_MAXLENGTH) != 0)
            return I_RES_NO_ELEMENT;
        const char* pcComma = std::strchr(acLine, ',');
        if (pcComma != nullptr && std::strcmp(pcComma + 1, "5007") == 0)
            return I_RES_LOAD_REFUSED;
        const unsigned long ulNumber = pcComma != nullptr ? std::strtoul(pcComma + 1, nullptr, 10) : 0;
        if (ulNumber == 0)
            return I_RES_BAD_START;
        uiID = static_cast<unsigned int>(ulNumber);
        for (;;) {
            if (pclSource->iGetString(acLine, CDefine::I_MAXLENGTH) != 0) {
                eState = I_DATA_PARTIAL;
                return I_RES_NO_MORE_LINES;
            }
            if (std::strncmp(acLine, "$TE___,", 7) == 0) {
                if (std::strtoul(acLine + 7, nullptr, 10) == uiID) {
                    vClose();
                    eState = I_DATA_CLOSED;
                    return I_RES_SUCCESS;
                }
                continue;
            }
            if (std::strncmp(acLine, "$TV___", 6) != 0)
                continue;
            CPosition::SLatLonPos st;
            const char* pcRest = nullptr;
            if (CAgFile::iGetKeyedPosString(acLine, nullptr, &st, &pcRest) != 0 || *pcRest != ',')
                return I_RES_BAD_ELEMENT;
            if (std::strtoul(pcRest + 1, nullptr, 10) != uiID)
                continue;
            CPosition cl;
            if (cl.iSetLatLonPos(&st) != 0)
                return I_RES_BAD_ELEMENT;
            vAddElement(&cl);
        }
    }
    void vClose() override
    {
        CGeoDataSet::vClose();
        eState = I_DATA_CLOSED;
    }
};

// Registers CTestChain for a class id (its copy keeps the chain and takes the number).
template <int iClass>
inline void vRegisterChain()
{
    CGeoObjectSet::SKind st;
    st.pfCreate = []() -> CGeoData* { return new CTestChain(iClass); };
    st.pfCopy = [](const CGeoData* pclSource, unsigned int uiNumber) -> CGeoData* {
        CTestChain* pcl = new CTestChain(*static_cast<const CTestChain*>(pclSource));
        pcl->vSetID(uiNumber);
        return pcl;
    };
    st.pfEqual = [](const CGeoData* a, const CGeoData* b) {
        return static_cast<const CGeoDataSet&>(*a) == static_cast<const CGeoDataSet&>(*b);
    };
    CGeoObjectSet::bRegisterKind(iClass, st);
}

} // namespace TestKinds
