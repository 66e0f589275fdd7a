/*
 * Lets the operator choose the GPS fix type and port and watch the live fix data. A choice is
 * emitted to the settings store, saved to file and followed by a restart of the relay script, in
 * that order, because the script reads the files. Fix messages from the notifier are copied into
 * m_stGGA and m_stVTG, and vUpdateStatusPage formats them while the status page is visible. Steps
 * are driven by the transition table through vProcessInput and vSetStep, with m_eStep as the
 * shared position.
 */
#include "setup/GpsSetupGui.h"

#include "core/BoardPath.h"
#include "devices/DebugOutput.h"
#include "devices/InitScript.h"
#include "guikit/CustomLabel.h"
#include "guikit/CustomLabelDisplayWidget.h"
#include "guikit/CustomRadioButton.h"
#include "guikit/HomeButtonsWidget.h"
#include "guikit/PopupMessage.h"
#include "guikit/RadioButtonSelectorWidget.h"
#include "guikit/WaitMessage.h"
#include "model/OrvaneConfigData.h"
#include "model/OrvaneModel.h"
#include "model/Signaller.h"
#include "notifiers/GPSNotifier.h"
#include "setup/InitScriptRunner.h"
#include "setup/WizardStepWidget.h"

#include <QStackedWidget>
#include <QVariant>

#include <cassert>
#include <cmath>
#include <fcntl.h>
#include <ostream>
#include <unistd.h>

namespace GpsSetupGui {

// Rows are Prev and Next, columns the current step, and each entry the target step plus one. Prev
// on Status reads 3, which is Port (2), and Next on Status reads 1, which is Home (0). The 5 is
// EndOfSteps plus one and leaves the wizard at Home.
const int32_t aiTransitions[EndOfSymbols * EndOfSteps] = {
    // Home Type Port Status
    5, 1, 2, 3, // Prev: stay at home; back one step
    2, 3, 4, 1, // Next: forward one step; the status page goes home
};

const char* pcGetStepName(ESteps eStep)
{
    switch (eStep) {
    case Home: return "Home";
    case Type: return "Type";
    case Port: return "Port";
    case Status: return "Status";
    case EndOfSteps: return "EndOfSteps";
    default: return "Step=Unk";
    }
}

const char* pcGetSymbolName(ESymbols eSymbol)
{
    return WizardSteps::pcGetSymbolName(eSymbol);
}

// Shared by all instances, since it holds the table and the naming functions while each wizard
// keeps its own m_eStep.
const CGpsSetupGui::CMachine CGpsSetupGui::s_clMachine(aiTransitions, pcGetStepName, pcGetSymbolName);

namespace {

using KSFamilyCommon::EGpsPorts;
using KSFamilyCommon::EGpsTypes;

// Port page radio ids (not the stored values).
constexpr int I_RADIO_INTERNAL = 1;
constexpr int I_RADIO_EXTERNAL = 2;

// Size kinds: home entry icons, page icons.
constexpr int I_HOME_ICON = 8;
constexpr int I_PAGE_ICON = 17;
// The part of the kernel command line that is read.
constexpr int I_COMMAND_LINE_BYTES = 1000;
// Overlay priority of the wait message (painted before it returns), and of the error.
constexpr int I_WAIT_PRIORITY = 3;
constexpr int I_ERROR_PRIORITY = 1;

// The port radio of an unchosen port: the kernel console's port is not the
// receiver's, so a console on "ttymxc1" leaves the external receiver on
// port 0, else the internal one on port 1. 0 when the command line cannot
// be read or is empty.
int iRadioFromCommandLine()
{
    const std::string strPath = BoardPath::strHostPath("/proc/cmdline");
    const int iFd = ::open(strPath.c_str(), O_RDONLY | O_CLOEXEC);
    if (iFd < 0)
        return 0;
    // The buffer gets no terminating zero, so the byte count from the read has to travel with it
    // into the QByteArray below. Text beyond the first 1000 bytes is not searched.
    char ac[I_COMMAND_LINE_BYTES];
    const ssize_t iGot = ::read(iFd, ac, sizeof ac);
    ::close(iFd);
    // Covers both a failed read, which returns -1, and an empty file.
    if (iGot <= 0)
        return 0;
    // A command line with "console=ttymxc1" selects the external radio; one that does not mention
    // that port selects the internal one.
    return QByteArray(ac, static_cast<int>(iGot)).contains("ttymxc1") ? I_RADIO_EXTERNAL : I_RADIO_INTERNAL;
}

// Maps the stored port to a radio id. A port that is neither internal nor external counts as not
// chosen yet and is derived from the kernel command line.
int iRadioOfStoredPort(EGpsPorts ePort)
{
    switch (ePort) {
    case KSFamilyCommon::GpsPortExternal: return I_RADIO_EXTERNAL;
    case KSFamilyCommon::GpsPortInternal: return I_RADIO_INTERNAL;
    default: return iRadioFromCommandLine(); // read here only, once per wizard
    }
}

// "%1 Hz" of a period in ms, rounded half away from zero.
QString clRateText(const QString& clFormat, int32_t iPeriodMs)
{
    // A period of 200 ms gives 5 Hz, and 400 ms gives 2.5, which rounds to 3. The period must not
    // be 0; the callers check that first.
    return clFormat.arg(std::lround(1000.0 / static_cast<double>(iPeriodMs)));
}

} // namespace

CGpsSetupGui::CGpsSetupGui(QWidget* pclParent) : CSetupGui(pclParent)
{
    // Comes before the pages because vCreatePortPage checks the radio from m_iPort and
    // vUpdateHomePage names the port from it. A port derived here is not written to the store;
    // that takes a choice by the operator.
    m_iPort = iRadioOfStoredPort(OrvaneConfigData::clCfg().eGetGpsPort());
    m_pclStack = WizardSteps::pclCreatePageStack(this);
    m_pclRelayRestart = new CInitScriptRunner(this);
    vCreateHomePage();
    vCreateTypePage();
    vCreatePortPage();
    vCreateStatusPage();
    vCreateWizardControls();

    using GPSNotifier::CGPSNotifier;
    CGPSNotifier* pclNotifier = &GPSNotifier::clGPSNotifier();
    bool bOkay = static_cast<bool>(connect(pclNotifier, &CGPSNotifier::NewGGA, this, &CGpsSetupGui::vHandleNewGGA));
    bOkay = connect(pclNotifier, &CGPSNotifier::LostGGA, this, &CGpsSetupGui::vHandleLostGGA) && bOkay;
    // Marks the data as absent, so the status page reads "Invalid" until the first GGA arrives.
    // The VTG copy is treated the same way below.
    m_stGGA.ucValid = 0;
    bOkay = connect(pclNotifier, &CGPSNotifier::NewVTG, this, &CGpsSetupGui::vHandleNewVTG) && bOkay;
    bOkay = connect(pclNotifier, &CGPSNotifier::LostVTG, this, &CGpsSetupGui::vHandleLostVTG) && bOkay;
    m_stVTG.ucValid = 0;
    // Listens to the store and not to the type page, so a requirement changed elsewhere reaches
    // the model too.
    bOkay = connect(&OrvaneConfigData::clCfg(), &COrvaneConfigDataValues::GpsRequirement, this,
                    &CGpsSetupGui::vHandleGpsRequirementChanged) &&
            bOkay;
    assert(bOkay);
    (void)bOkay;

    // Needs all pages, as it sets texts on each of them. Its refresh of the status page returns
    // early here, because nothing is visible during construction.
    vRetranslate();
    vSetStep(Home);
}

CGpsSetupGui::~CGpsSetupGui() = default;

bool CGpsSetupGui::bAtHomeStep()
{
    return m_eStep == Home;
}

void CGpsSetupGui::vResetToHomeStep()
{
    vSetStep(Home);
}

// ---- pages ------------------------------------------------------------------------

void CGpsSetupGui::vCreateHomePage()
{
    // The 3 equals Status, the last step, so the home buttons cover the steps from Type on.
    m_pclHomeButtons = WizardSteps::pclCreateHomeButtons(this, m_pclStack, 3);
    m_pclHomeButtons->vSetButtonIcon(Type, WizardSteps::clGetIcon(":/images/gps.svg", I_HOME_ICON));
    m_pclHomeButtons->vSetButtonIcon(Port, WizardSteps::clGetIcon(":/images/gps_port.svg", I_HOME_ICON));
    m_pclHomeButtons->vSetButtonIcon(Status, WizardSteps::clGetIcon(":/images/gps_status.svg", I_HOME_ICON));
}

void CGpsSetupGui::vCreateTypePage()
{
    // The radio ids are the stored EGpsTypes values themselves. That lets the stored requirement
    // check a button directly and vTypeChanged cast the id straight back.
    const QList<CCustomRadioButton*> aclButtons{new CCustomRadioButton(KSFamilyCommon::GpsUncorrectedOnly),
                                                new CCustomRadioButton(KSFamilyCommon::GpsDifferentialOnly),
                                                new CCustomRadioButton(KSFamilyCommon::GpsAnyFix)};
    m_pclTypePage = new CRadioButtonSelectorWidget(aclButtons, m_pclStack);
    m_pclStack->addWidget(m_pclTypePage);
    m_pclTypePage->vSetIcon(WizardSteps::clGetIcon(":/images/gps.svg", I_PAGE_ICON));
    // Done before ButtonReleased is connected; otherwise showing the stored type could save the
    // settings and restart the relay.
    m_pclTypePage->vSetCheckedButton(OrvaneConfigData::clCfg().eGetGpsRequirement());
    bool bOkay = static_cast<bool>(
        connect(m_pclTypePage, &CRadioButtonSelectorWidget::ButtonReleased, this, &CGpsSetupGui::vTypeChanged));
    bOkay = connect(m_pclTypePage, &CRadioButtonSelectorWidget::IconReleased, this, &CGpsSetupGui::vShowHelp) && bOkay;
    // vTypeChanged depends on this connection: the store must hold the new type before it is
    // saved.
    bOkay = connect(this, &CGpsSetupGui::SetGpsType, &OrvaneConfigData::clCfg(),
                    &COrvaneConfigDataValues::vSetGpsRequirement) &&
            bOkay;
    assert(bOkay);
    (void)bOkay;
}

void CGpsSetupGui::vCreatePortPage()
{
    // These ids belong to the page alone and differ in kind from EGpsPorts, so vPortChanged and
    // iRadioOfStoredPort translate between the two.
    const QList<CCustomRadioButton*> aclButtons{new CCustomRadioButton(I_RADIO_INTERNAL),
                                                new CCustomRadioButton(I_RADIO_EXTERNAL)};
    m_pclPortPage = new CRadioButtonSelectorWidget(aclButtons, m_pclStack);
    m_pclStack->addWidget(m_pclPortPage);
    m_pclPortPage->vSetIcon(WizardSteps::clGetIcon(":/images/gps_port.svg", I_PAGE_ICON));
    m_pclPortPage->vSetCheckedButton(m_iPort); // 0 checks none
    bool bOkay = static_cast<bool>(
        connect(m_pclPortPage, &CRadioButtonSelectorWidget::ButtonReleased, this, &CGpsSetupGui::vPortChanged));
    bOkay = connect(m_pclPortPage, &CRadioButtonSelectorWidget::IconReleased, this, &CGpsSetupGui::vShowHelp) && bOkay;
    bOkay =
        connect(this, &CGpsSetupGui::SetGpsPort, &OrvaneConfigData::clCfg(), &COrvaneConfigDataValues::vSetGpsPort) &&
        bOkay;
    assert(bOkay);
    (void)bOkay;
}

void CGpsSetupGui::vCreateStatusPage()
{
    QList<CCustomLabel*> aclLabels;
    // Each label's id is its line number, which vUpdateStatusPage uses to address it. A new status
    // line needs an id below StatusLineCount and a start text there.
    for (int iLine = 0; iLine < StatusLineCount; ++iLine) {
        CCustomLabel* pclLabel = new CCustomLabel(iLine);
        pclLabel->setProperty("fontsize", QStringLiteral("verysmall"));
        aclLabels.append(pclLabel);
    }
    m_pclStatusPage = new CCustomLabelDisplayWidget(aclLabels, m_pclStack);
    m_pclStack->addWidget(m_pclStatusPage);
    m_pclStatusPage->vSetIcon(WizardSteps::clGetIcon(":/images/gps_status.svg", I_PAGE_ICON));
    const bool bOkay = static_cast<bool>(
        connect(m_pclStatusPage, &CCustomLabelDisplayWidget::IconReleased, this, &CGpsSetupGui::vShowHelp));
    assert(bOkay);
    (void)bOkay;
}

void CGpsSetupGui::vCreateWizardControls()
{
    m_pclStepWidget = WizardSteps::pclCreateWizardControls(this);
}

// Safe to repeat after a language change, as it replaces texts and leaves the checked radios
// alone. The status lines are formatted again too, provided their page is visible.
void CGpsSetupGui::vRetranslate()
{
    vUpdateHomePage();
    m_pclTypePage->vSetTitle(tr("GPS Type"));
    m_pclTypePage->pclGetButton(KSFamilyCommon::GpsUncorrectedOnly)->setText(tr("GPS Only"));
    m_pclTypePage->pclGetButton(KSFamilyCommon::GpsDifferentialOnly)->setText(tr("DGPS Only"));
    m_pclTypePage->pclGetButton(KSFamilyCommon::GpsAnyFix)->setText(tr("GPS/DGPS"));
    m_pclPortPage->vSetTitle(tr("GPS Port"));
    m_pclPortPage->pclGetButton(I_RADIO_INTERNAL)->setText(tr("Internal"));
    m_pclPortPage->pclGetButton(I_RADIO_EXTERNAL)->setText(tr("External"));
    m_pclStatusPage->vSetTitle(tr("GPS Status"));
    vUpdateStatusPage();
}

void CGpsSetupGui::vUpdateHomePage()
{
    QString clType;
    // Read from the store on each entry to Home, so a type just chosen shows up on the way back.
    // The default stands for GpsDifferentialOnly.
    switch (OrvaneConfigData::clCfg().eGetGpsRequirement()) {
    case KSFamilyCommon::GpsAnyFix: clType = tr("GPS/DGPS"); break;
    case KSFamilyCommon::GpsUncorrectedOnly: clType = tr("GPS"); break;
    default: clType = tr("DGPS"); break;
    }
    m_pclHomeButtons->vSetButtonDetail(Type, clType);
    m_pclHomeButtons->vSetButtonDetail(Port, m_iPort == I_RADIO_INTERNAL ? tr("Internal") : tr("External"));
    m_pclHomeButtons->vSetButtonDetail(Status, tr("Status"));
}

// ---- steps ------------------------------------------------------------------------

void CGpsSetupGui::vSetStep(int iStep)
{
    assert(iStep < int(EndOfSteps));
    // Without the cast this call would resolve to the same int slot and recurse.
    vSetStep(static_cast<ESteps>(iStep));
}

void CGpsSetupGui::vSetStep(ESteps eStep)
{
    switch (eStep) {
    case Home:
        // The details are renewed before the page is shown, so the operator does not see the
        // previous choices.
        vUpdateHomePage();
        m_eStep = Home;
        break;
    case Type:
    case Port:
    case Status:
        m_eStep = eStep;
        break;
    case EndOfSteps:
        // Not a page. A debug build stops here; with asserts disabled m_eStep keeps its value and
        // the lines below show the current page again.
        assert(1 == 0);
        break;
    default:
        break;
    }
    // From here on the code uses m_eStep and not the argument, so a rejected step cannot bring up
    // a wrong page.
    WizardSteps::vShowFooter(*m_pclStepWidget, m_eStep == Home);
    vUpdateStepWidget();
    WizardSteps::vShowPage(*m_pclStack, m_eStep, EndOfSteps);
    // Has to follow vShowPage: vUpdateStatusPage does nothing while its page is hidden, so an
    // earlier call would leave the old texts in place.
    if (m_eStep == Status)
        vUpdateStatusPage(); // not the texts of its last refresh
}

void CGpsSetupGui::vNextStep()
{
    vProcessInput(Next);
}

void CGpsSetupGui::vPrevStep()
{
    vProcessInput(Prev);
}

void CGpsSetupGui::vProcessInput(ESymbols eSymbol)
{
    // The target comes back through the lambda, so button presses and direct jumps from the home
    // page end in the same vSetStep.
    s_clMachine.vPerform(eSymbol, m_eStep, [this](ESteps eStep) { vSetStep(eStep); });
}

void CGpsSetupGui::vUpdateStepWidget()
{
    // EndOfSteps - 1 is 3, the number of steps after Home; the last argument is true on the final
    // one.
    WizardSteps::vUpdateStepWidget(*m_pclStepWidget, m_eStep, EndOfSteps - 1, m_eStep == Status);
}

// ---- choices ----------------------------------------------------------------------

void CGpsSetupGui::vTypeChanged(int iType)
{
    // The signal is handled within the emit, so the store has the new type when the next line
    // saves it. Reversing the two would save the old type and restart the relay with it.
    emit SetGpsType(static_cast<EGpsTypes>(iType));
    vSaveAndRestartRelay();
}

void CGpsSetupGui::vPortChanged(int iPort)
{
    m_iPort = iPort;
    // Translates the radio id: 1 stores the internal port and 2 the external one.
    emit SetGpsPort(iPort == I_RADIO_INTERNAL ? KSFamilyCommon::GpsPortInternal : KSFamilyCommon::GpsPortExternal);
    vSaveAndRestartRelay();
}

void CGpsSetupGui::vSaveAndRestartRelay()
{
    // The script reads the new choice from the settings files.
    const bool bSaved = OrvaneConfigData::clCfg().bSave();
    std::ostream& rclOut = DebugOutput::clConsoleStream();
    if (!bSaved)
        rclOut << "$PVLT,DBG,GPS setup: saving the settings failed" << std::endl;
    // Declared outside the block so that the outcome outlives the wait message.
    CInitScriptRunner::SOutcome stRestart;
    {
        // The block limits the message's life: its destructor takes it off the screen before any
        // error popup is shown.
        CWaitMessage clWait(QString(), tr("Initializing GPS receiver, please wait..."), false,
                            CWaitMessage::NoSound);
        clWait.bShow(I_WAIT_PRIORITY);
        // The operator waits until this returns with the outcome, which is why the message above
        // has to be painted first.
        stRestart = m_pclRelayRestart->stRun(InitScript::PC_FIXRELAY, QStringLiteral("restart"), I_RESTART_LIMIT_MS);
    } // the wait message goes
    // The trace is written in plain English for the console, while the popup below carries
    // translated text for the operator.
    if (!stRestart.bSucceeded)
        rclOut << "$PVLT,DBG,GPS setup: " << InitScript::PC_FIXRELAY << " restart failed, "
               << stRestart.clText.toStdString() << std::endl;
    if (bSaved && stRestart.bSucceeded)
        return;
    // Collects one sentence for each failure. If both steps failed, the popup shows two lines and
    // not two popups.
    QStringList aclProblems;
    if (!bSaved)
        aclProblems << tr("The settings could not be saved.");
    if (!stRestart.bSucceeded)
        aclProblems << tr("The GPS receiver could not be restarted (%1).").arg(stRestart.clText);
    CPopupMessage::pclShowError(aclProblems.join(QLatin1Char('\n')), 10.0f, 3.0f, 30.0f, I_ERROR_PRIORITY);
}

// ---- fixes ------------------------------------------------------------------------

void CGpsSetupGui::vHandleNewGGA(const KSFamily::GPS::SGGA& stData)
{
    // Copies the whole record, including its validity byte, because the page may be formatted
    // again long after this signal, for instance on a language change.
    m_stGGA = stData;
    vUpdateStatusPage();
}

void CGpsSetupGui::vHandleLostGGA()
{
    // Clearing the validity byte is enough: the other fields keep their old values, but
    // vUpdateStatusPage does not read them while it is 0.
    m_stGGA.ucValid = 0;
    vUpdateStatusPage();
}

void CGpsSetupGui::vHandleNewVTG(const KSFamily::GPS::SVTG& stData)
{
    m_stVTG = stData;
    vUpdateStatusPage();
}

void CGpsSetupGui::vHandleLostVTG()
{
    // Affects the VTG rate alone; the GGA lines keep their own validity.
    m_stVTG.ucValid = 0;
    vUpdateStatusPage();
}

void CGpsSetupGui::vHandleGpsRequirementChanged(KSFamilyCommon::EGpsTypes eType)
{
    // With no current model there is nothing to tell, and the requirement simply stays in the
    // store. GpsAnyFix turns both flags off, so neither kind of fix is demanded.
    if (COrvaneModel* pclModel = clSignaller().pclCurrentModel())
        pclModel->vSetGpsRequirements(eType == KSFamilyCommon::GpsUncorrectedOnly,
                                      eType == KSFamilyCommon::GpsDifferentialOnly);
}

void CGpsSetupGui::vUpdateStatusPage()
{
    // Fixes come several times a second: only a page on screen is formatted.
    if (!m_pclStatusPage->isVisible())
        return;
    // Every line starts with its fallback text in line-number order, and valid data overwrites it
    // below. A line that is skipped therefore reads "Invalid" and not its last value.
    QString aclLines[StatusLineCount] = {tr("GGA Rate: Invalid"), tr("VTG Rate: Invalid"), tr("Num Sats: Invalid"),
                                         tr("HDOP: Invalid"),     tr("PRN: Invalid"),      tr("Quality: Invalid"),
                                         QString()};
    if (m_stGGA.ucValid == 1) {
        aclLines[SatellitesLine] = tr("Num Sats: %1").arg(m_stGGA.iSatellites);
        // A period of 0 means no rate can be worked out. The line stays "Invalid" while the other
        // GGA values are shown, and the division in clRateText is avoided.
        if (m_stGGA.iPeriodMs != 0)
            aclLines[GgaRateLine] = clRateText(tr("GGA Rate: %1 Hz"), m_stGGA.iPeriodMs);
        // The L in the placeholder makes Qt format the number by the default locale, for instance
        // with a decimal comma.
        aclLines[HdopLine] = QStringLiteral("HDOP: %L1").arg(m_stGGA.dHdop);
        // The station id belongs to differential correction, so with GpsUncorrectedOnly the line
        // keeps its "Invalid" text even when the fix is good.
        if (OrvaneConfigData::clCfg().eGetGpsRequirement() != KSFamilyCommon::GpsUncorrectedOnly)
            aclLines[PrnLine] = QStringLiteral("PRN: %1").arg(m_stGGA.iStationId);
        aclLines[QualityLine] = tr("GGA Quality: %1").arg(m_stGGA.iQuality);
    }
    if (m_stVTG.ucValid == 1 && m_stVTG.iPeriodMs != 0)
        aclLines[VtgRateLine] = clRateText(tr("VTG Rate: %1 Hz"), m_stVTG.iPeriodMs);
    const int iReceiver = KSFamily::GPS::iGetReceiverType();
    // Does not depend on a valid fix. Types 0 to 5 are shown as numbers, and any other value
    // leaves the place after the colon blank.
    aclLines[ReceiverLine] =
        tr("Receiver: %1").arg(iReceiver >= 0 && iReceiver <= 5 ? QString::number(iReceiver) : QString());
    for (int iLine = 0; iLine < StatusLineCount; ++iLine)
        m_pclStatusPage->vSetLabelText(iLine, aclLines[iLine]);
}

// ---- help -------------------------------------------------------------------------

QString CGpsSetupGui::clHelpTitle() const
{
    // Home gets an empty title. Titles and texts are chosen by the same m_eStep, so the two
    // switches must cover the same steps.
    switch (m_eStep) {
    case Type: return tr("GPS Type");
    case Port: return tr("GPS Source");
    case Status: return tr("GPS Status");
    default: return QString();
    }
}

QString CGpsSetupGui::clHelpText() const
{
    switch (m_eStep) {
    case Type:
        return tr("GPS type can be customized to accept GPS source transmissions (only uncorrected signals), DGPS "
                  "source transmissions (only differentially corrected signals) or both types of signals.");
    case Port:
        return tr("The COM port can be set to \"Internal\" to use the internal (D)GPS (if equipped) and transmit out, "
                  "or \"External\" to receive external (D)GPS data.");
    case Status:
        // The sentences are translated one by one and then joined, so each explanation starts on
        // its own line.
        return QStringList{tr("Data Rate - the number of GPS positions per second."),
                           tr("Num Sats - the number of GPS satellites in view."),
                           tr("HDOP - a measure of satellite geometry strength in the horizontal plane.  A low HDOP "
                              "value indicates good geometric strength."),
                           tr("PRN - the current DGPS satellite ID."),
                           tr("Quality - the current quality indicator of the GPS signal.")}
            .join(QLatin1Char('\n'));
    default: return QString();
    }
}

// Connected to the icons of all three pages; m_eStep tells which of them is on screen.
void CGpsSetupGui::vShowHelp()
{
    CPopupMessage::pclShowHelp(clHelpTitle(), clHelpText());
}

} // namespace GpsSetupGui
