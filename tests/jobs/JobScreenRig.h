// What the job view's tests share: one board root for the test program (the
// console stream's lines are read from it), a shown window of the screen's
// size with the overlay manager on it, the kit's manual time source and a
// pinned wall clock in Chicago on 2025-12-16, the console model of the
// program, current in the signaller, and helpers for the overlays, taps and
// pictures.
//
// The model lives as long as the program: the map driver, made once, keeps
// the model it first meets. Each test starts it on empty data sets.
#pragma once

#include "guikit/GuiHelpers.h"
#include "guikit/ImageCache.h"
#include "guikit/ManualTimeSource.h"
#include "guikit/OverlayManager.h"
#include "guikit/PopupMessage.h"
#include "guikit/PopupQuery.h"
#include "guikit/WaitMessage.h"
#include "guikit/FormWidget.h"
#include "guikit/IdPushButton.h"
#include "fielddata/BoundaryObjectSet.h"
#include "fielddata/PolygonBoundary.h"
#include "model/OrvaneConfigData.h"

#include "ConsoleLog.h"
#include "ConsoleModelRig.h"
#include "FakeClock.h"
#include "GuidanceDrive.h"
#include "OverlayQueue.h"
#include "OverlayRig.h"
#include "UtmFrame.h"
#include "KitTestApp.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QLocale>
#include <QStringList>
#include <QTest>
#include <QWidget>

#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <string>
#include <vector>

namespace JobTest {

// 2025-12-16 09:15 in Chicago.
constexpr time_t I_PINNED_TIME = 1765898100;
// The field's south-west corner (zone 32 north).
constexpr double D_FIELD_EAST = 464000.0, D_FIELD_NORTH = 5539000.0;

inline const ::testing::Environment* const s_pclFrame =
    ::testing::AddGlobalTestEnvironment(new TestSupport::CUtmFrame(50.0, 8.5));

// The program's model, made on the first call.
inline TestSupport::CConsoleModelRig& rclModelRig()
{
    static auto* s_pcl = new TestSupport::CConsoleModelRig(true);
    return *s_pcl;
}

inline COrvaneModel& rclModel() { return rclModelRig().rclModel(); }

struct SVariant {
    const char* pcName;
    GuiHelpers::EScreenType eType;
};
inline const std::vector<SVariant> AST_VARIANTS = {{"QVga", GuiHelpers::QVga},
                                                   {"HSVga", GuiHelpers::HSVga},
                                                   {"Vga", GuiHelpers::Vga},
                                                   {"SVga", GuiHelpers::SVga},
                                                   {"Custom", GuiHelpers::Custom}};

class CJobScreenRig : public ::testing::Test {
protected:
    void SetUp() override
    {
        TestSupport::rclProcessBoardRoot();
        ::setenv("TZ", "America/Chicago", 1);
        ::tzset();
        ::setenv("LANG", "C", 1);
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
        TimeStuff::stFakeTime = {I_PINNED_TIME, 0};
        vClearModel();
        vSetUpVariant(GuiHelpers::QVga);
    }
    void TearDown() override
    {
        COverlayManager::vDestroy();
        m_clWindow.hide();
    }

    // The variant, its style sheet, the window and the overlay manager.
    void vSetUpVariant(GuiHelpers::EScreenType eType) { ASSERT_TRUE(OverlayTest::bSetUpOverlayVariant(m_clWindow, eType)); }

    // Empty data sets, no counters, metric units.
    static void vClearModel()
    {
        COrvaneModel& rcl = rclModel();
        rcl.vClearAppliedData();
        rcl.vClearBoundaryData();
        rcl.vClearGuidelineData();
        for (int i = 0; i < 2; ++i) {
            rcl.vResetAreaCounter(i);
            rcl.vSetAreaCounterReset(i, 0.0);
        }
        OrvaneConfigData::clCfg().vSetMetric(true);
    }

    // A closed boundary of w x h metres at the field's corner.
    static void vAddBoundary(double w, double h)
    {
        auto* pclBoundary = new CPolygonBoundary;
        pclBoundary->iRingType = 1;
        for (const xy& st : {xy(0, 0), xy(w, 0), xy(w, h), xy(0, h)}) {
            CPosition cl(D_FIELD_EAST + st.x, D_FIELD_NORTH + st.y, -1, -1);
            pclBoundary->vAddElement(&cl);
        }
        pclBoundary->vClose();
        rclModelRig().rclSets().pclBoundaries->vAddElement(pclBoundary);
    }

    // One pass north along the field's west edge with every section on: a
    // strip of the boom's width (one section of dWidth metres), recorded by
    // the model from GPS 14:30 on.
    static void vDriveStrip(double dLength, double dWidth = 10.0, double dEastOffset = 0.0)
    {
        COrvaneModel& rcl = rclModel();
        {
            CModel::CDeferUpdate clDefer(&rcl, CModel::I_NOTIFY_APPLICATION);
            rcl.vSetHaveBoomControl(true);
            rcl.vSetSectionWidth(0, dWidth);
            rcl.vSetNumSections(1);
            rcl.vSetSwmMode(CModel::I_SWM_MODE_ON);
        }
        constexpr double D_SPEED = 3.0, D_RATE = 10.0;
        TestSupport::CModelDrive clDrive(rcl, D_RATE, (14 * 3600 + 30 * 60) * 1000);
        const double dStep = D_SPEED / D_RATE;
        for (double d = -5.0; d <= dLength + 5.0; d += dStep)
            clDrive.vFix(xy(D_FIELD_EAST + dEastOffset + dWidth / 2, D_FIELD_NORTH + d));
        rcl.vSetSwmMode(CModel::I_SWM_MODE_OFF);
        clDrive.vFix(xy(D_FIELD_EAST + dEastOffset + dWidth / 2, D_FIELD_NORTH + dLength + 5.0 + dStep));
        TimeStuff::stFakeTime = {I_PINNED_TIME, 0};
    }

    // The texts of the shown overlay and of the queued ones, in showing order.
    static QStringList clOverlayTexts()
    {
        QStringList acl;
        COverlayManager* pclManager = COverlayManager::pclGetInstance();
        QList<COverlayInterface*> apcl = pclManager->clGetQueue();
        if (pclManager->pclGetShownOverlay() != nullptr)
            apcl.prepend(pclManager->pclGetShownOverlay());
        for (COverlayInterface* pcl : apcl) {
            if (auto* pclQuery = qobject_cast<CPopupQuery*>(pcl))
                acl.append(pclQuery->pclGetFormWidget()->clGetText());
            else if (auto* pclMessage = qobject_cast<CPopupMessage*>(pcl))
                acl.append(pclMessage->pclGetFormWidget()->clGetText());
            else if (auto* pclWait = qobject_cast<CWaitMessage*>(pcl))
                acl.append(pclWait->pclGetFormWidget()->clGetText());
        }
        return acl;
    }

    // Releases button iIndex of the shown query (0 Yes or Ok, 1 No) and
    // lets its close run; false when no query is shown.
    static bool bAnswer(int iIndex)
    {
        auto* pclQuery = qobject_cast<CPopupQuery*>(COverlayManager::pclGetInstance()->pclGetShownOverlay());
        if (pclQuery == nullptr)
            return false;
        pclQuery->pclGetFormWidget()->pclGetButton(iIndex)->click();
        QCoreApplication::processEvents();
        return true;
    }

    // Closes every overlay, shown and queued.
    static void vCloseOverlays() { TestSupport::vCloseOverlays(); }

    static void vTap(QWidget* pclWidget) { QTest::mouseClick(pclWidget, Qt::LeftButton); }

    // Lets the event loop run its pending passes.
    static void vNextPass() { QCoreApplication::processEvents(); }

    TestSupport::CFakeClock m_clClock;
    CManualTimeSource m_clTime; // before every overlay, so it outlives them
    QWidget m_clWindow;
};

} // namespace JobTest
