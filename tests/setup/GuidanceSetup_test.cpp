// The swath width wizard, walked with taps on the offscreen platform: what
// the keypad passes on to the store and the model, feet and metres, the help
// texts, the width the model starts with, and a picture of every page.
#include "setup/GuidanceSetupGui.h"

#include "fielddata/BoundaryObjectSet.h"
#include "fielddata/PolygonBoundary.h"
#include "guikit/DetailDisplayWidget.h"
#include "guikit/HomeButtonsWidget.h"
#include "model/Signaller.h"

#include "SetupRig.h"
#include "UtmFrame.h"

#include <utility>
#include <vector>

using namespace SetupTest;
using GuidanceSetupGui::CGuidanceSetupGui;

namespace {

// Both initialisers run before main, in this order. googletest takes ownership of the added
// environment, so nothing here deletes it.
const bool s_bEnvironment = bRegisterEnvironment(true);
::testing::Environment* const s_pclFrame = ::testing::AddGlobalTestEnvironment(new TestSupport::CUtmFrame(50.0, 8.5));

// The helpers read one width at three places: the home entry with its unit, the keypad's digits,
// and the model. The tests compare these with the store, which holds metres in either unit system.
class GuidanceSetup : public CWizardTest {
protected:
    // Entry 1 is the text beside button 1, the button that opens the swath width page.
    static std::string strHomeDetail(const CGuidanceSetupGui& rcl)
    {
        return rcl.pclGetHomeButtons()->pclGetEntry(1)->clGetDetailText().toStdString();
    }
    static std::string strShown(const CGuidanceSetupGui& rcl)
    {
        return rcl.pclGetSwathWidthEntry()->pclGetKeypad()->clGetDisplayText().toStdString();
    }
    // Width of the model's single section (metres); -1 when it has more.
    double dModelWidth() { return rclModel().iGetNumSections() == 1 ? rclModel().dGetSectionWidth(0) : -1.0; }
};

} // namespace

TEST_F(GuidanceSetup, KeypadPassesOnWidthsInsideTheStoresBoundsStoreFirst)
{
    // Metric first, so that typed digits are metres and reach the store unconverted.
    rclCfg().vSetMetric(true);
    // Each width the model announces, with the store's width at that moment.
    std::vector<std::pair<double, float>> astSeen;
    // Context of the connection. Declared after astSeen, it is destroyed before it, which
    // disconnects the lambda before its vector goes.
    QObject clReceiver;
    // The lambda runs inside the emit, so it catches the store as the model announces. Were the
    // model told first, a pair would hold the new width beside the old stored one.
    QObject::connect(&clSignaller(), &OrvaneSignaller::CSignaller::SwathWidth, &clReceiver,
                     [&](double d) { astSeen.emplace_back(d, rclCfg().fGetSwathWidth()); });
    auto pclWizard = pclShowWizard<CGuidanceSetupGui>();
    CNumericEntryWidget* pclEntry = pclWizard->pclGetSwathWidthEntry();
    // Building the wizard already hands the stored width to the model; only what follows counts.
    astSeen.clear();

    vTap(pclWizard->pclGetStepWidget()->pclGetForwardButton());
    EXPECT_EQ(pclWizard->eGetStep(), GuidanceSetupGui::SwathWidth);
    EXPECT_EQ(pclWizard->pclGetStack()->currentWidget(), pclEntry);
    EXPECT_EQ(strFooter(*pclWizard->pclGetStepWidget()), "1/1 back counter flag");
    EXPECT_TRUE(astSeen.empty()) << "entering the page passes nothing on";

    vType(pclEntry, "7");
    EXPECT_EQ(rclCfg().fGetSwathWidth(), 7.0f);
    // The digit is appended to the 7. The rejected 76 stays on the display while store and model
    // keep 7.
    vType(pclEntry, "6"); // 76 m: above 75.0
    EXPECT_EQ(strShown(*pclWizard), "76");
    EXPECT_TRUE(pclEntry->pclGetDetailDisplay()->bGetErrorState());
    EXPECT_EQ(rclCfg().fGetSwathWidth(), 7.0f);
    EXPECT_EQ(dModelWidth(), 7.0);

    // C clears the display, then each digit is judged as it arrives: 6 is a valid width by itself
    // and is passed on before 60.
    vType(pclEntry, "C60"); // above the help text's 50.0 m, inside the store's 75.0 m
    EXPECT_FALSE(pclEntry->pclGetDetailDisplay()->bGetErrorState());
    EXPECT_EQ(rclCfg().fGetSwathWidth(), 60.0f);
    EXPECT_EQ(dModelWidth(), 60.0);
    // 76 and the clearing leave no pair; the 6 on the way to 60 does.
    EXPECT_EQ(astSeen, (std::vector<std::pair<double, float>>{{7.0, 7.0f}, {6.0, 6.0f}, {60.0, 60.0f}}));

    vTap(pclWizard->pclGetStepWidget()->pclGetForwardButton());
    EXPECT_TRUE(pclWizard->bAtHomeStep());
    EXPECT_EQ(strFooter(*pclWizard->pclGetStepWidget()), "0/1 - - arrow");
    EXPECT_EQ(strHomeDetail(*pclWizard), "60.0 m");
}

TEST_F(GuidanceSetup, FeetOnTheEntryAndAtHomeAndBothFollowAUnitSwitch)
{
    ASSERT_FALSE(rclCfg().bGetMetric()); // US units by default
    // 60 ft x 0.3048 = 18.288 m.
    ASSERT_EQ(rclCfg().fGetSwathWidth(), 18.288f);
    auto pclWizard = pclShowWizard<CGuidanceSetupGui>();
    EXPECT_EQ(strHomeDetail(*pclWizard), "60.0 ft");
    vTap(pclWizard->pclGetHomeButtons()->pclGetButton(1));
    EXPECT_EQ(pclWizard->eGetStep(), GuidanceSetupGui::SwathWidth);
    EXPECT_EQ(strShown(*pclWizard), "60.0");
    EXPECT_EQ(pclWizard->pclGetSwathWidthEntry()->pclGetDetailDisplay()->clGetDetailText(), "60.0 ft");

    // No step or show follows, so the open page and the home entry must both react to the switch
    // itself.
    rclCfg().vSetMetric(true);
    EXPECT_EQ(strShown(*pclWizard), "18.3");
    EXPECT_EQ(strHomeDetail(*pclWizard), "18.3 m");
}

TEST_F(GuidanceSetup, ConstructionHandsTheStoredWidthToTheModelUnshown)
{
    rclCfg().vSetSwathWidth(12.0f);
    // Without this difference the equality below would hold even if the constructor did nothing.
    ASSERT_NE(dModelWidth(), 12.0);
    CGuidanceSetupGui clWizard(pclHost());
    EXPECT_FALSE(clWizard.isVisible());
    EXPECT_EQ(dModelWidth(), 12.0);
    EXPECT_EQ(rclModel().dGetSwathWidth(), 12.0);
}

TEST_F(GuidanceSetup, OpeningThePageKeepsTheJobsFieldBoundaries)
{
    // The entry announces the stored width again on every entry and show;
    // the model deletes the field boundaries on each width it is given.
    rclCfg().vSetMetric(true);
    // Built before the boundary is added, since construction hands over a width and would delete
    // it.
    auto pclWizard = pclShowWizard<CGuidanceSetupGui>();
    auto* pclBoundary = new CPolygonBoundary;
    for (const xy& st : {xy(0, 0), xy(100, 0), xy(100, 100), xy(0, 100)}) {
        // Eastings and northings in metres, close to latitude 50.0, longitude 8.5, the values
        // given to the frame above.
        CPosition cl(464000.0 + st.x, 5539000.0 + st.y, -1, -1);
        pclBoundary->vAddElement(&cl);
    }
    pclBoundary->vClose();
    m_pclModel->rclSets().pclBoundaries->vAddElement(pclBoundary);
    // Each round enters the page, then hides and shows it while open, covering both occasions of
    // the repeated announcement.
    for (int i = 0; i < 2; ++i) {
        vTap(pclWizard->pclGetHomeButtons()->pclGetButton(1));
        pclWizard->hide();
        pclWizard->show();
        vTap(pclWizard->pclGetStepWidget()->pclGetBackButton());
    }
    EXPECT_EQ(m_pclModel->rclSets().pclBoundaries->uiGetObjCount(), 1u);
    vTap(pclWizard->pclGetHomeButtons()->pclGetButton(1));
    vType(pclWizard->pclGetSwathWidthEntry(), "9"); // a new width: the model's own rule applies
    EXPECT_EQ(dModelWidth(), 9.0);
    EXPECT_EQ(m_pclModel->rclSets().pclBoundaries->uiGetObjCount(), 0u);
}

TEST_F(GuidanceSetup, HelpOfThePageInEitherUnitSystem)
{
    auto pclWizard = pclShowWizard<CGuidanceSetupGui>();
    vTap(pclWizard->pclGetHomeButtons()->pclGetButton(1));
    vTap(pclWizard->pclGetSwathWidthEntry()->pclGetDetailDisplay()->pclGetButton());
    EXPECT_EQ(strShownHelp(), "Swath Width|Enter the width for the entire boom in feet.  Range is 3.3-164.0 ft.");
    // With the first help closed, the text read next can only come from the second tap.
    ASSERT_TRUE(COverlayManager::pclGetInstance()->bCloseShownOverlay());
    rclCfg().vSetMetric(true);
    vTap(pclWizard->pclGetSwathWidthEntry()->pclGetDetailDisplay()->pclGetButton());
    EXPECT_EQ(strShownHelp(), "Swath Width|Enter the width for the entire boom in meters.  Range is 1.0-50.0 m.");
}

TEST_F(GuidanceSetup, PicturesOfEveryPage)
{
    for (GuiHelpers::EScreenType eType : {GuiHelpers::QVga, GuiHelpers::SVga}) {
        // Set before the wizard is built, so that each round lays out a new one at its own
        // variant.
        vUseVariant(eType);
        auto pclWizard = pclShowWizard<CGuidanceSetupGui>();
        vKeepPicture(*pclWizard, "guidance_home");
        vTap(pclWizard->pclGetStepWidget()->pclGetForwardButton());
        vKeepPicture(*pclWizard, "guidance_swath_width");
    }
}
