// The owning list of a job's geo objects of one kind of file (guidelines,
// guide circles, headland polygons, boundaries, applied records), counted per
// class id, walked with cursors and iterators filtered by class, and read and
// written as a whole through a keyed file.
//
// Reading is driven by the set's factory list: one entry per record keyword
// that starts an object, chosen by file type. The kinds themselves are not
// known here: each kind registers its creation, copy and equality functions
// for its class id with bRegisterKind, so libraries above this one add kinds
// without a change to this file and without a dependency cycle. The pattern
// (CAgPoint): a static `CKind::bRegisterKind()` that fills an SKind and calls
// CGeoObjectSet::bRegisterKind, run once from a namespace-scope static in the
// kind's .cpp. A static library leaves out object files that nothing refers
// to, so a program that reads kinds it never names calls their
// bRegisterKind() at start-up. A keyword whose kind nobody registered is
// skipped like an unknown one (with a diagnostic line).
#pragma once

#include "fielddata/GeoData.h"

class CAgFile;

class CGeoObjectSet {
public:
    struct SObjectNode {
        CGeoData* pclObject = nullptr; // owned by the set
        SObjectNode* pstNext = nullptr;
    };

    // Entry of the factory list.
    struct SObjectType {
        int iClass = 0;                    // never 0
        unsigned int uiCount = 0;          // records of this keyword met so far
        char acKeyword[6] = {};            // first five characters of the keyword
        CGeoData* (*pfCreate)() = nullptr; // new empty object of the kind; null until registered
        SObjectType* pstNext = nullptr;
    };

    // Filled when a read stops on an object's error, or drops a damaged object.
    struct SFileErrorInfo {
        int iResult = 0;            // the object's result code
        int iClass = 0;             // its class id
        unsigned int uiRecord = 0;  // records of that keyword met, counting the failing one
        unsigned int uiElements = 0; // the failing object's uiGetCount
    };

    // What a kind supplies to the sets. Only pfCreate is needed for reading.
    struct SKind {
        CGeoData* (*pfCreate)() = nullptr;
        // New object copied from pclSource (of this class) with object number uiNumber.
        CGeoData* (*pfCopy)(const CGeoData* pclSource, unsigned int uiNumber) = nullptr;
        // The kind's own equality of two objects of this class.
        bool (*pfEqual)(const CGeoData* pclA, const CGeoData* pclB) = nullptr;
    };

    // Told when the guidance engine has changed a set.
    class Observer {
    public:
        virtual ~Observer() = default;
        virtual void vSetChanged(CGeoObjectSet* pclSet, bool bFlag) = 0;
    };

    class iterator {
    public:
        iterator() = default;
        iterator(int iClass, SObjectNode* pstNode, const CGeoObjectSet* pclSet)
            : m_iClass(iClass), m_pstNode(pstNode), m_pclSet(pclSet)
        {
        }
        // To the next object of the filter's class (any for 0).
        iterator& operator++();
        iterator operator++(int);
        CGeoData* operator*() const { return m_pstNode->pclObject; }
        bool operator==(const iterator& clOther) const;
        bool operator!=(const iterator& clOther) const { return !(*this == clOther); }
        const CGeoObjectSet* pclGetSet() const { return m_pclSet; }

    private:
        int m_iClass = 0;
        SObjectNode* m_pstNode = nullptr;
        const CGeoObjectSet* m_pclSet = nullptr;
    };

    static constexpr int I_RES_SUCCESS = 0;
    static constexpr int I_RES_NOTHING_TO_WRITE = 400;
    static constexpr int I_RES_NO_ALTITUDE = 401;
    static constexpr int I_DEFAULT_VERSION = 140; // file version x 100

    // Registers the functions of the kind of class iClass (1 .. I_CLASS_MAXIMUM - 1);
    // a later registration replaces an earlier one. Answers true so that a
    // kind can register from the initialiser of a static.
    static bool bRegisterKind(int iClass, const SKind& stKind);
    // The registered functions, null when none are.
    static const SKind* pstGetKind(int iClass);

    // iZone 0-60 and iHemisphere 0, CDefine::NORTH or SOUTH are checked, not
    // stored: every position uses the program-wide frame.
    CGeoObjectSet(int iZone, int iHemisphere);
    CGeoObjectSet(const CGeoObjectSet&) = delete;
    CGeoObjectSet& operator=(const CGeoObjectSet&) = delete;
    // Deletes every object.
    virtual ~CGeoObjectSet();

    // Union of the extents of the objects that hold at least one element; an
    // empty set leaves the inverted start (top -1e9, bottom 1e9, left 1e9, right -1e9).
    virtual void vGetExtents(CGeoData::SExtents* pstExtents, int iMode) const;
    virtual int iGetAltitudeRange(double* pdRange);
    // Called after the data-start record is written.
    virtual void vWriteHeader(CAgFile* pclFile);
    // Takes the file's version, then iGetFromFile.
    virtual int iReadFromFile(CAgFile* pclFile, int iMode, SFileErrorInfo* pstError);
    // iMode 0: the data block of the whole file; otherwise from where the file stands.
    virtual int iGetFromFile(CAgFile* pclFile, int iMode, SFileErrorInfo* pstError);
    virtual int iWriteSetup(CAgFile* pclFile);
    // Appends the object (the set owns it from now on).
    virtual void vAddElement(CGeoData* pclObject);
    // Inserts keeping falling class-id order, equal ids in insertion order.
    virtual void vInsertElement(CGeoData* pclObject);
    virtual iterator begin(int iClass);
    virtual iterator end();

    void vResetCursor();
    // The next object of class iClass (0: any) from the read cursor, and its
    // 1-based place in the whole list; 0 at the end.
    unsigned int uiGetNextObject(CGeoData** ppclObject, int iClass);
    CGeoData* pclGetNextObject(int iClass);
    void vResetInnerCursor();
    unsigned int uiGetNextObjectInner(CGeoData** ppclObject, int iClass);
    // Read cursor just past the object (which must be in the set).
    void vMoveToObject(CGeoData* pclObject);

    // Objects of the class; 0 counts all.
    unsigned int uiGetObjCount(int iClass = 0) const;
    unsigned int uiGetNumElements() const;
    unsigned int uiGetNumToWrite() const;
    int iGetFileType() const;
    bool bReadComplete() const;
    void vGetHead(SObjectNode** ppstHead) const;
    bool bIsAMember(const CGeoData* pclObject) const;
    // An object of the same class that its kind finds equal (points, polygons,
    // boundaries, polylines).
    bool bIsAnIdenticalMember(const CGeoData* pclObject);
    // 1 + the largest object number of the class (points, ellipses and
    // pivots share one numbering); 1 when none.
    unsigned int uiGetNextID(unsigned char ucClass) const;
    // A new copy (not added) with the next free number or uiNumber.
    CGeoData* pclCreateObjCopy(const CGeoData* pclObject, bool bNewNumber, unsigned int uiNumber);
    CGeoData* pclPaste(const CGeoData* pclObject);
    // Unlinks the object (not deleted: the caller owns it again).
    void vRemoveElement(const CGeoData* pclObject);
    bool bRemoveObject(CGeoData* pclObject);
    // Temporary joining of another set's chain after this one; undone with -=.
    // Between the two neither set may change.
    CGeoObjectSet& operator+=(CGeoObjectSet* pclSet);
    CGeoObjectSet& operator-=(CGeoObjectSet* pclSet);
    // Builds the factory list of a file type (CKeyword::I_FT_*).
    void vSetFileType(int iType);

    void vAttach(Observer* pclObserver);
    bool bDetach(Observer* pclObserver);
    void vNotifyAttached(bool bFlag);

    // Writes every object into a file already open for writing, in list order
    // (iOrdered 0) or grouped in factory order; pfCallback(pvArg) after each.
    // 400 when there is nothing to write; otherwise 0, or the first failure
    // an object's writer reported.
    int iWriteToFile(CAgFile* pclFile, int iOrdered, void (*pfCallback)(void*), void* pvArg) const;
    // Day-of-year correction of a YYDDD date read from a file of version 1.30 or older.
    int iFixOldDate(int iYYDDD) const;

    static int iGetGlobalUTMZone();
    static int iGetGlobalHemisphere();

protected:
    SObjectNode* pstFirstObj = nullptr;
    unsigned int auiCounter[CGeoData::I_CLASS_MAXIMUM] = {}; // entry 0 counts all objects
    unsigned int uiReadIndex = 0;
    unsigned int uiInnerIndex = 0;
    SObjectNode** ppstNextObj = &pstFirstObj; // tail link
    SObjectNode** ppstReadObj = &pstFirstObj;
    SObjectNode** ppstInnerObj = &pstFirstObj;

    struct SObserverNode {
        Observer* pclObserver = nullptr; // not owned
        SObserverNode* pstNext = nullptr;
    };
    SObserverNode* pstFirstAttached = nullptr;
    SObserverNode** ppstNextAttached = &pstFirstAttached;
    SObjectType* pstFirstType = nullptr;
    SObjectType** ppstNextType = &pstFirstType;
    int iFileType = 0;
    bool bMarkedRead = false; // the last whole-file read met an open data block
    int iFileVersion = I_DEFAULT_VERSION;

private:
    unsigned int uiNextFrom(SObjectNode**& rppstCursor, unsigned int& ruiIndex, CGeoData** ppclObject, int iClass);
    void vCount(const CGeoData* pclObject, int iStep);
    void vDeleteTypes();
    // Cursors on the link after a node that goes away move to the link that held it.
    void vMoveCursorsOff(SObjectNode* pstGone, SObjectNode** ppstHolder);
};
