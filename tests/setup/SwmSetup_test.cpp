// The section control wizard: the edge cases as walks of one table, a walk
// read back by settingctl, the two orders in which the cable becomes known,
// no cable at all, and a picture of every page.
#include "setup/GuidanceSetupGui.h"
#include "setup/SwmSetupGui.h"

#include "guikit/DetailDisplayWidget.h"
#include "guikit/HomeButtonsWidget.h"
#include "model/Signaller.h"

#include "SetupRig.h"
#include "SignalRecorder.h"

#include <algorithm>
#include <functional>
#include <vector>

using namespace SetupTest;
using SwmSetupGui::CSwmSetupGui;

namespace {

const bool s_bEnvironment = bRegisterEnvironment(true);

using AWidths = std::vector<float>;

class SwmSetup : public CWizardTest {
public:
    // Stored widths from section 1 on.
    static void vStoreWidths(const AWidths& afWidths)
    {
        using PfnSet = void (COrvaneConfigDataValues::*)(float);
        static const PfnSet s_apfn[] = {&COrvaneConfigDataValues::vSetSwmWidthSection1,
                                        &COrvaneConfigDataValues::vSetSwmWidthSection2,
                                        &COrvaneConfigDataValues::vSetSwmWidthSection3,
                                        &COrvaneConfigDataValues::vSetSwmWidthSection4,
                                        &COrvaneConfigDataValues::vSetSwmWidthSection5};
        for (size_t i = 0; i < afWidths.size() && i < 5; ++i) {
            const PfnSet pfnSet = s_apfn[i];
            (rclCfg().*pfnSet)(afWidths[i]);
        }
    }

    // What the console's module glue does on the cable's report (the model
    // learns of the cable, which the signaller announces), then the probe's end.
    void vCable(int iMaxSections)
    {
        rclModel().vSetHaveBoomControl(true);
        rclModel().vSetMaxSections(iMaxSections);
        emit SwmProvider::clSwmProvider().FinishedPolling();
    }

    AWidths afModelWidths()
    {
        AWidths af;
        for (int i = 0; i < rclModel().iGetNumSections(); ++i)
            af.push_back(static_cast<float>(rclModel().dGetSectionWidth(i)));
        return af;
    }

    // The most sections the model announced (SectionsWidths) during a walk.
    int m_iMostModelSections = 0;

    static std::string strHome(const CSwmSetupGui& rcl, int iEntry)
    {
        return rcl.pclGetHomeButtons()->pclGetEntry(iEntry)->clGetDetailText().toStdString();
    }
    static std::string strList(const CPickListWidget* pcl)
    {
        return pcl->pclGetDetailDisplay()->clGetDetailText().toStdString();
    }
    static void vStep(CSwmSetupGui& rcl, int iTimes, bool bForward = true)
    {
        for (int i = 0; i < iTimes; ++i)
            vTap(bForward ? rcl.pclGetStepWidget()->pclGetForwardButton() : rcl.pclGetStepWidget()->pclGetBackButton());
    }
};

// One walk: the stored settings, the cable (its sections; 0 for none), the walk and its checks.
struct SCase {
    const char* pcName;
    std::function<void()> fnStore;
    int iCable;
    std::function<void(CSwmSetupGui&, TestSupport::CSignalRecorder&, SwmSetup&)> fnWalk;
};

} // namespace

TEST_F(SwmSetup, EdgeCasesOneWalkEach)
{
    const SCase ast[] = {
        {"5 stored: the overlap page counts 1/9", [] {}, 6,
         [](CSwmSetupGui& rcl, TestSupport::CSignalRecorder&, SwmSetup&) {
             EXPECT_EQ(strFooter(*rcl.pclGetStepWidget()), "0/9 - - arrow");
             vStep(rcl, 1);
             EXPECT_EQ(rcl.eGetStep(), SwmSetupGui::Overlap);
             EXPECT_EQ(strFooter(*rcl.pclGetStepWidget()), "1/9 back counter arrow");
         }},
        {"3 stored: through the width pages and back", [] { rclCfg().vSetSwmBoomSections(3); }, 6,
         [](CSwmSetupGui& rcl, TestSupport::CSignalRecorder&, SwmSetup&) {
             vTap(rcl.pclGetHomeButtons()->pclGetButton(SwmSetupGui::NumSections));
             vStep(rcl, 1);
             EXPECT_EQ(rcl.pclGetSectionWidthEntry()->pclGetDetailDisplay()->pclGetLabel(0)->text(),
                       "<font color=\"black\">Section 1</font>");
             EXPECT_EQ(strFooter(*rcl.pclGetStepWidget()), "5/7 back counter arrow");
             vStep(rcl, 1);
             EXPECT_EQ(rcl.pclGetSectionWidthEntry()->pclGetDetailDisplay()->pclGetLabel(0)->text(),
                       "<font color=\"black\">Section 2</font>");
             vStep(rcl, 1);
             EXPECT_EQ(strFooter(*rcl.pclGetStepWidget()), "7/7 back counter flag");
             vStep(rcl, 1);
             EXPECT_TRUE(rcl.bAtHomeStep());
             EXPECT_EQ(rcl.iGetSection(), 0);
             vTap(rcl.pclGetHomeButtons()->pclGetButton(SwmSetupGui::SectionWidth));
             EXPECT_EQ(rcl.iGetSection(), 0);
             vStep(rcl, 1, false);
             EXPECT_EQ(rcl.eGetStep(), SwmSetupGui::NumSections);
             EXPECT_EQ(strFooter(*rcl.pclGetStepWidget()), "4/7 back counter arrow");
         }},
        {"4 sections narrower than 1.0 m: the list goes back, nothing is emitted",
         [] { vStoreWidths({0.2f, 0.2f, 0.2f, 0.2f, 3.0f}); }, 6,
         [](CSwmSetupGui& rcl, TestSupport::CSignalRecorder& rclRec, SwmSetup& rclTest) {
             const AWidths afModel = rclTest.afModelWidths();
             vTap(rcl.pclGetHomeButtons()->pclGetButton(SwmSetupGui::NumSections));
             rclRec.vClear();
             vTap(rcl.pclGetNumSectionsList()->pclGetButton(1)); // down: 4
             EXPECT_EQ(rclRec.clNames(), QStringList());
             EXPECT_EQ(strList(rcl.pclGetNumSectionsList()), "5");
             EXPECT_EQ(rclCfg().iGetSwmBoomSections(), 5);
             EXPECT_EQ(rclTest.afModelWidths(), afModel);
             EXPECT_EQ(strFooter(*rcl.pclGetStepWidget()), "4/9 back counter arrow");
         }},
        {"one section on a 6-section cable set to 0.5 m is put back",
         [] {
             rclCfg().vSetMetric(true);
             rclCfg().vSetSwmBoomSections(1);
         },
         6,
         [](CSwmSetupGui& rcl, TestSupport::CSignalRecorder& rclRec, SwmSetup& rclTest) {
             vTap(rcl.pclGetHomeButtons()->pclGetButton(SwmSetupGui::SectionWidth));
             rclRec.vClear();
             vType(rcl.pclGetSectionWidthEntry(), "0.5");
             EXPECT_FALSE(rcl.pclGetSectionWidthEntry()->pclGetDetailDisplay()->bGetErrorState());
             EXPECT_EQ(rclRec.clNames(), QStringList());
             EXPECT_EQ(rcl.dGetWorkingWidth(0), static_cast<double>(3.6576f));
             EXPECT_EQ(rclCfg().fGetSwmWidthSection1(), 3.6576f);
             EXPECT_EQ(rclTest.afModelWidths(), AWidths{3.6576f});
         }},
        {"a cable of one section: the width entry's minimum is 1.0 m", [] { rclCfg().vSetMetric(true); }, 1,
         [](CSwmSetupGui& rcl, TestSupport::CSignalRecorder& rclRec, SwmSetup&) {
             EXPECT_EQ(rcl.pclGetNumSectionsList()->iGetCount(), 1);
             EXPECT_EQ(rclCfg().iGetSwmBoomSections(), 1);
             vTap(rcl.pclGetHomeButtons()->pclGetButton(SwmSetupGui::SectionWidth));
             rclRec.vClear();
             vType(rcl.pclGetSectionWidthEntry(), "0.5");
             EXPECT_TRUE(rcl.pclGetSectionWidthEntry()->pclGetDetailDisplay()->bGetErrorState());
             EXPECT_EQ(rclRec.clNames(), QStringList());
             vType(rcl.pclGetSectionWidthEntry(), "C1");
             EXPECT_FALSE(rcl.pclGetSectionWidthEntry()->pclGetDetailDisplay()->bGetErrorState());
             EXPECT_EQ(rclCfg().fGetSwmWidthSection1(), 1.0f);
         }},
        {"US units: inches on the width page, feet at home", [] {}, 6,
         [](CSwmSetupGui& rcl, TestSupport::CSignalRecorder&, SwmSetup&) {
             EXPECT_EQ(strHome(rcl, SwmSetupGui::SectionWidth), "60.0 ft");
             vTap(rcl.pclGetHomeButtons()->pclGetButton(SwmSetupGui::SectionWidth));
             EXPECT_EQ(rcl.pclGetSectionWidthEntry()->pclGetKeypad()->clGetDisplayText(), "144.0");
             EXPECT_EQ(rcl.pclGetSectionWidthEntry()->pclGetDetailDisplay()->clGetDetailText(), "144.0 in");
             rclCfg().vSetMetric(true);
             EXPECT_EQ(rcl.pclGetSectionWidthEntry()->pclGetKeypad()->clGetDisplayText(), "3.7");
             EXPECT_EQ(strHome(rcl, SwmSetupGui::SectionWidth), "18.3 m");
         }},
        {"home details: overlap 50%, delays 1 s and 0.5 s", [] { rclCfg().vSetSwmDelayOffTime(0.5f); }, 6,
         [](CSwmSetupGui& rcl, TestSupport::CSignalRecorder&, SwmSetup&) {
             EXPECT_EQ(strHome(rcl, SwmSetupGui::Overlap), "50%");
             EXPECT_EQ(strHome(rcl, SwmSetupGui::DelayOn), "1 s");
             EXPECT_EQ(strHome(rcl, SwmSetupGui::DelayOff), "0.5 s");
             EXPECT_EQ(strHome(rcl, SwmSetupGui::NumSections), "5");
             EXPECT_TRUE(bSameImage(rcl.pclGetHomeButtons()->pclGetButton(SwmSetupGui::Overlap)->icon(),
                                    ":/images/overlap_50.svg", 8));
         }},
        {"the overlap list wraps at both ends, the sections list does not", [] {}, 6,
         [](CSwmSetupGui& rcl, TestSupport::CSignalRecorder&, SwmSetup&) {
             CPickListWidget* pclOverlap = rcl.pclGetOverlapList();
             vTap(pclOverlap->pclGetButton(0)); // up from 50: 100
             vTap(pclOverlap->pclGetButton(0)); // past the end: 0
             EXPECT_EQ(strList(pclOverlap), "0%");
             EXPECT_EQ(rclCfg().eGetSwmOverlap(), CSwathManager::I_OVERLAP_0);
             vTap(pclOverlap->pclGetButton(1)); // down past the start: 100
             EXPECT_EQ(rclCfg().eGetSwmOverlap(), CSwathManager::I_OVERLAP_100);
             EXPECT_EQ(strHome(rcl, SwmSetupGui::Overlap), "50%") << "the home page follows on its next entry";
             rcl.vResetToHomeStep();
             EXPECT_EQ(strHome(rcl, SwmSetupGui::Overlap), "100%");
             CPickListWidget* pclSections = rcl.pclGetNumSectionsList();
             vTap(pclSections->pclGetButton(0));
             vTap(pclSections->pclGetButton(0));
             EXPECT_EQ(strList(pclSections), "6");
             for (int i = 0; i < 6; ++i)
                 vTap(pclSections->pclGetButton(1));
             EXPECT_EQ(strList(pclSections), "1");
             EXPECT_EQ(rclCfg().iGetSwmBoomSections(), 1);
         }},
        {"8 stored on a 6-section cable: store and model take 6", [] { rclCfg().vSetSwmBoomSections(8); }, 6,
         [](CSwmSetupGui& rcl, TestSupport::CSignalRecorder&, SwmSetup& rclTest) {
             EXPECT_LE(rclTest.m_iMostModelSections, 6) << "the model never drives more sections than the cable";
             EXPECT_EQ(rcl.pclGetNumSectionsList()->iGetCount(), 6);
             EXPECT_EQ(strList(rcl.pclGetNumSectionsList()), "6");
             EXPECT_EQ(rclCfg().iGetSwmBoomSections(), 6);
             EXPECT_EQ(rclTest.rclModel().iGetNumSections(), 6);
             EXPECT_EQ(strFooter(*rcl.pclGetStepWidget()), "0/10 - - arrow");
         }},
    };
    QObject clReceiver;
    QObject::connect(&clSignaller(), &OrvaneSignaller::CSignaller::SectionsWidths, &clReceiver,
                     [this](const CSwathManager::CSpanWidths& rcl) {
                         m_iMostModelSections = std::max(m_iMostModelSections, static_cast<int>(rcl.size()));
                     });
    for (const SCase& st : ast) {
        SCOPED_TRACE(st.pcName);
        rclCfg().vSetDefaults();
        st.fnStore();
        m_pclModel = std::make_unique<TestSupport::CConsoleModelRig>();
        m_iMostModelSections = 0;
        auto pclWizard = pclShowWizard<CSwmSetupGui>();
        TestSupport::CSignalRecorder clRec(pclWizard.get());
        if (st.iCable > 0)
            vCable(st.iCable);
        st.fnWalk(*pclWizard, clRec, *this);
    }
}

TEST_F(SwmSetup, WalkReadBackBySettingctlAndTheModelFollows)
{
    rclCfg().vSetMetric(true);
    auto pclWizard = pclShowWizard<CSwmSetupGui>();
    vCable(6);
    CSwmSetupGui& rcl = *pclWizard;
    vStep(rcl, 1);
    vTap(rcl.pclGetOverlapList()->pclGetButton(0)); // 50 % -> 100 %
    vStep(rcl, 1);
    vType(rcl.pclGetDelayOnEntry(), "2.5");
    vStep(rcl, 1);
    vType(rcl.pclGetDelayOffEntry(), "0.5");
    vStep(rcl, 1);
    vTap(rcl.pclGetNumSectionsList()->pclGetButton(1)); // 5 -> 4
    for (const char* pc : {"3", "3", "3", "2.5"}) {
        vStep(rcl, 1);
        vType(rcl.pclGetSectionWidthEntry(), pc);
    }
    vStep(rcl, 1);
    EXPECT_TRUE(rcl.bAtHomeStep());
    EXPECT_EQ(strHome(rcl, SwmSetupGui::SectionWidth), "11.5 m");
    ASSERT_TRUE(rclCfg().bSave());

    const std::map<std::string, std::string> ast = astListedSettings();
    EXPECT_EQ(ast.at("ID_SWM_OVERLAP"), "ID_OVERLAP_100");
    EXPECT_EQ(ast.at("ID_SWM_DELAY_ON_TIME"), "2.500000");
    EXPECT_EQ(ast.at("ID_SWM_DELAY_OFF_TIME"), "0.500000");
    EXPECT_EQ(ast.at("ID_SWM_BOOM_SECTIONS"), "4");
    EXPECT_EQ(ast.at("ID_SWM_WIDTH_SECT1"), "3.000000");
    EXPECT_EQ(ast.at("ID_SWM_WIDTH_SECT2"), "3.000000");
    EXPECT_EQ(ast.at("ID_SWM_WIDTH_SECT3"), "3.000000");
    EXPECT_EQ(ast.at("ID_SWM_WIDTH_SECT4"), "2.500000");
    EXPECT_EQ(ast.at("ID_SWM_WIDTH_SECT5"), "3.657600");

    EXPECT_EQ(rclModel().eGetOverlapMode(), CSwathManager::I_OVERLAP_100);
    EXPECT_EQ(rclModel().dGetDelayOnTime(), 2.5);
    EXPECT_EQ(rclModel().dGetDelayOffTime(), 0.5);
    EXPECT_EQ(afModelWidths(), (AWidths{3.0f, 3.0f, 3.0f, 2.5f}));
}

TEST_F(SwmSetup, StoredSettingsReachTheModelInEitherOrderOfTheCablesReports)
{
    const auto vStore = [] {
        rclCfg().vSetSwmBoomSections(3);
        vStoreWidths({2.0f, 2.5f, 3.0f});
        rclCfg().vSetSwmOverlap(CSwathManager::I_OVERLAP_0);
        rclCfg().vSetSwmDelayOnTime(2.0f);
        rclCfg().vSetSwmDelayOffTime(3.0f);
        rclCfg().vSetProtectValves(true);
        rclCfg().vSetValveProtectionDelay(0.7f);
        rclCfg().vSetAbscTestPointMultiplier(0.25);
    };
    const auto vExpectStored = [&] {
        EXPECT_EQ(afModelWidths(), (AWidths{2.0f, 2.5f, 3.0f}));
        EXPECT_EQ(rclModel().eGetOverlapMode(), CSwathManager::I_OVERLAP_0);
        EXPECT_EQ(rclModel().dGetDelayOnTime(), 2.0);
        EXPECT_EQ(rclModel().dGetDelayOffTime(), 3.0);
        EXPECT_EQ(rclModel().fGetSwathManagerHeatDelay(), 0.7f);
        EXPECT_EQ(rclModel().dGetEdgeInsetRatio(), 0.25);
        EXPECT_EQ(rclModel().eGetSwmMode(), CModel::I_SWM_MODE_OFF);
    };
    for (bool bPresenceFirst : {true, false}) {
        SCOPED_TRACE(bPresenceFirst ? "HaveBoomControlChanged, then FinishedPolling"
                                    : "FinishedPolling, then HaveBoomControlChanged");
        rclCfg().vSetDefaults();
        vStore();
        m_pclModel = std::make_unique<TestSupport::CConsoleModelRig>();
        rclModel().vSetSwmMode(CModel::I_SWM_MODE_AUTO);
        CSwmSetupGui clSwm(pclHost());
        GuidanceSetupGui::CGuidanceSetupGui clGuidance(pclHost()); // the model: one section of the swath width
        if (bPresenceFirst) {
            vCable(6);
        } else {
            // The model knows the cable before the signaller announces it.
            CModel::CDeferUpdate clHold(&rclModel(), CModel::I_NOTIFY_APPLICATION);
            rclModel().vSetHaveBoomControl(true);
            rclModel().vSetMaxSections(6);
            emit SwmProvider::clSwmProvider().FinishedPolling();
            vExpectStored();
        }
        vExpectStored();
        EXPECT_EQ(clSwm.pclGetNumSectionsList()->iGetCount(), 6);
        // Set up once: later reports of the cable push nothing.
        rclModel().vSetDelayOnTime(9.0);
        rclModel().vSetHaveBoomControl(false);
        rclModel().vSetMaxSections(1);
        rclModel().vSetHaveBoomControl(true);
        rclModel().vSetMaxSections(6);
        EXPECT_EQ(rclModel().dGetDelayOnTime(), 9.0);
    }
}

TEST_F(SwmSetup, WithoutACableNothingReachesTheModelAndTheListsStayEmpty)
{
    rclCfg().vSetSwathWidth(12.0f);
    CSwmSetupGui clSwm(pclHost());
    GuidanceSetupGui::CGuidanceSetupGui clGuidance(pclHost());
    TestSupport::CSignalRecorder clRec(&clSwm);
    emit SwmProvider::clSwmProvider().FinishedPolling();
    clSwm.vHaveBoomControlChanged(false);
    clSwm.show();
    EXPECT_EQ(clRec.clNames(), QStringList());
    EXPECT_EQ(afModelWidths(), AWidths{12.0f});
    EXPECT_TRUE(clSwm.pclGetOverlapList()->bIsEmpty());
    EXPECT_TRUE(clSwm.pclGetNumSectionsList()->bIsEmpty());
    EXPECT_TRUE(clSwm.pclGetDelayOnEntry()->pclGetDetailDisplay()->pclGetLabel(0)->text().isEmpty()) << "no title yet";
}

TEST_F(SwmSetup, HelpOfEveryPage)
{
    auto pclWizard = pclShowWizard<CSwmSetupGui>();
    vCable(6);
    const char* const apcHelp[] = {
        "Overlap 50%|Amount of overlap allowed when using automatic boom section control.",
        "Delay On|Functions as a \"look ahead\" for timing the boom section valves to switch on exactly when entering "
        "an area that has not been applied.  If the boom turns on too soon when entering an un-applied area, decrease "
        "the Delay On setting.  If the boom turns on too late, increase the Delay On setting.  Range is 0.0-10.0 "
        "seconds.  Default is 1.0.",
        "Delay Off|Functions as a \"look ahead\" for timing the boom section valves to turn off exactly when entering "
        "an area that has been applied.  If the boom turns off too soon when entering an applied area, decrease the "
        "Delay Off setting.  If the boom turns off too late, increase the Delay Off setting.  Range is 0.0-10.0 "
        "seconds. Default is 1.0.",
        "Number of Boom Sections|The number of available boom sections is 1 to 6 or 1 to 15 depending upon which "
        "Switchlead is detected.",
        "Boom Section Width|Enter the width for each boom section in inches.  When facing forward, the boom sections "
        "are ordered from left to right along the boom.  Range is 0.0-1968.5 in.",
    };
    QWidget* const apclIcons[] = {pclWizard->pclGetOverlapList()->pclGetDetailDisplay()->pclGetButton(),
                                  pclWizard->pclGetDelayOnEntry()->pclGetDetailDisplay()->pclGetButton(),
                                  pclWizard->pclGetDelayOffEntry()->pclGetDetailDisplay()->pclGetButton(),
                                  pclWizard->pclGetNumSectionsList()->pclGetDetailDisplay()->pclGetButton(),
                                  pclWizard->pclGetSectionWidthEntry()->pclGetDetailDisplay()->pclGetButton()};
    for (int i = 0; i < 5; ++i) {
        vStep(*pclWizard, 1);
        vTap(apclIcons[i]);
        EXPECT_EQ(strShownHelp(), apcHelp[i]);
        ASSERT_TRUE(COverlayManager::pclGetInstance()->bCloseShownOverlay());
    }
    rclCfg().vSetMetric(true);
    vTap(apclIcons[4]);
    EXPECT_EQ(strShownHelp(), "Boom Section Width|Enter the width for each boom section in meters.  When facing "
                              "forward, the boom sections are ordered from left to right along the boom.  Range is "
                              "0.0-50.0 m.");
}

TEST_F(SwmSetup, PicturesOfEveryPage)
{
    const char* const apcPages[] = {"home", "overlap", "delay_on", "delay_off", "num_sections", "section_width"};
    for (GuiHelpers::EScreenType eType : {GuiHelpers::QVga, GuiHelpers::SVga}) {
        vUseVariant(eType);
        auto pclWizard = pclShowWizard<CSwmSetupGui>();
        vCable(6);
        for (const char* pc : apcPages) {
            vKeepPicture(*pclWizard, QStringLiteral("swm_%1").arg(pc));
            vStep(*pclWizard, 1);
        }
    }
}
