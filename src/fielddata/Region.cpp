/*
 * Reads, writes, copies and queries one map region, whose ground is its exterior polygons minus
 * its holes and whose target rates hang in a linked list. iGetFromFile parses the start line into
 * number and targets, then sorts the polygon records into two sets made on demand, so a null set
 * means none of that kind. iGetRegionRates tests a position against these sets, keeps the answer
 * in ulInsideMask and hands out the rates through vLoadRates, which also feeds the map statistics.
 * A static initialiser registers the create and copy functions with the object set.
 */
#include "fielddata/Region.h"

#include "core/AgFile.h"
#include "core/NumericLocale.h"
#include "core/TStringOps.h"
#include "fielddata/GeoObjectSet.h"

#include <cassert>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <vector>

namespace {

constexpr char I_KEY_START[] = "$SRG__";
constexpr char I_KEY_END[] = "$ERG__";
constexpr char I_KEY_POLYGON[] = "$SPG__";
// The keys are both compared and skipped by this one length, so each key must have exactly this
// many characters; otherwise iParseStart would not find the comma behind it.
constexpr size_t I_KEY_CHARS = CDefine::I_KEY_SIZE - 1;

CGeoData* pclCreateRegion()
{
    return new CRegion;
}

CGeoData* pclCopyRegion(const CGeoData* pclSource, unsigned int uiNumber)
{
    return new CRegion(static_cast<const CRegion*>(pclSource), uiNumber);
}

// The call in the initialiser is what matters, not the value: it registers the class during static
// initialisation, without a call from elsewhere.
[[maybe_unused]] const bool s_bRegionKind = CRegion::bRegisterKind();

// Deep copy: each polygon is cloned under its old ID into a new set that the caller must delete.
// Null stays null, because iGetRegionRates and vGetExtents tell a missing set from an existing
// one.
CGeoObjectSet* pclCopyPolygons(const CGeoObjectSet* pclSource)
{
    if (pclSource == nullptr)
        return nullptr;
    CGeoObjectSet* pclCopy = new CGeoObjectSet(CGeoObjectSet::iGetGlobalUTMZone(), CGeoObjectSet::iGetGlobalHemisphere());
    CGeoObjectSet::SObjectNode* pst = nullptr;
    pclSource->vGetHead(&pst);
    for (; pst != nullptr; pst = pst->pstNext)
        pclCopy->vAddElement(new CPolygonARM(pst->pclObject, pst->pclObject->uiGetID()));
    return pclCopy;
}

// The cast is unchecked. It holds because iReadPolygon and pclCopyPolygons put nothing but
// CPolygonARM objects into the sets; an object of another class must not be added.
template <typename TFunction>
void vForEachPolygon(const CGeoObjectSet* pclSet, TFunction fn)
{
    if (pclSet == nullptr)
        return;
    CGeoObjectSet::SObjectNode* pst = nullptr;
    pclSet->vGetHead(&pst);
    for (; pst != nullptr; pst = pst->pstNext)
        fn(static_cast<CPolygonARM*>(pst->pclObject));
}

// Logs the reason and returns the one error code for malformed regions, so a caller can only tell
// the causes apart in the log.
int iBad(const char* pcWhy, unsigned int uiRegion)
{
    std::cerr << "$PVLT,DBG,region " << uiRegion << ": " << pcWhy << std::endl;
    return CRegion::I_RES_BAD_REGION;
}

} // namespace

CRegion::CRegion()
{
    ucClass = I_CLASS_REGION;
}

// The copy gets number 0, which iParseStart refuses. It needs a real number before it is written,
// or the file cannot be read back.
CRegion::CRegion(const CRegion* pclSource) : CRegion(pclSource, 0U) {}

CRegion::CRegion(const CRegion* pclSource, unsigned int uiNumber) : CGeoData(*pclSource)
{
    stExtents = pclSource->stExtents;
    bExtentsValid = pclSource->bExtentsValid;
    ulChannelMask = pclSource->ulChannelMask;
    ulInsideMask = pclSource->ulInsideMask;
    uiID = uiNumber;
    // Appends through a pointer to the last link, so the copy keeps the order of the source.
    // vAddTarget would reverse it, and fGetRate would then find the other rate of a channel listed
    // twice.
    STarget** ppstLink = &pstTargets;
    for (const STarget* pst = pclSource->pstTargets; pst != nullptr; pst = pst->pstNext) {
        *ppstLink = new STarget{pst->siChannel, pst->fRate, nullptr};
        ppstLink = &(*ppstLink)->pstNext;
    }
    pclExtPolygons = pclCopyPolygons(pclSource->pclExtPolygons);
    pclIntPolygons = pclCopyPolygons(pclSource->pclIntPolygons);
}

CRegion::~CRegion()
{
    vDeleteTargets();
    delete pclExtPolygons;
    delete pclIntPolygons;
}

bool CRegion::bRegisterKind()
{
    CGeoObjectSet::SKind stKind;
    stKind.pfCreate = &pclCreateRegion;
    stKind.pfCopy = &pclCopyRegion;
    return CGeoObjectSet::bRegisterKind(I_CLASS_REGION, stKind);
}

void CRegion::vDeleteTargets()
{
    while (pstTargets != nullptr) {
        STarget* pstNext = pstTargets->pstNext;
        delete pstTargets;
        pstTargets = pstNext;
    }
}

// Copies the channel and rate into a new node at the head; the caller's pstNext is ignored. The
// channel must be 1 to 10, as iParseStart ensures: channel 1 sets bit 0 of the mask and channel 10
// sets bit 9, while 0 would give a negative shift.
void CRegion::vAddTarget(const STarget& stTarget)
{
    pstTargets = new STarget{stTarget.siChannel, stTarget.fRate, pstTargets};
    ulChannelMask |= 1UL << (stTarget.siChannel - 1);
}

float CRegion::fGetRate(int iChannel) const
{
    for (const STarget* pst = pstTargets; pst != nullptr; pst = pst->pstNext) {
        if (pst->siChannel == iChannel)
            return pst->fRate;
    }
    return -1.0f;
}

// Changes the target that fGetRate would return. It does not add a missing channel but returns
// false, so ulChannelMask stays right.
bool CRegion::bSetRate(int iChannel, float fRate)
{
    for (STarget* pst = pstTargets; pst != nullptr; pst = pst->pstNext) {
        if (pst->siChannel == iChannel) {
            pst->fRate = fRate;
            return true;
        }
    }
    return false;
}

// The holes count only when there is no exterior set. At least one set must exist, so a region
// read without polygons must not be asked.
void CRegion::vGetExtents(SExtents* pstExtents, int iMode) const
{
    assert(pclExtPolygons || pclIntPolygons);
    (pclExtPolygons != nullptr ? pclExtPolygons : pclIntPolygons)->vGetExtents(pstExtents, iMode);
}

// Joins the ranges of both sets: 100 to 120 outside and 95 to 110 in the holes give 95 to 120. A
// set without altitudes is left out, and pdRange is not touched when neither has one.
int CRegion::iGetAltitudeRange(double* pdRange)
{
    double adExt[2] = {0.0, 0.0}, adInt[2] = {0.0, 0.0};
    const bool bExt = pclExtPolygons != nullptr && pclExtPolygons->iGetAltitudeRange(adExt) == I_RES_SUCCESS;
    const bool bInt = pclIntPolygons != nullptr && pclIntPolygons->iGetAltitudeRange(adInt) == I_RES_SUCCESS;
    if (!bExt && !bInt)
        return I_RES_NO_ALTITUDE;
    if (bExt && bInt) {
        pdRange[0] = adExt[0] < adInt[0] ? adExt[0] : adInt[0];
        pdRange[1] = adExt[1] > adInt[1] ? adExt[1] : adInt[1];
    } else {
        pdRange[0] = bExt ? adExt[0] : adInt[0];
        pdRange[1] = bExt ? adExt[1] : adInt[1];
    }
    return I_RES_SUCCESS;
}

unsigned int CRegion::uiGetID() const
{
    return uiID;
}

unsigned int CRegion::uiGetCount() const
{
    return (pclExtPolygons != nullptr ? pclExtPolygons->uiGetNumElements() : 0) +
           (pclIntPolygons != nullptr ? pclIntPolygons->uiGetNumElements() : 0);
}

unsigned int CRegion::uiGetObjCount() const
{
    return (pclExtPolygons != nullptr ? pclExtPolygons->uiGetObjCount() : 0) +
           (pclIntPolygons != nullptr ? pclIntPolygons->uiGetObjCount() : 0);
}

double CRegion::dGetArea() const
{
    double dSum = 0.0;
    vForEachPolygon(pclExtPolygons, [&](CPolygonARM* pcl) { dSum += pcl->dGetArea(); });
    vForEachPolygon(pclIntPolygons, [&](CPolygonARM* pcl) { dSum -= pcl->dGetArea(); });
    return dSum;
}

// Orders regions by the exterior area summed while reading, without taking off the holes as
// dGetArea does. An object of another class is never smaller.
bool CRegion::operator>(const CGeoData& clOther) const
{
    if (clOther.ucClass != I_CLASS_REGION)
        return false;
    return fArea > static_cast<const CRegion&>(clOther).fArea;
}

// Writes the start line, the exterior polygons, the holes and the end line. A region without
// polygons writes nothing and returns I_RES_NO_ELEMENT. Rates are rounded to two decimals, so
// 5.256 comes back as 5.26.
int CRegion::iWriteToFile(CAgFile* pclFile)
{
    if (uiGetCount() == 0)
        return I_RES_NO_ELEMENT;
    assert(pclFile != nullptr && pclFile->bIsOpen());
    CTString clStart = CTStringOps::clFormatString("%s,%d", I_KEY_START, static_cast<int>(uiID));
    {
        // Oldest first, as they were read: the list is newest first, so a
        // line written in list order would be read back reversed, and of a
        // channel named twice the other rate would count after each save.
        std::vector<const STarget*> apstTargets;
        for (const STarget* pst = pstTargets; pst != nullptr; pst = pst->pstNext)
            apstTargets.push_back(pst);
        const CNumericLocale clLocale;
        for (auto it = apstTargets.rbegin(); it != apstTargets.rend(); ++it)
            clStart += CTStringOps::clFormatString(",%d,%4.2f", static_cast<int>((*it)->siChannel),
                                                   static_cast<double>((*it)->fRate));
    }
    int iResult = pclFile->iPutString(clStart.c_str(), true);
    // Keeps the first failure but lets the later writes go on, so the end line is still attempted
    // after a failed polygon. A set with nothing to write is no failure.
    const auto vKeep = [&iResult](int iNext) {
        if (iResult == I_RES_SUCCESS && iNext != I_RES_SUCCESS && iNext != CGeoObjectSet::I_RES_NOTHING_TO_WRITE)
            iResult = iNext;
    };
    if (pclExtPolygons != nullptr)
        vKeep(pclExtPolygons->iWriteToFile(pclFile, 0, nullptr, nullptr));
    if (pclIntPolygons != nullptr)
        vKeep(pclIntPolygons->iWriteToFile(pclFile, 0, nullptr, nullptr));
    const CTString clEnd = CTStringOps::clFormatString("%s,%d", I_KEY_END, static_cast<int>(uiID));
    vKeep(pclFile->iPutString(clEnd.c_str(), true));
    return iResult;
}

// Takes the line apart from left to right: "$SRG__,12,1,5.50,3,20.00" gives number 12, then rate
// 5.5 for channel 1 and 20 for channel 3. Targets stored before an error stay in the list, so a
// region that fails here should be dropped, not read again.
int CRegion::iParseStart(const char* pcLine)
{
    const char* pc = pcLine + I_KEY_CHARS;
    if (*pc != ',')
        return iBad("start line without a number", 0);
    ++pc;
    unsigned long long ullNumber = 0;
    const char* pcDigits = pc;
    for (; *pc >= '0' && *pc <= '9'; ++pc) {
        ullNumber = ullNumber * 10 + static_cast<unsigned>(*pc - '0');
        // Checked after each digit, so the 64-bit sum cannot overflow however long the digit
        // string is.
        if (ullNumber > UINT_MAX)
            return iBad("number out of range", 0);
    }
    if (pc == pcDigits || ullNumber == 0)
        return iBad("start line with number 0", 0);
    uiID = static_cast<unsigned int>(ullNumber);
    // strtof takes its decimal sign from the numeric locale in force, so this object has to live
    // through the whole loop.
    const CNumericLocale clLocale;
    while (*pc != '\0') {
        ++pc; // the separator
        char* pcEnd = nullptr;
        const long lChannel = std::strtol(pc, &pcEnd, 10);
        // A comma must follow the channel. A trailing comma at the line end also fails here,
        // because strtol then finds no digits.
        if (pcEnd == pc || lChannel < 1 || lChannel > I_CHANNELS || *pcEnd != ',')
            return iBad("channel out of range", uiID);
        pc = pcEnd + 1;
        const float fRate = std::strtof(pc, &pcEnd);
        if (pcEnd == pc)
            return iBad("rate missing", uiID);
        pc = pcEnd;
        if (*pc != '\0' && *pc != ',')
            return iBad("rate followed by text", uiID);
        vAddTarget(STarget{static_cast<short>(lChannel), fRate, nullptr});
    }
    return I_RES_SUCCESS;
}

int CRegion::iReadPolygon(CAgFile* pclFile)
{
    CPolygonARM* pcl = new CPolygonARM;
    const int iResult = pcl->iGetFromFile(pclFile);
    // The polygon is not yet in a set at this point, so it has to be deleted here; after
    // vAddElement it must not be.
    if (iResult != I_RES_SUCCESS || pcl->eState != I_DATA_CLOSED || !pcl->bUsable()) {
        delete pcl;
        return iBad("polygon unusable", uiID);
    }
    // The ring type read from the record picks the set, not the position in the file, so holes may
    // also come before exteriors. The reference lets the code below create whichever set is
    // missing.
    CGeoObjectSet*& rpclSet = pcl->iRingType == CPolygon::I_RING_INTERIOR ? pclIntPolygons : pclExtPolygons;
    if (pcl->iRingType != CPolygon::I_RING_INTERIOR)
        fArea += static_cast<float>(pcl->dGetArea());
    if (rpclSet == nullptr)
        rpclSet = new CGeoObjectSet(CGeoObjectSet::iGetGlobalUTMZone(), CGeoObjectSet::iGetGlobalHemisphere());
    rpclSet->vAddElement(pcl);
    return I_RES_SUCCESS;
}

// Expects a fresh region, since targets, polygons and fArea are added to what is there. The outer
// loop reads the start line, the inner loop the polygons, and the next outer turn the end line,
// whose number must equal that of the start line. Success is returned only there; a second start
// line or a foreign line fails.
int CRegion::iGetFromFile(CAgFile* pclFile)
{
    assert(pclFile != nullptr && pclFile->bIsOpen());
    char acLine[CDefine::I_MAXLENGTH + 1];
    bool bStarted = false;
    for (;;) {
        if (pclFile->iGetString(acLine, CDefine::I_MAXLENGTH) != CAgFile::I_RES_SUCCESS)
            return iBad("line read failed", uiID);
        if (std::strncmp(acLine, I_KEY_END, I_KEY_CHARS) == 0) {
            const char* pc = acLine + I_KEY_CHARS + (acLine[I_KEY_CHARS] == ',' ? 1 : 0);
            char* pcEnd = nullptr;
            const unsigned long ulNumber = std::strtoul(pc, &pcEnd, 10);
            if (bStarted && pcEnd != pc && ulNumber == uiID)
                return I_RES_SUCCESS;
            return iBad("end line of another region", uiID);
        }
        if (std::strncmp(acLine, I_KEY_START, I_KEY_CHARS) != 0 || bStarted)
            return iBad("foreign line", uiID);
        const int iStart = iParseStart(acLine);
        if (iStart != I_RES_SUCCESS)
            return iStart;
        bStarted = true;
        for (;;) {
            char acKeyword[CDefine::I_KEY_SIZE + 1] = {};
            // Peeks instead of reading, because the polygon reader needs its own first line and
            // the outer loop needs the end line.
            pclFile->iPeekKeyword(acKeyword);
            if (acKeyword[0] == '\0')
                return iBad("no record after the start line", uiID);
            if (std::strncmp(acKeyword, I_KEY_POLYGON, I_KEY_CHARS) != 0)
                break;
            const int iPolygon = iReadPolygon(pclFile);
            if (iPolygon != I_RES_SUCCESS)
                return iPolygon;
        }
    }
}

// Puts each target's rate at index channel - 1; channels without a target keep what the caller had
// there. Without statistics iPass is not used, so iGetRegionRates may pass 0; with them it must
// not be 0.
void CRegion::vLoadRates(float* pfRates, SRegionStats* pstStats, int iPass) const
{
    const double dRegionArea = pstStats != nullptr ? dGetArea() : 0.0;
    for (const STarget* pst = pstTargets; pst != nullptr; pst = pst->pstNext) {
        assert(pst->siChannel);
        const int i = pst->siChannel - 1;
        const float fRate = pst->fRate;
        pfRates[i] = fRate;
        if (pstStats == nullptr)
            continue;
        if (fRate > 0.0001f)
            ++pstStats->aiCount[i];
        if (fRate > pstStats->afMaxRate[i])
            pstStats->afMaxRate[i] = fRate;
        // The minimum only moves down, so the caller must preset both minimum arrays to a high
        // value: one that starts at 0 would stay 0 for positive rates.
        if (fRate < pstStats->afMinRate[i])
            pstStats->afMinRate[i] = fRate;
        if (fRate > 0.0001f && fRate < pstStats->afMinPositiveRate[i])
            pstStats->afMinPositiveRate[i] = fRate;
        assert(iPass);
        if (iPass == 1) {
            pstStats->afLastRate[i] = fRate;
            pstStats->adMaterial[i] += fRate * dRegionArea;
            if (fRate >= 0.0001f)
                pstStats->adPositiveArea[i] += dRegionArea;
        } else {
            // Later passes correct what pass 1 added. With 1000 square metres, rate 5 in pass 1
            // adds 5000; rate 8 now adds (8 - 5) x 1000, making 8000. The area changes only when
            // the rate crosses 0.0001. afLastRate is kept per channel, not per region, so pass 1
            // of the same region must come directly before.
            const float fLast = pstStats->afLastRate[i];
            pstStats->adMaterial[i] += (fRate - fLast) * dRegionArea;
            if (fLast < 0.0001f && fRate >= 0.0001f)
                pstStats->adPositiveArea[i] += dRegionArea;
            else if (fLast >= 0.0001f && fRate < 0.0001f)
                pstStats->adPositiveArea[i] -= dRegionArea;
        }
    }
}

void CRegion::vGetStatistics(SRegionStats* pstStats, int iPass) const
{
    float afScratch[I_CHANNELS] = {};
    vLoadRates(afScratch, pstStats, iPass);
    pstStats->uiObjects += uiGetObjCount();
    pstStats->uiPoints += uiGetCount();
}

// Holes are tested first and win over any exterior. The first exterior that contains the position
// loads the rates; otherwise pfRates is left as it was. With several bits in ulMask, one set bit
// is enough to count as inside before.
unsigned long CRegion::iGetRegionRates(CPosition* pclPos, unsigned long ulMask, CPolygonARM::SPointDouble stOffset,
                                       float* pfRates, int* piChanges, int* piAmbiguous)
{
    // A region read without polygons, or with holes only, holds no ground.
    if (pclExtPolygons == nullptr && pclIntPolygons == nullptr)
        return ulInsideMask & ulMask;
    const bool bWasInside = (ulInsideMask & ulMask) != 0;
    if (pclExtPolygons != nullptr) {
        // The box is computed once, so the exterior set must be complete before the first call.
        if (!bExtentsValid) {
            pclExtPolygons->vGetExtents(&stExtents, 0);
            bExtentsValid = true;
        }
        const double dX = pclPos->dEasting, dY = pclPos->dNorthing;
        // The quick rejection is only for callers who were outside. One who was inside must go on
        // to the polygon tests, or the leaving would be neither counted nor cleared from the mask.
        if (!bWasInside &&
            (dX > stExtents.dRight || dX < stExtents.dLeft || dY > stExtents.dTop || dY < stExtents.dBottom))
            return ulInsideMask & ulMask;
    }
    bool bInHole = false;
    vForEachPolygon(pclIntPolygons, [&](CPolygonARM* pcl) {
        if (!bInHole && pcl->iDecideInOut(pclPos, ulMask, stOffset, nullptr) == CPolygonARM::I_INSIDE)
            bInHole = true;
    });
    bool bInside = false;
    if (!bInHole) {
        vForEachPolygon(pclExtPolygons, [&](CPolygonARM* pcl) {
            if (!bInside && pcl->iDecideInOut(pclPos, ulMask, stOffset, piAmbiguous) == CPolygonARM::I_INSIDE) {
                bInside = true;
                vLoadRates(pfRates, nullptr, 0);
            }
        });
    }
    if (bInside != bWasInside) {
        ++*piChanges;
        if (bInside)
            ulInsideMask |= ulMask;
        else
            ulInsideMask &= ~ulMask;
    }
    return ulInsideMask & ulMask;
}
