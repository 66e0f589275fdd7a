// What the tests of the realtime and section-control screens share, inside
// a forked child (the screens' refresh memory, the options object, the
// signaller and the map driver are process-wide):
//
//   CScreensRig clRig("--use-qt-mv");   // the bars' rig, options parsed, boom control present
//   auto* pcl = clRig.pclRealtime();   // the screen, built and shown on the rig's screen
//   clRig.vGga(3);                      // three fixes northwards, each with its NewGGA
//
// The model takes its fixes from the rig, not from the GPS notifier, whose
// NewGGA the rig emits after each fix. The model status the kit asks is the test's own (acceptable GPS from the
// model, boom control as the test sets it). The mode-button steps are shared
// by both screens' tests and the scenario.
#pragma once

#include "BarsRig.h"
#include "TestModelStatus.h"

#include "console/MapViewGui.h"
#include "console/OrvaneArgumentParser.h"
#include "console/SwmGui.h"
#include "guikit/OrvanePushButton.h"
#include "notifiers/GPSNotifier.h"

#include <QTest>

#include <memory>
#include <string>
#include <vector>

namespace ScreensTest {

// The options of a child's console: the program name, then the test's.
inline void vParseOptions(const std::vector<const char*>& apcOptions)
{
    QStringList acl{QStringLiteral("orvane")};
    for (const char* pc : apcOptions)
        acl << QString::fromLatin1(pc);
    ASSERT_TRUE(OrvaneArgumentParser::COrvaneArgumentParser::pclGetInstance()->bParse(acl));
}

class CScreensRig : public BarsTest::CBarsRig {
public:
    explicit CScreensRig(const char* pcMapOption = "--use-qt-mv", GuiHelpers::EScreenType eScreen = GuiHelpers::QVga,
                         bool bFreshData = true)
        : CBarsRig(eScreen, bFreshData)
    {
        vParseOptions({pcMapOption});
        GuiHelpers::vSetModelStatus(&m_clStatus);
        // The rig hands the fixes to the model itself: the notifier's NewGGA only refreshes the screens.
        QObject::disconnect(&GPSNotifier::clGPSNotifier(), &GPSNotifier::CGPSNotifier::NewGGA, &rclModel(), nullptr);
    }
    ~CScreensRig() { GuiHelpers::vSetModelStatus(nullptr); }

    TestSupport::CTestModelStatus& rclStatus() { return m_clStatus; }

    // The screens, built on first use on the rig's screen and shown.
    MapViewGui::CMapViewGui* pclRealtime()
    {
        if (!m_pclRealtime)
            m_pclRealtime = pclPlaced(std::make_unique<MapViewGui::CMapViewGui>(pclScreen()));
        return m_pclRealtime.get();
    }
    SwmGui::CSwmGui* pclSwm()
    {
        if (!m_pclSwm)
            m_pclSwm = pclPlaced(std::make_unique<SwmGui::CSwmGui>(pclScreen()));
        return m_pclSwm.get();
    }

    // n fixes northwards along the last easting, each followed by the GPS
    // notifier's NewGGA (what refreshes the screens).
    void vGga(int iFixes, int iQuality = 4)
    {
        for (int i = 0; i < iFixes; ++i) {
            vFixWith(iQuality, BarsTest::I_FIX_MS);
            emit GPSNotifier::clGPSNotifier().NewGGA(KSFamily::GPS::SGGA{});
        }
    }

private:
    template <class T>
    std::unique_ptr<T> pclPlaced(std::unique_ptr<T> pcl)
    {
        pcl->setGeometry(QRect(QPoint(0, 0), GuiHelpers::clGetScaledSize(2)));
        pcl->show();
        QCoreApplication::processEvents(); // the screen's first pass (its stored pattern)
        return pcl;
    }

    TestSupport::CTestModelStatus m_clStatus;
    // Declared after the model: destroyed before it.
    std::unique_ptr<MapViewGui::CMapViewGui> m_pclRealtime;
    std::unique_ptr<SwmGui::CSwmGui> m_pclSwm;
};

// ---- the mode button's steps, on either screen ------------------------------

enum EModeStep { Tap, Press, Release, SlideOff, HoldOn, Set };

struct SModeStep {
    EModeStep eStep;
    int iArg;       // Set: the mode; HoldOn: ms the kit's clock moves on
    int iModeAfter; // the model's section-control mode after the step
};

// One step on the button (QTest on the offscreen platform).
inline void vModeStep(BarsTest::CBarsRig& rclRig, COrvanePushButton* pclButton, const SModeStep& st)
{
    const QPoint clCentre = pclButton->rect().center();
    switch (st.eStep) {
    case Tap:
        QTest::mouseClick(pclButton, Qt::LeftButton, Qt::NoModifier, clCentre);
        break;
    case Press:
        QTest::mousePress(pclButton, Qt::LeftButton, Qt::NoModifier, clCentre);
        break;
    case Release:
        QTest::mouseRelease(pclButton, Qt::LeftButton, Qt::NoModifier, clCentre);
        break;
    case SlideOff: {
        // Beyond the 50 px margin (scaled): the press is cancelled; the release after it is nobody's.
        const QPoint clOff(pclButton->width() + GuiHelpers::iScaled(60), clCentre.y());
        QTest::mouseMove(pclButton, clOff);
        QTest::mouseRelease(pclButton, Qt::LeftButton, Qt::NoModifier, clOff);
        break;
    }
    case HoldOn:
        rclRig.vAdvanceMs(st.iArg);
        break;
    case Set:
        rclRig.rclModel().vSetSwmMode(static_cast<CModel::ESWMMode>(st.iArg));
        break;
    }
}

} // namespace ScreensTest
