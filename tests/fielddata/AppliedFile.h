// Test helpers for applied-record files: positions with exact digits, records
// built point by point, files written and loaded the way the data controller
// does it.
#pragma once

#include "core/GMFile.h"
#include "core/Keyword.h"
#include "fielddata/GuidanceUtil.h"
#include "fielddata/PolylineRecord.h"
#include "fielddata/RecordObjectSet.h"

#include <memory>
#include <string>
#include <vector>

namespace AppliedFile {

// Header of a new applied file, without its creation date line.
constexpr char S_TITLE_AND_VERSION[] = "$FH___,\"Harrowdale RCD File\"\r\n$FV___,1.4\r\n";
constexpr char S_HEADER[] = "$FH___,\"Harrowdale RCD File\"\r\n$FV___,1.4\r\n$MDAT_,01242011\r\n";

// A position from latitude/longitude degrees (seven decimals survive a
// write), date YYDDD and time hhmmss.ss.
inline CPosition clAt(double dLatitude, double dLongitude, float fAltitude, int iYYDDD, float fTimeHMS)
{
    CPosition::SLatLonPos st;
    st.dLatitude = dLatitude;
    st.dLongitude = dLongitude;
    st.fAltitude = fAltitude;
    st.iYYDDD = iYYDDD;
    st.fTimeHMS = fTimeHMS;
    return CPosition(&st);
}

// A position uiMetres east and uiNorth metres north of a UTM origin.
inline CPosition clGrid(double dEasting, double dNorthing, int iYYDDD = 11234, float fTimeHMS = 120000.0f)
{
    CPosition::SUTMPos st;
    st.dEasting = dEasting;
    st.dNorthing = dNorthing;
    st.fTimeHMS = fTimeHMS;
    return CPosition(&st, iYYDDD);
}

// A record of iPoints points dStep metres apart going east from (dEasting,
// dNorthing), one second apart from 12:00:00 on.
inline CPolylineRecord* pclRecord(unsigned int uiID, float fWidth, float fRate, int iPoints, double dEasting,
                                  double dNorthing, double dStep = 1.0)
{
    CPolylineRecord* pcl = new CPolylineRecord;
    pcl->uiID = uiID;
    pcl->fWidth = fWidth;
    pcl->fActualRate = fRate;
    for (int i = 0; i < iPoints; ++i) {
        CPosition cl = clGrid(dEasting + i * dStep, dNorthing, 11234, 120000.0f + static_cast<float>(i));
        pcl->vAddElement(&cl);
    }
    return pcl;
}

// An empty applied file with its open data block, as a new job starts one.
inline bool bCreate(const std::string& strPath)
{
    CGMFile clFile(strPath.c_str(), CKeyword::I_FT_RCD);
    return clFile.iCreate() == 0 && clFile.iClose() == 0 && clFile.iOpen(CGMFile::Write) == 0 &&
           clFile.iPutStartData() == 0 && clFile.iClose() == 0;
}

// Loads a file as the data controller does; *piLoad the loader's answer (3 success).
inline std::unique_ptr<CRecordObjectSet> pclLoad(const std::string& strPath, int* piLoad = nullptr,
                                                 CGeoObjectSet::SFileErrorInfo* pstError = nullptr)
{
    auto pclSet = std::make_unique<CRecordObjectSet>(0, 0);
    pclSet->vSetFileType(CKeyword::I_FT_RCD);
    CGMFile clFile(strPath.c_str(), 0);
    const int iLoad = Guidance::iLoadObjectSet(&clFile, pclSet.get(), pstError);
    if (piLoad != nullptr)
        *piLoad = iLoad;
    return pclSet;
}

// The records of a set in list order.
inline std::vector<const CPolylineRecord*> vpRecords(const CGeoObjectSet& clSet)
{
    std::vector<const CPolylineRecord*> vp;
    CGeoObjectSet::SObjectNode* pst = nullptr;
    clSet.vGetHead(&pst);
    for (; pst != nullptr; pst = pst->pstNext)
        if (pst->pclObject->ucClass == CGeoData::I_CLASS_POLYLINE_RCD)
            vp.push_back(static_cast<const CPolylineRecord*>(pst->pclObject));
    return vp;
}

// Same id, scalars, state and points (within the position tolerance).
inline bool bSameRecord(const CPolylineRecord& a, const CPolylineRecord& b)
{
    return a.uiID == b.uiID && a == b && a.eState == b.eState && a.uiCount == b.uiCount &&
           CPolylineRecord::bChainEqual(a.pstHead, b.pstHead);
}

} // namespace AppliedFile
