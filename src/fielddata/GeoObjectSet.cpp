/*
 * Keeps geo objects in a singly linked list with a count per class, fills it from keyword records
 * and writes it back. vSetFileType builds the list of keywords for a file type and must run before
 * a read; iGetFromFile matches lines against that list, lets the object of the matching class read
 * itself and appends it. The functions that create, copy and compare objects come from a table of
 * kinds filled through bRegisterKind. Adding and removing keep the tail link and the counters in
 * step with the list, and removal also moves the two read cursors off the node that goes.
 */
#include "fielddata/GeoObjectSet.h"

#include "core/AgFile.h"
#include "core/Clock.h"
#include "core/Define.h"
#include "core/GMFile.h"
#include "core/Keyword.h"

#include <cassert>
#include <cstring>
#include <iostream>

namespace {

// Keywords are told apart by their first five characters, so the "H" and "U"
// variants ("$PT__H", "$SPLRU") select the same kind.
constexpr size_t I_KEY_COMPARE = CDefine::I_KEY_SIZE - 2;
constexpr unsigned long I_LINE = CDefine::I_MAXLENGTH;

// One keyword of one file type. Within a file type a class has a single row, so the ordered
// writer, which makes one pass per row, writes no object twice.
struct SFactoryRow {
    int iFileType;
    const char* pcKeyword;
    int iClass;
};

// The record keywords that start an object, per file type, in the order the
// reader tries them and the ordered writer groups the objects.
constexpr SFactoryRow s_astFactory[] = {
    {CKeyword::I_FT_GMF, "$PT___", CGeoData::I_CLASS_POINT},
    {CKeyword::I_FT_GMF, "$SPG__", CGeoData::I_CLASS_POLYGON},
    {CKeyword::I_FT_GMF, "$SPL__", CGeoData::I_CLASS_POLYLINE},
    {CKeyword::I_FT_BND, "$SPGB_", CGeoData::I_CLASS_POLYGON_BND},
    {CKeyword::I_FT_BND, "$PT___", CGeoData::I_CLASS_POINT},
    {CKeyword::I_FT_BND, "$SPG__", CGeoData::I_CLASS_POLYGON},
    {CKeyword::I_FT_BND, "$SPL__", CGeoData::I_CLASS_POLYLINE},
    {CKeyword::I_FT_RCD, "$PT___", CGeoData::I_CLASS_POINT},
    {CKeyword::I_FT_RCD, "$SPLI_", CGeoData::I_CLASS_POLYLINE_ITV},
    {CKeyword::I_FT_RCD, "$SPLR_", CGeoData::I_CLASS_POLYLINE_RCD},
    {CKeyword::I_FT_GLN, "$GL___", CGeoData::I_CLASS_GUIDELINE},
    {CKeyword::I_FT_GLN, "$GC___", CGeoData::I_CLASS_GUIDECIRCLE},
    {CKeyword::I_FT_GLN, "$SGT__", CGeoData::I_CLASS_GUIDETURN},
    {CKeyword::I_FT_GLN, "$SAC__", CGeoData::I_CLASS_GUIDE_ADAPTIVECURVE},
    {CKeyword::I_FT_GLN, "$SPGG_", CGeoData::I_CLASS_POLYGON_GUIDE},
    {CKeyword::I_FT_GLN, "$SPGB_", CGeoData::I_CLASS_POLYGON_BND},
    {CKeyword::I_FT_GLN, "$PT___", CGeoData::I_CLASS_POINT},
    {CKeyword::I_FT_ARM, "$SRG__", CGeoData::I_CLASS_REGION},
    {CKeyword::I_FT_EVP, "$PT___", CGeoData::I_CLASS_POINT},
    {CKeyword::I_FT_EVP, "$SPL__", CGeoData::I_CLASS_POLYLINE},
};

// The table is a local static so that it exists at the first call, even when a kind is registered
// during static initialisation of another source file, before this one has had its turn.
CGeoObjectSet::SKind* pastKinds()
{
    static CGeoObjectSet::SKind s_astKinds[CGeoData::I_CLASS_MAXIMUM];
    return s_astKinds;
}

// The classes for which bIsAnIdenticalMember looks for duplicates; for other classes it answers
// false without comparing.
bool bIsIdentifiable(unsigned int uiClass)
{
    return uiClass == CGeoData::I_CLASS_POINT || uiClass == CGeoData::I_CLASS_POLYGON ||
           uiClass == CGeoData::I_CLASS_POLYGON_BND || uiClass == CGeoData::I_CLASS_POLYLINE;
}

// After an over-long line: moves past its line end. False at the end of the file.
bool bSkipRestOfLine(CAgFile* pclFile)
{
    long lOffset = 0;
    if (pclFile->iGetPosition(&lOffset) != CAgFile::I_RES_SUCCESS)
        return false;
    // One byte back: the part already read may have ended on the CR.
    if (lOffset > 0)
        --lOffset;
    if (pclFile->iSetPosition(lOffset, 0) != CAgFile::I_RES_SUCCESS)
        return false;
    char acChunk[256];
    // Kept across chunks, so that a CR at the end of one chunk and the LF at the start of the next
    // still count as a line end.
    char cPrevious = '\0';
    for (;;) {
        // Reset before the read: a read that delivers nothing leaves 0 and ends the loop.
        size_t uiGot = 0;
        pclFile->iRead(acChunk, 1, sizeof acChunk, &uiGot);
        if (uiGot == 0)
            return false;
        // lOffset is the file position of the chunk's first byte. With lOffset 512 and the LF at
        // index 10, the next line starts at 512 + 10 + 1 = 523.
        for (size_t i = 0; i < uiGot; ++i) {
            if (cPrevious == '\r' && acChunk[i] == '\n')
                return pclFile->iSetPosition(lOffset + static_cast<long>(i) + 1, 0) == CAgFile::I_RES_SUCCESS;
            cPrevious = acChunk[i];
        }
        lOffset += static_cast<long>(uiGot);
    }
}

void vReport(CGeoObjectSet::SFileErrorInfo* pstError, int iResult, int iClass, unsigned int uiRecord,
             unsigned int uiElements)
{
    if (pstError == nullptr)
        return;
    pstError->iResult = iResult;
    pstError->iClass = iClass;
    pstError->uiRecord = uiRecord;
    pstError->uiElements = uiElements;
}

} // namespace

// A later registration for the same class replaces the earlier one. The constant result lets a
// call serve as the initialiser of a static variable.
bool CGeoObjectSet::bRegisterKind(int iClass, const SKind& stKind)
{
    assert(iClass > CGeoData::I_CLASS_BASE && iClass < CGeoData::I_CLASS_MAXIMUM);
    pastKinds()[iClass] = stKind;
    return true;
}

// A slot with no function set counts as not registered. A kind with some of its functions is
// returned, so callers still check the one they need.
const CGeoObjectSet::SKind* CGeoObjectSet::pstGetKind(int iClass)
{
    if (iClass <= CGeoData::I_CLASS_BASE || iClass >= CGeoData::I_CLASS_MAXIMUM)
        return nullptr;
    const SKind* pstKind = &pastKinds()[iClass];
    if (pstKind->pfCreate == nullptr && pstKind->pfCopy == nullptr && pstKind->pfEqual == nullptr)
        return nullptr;
    return pstKind;
}

// Steps to the next node of the iterator's class, where class 0 accepts any. Must not be called at
// the end. It reads the link of the current node, so step on before removing that node's object.
CGeoObjectSet::iterator& CGeoObjectSet::iterator::operator++()
{
    m_pstNode = m_pstNode->pstNext;
    while (m_pstNode != nullptr && m_iClass != 0 && m_pstNode->pclObject->ucClass != static_cast<unsigned>(m_iClass))
        m_pstNode = m_pstNode->pstNext;
    return *this;
}

CGeoObjectSet::iterator CGeoObjectSet::iterator::operator++(int)
{
    iterator clOld = *this;
    ++*this;
    return clOld;
}

// All end positions are equal whatever their class: end() carries class 0 while begin(iClass)
// carries its filter, and a filtered loop would otherwise run past the last node.
bool CGeoObjectSet::iterator::operator==(const iterator& clOther) const
{
    if (m_pstNode == nullptr && clOther.m_pstNode == nullptr)
        return true;
    if (m_pstNode == nullptr || clOther.m_pstNode == nullptr)
        return false;
    return m_pstNode == clOther.m_pstNode && m_iClass == clOther.m_iClass;
}

// The arguments are checked in debug builds and not stored; 0 passes for both. iGetGlobalUTMZone
// and iGetGlobalHemisphere read the static values in CPosition instead.
CGeoObjectSet::CGeoObjectSet(int iZone, int iHemisphere)
{
    assert(iZone >= 0);
    assert(iZone <= 60);
    assert(iHemisphere == CDefine::NORTH || iHemisphere == CDefine::SOUTH || iHemisphere == 0);
    (void)iZone;
    (void)iHemisphere;
}

// The set owns its objects and deletes them with their nodes. Of the observers it deletes just the
// list nodes.
CGeoObjectSet::~CGeoObjectSet()
{
    SObjectNode* pstNode = pstFirstObj;
    while (pstNode != nullptr) {
        SObjectNode* pstNext = pstNode->pstNext;
        delete pstNode->pclObject;
        delete pstNode;
        pstNode = pstNext;
    }
    vDeleteTypes();
    SObserverNode* pstObserver = pstFirstAttached;
    while (pstObserver != nullptr) {
        SObserverNode* pstNext = pstObserver->pstNext;
        delete pstObserver;
        pstObserver = pstNext;
    }
}

// Starts from inverted limits, so the first real extent replaces them. If no object contributes,
// the caller gets them back with dTop below dBottom and dLeft above dRight, and can tell an empty
// result by that.
void CGeoObjectSet::vGetExtents(CGeoData::SExtents* pstExtents, int iMode) const
{
    CGeoData::SExtents stAll;
    stAll.dTop = -1e9;
    stAll.dBottom = 1e9;
    stAll.dLeft = 1e9;
    stAll.dRight = -1e9;
    for (const SObjectNode* pst = pstFirstObj; pst != nullptr; pst = pst->pstNext) {
        if (pst->pclObject->uiGetCount() < 1)
            continue;
        // An object that has no place to report leaves the inverted start.
        CGeoData::SExtents stOne;
        stOne.dTop = -1e9;
        stOne.dBottom = 1e9;
        stOne.dLeft = 1e9;
        stOne.dRight = -1e9;
        pst->pclObject->vGetExtents(&stOne, iMode);
        if (stOne.dTop > stAll.dTop)
            stAll.dTop = stOne.dTop;
        if (stOne.dBottom < stAll.dBottom)
            stAll.dBottom = stOne.dBottom;
        if (stOne.dLeft < stAll.dLeft)
            stAll.dLeft = stOne.dLeft;
        if (stOne.dRight > stAll.dRight)
            stAll.dRight = stOne.dRight;
    }
    *pstExtents = stAll;
}

// The first object with a range sets both limits, so the starting 0.0 never enters the result:
// ranges of 120 to 140 and 110 to 130 give 110 to 140, not 0 to 140. Without any altitude pdRange
// stays untouched.
int CGeoObjectSet::iGetAltitudeRange(double* pdRange)
{
    bool bFound = false;
    double dLow = 0.0;
    double dHigh = 0.0;
    for (SObjectNode* pst = pstFirstObj; pst != nullptr; pst = pst->pstNext) {
        double adOne[2] = {0.0, 0.0};
        if (pst->pclObject->iGetAltitudeRange(adOne) != CGeoData::I_RES_SUCCESS)
            continue;
        if (!bFound || adOne[0] < dLow)
            dLow = adOne[0];
        if (!bFound || adOne[1] > dHigh)
            dHigh = adOne[1];
        bFound = true;
    }
    if (!bFound)
        return I_RES_NO_ALTITUDE;
    pdRange[0] = dLow;
    pdRange[1] = dHigh;
    return I_RES_SUCCESS;
}

void CGeoObjectSet::vWriteHeader(CAgFile* /*pclFile*/) {}

// The version is kept in hundredths. Adding 0.5 rounds to the nearest: 1.3 in single precision is
// slightly below 1.3, and plain truncation of its hundredfold would give 129 instead of 130, the
// limit that iFixOldDate tests. A file that is no CGMFile leaves iFileVersion as it was.
int CGeoObjectSet::iReadFromFile(CAgFile* pclFile, int iMode, SFileErrorInfo* pstError)
{
    const CGMFile* pclKeyed = dynamic_cast<const CGMFile*>(pclFile);
    // A version of 0 means the header was never read; the default stays then,
    // as it does for a number no version of the format has (a damaged header).
    if (pclKeyed != nullptr && pclKeyed->fGetFileVersion() > 0.0f && pclKeyed->fGetFileVersion() < 1000.0f)
        iFileVersion = static_cast<int>(pclKeyed->fGetFileVersion() * 100.0 + 0.5);
    return iGetFromFile(pclFile, iMode, pstError);
}

// Mode 0 first searches for the start of the data block; other modes read from the current
// position. Objects already in the set stay, and new ones are appended.
int CGeoObjectSet::iGetFromFile(CAgFile* pclFile, int iMode, SFileErrorInfo* pstError)
{
    assert(pstFirstType != nullptr);
    assert(pclFile != nullptr);
    char acLine[CDefine::I_MAXLENGTH + 1];

    if (iMode == 0) {
        // A return of 0 marks the block as still open. This decides further down where reading
        // resumes after an object, and bReadComplete reports the opposite of it.
        bMarkedRead = pclFile->iCheckComplete(CKeyword::START_DATA, CKeyword::END_DATA) == 0;
        for (;;) {
            const int iRead = pclFile->iGetString(acLine, I_LINE);
            if (iRead == CAgFile::I_RES_LINE_TOO_LONG) {
                if (!bSkipRestOfLine(pclFile))
                    return I_RES_SUCCESS;
                continue;
            }
            if (iRead == CAgFile::I_RES_END_OF_FILE)
                return I_RES_SUCCESS; // no data block: nothing to read
            if (iRead != CAgFile::I_RES_SUCCESS) {
                vReport(pstError, iRead, 0, 0, 0);
                return iRead;
            }
            if (std::strncmp(acLine, CKeyword::START_DATA, std::strlen(CKeyword::START_DATA)) == 0)
                break;
        }
    }

    // The caller hears of the first dropped object through pstError; further drops go to the log
    // alone. A later error that ends the read overwrites the report.
    bool bDropReported = false;
    for (;;) {
        const int iRead = pclFile->iGetString(acLine, I_LINE);
        if (iRead == CAgFile::I_RES_LINE_TOO_LONG) {
            // Nothing this system writes is that long: a damaged line costs only itself.
            std::cerr << "$PVLT,DBG,object set: over-long line skipped" << std::endl;
            if (!bSkipRestOfLine(pclFile))
                break;
            continue;
        }
        if (iRead == CAgFile::I_RES_END_OF_FILE)
            break;
        if (iRead != CAgFile::I_RES_SUCCESS) {
            // A read error is no end of the data: the objects after it would be lost unseen.
            std::cerr << "$PVLT,DBG,object set: read error " << iRead << std::endl;
            vReport(pstError, iRead, 0, 0, 0);
            return iRead;
        }
        // The place to return to when the object has read too far, too little or badly: the line
        // after its first one.
        long lAfterLine = 0;
        pclFile->iGetPosition(&lAfterLine);

        // The first match in table order wins. A line that matches no keyword is passed over,
        // which is also how the remaining lines of an object are skipped after a return to
        // lAfterLine.
        SObjectType* pstType = pstFirstType;
        while (pstType != nullptr && std::strncmp(acLine, pstType->acKeyword, I_KEY_COMPARE) != 0)
            pstType = pstType->pstNext;
        if (pstType == nullptr)
            continue;
        // Counts starting lines, including those of dropped objects, so the record number in an
        // error report refers to the file and not to the position in the set.
        ++pstType->uiCount;
        // The kind may have been registered after vSetFileType built this entry, so it is looked
        // up once more and then kept.
        if (pstType->pfCreate == nullptr) {
            const SKind* pstKind = pstGetKind(pstType->iClass);
            pstType->pfCreate = pstKind != nullptr ? pstKind->pfCreate : nullptr;
        }
        if (pstType->pfCreate == nullptr) {
            std::cerr << "$PVLT,DBG,object set: no kind registered for class " << pstType->iClass << std::endl;
            continue;
        }

        // The object's reader needs the keyword line itself, which has already been consumed here.
        pclFile->vRewindLine();
        CGeoData* pclObject = pstType->pfCreate();
        const int iResult = pclObject->iGetFromFile(pclFile);
        if (iResult == CGeoData::I_RES_SUCCESS) {
            vAddElement(pclObject);
            long lNow = 0;
            pclFile->iGetPosition(&lNow);
            // In an open block the records of several objects interleave:
            // every object's first line must be found again. A reader that
            // did not get past its first line cannot hold the loop either.
            if (bMarkedRead || lNow < lAfterLine)
                pclFile->iSetPosition(lAfterLine, 0);
            continue;
        }
        if (iResult == CGeoData::I_RES_BAD_START) {
            // The damaged object goes; the rest of the set still loads. Its
            // remaining lines start no object and are passed over.
            std::cerr << "$PVLT,DBG,object set: damaged object dropped, class " << pstType->iClass << ", record "
                      << pstType->uiCount << std::endl;
            if (!bDropReported)
                vReport(pstError, iResult, static_cast<int>(pclObject->ucClass), pstType->uiCount,
                        pclObject->uiGetCount());
            bDropReported = true;
            delete pclObject;
            pclFile->iSetPosition(lAfterLine, 0);
            continue;
        }
        // Any other failure ends the read, but the object stays in the set with the elements it
        // has got so far. The set owns it from here on.
        vReport(pstError, iResult, static_cast<int>(pclObject->ucClass), pstType->uiCount, pclObject->uiGetCount());
        vAddElement(pclObject);
        return iResult;
    }
    // Success is also returned when damaged objects were dropped; a caller that must know looks at
    // pstError.
    return I_RES_SUCCESS;
}

int CGeoObjectSet::iWriteSetup(CAgFile* /*pclFile*/)
{
    return I_RES_SUCCESS;
}

// Takes ownership of the object. ppstNextObj points at the link to fill next, which is pstFirstObj
// in an empty set and otherwise pstNext of the last node, so appending needs neither a search nor
// a special case.
void CGeoObjectSet::vAddElement(CGeoData* pclObject)
{
    SObjectNode* pstNode = new SObjectNode;
    pstNode->pclObject = pclObject;
    *ppstNextObj = pstNode;
    ppstNextObj = &pstNode->pstNext;
    vCount(pclObject, 1);
}

// Places an object by rank and takes ownership of it. One that compares greater than the first
// becomes the new head; otherwise it goes behind the first node, ahead of the first one with a
// lower class number. In a set kept this way objects of one class stay in order of insertion.
void CGeoObjectSet::vInsertElement(CGeoData* pclObject)
{
    if (pstFirstObj == nullptr) {
        vAddElement(pclObject);
        return;
    }
    if (*pclObject > *pstFirstObj->pclObject) {
        SObjectNode* pstNode = new SObjectNode;
        pstNode->pclObject = pclObject;
        pstNode->pstNext = pstFirstObj;
        // The tail link needs no change: the list was not empty, so ppstNextObj lies in a node
        // behind the new head.
        pstFirstObj = pstNode;
        vCount(pclObject, 1);
        return;
    }
    if (pstFirstObj->pstNext == nullptr) {
        vAddElement(pclObject);
        return;
    }
    // Example: with classes 5, 5, 3 and a new 5 that does not outrank the head, the walk passes
    // the second 5 and stops at the link holding 3, so the new object becomes the third of four.
    SObjectNode** ppstLink = &pstFirstObj->pstNext;
    while (*ppstLink != nullptr &&
           !(static_cast<int>((*ppstLink)->pclObject->ucClass) < static_cast<int>(pclObject->ucClass)))
        ppstLink = &(*ppstLink)->pstNext;
    SObjectNode* pstNode = new SObjectNode;
    pstNode->pclObject = pclObject;
    pstNode->pstNext = *ppstLink;
    *ppstLink = pstNode;
    // Inserted last, the node now holds the open end of the list. Without this the next
    // vAddElement would overwrite the link to it.
    if (pstNode->pstNext == nullptr)
        ppstNextObj = &pstNode->pstNext;
    vCount(pclObject, 1);
}

CGeoObjectSet::iterator CGeoObjectSet::begin(int iClass)
{
    SObjectNode* pst = pstFirstObj;
    while (pst != nullptr && iClass != 0 && pst->pclObject->ucClass != static_cast<unsigned>(iClass))
        pst = pst->pstNext;
    return iterator(iClass, pst, this);
}

CGeoObjectSet::iterator CGeoObjectSet::end()
{
    return iterator(0, nullptr, this);
}

void CGeoObjectSet::vResetCursor()
{
    ppstReadObj = &pstFirstObj;
    uiReadIndex = 0;
}

// Shared step of both cursors. A cursor is the address of the link that holds the next node, so
// one that has reached the end finds objects appended afterwards. The index counts the nodes
// passed, not the matches: asking for class 2 in a list of classes 1, 2, 1 returns 2, then 0. On 0
// the caller's object pointer is left alone.
unsigned int CGeoObjectSet::uiNextFrom(SObjectNode**& rppstCursor, unsigned int& ruiIndex, CGeoData** ppclObject,
                                       int iClass)
{
    while (*rppstCursor != nullptr) {
        SObjectNode* pstNode = *rppstCursor;
        rppstCursor = &pstNode->pstNext;
        ++ruiIndex;
        if (iClass == 0 || pstNode->pclObject->ucClass == static_cast<unsigned>(iClass)) {
            *ppclObject = pstNode->pclObject;
            return ruiIndex;
        }
    }
    return 0;
}

unsigned int CGeoObjectSet::uiGetNextObject(CGeoData** ppclObject, int iClass)
{
    return uiNextFrom(ppstReadObj, uiReadIndex, ppclObject, iClass);
}

CGeoData* CGeoObjectSet::pclGetNextObject(int iClass)
{
    CGeoData* pclObject = nullptr;
    return uiGetNextObject(&pclObject, iClass) != 0 ? pclObject : nullptr;
}

void CGeoObjectSet::vResetInnerCursor()
{
    ppstInnerObj = &pstFirstObj;
    uiInnerIndex = 0;
}

// Has its own cursor and index, so a walk over the set can run inside a walk with uiGetNextObject
// without disturbing it.
unsigned int CGeoObjectSet::uiGetNextObjectInner(CGeoData** ppclObject, int iClass)
{
    return uiNextFrom(ppstInnerObj, uiInnerIndex, ppclObject, iClass);
}

// Leaves the read cursor just behind the object, so the next uiGetNextObject delivers its
// successor. The object must be in the set.
void CGeoObjectSet::vMoveToObject(CGeoData* pclObject)
{
    vResetCursor();
    CGeoData* pclGetObject = nullptr;
    while (uiGetNextObject(&pclGetObject, 0) != 0 && pclGetObject != pclObject) {
    }
    assert(pclGetObject == pclObject);
}

// Class 0 gives the number of all objects; vCount keeps that total in slot 0.
unsigned int CGeoObjectSet::uiGetObjCount(int iClass) const
{
    assert(iClass >= 0);
    assert(iClass < CGeoData::I_CLASS_MAXIMUM);
    return auiCounter[iClass];
}

unsigned int CGeoObjectSet::uiGetNumElements() const
{
    unsigned int uiSum = 0;
    for (const SObjectNode* pst = pstFirstObj; pst != nullptr; pst = pst->pstNext)
        uiSum += pst->pclObject->uiGetCount();
    return uiSum;
}

unsigned int CGeoObjectSet::uiGetNumToWrite() const
{
    unsigned int uiSum = 0;
    for (const SObjectNode* pst = pstFirstObj; pst != nullptr; pst = pst->pstNext)
        uiSum += pst->pclObject->uiGetCountToWrite();
    return uiSum;
}

int CGeoObjectSet::iGetFileType() const
{
    return iFileType;
}

bool CGeoObjectSet::bReadComplete() const
{
    return !bMarkedRead;
}

void CGeoObjectSet::vGetHead(SObjectNode** ppstHead) const
{
    *ppstHead = pstFirstObj;
}

// Looks for the very same object by address; bIsAnIdenticalMember compares contents instead.
bool CGeoObjectSet::bIsAMember(const CGeoData* pclObject) const
{
    assert(pclObject);
    for (const SObjectNode* pst = pstFirstObj; pst != nullptr; pst = pst->pstNext)
        if (pst->pclObject == pclObject)
            return true;
    return false;
}

bool CGeoObjectSet::bIsAnIdenticalMember(const CGeoData* pclObject)
{
    assert(pclObject);
    if (!bIsIdentifiable(pclObject->ucClass))
        return false;
    const SKind* pstKind = pstGetKind(static_cast<int>(pclObject->ucClass));
    if (pstKind == nullptr || pstKind->pfEqual == nullptr)
        return false;
    // The classes are compared first, so that pfEqual is handed two objects of the kind it was
    // registered for.
    for (const SObjectNode* pst = pstFirstObj; pst != nullptr; pst = pst->pstNext)
        if (pst->pclObject->ucClass == pclObject->ucClass && pstKind->pfEqual(pst->pclObject, pclObject))
            return true;
    return false;
}

// One more than the largest number in use, so gaps are not filled and an empty set gives 1.
// Points, ellipses and pivots share one sequence: with points 1 and 4 and an ellipse 6, the next
// point gets 7. Other classes count on their own.
unsigned int CGeoObjectSet::uiGetNextID(unsigned char ucClass) const
{
    const auto bShared = [](unsigned int uiClass) {
        return uiClass == CGeoData::I_CLASS_POINT || uiClass == CGeoData::I_CLASS_ELLIPSE ||
               uiClass == CGeoData::I_CLASS_PIVOT;
    };
    unsigned int uiLargest = 0;
    for (const SObjectNode* pst = pstFirstObj; pst != nullptr; pst = pst->pstNext) {
        const unsigned int uiClass = pst->pclObject->ucClass;
        const bool bCounted = bShared(ucClass) ? bShared(uiClass) : uiClass == ucClass;
        if (!bCounted)
            continue;
        switch (uiClass) {
        case CGeoData::I_CLASS_POINT:
        case CGeoData::I_CLASS_POLYGON:
        case CGeoData::I_CLASS_POLYGON_BND:
        case CGeoData::I_CLASS_POLYGON_COVERAGE:
        case CGeoData::I_CLASS_POLYLINE:
        case CGeoData::I_CLASS_ELLIPSE:
        case CGeoData::I_CLASS_GUIDELINE:
            break;
        default:
            assert(0);
        }
        const unsigned int uiNumber = pst->pclObject->uiGetID();
        if (uiNumber > uiLargest)
            uiLargest = uiNumber;
    }
    return uiLargest + 1;
}

// The copy is not added to the set and belongs to the caller. uiNumber is used when bNewNumber is
// false or the object is a region; otherwise the next free number of this set applies. The class
// must have a registered pfCopy.
CGeoData* CGeoObjectSet::pclCreateObjCopy(const CGeoData* pclObject, bool bNewNumber, unsigned int uiNumber)
{
    assert(pclObject);
    const int iClass = static_cast<int>(pclObject->ucClass);
    // A region keeps the number it is given.
    unsigned int uiUse = uiNumber;
    if (bNewNumber && iClass != CGeoData::I_CLASS_REGION)
        uiUse = uiGetNextID(static_cast<unsigned char>(iClass));
    const SKind* pstKind = pstGetKind(iClass);
    CGeoData* pclGeoData = pstKind != nullptr && pstKind->pfCopy != nullptr ? pstKind->pfCopy(pclObject, uiUse) : nullptr;
    assert(pclGeoData != nullptr);
    return pclGeoData;
}

CGeoData* CGeoObjectSet::pclPaste(const CGeoData* pclObject)
{
    assert(pclObject);
    // The 0 takes effect for a region alone; other classes get a new number.
    CGeoData* pclCopy = pclCreateObjCopy(pclObject, true, 0);
    vAddElement(pclCopy);
    return pclCopy;
}

// Takes the object out of the list without deleting it: ownership returns to the caller. The
// object must still exist during the call, because its class selects the counter to lower.
void CGeoObjectSet::vRemoveElement(const CGeoData* pclObject)
{
    assert(uiGetObjCount());
    assert(pclObject);
    SObjectNode** ppstLink = &pstFirstObj;
    while (*ppstLink != nullptr && (*ppstLink)->pclObject != pclObject)
        ppstLink = &(*ppstLink)->pstNext;
    const bool iRemovedIt = *ppstLink != nullptr;
    assert(iRemovedIt);
    if (!iRemovedIt)
        return;
    SObjectNode* pstGone = *ppstLink;
    *ppstLink = pstGone->pstNext;
    // When the last node goes, the tail link lies inside it and has to move back to the link that
    // pointed to it. This and the cursors are settled before the node is deleted, or they would
    // point into freed memory.
    if (ppstNextObj == &pstGone->pstNext)
        ppstNextObj = ppstLink;
    vMoveCursorsOff(pstGone, ppstLink);
    delete pstGone;
    vCount(pclObject, -1);
}

// Resets the read cursor even when the object is not found, so a walk with uiGetNextObject starts
// over after this call. The object itself is not deleted.
bool CGeoObjectSet::bRemoveObject(CGeoData* pclObject)
{
    assert(pclObject);
    vResetCursor();
    if (!bIsAMember(pclObject))
        return false;
    vRemoveElement(pclObject);
    return true;
}

// Hangs the nodes of the other set onto this list without copying them, so both sets then share
// them. Undo it with operator-= before either set is changed or destroyed, since each destructor
// deletes the nodes it can reach.
CGeoObjectSet& CGeoObjectSet::operator+=(CGeoObjectSet* pclSet)
{
    if (pclSet->pstFirstObj == nullptr)
        return *this;
    for (int ii = 0; ii < CGeoData::I_CLASS_MAXIMUM; ++ii)
        auiCounter[ii] += pclSet->auiCounter[ii];
    assert(*ppstNextObj == nullptr);
    *ppstNextObj = pclSet->pstFirstObj;
    ppstNextObj = pclSet->ppstNextObj;
    assert(*(pclSet->ppstNextObj) == nullptr);
    return *this;
}

// Undoes operator+= by cutting the list at the other set's first node. Whatever follows that node
// goes too, so the set joined last must be taken off first. With own objects A, B and joined C, D,
// the link in B becomes null, is the tail again, and the total falls from 4 to 2.
CGeoObjectSet& CGeoObjectSet::operator-=(CGeoObjectSet* pclSet)
{
    if (pclSet->uiGetObjCount() == 0)
        return *this;
    assert(pclSet->pstFirstObj);
    SObjectNode** ppstLink = &pstFirstObj;
    while (*ppstLink != nullptr && *ppstLink != pclSet->pstFirstObj)
        ppstLink = &(*ppstLink)->pstNext;
    const bool iSucceeded = *ppstLink != nullptr;
    assert(iSucceeded);
    (void)iSucceeded;
    *ppstLink = nullptr;
    ppstNextObj = ppstLink;
    for (int ii = 0; ii < CGeoData::I_CLASS_MAXIMUM; ++ii) {
        assert(auiCounter[ii] >= pclSet->auiCounter[ii]);
        auiCounter[ii] -= pclSet->auiCounter[ii];
    }
    return *this;
}

// Replaces the keyword list with the rows of the given type, in table order. A type without rows
// leaves the list empty, which iGetFromFile does not accept.
void CGeoObjectSet::vSetFileType(int iType)
{
    vDeleteTypes();
    iFileType = iType;
    for (const SFactoryRow& stRow : s_astFactory) {
        if (stRow.iFileType != iType)
            continue;
        SObjectType* pstType = new SObjectType;
        pstType->iClass = stRow.iClass;
        // Copies just the characters that are compared, and the next line adds the terminator.
        std::memcpy(pstType->acKeyword, stRow.pcKeyword, I_KEY_COMPARE);
        pstType->acKeyword[I_KEY_COMPARE] = '\0';
        const SKind* pstKind = pstGetKind(stRow.iClass);
        pstType->pfCreate = pstKind != nullptr ? pstKind->pfCreate : nullptr;
        *ppstNextType = pstType;
        ppstNextType = &pstType->pstNext;
    }
}

void CGeoObjectSet::vAttach(Observer* pclObserver)
{
    SObserverNode* pstNode = new SObserverNode;
    pstNode->pclObserver = pclObserver;
    *ppstNextAttached = pstNode;
    ppstNextAttached = &pstNode->pstNext;
}

// Removes the first matching entry, so an observer attached twice has to be detached twice. The
// tail link moves back if it lay in the removed node.
bool CGeoObjectSet::bDetach(Observer* pclObserver)
{
    for (SObserverNode** ppst = &pstFirstAttached; *ppst != nullptr; ppst = &(*ppst)->pstNext) {
        if ((*ppst)->pclObserver != pclObserver)
            continue;
        SObserverNode* pstGone = *ppst;
        *ppst = pstGone->pstNext;
        if (ppstNextAttached == &pstGone->pstNext)
            ppstNextAttached = ppst;
        delete pstGone;
        return true;
    }
    return false;
}

// The link to the next node is read after the call, so vSetChanged must not detach the observer
// being called.
void CGeoObjectSet::vNotifyAttached(bool bFlag)
{
    for (SObserverNode* pst = pstFirstAttached; pst != nullptr; pst = pst->pstNext)
        pst->pclObserver->vSetChanged(this, bFlag);
}

// With iOrdered 0 the objects are written in list order, otherwise grouped by the keyword list of
// the file type. A failure does not stop the writing: the remaining objects are still tried, and
// the first failure is returned. The callback runs after each object, written or not.
int CGeoObjectSet::iWriteToFile(CAgFile* pclFile, int iOrdered, void (*pfCallback)(void*), void* pvArg) const
{
    if (pstFirstObj == nullptr || uiGetNumToWrite() == 0)
        return I_RES_NOTHING_TO_WRITE;
    assert(pclFile != nullptr && pclFile->bIsOpen());
    int iFirstFailure = I_RES_SUCCESS;
    const auto vWrite = [&](CGeoData* pclObject) {
        const int iResult = pclObject->iWriteToFile(pclFile);
        // An object with nothing to write is no failure; a line that did not reach the file is.
        if (iResult != CGeoData::I_RES_SUCCESS && iResult != CGeoData::I_RES_NO_ELEMENT &&
            iFirstFailure == I_RES_SUCCESS)
            iFirstFailure = iResult;
        if (pfCallback != nullptr)
            pfCallback(pvArg);
    };
    if (iOrdered == 0) {
        for (const SObjectNode* pst = pstFirstObj; pst != nullptr; pst = pst->pstNext)
            vWrite(pst->pclObject);
        return iFirstFailure;
    }
    unsigned int uiNumWritten = 0;
    for (const SObjectType* pstThisType = pstFirstType; pstThisType != nullptr; pstThisType = pstThisType->pstNext) {
        assert(pstThisType->iClass);
        for (const SObjectNode* pst = pstFirstObj; pst != nullptr; pst = pst->pstNext) {
            if (pst->pclObject->ucClass != static_cast<unsigned>(pstThisType->iClass))
                continue;
            vWrite(pst->pclObject);
            ++uiNumWritten;
        }
    }
    // An object whose class has no row for this file type is reached by no pass; debug builds stop
    // here in that case.
    assert(uiNumWritten == uiGetObjCount());
    return iFirstFailure;
}

// Corrects the day number in dates from files up to version 1.30 and returns newer ones unchanged.
// The date is year times 1000 plus day: 99123 is day 123 of 1999, and 5032 is day 32 of 2005.
// Two-digit years above 90 belong to the 1900s. The century serves the day correction alone; the
// result keeps the short year.
int CGeoObjectSet::iFixOldDate(int iYYDDD) const
{
    if (iFileVersion > 130)
        return iYYDDD;
    const int iYear = iYYDDD / 1000;
    const int iDay = iYYDDD % 1000;
    const int iFullYear = iYear > 90 ? 1900 + iYear : 2000 + iYear;
    return iYear * 1000 + CClock::iFixOldDayOfYear(iDay, iFullYear);
}

int CGeoObjectSet::iGetGlobalUTMZone()
{
    return CPosition::iUTMZONE;
}

int CGeoObjectSet::iGetGlobalHemisphere()
{
    return CPosition::iHEMISPHERE;
}

// A step of -1 becomes the largest unsigned value, and the wrapping addition then lowers the
// counter by one. An object with a class outside the valid range counts in the total alone.
void CGeoObjectSet::vCount(const CGeoData* pclObject, int iStep)
{
    auiCounter[0] += static_cast<unsigned int>(iStep);
    if (pclObject->ucClass > CGeoData::I_CLASS_BASE && pclObject->ucClass < CGeoData::I_CLASS_MAXIMUM)
        auiCounter[pclObject->ucClass] += static_cast<unsigned int>(iStep);
}

void CGeoObjectSet::vDeleteTypes()
{
    SObjectType* pstType = pstFirstType;
    while (pstType != nullptr) {
        SObjectType* pstNext = pstType->pstNext;
        delete pstType;
        pstType = pstNext;
    }
    // Head and tail are reset together, so that vSetFileType can append to the emptied list at
    // once.
    pstFirstType = nullptr;
    ppstNextType = &pstFirstType;
}

// A cursor inside the removed node means that its object was the last one delivered. Moved to the
// link that held the node, it still delivers the same successor. With A, B, C and B just read as
// number 2, removing B sets the index to 1, and the next call returns C as number 2.
void CGeoObjectSet::vMoveCursorsOff(SObjectNode* pstGone, SObjectNode** ppstHolder)
{
    if (ppstReadObj == &pstGone->pstNext) {
        ppstReadObj = ppstHolder;
        if (uiReadIndex > 0)
            --uiReadIndex;
    }
    if (ppstInnerObj == &pstGone->pstNext) {
        ppstInnerObj = ppstHolder;
        if (uiInnerIndex > 0)
            --uiInnerIndex;
    }
}
