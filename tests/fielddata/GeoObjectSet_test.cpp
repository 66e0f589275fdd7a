/*
 * Checks how a set of field objects keeps its list, its counts per class, its cursors and its
 * iterators in step while members are added, ordered, copied, removed and joined. The helpers make
 * numbered objects on the heap, and adding one hands it to the set; a test deletes an object
 * itself just when it was taken out or never added. Many calls take a class as filter, with 0
 * letting every class through. Cursors keep their place between calls and need a reset before a
 * new walk, whereas an iterator starts afresh with begin.
 */
#include "fielddata/AgPoint.h"
#include "core/Clock.h"
#include "fielddata/GeoObjectSet.h"

#include "TestKinds.h"
#include "UtmFrame.h"

#include <gtest/gtest.h>

#include <vector>

static ::testing::Environment* const s_pclFrame =
    ::testing::AddGlobalTestEnvironment(new TestSupport::CUtmFrame(50.0, 8.5));

using TestKinds::clAt;
using TestKinds::CTestChain;

namespace {

using TestKinds::E0;
using TestKinds::N0;

CAgPoint* pclPoint(unsigned int uiID, double dE = E0, double dN = N0, float fAlt = 0.0f)
{
    CAgPoint* pcl = new CAgPoint;
    pcl->vSetID(uiID);
    pcl->vSetPosition(clAt(dE, dN, fAlt));
    return pcl;
}

// The class is free to choose, so one chain type can stand for polygons, guidelines or ellipses.
CTestChain* pclChain(unsigned int uiClass, unsigned int uiID, std::vector<xy> aclPoints = {})
{
    CTestChain* pcl = new CTestChain(uiClass);
    pcl->vSetID(uiID);
    for (const xy& p : aclPoints)
        pcl->vAddElement(clAt(p.x, p.y));
    return pcl;
}

std::vector<unsigned int> aclClasses(CGeoObjectSet& clSet)
{
    std::vector<unsigned int> auiClasses;
    for (auto it = clSet.begin(0); it != clSet.end(); ++it)
        auiClasses.push_back((*it)->ucClass);
    return auiClasses;
}

} // namespace

TEST(GeoObjectSet, ClassFilteredCursorsAndIterators)
{
    CGeoObjectSet clSet(32, CDefine::NORTH);
    clSet.vAddElement(pclPoint(1));
    clSet.vAddElement(pclChain(CGeoData::I_CLASS_POLYGON, 1));
    clSet.vAddElement(pclPoint(2));
    clSet.vAddElement(pclChain(CGeoData::I_CLASS_POLYGON, 2));
    EXPECT_EQ(clSet.uiGetObjCount(), 4u);
    EXPECT_EQ(clSet.uiGetObjCount(CGeoData::I_CLASS_POINT), 2u);
    EXPECT_EQ(clSet.uiGetObjCount(CGeoData::I_CLASS_POLYGON), 2u);
    EXPECT_EQ(clSet.uiGetObjCount(CGeoData::I_CLASS_POLYLINE), 0u);

    CGeoData* pcl = nullptr;
    // The answer is the place in the whole list, not among the polygons: 2 and 4, since points
    // stand at 1 and 3.
    EXPECT_EQ(clSet.uiGetNextObject(&pcl, CGeoData::I_CLASS_POLYGON), 2u);
    EXPECT_EQ(clSet.uiGetNextObject(&pcl, CGeoData::I_CLASS_POLYGON), 4u);
    EXPECT_EQ(pcl->uiGetID(), 2u);
    EXPECT_EQ(clSet.uiGetNextObject(&pcl, CGeoData::I_CLASS_POLYGON), 0u);
    // The inner cursor walks on its own.
    EXPECT_EQ(clSet.uiGetNextObjectInner(&pcl, 0), 1u);
    clSet.vResetCursor();
    EXPECT_EQ(clSet.pclGetNextObject(CGeoData::I_CLASS_POINT)->uiGetID(), 1u);

    std::vector<unsigned int> auiIds;
    for (auto it = clSet.begin(CGeoData::I_CLASS_POINT); it != clSet.end(); it++)
        auiIds.push_back((*it)->uiGetID());
    EXPECT_EQ(auiIds, (std::vector<unsigned int>{1, 2}));
    EXPECT_TRUE(clSet.begin(CGeoData::I_CLASS_GUIDELINE) == clSet.end());
}

TEST(GeoObjectSet, InsertionKeepsFallingClassOrder)
{
    CGeoObjectSet clSet(0, 0);
    CAgPoint* pclFirstPoint = pclPoint(1);
    CAgPoint* pclSecondPoint = pclPoint(2);
    clSet.vInsertElement(pclFirstPoint);
    clSet.vInsertElement(pclChain(CGeoData::I_CLASS_GUIDELINE, 1));
    clSet.vInsertElement(pclSecondPoint);
    clSet.vInsertElement(pclChain(CGeoData::I_CLASS_POLYGON, 1));
    EXPECT_EQ(aclClasses(clSet), (std::vector<unsigned int>{41, 14, 3, 3}));
    clSet.vResetCursor();
    CGeoData* pcl = nullptr;
    // Among equals the newcomer goes last: behind classes 41 and 14, place 3 still belongs to the
    // point inserted first.
    EXPECT_EQ(clSet.uiGetNextObject(&pcl, CGeoData::I_CLASS_POINT), 3u);
    EXPECT_EQ(pcl, pclFirstPoint);
    // Appending after an insertion at the tail keeps the tail link right.
    clSet.vAddElement(pclChain(CGeoData::I_CLASS_POLYLINE, 1));
    EXPECT_EQ(aclClasses(clSet), (std::vector<unsigned int>{41, 14, 3, 3, 21}));
}

TEST(GeoObjectSet, NextFreeNumber)
{
    CGeoObjectSet clSet(0, 0);
    EXPECT_EQ(clSet.uiGetNextID(CGeoData::I_CLASS_POINT), 1u);
    clSet.vAddElement(pclPoint(1));
    clSet.vAddElement(pclPoint(4));
    clSet.vAddElement(pclChain(CGeoData::I_CLASS_ELLIPSE, 7));
    clSet.vAddElement(pclChain(CGeoData::I_CLASS_POLYGON, 12));
    // Numbering goes on from the highest in use and leaves gaps open: with 1, 4 and an ellipse 7
    // the next is 8, not 2.
    EXPECT_EQ(clSet.uiGetNextID(CGeoData::I_CLASS_POINT), 8u); // points and ellipses share the numbers
    EXPECT_EQ(clSet.uiGetNextID(CGeoData::I_CLASS_POLYGON), 13u);
    EXPECT_EQ(clSet.uiGetNextID(CGeoData::I_CLASS_POLYLINE), 1u);
}

TEST(GeoObjectSet, CopyPasteAndIdenticalMembers)
{
    CGeoObjectSet clSet(0, 0);
    CAgPoint* pclOriginal = pclPoint(3, E0 + 5, N0 + 5);
    pclOriginal->vSetAttribute("gate");
    clSet.vAddElement(pclOriginal);
    // Pasting creates the copy and adds it to the set in one go, under the next free number, 3 + 1
    // = 4.
    CGeoData* pclPasted = clSet.pclPaste(pclOriginal);
    ASSERT_NE(pclPasted, nullptr);
    EXPECT_EQ(pclPasted->ucClass, static_cast<unsigned>(CGeoData::I_CLASS_POINT));
    EXPECT_EQ(pclPasted->uiGetID(), 4u);
    EXPECT_EQ(clSet.uiGetObjCount(CGeoData::I_CLASS_POINT), 2u);
    char acName[16];
    pclPasted->vGetAttribute(acName, sizeof acName);
    EXPECT_STREQ(acName, "gate");

    // With false the copy takes the given number, 77. It does not enter the set, so it is deleted
    // by hand.
    CGeoData* pclKept = clSet.pclCreateObjCopy(pclOriginal, false, 77);
    EXPECT_EQ(pclKept->uiGetID(), 77u);
    EXPECT_FALSE(clSet.bIsAMember(pclKept));
    EXPECT_TRUE(clSet.bIsAnIdenticalMember(pclKept)); // same place
    static_cast<CAgPoint*>(pclKept)->clPosition.dEasting += 1.0;
    EXPECT_FALSE(clSet.bIsAnIdenticalMember(pclKept));
    delete pclKept;

    // Classes whose kind is not compared never match.
    TestKinds::vRegisterChain<CGeoData::I_CLASS_GUIDELINE>();
    CTestChain* pclLine = pclChain(CGeoData::I_CLASS_GUIDELINE, 1, {{E0, N0}});
    clSet.vAddElement(pclLine);
    CTestChain clTwin(*pclLine);
    EXPECT_FALSE(clSet.bIsAnIdenticalMember(&clTwin));
    // With true the set picks the number itself, 1 + 1 = 2, and the 0 passed is ignored.
    CGeoData* pclLineCopy = clSet.pclCreateObjCopy(pclLine, true, 0);
    EXPECT_EQ(pclLineCopy->uiGetID(), 2u);
    delete pclLineCopy;
}

TEST(GeoObjectSet, RemovingWhileWalking)
{
    CGeoObjectSet clSet(0, 0);
    std::vector<CAgPoint*> apcl;
    for (unsigned int i = 1; i <= 5; ++i) {
        apcl.push_back(pclPoint(i));
        clSet.vAddElement(apcl.back());
    }
    // Walk and remove every even number: the cursor stays on the list.
    clSet.vResetCursor();
    CGeoData* pcl = nullptr;
    std::vector<unsigned int> auiSeen;
    while (clSet.uiGetNextObject(&pcl, 0) != 0) {
        auiSeen.push_back(pcl->uiGetID());
        if (pcl->uiGetID() % 2 == 0) {
            // Unlink first, then delete, or the set would hold a dangling pointer. The cursor has
            // just delivered this very object and must survive its removal, so that after 2 the
            // walk goes on with 3.
            clSet.vRemoveElement(pcl);
            delete pcl;
        }
    }
    EXPECT_EQ(auiSeen, (std::vector<unsigned int>{1, 2, 3, 4, 5}));
    EXPECT_EQ(clSet.uiGetObjCount(), 3u);
    EXPECT_EQ(clSet.uiGetObjCount(CGeoData::I_CLASS_POINT), 3u);

    EXPECT_TRUE(clSet.bRemoveObject(apcl[4])); // the tail
    delete apcl[4];
    CAgPoint* pclOutside = pclPoint(9);
    EXPECT_FALSE(clSet.bRemoveObject(pclOutside));
    // Appended after the old tail was removed, so this also shows that the tail moved back to 3.
    clSet.vAddElement(pclOutside);
    clSet.vResetCursor();
    std::vector<unsigned int> auiLeft;
    while (clSet.uiGetNextObject(&pcl, 0) != 0)
        auiLeft.push_back(pcl->uiGetID());
    EXPECT_EQ(auiLeft, (std::vector<unsigned int>{1, 3, 9}));
    // Places the cursor on the object itself, so the next request gives its successor, 9 after 3.
    clSet.vMoveToObject(apcl[2]);
    EXPECT_EQ(clSet.pclGetNextObject(0), pclOutside);
}

TEST(GeoObjectSet, TemporaryJoining)
{
    CGeoObjectSet clA(0, 0), clB(0, 0);
    clA.vAddElement(pclPoint(1));
    clB.vAddElement(pclChain(CGeoData::I_CLASS_POLYGON, 1));
    clB.vAddElement(pclPoint(2));
    clA += &clB;
    EXPECT_EQ(clA.uiGetObjCount(), 3u);
    EXPECT_EQ(aclClasses(clA), (std::vector<unsigned int>{3, 14, 3}));
    clA -= &clB;
    EXPECT_EQ(clA.uiGetObjCount(), 1u);
    EXPECT_EQ(clA.uiGetObjCount(CGeoData::I_CLASS_POINT), 1u);
    EXPECT_EQ(aclClasses(clA), (std::vector<unsigned int>{3}));
    // If the tail of clA still pointed into clB, point 5 would turn up behind the members of clB.
    clA.vAddElement(pclPoint(5));
    EXPECT_EQ(aclClasses(clB), (std::vector<unsigned int>{14, 3}));
}

TEST(GeoObjectSet, ExtentsAltitudesAndCounts)
{
    CGeoObjectSet clSet(0, 0);
    CGeoData::SExtents st;
    clSet.vGetExtents(&st, 0);
    // The empty extents are inside out, top below bottom and left beyond right, so that the first
    // real coordinate replaces them.
    EXPECT_EQ(st.dTop, -1e9);
    EXPECT_EQ(st.dBottom, 1e9);
    EXPECT_EQ(st.dLeft, 1e9);
    EXPECT_EQ(st.dRight, -1e9);
    double adRange[2];
    EXPECT_EQ(clSet.iGetAltitudeRange(adRange), CGeoObjectSet::I_RES_NO_ALTITUDE);

    clSet.vAddElement(new CAgPoint); // no position: counts nothing, reports nothing
    clSet.vAddElement(pclPoint(1, E0 - 10, N0 + 30, 120.0f));
    clSet.vAddElement(pclChain(CGeoData::I_CLASS_POLYGON, 1, {{E0, N0}, {E0 + 40, N0 - 5}}));
    clSet.vGetExtents(&st, 0);
    // The point sets top and left, the chain bottom and right.
    EXPECT_EQ(st.dTop, N0 + 30);
    EXPECT_EQ(st.dBottom, N0 - 5);
    EXPECT_EQ(st.dLeft, E0 - 10);
    EXPECT_EQ(st.dRight, E0 + 40);
    ASSERT_EQ(clSet.iGetAltitudeRange(adRange), 0);
    EXPECT_EQ(adRange[0], 0.0);
    EXPECT_EQ(adRange[1], 120.0);
    // Positions are counted, not objects: none for the first point, 1 for the second and 2 for the
    // chain.
    EXPECT_EQ(clSet.uiGetNumElements(), 3u);
    EXPECT_EQ(clSet.uiGetNumToWrite(), 3u);
}

TEST(GeoObjectSet, OldFileDates)
{
    class CVersioned : public CGeoObjectSet {
    public:
        // A derived class sets the version directly, in hundredths: 130 stands for 1.30.
        CVersioned(int iVersion) : CGeoObjectSet(0, 0) { iFileVersion = iVersion; }
    };
    // 5070 is year 5, day 70. Version 1.40 is new enough for the date to pass unchanged.
    EXPECT_EQ(CVersioned(140).iFixOldDate(5070), 5070);
    // Before 1.31 the day of the year came from a rule with short months.
    const int iFixed = CVersioned(130).iFixOldDate(5070);
    EXPECT_EQ(iFixed / 1000, 5);
    EXPECT_EQ(iFixed % 1000, CClock::iFixOldDayOfYear(70, 2005));
    // Two-digit years fall on both sides of the century: 5 means 2005 and 99 means 1999.
    EXPECT_EQ(CVersioned(125).iFixOldDate(99070) % 1000, CClock::iFixOldDayOfYear(70, 1999));
}

TEST(GeoObjectSet, Observers)
{
    struct SWatcher : CGeoObjectSet::Observer {
        int iCalls = 0;
        bool bLast = false;
        void vSetChanged(CGeoObjectSet*, bool bFlag) override
        {
            ++iCalls;
            bLast = bFlag;
        }
    } stA, stB;
    CGeoObjectSet clSet(0, 0);
    clSet.vAttach(&stA);
    clSet.vAttach(&stB);
    clSet.vNotifyAttached(true);
    EXPECT_TRUE(clSet.bDetach(&stA));
    EXPECT_FALSE(clSet.bDetach(&stA));
    clSet.vNotifyAttached(false);
    // stA hears the first call alone, as it is detached before the second; stB hears both and
    // keeps the last flag, false.
    EXPECT_EQ(stA.iCalls, 1);
    EXPECT_EQ(stB.iCalls, 2);
    EXPECT_FALSE(stB.bLast);
}
