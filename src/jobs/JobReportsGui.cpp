/*
 * Saves the current job's records to a thumb drive as a PDF report, a KML file, shape layers or
 * all three. A released button only opens a Yes/No query that carries the chosen action; the
 * answer comes back in vResponseButtonClicked, and a Yes starts the matching save. Each save takes
 * a folder pointer: null makes it create its own dated folder, while vSaveAll creates one and
 * hands it to all three. The saves share the same course: a wait message, the writing, a flush of
 * the stick and a popup with the outcome. For the PDF the page also serves as the painter of the
 * coverage picture, through vPaint.
 */
#include "jobs/JobReportsGui.h"

#include "jobs/KMLMaker.h"
#include "jobs/QueryAction.h"
#include "jobs/ReportFormat.h"
#include "jobs/ShapeExporter.h"

#include "console/OrvaneArgumentParser.h"
#include "core/BoardPath.h"
#include "core/SuiteVersions.h"
#include "core/TimeStuff.h"
#include "devices/DebugOutput.h"
#include "fielddata/RecordObjectSet.h"
#include "guikit/DetailDisplayWidget.h"
#include "guikit/GuiHelpers.h"
#include "guikit/HomeButtonsWidget.h"
#include "guikit/ImageCache.h"
#include "guikit/OrvanePushButton.h"
#include "guikit/PopupMessage.h"
#include "guikit/PopupQuery.h"
#include "guikit/WaitMessage.h"
#include "mapview/MVDriver.h"
#include "model/OrvaneConfigData.h"
#include "model/OrvaneModel.h"
#include "model/Signaller.h"

#include <QDateTime>
#include <QImage>
#include <QPainter>
#include <QQueue>
#include <QVBoxLayout>

#include <algorithm>
#include <cassert>
#include <cerrno>
#include <new>
#include <ostream>
#include <unistd.h>

namespace JobReportsGui {

namespace {

// Size kinds of GuiHelpers::clGetScaledSize: the entries' icons, the page.
constexpr int I_SIZE_ICON = 8;
constexpr int I_SIZE_PAGE = 0;
// Popup times (seconds: shown, shown while others wait, queued) and priorities.
constexpr float F_SHOW = 9.0f, F_SHOW_OTHERS_WAITING = 3.0f, F_QUEUED = 21.0f;
constexpr int I_WAIT_PRIORITY = 3;
// The last number a report folder of one day takes.
constexpr int I_LAST_FOLDER_NUMBER = 9999;

void vLog(const char* pcLine)
{
    DebugOutput::clConsoleStream() << pcLine << std::endl;
}

void vLogSeconds(const char* pcWhat, double dSeconds)
{
    DebugOutput::clConsoleStream() << pcWhat << dSeconds << " seconds" << std::endl;
}

// A translated folder or file name the stick folder accepts, else the English one.
std::string strStickName(const QString& clTranslated, const char* pcEnglish)
{
    const std::string str = clTranslated.toUtf8().toStdString();
    return StickFolder::CStickFolder::bIsValidName(str) ? str : std::string(pcEnglish);
}

// Writes what the stick's file system still holds in memory (a null folder:
// nothing was written).
void vFlushStick(const StickFolder::CStickFolder* pclFolder)
{
    // syncfs works on the whole file system behind a descriptor, so the folder's own descriptor is
    // enough to flush the files in it, whichever writer made them. A folder that did not open has
    // nothing to flush.
    if (pclFolder != nullptr && pclFolder->bIsOpen())
        ::syncfs(pclFolder->iDescriptor());
}

// Null when there is no current model; the set is looked up anew for each save, so a save works on
// the job of that moment.
CRecordObjectSet* pclRecords()
{
    COrvaneModel* pcl = clSignaller().pclCurrentModel();
    return pcl != nullptr ? pcl->pclGetRecordObjectSet() : nullptr;
}

// A null set gives a default-constructed summary, so vSavePdf can go on without a null check of
// its own.
CPolylineRecord::SAppliedSummary stSummary(const CRecordObjectSet* pclSet)
{
    return pclSet != nullptr ? CPolylineRecord::stGetAppliedSummary(pclSet) : CPolylineRecord::SAppliedSummary();
}

// Read from the settings at each save, so a change of units shows in the next report without any
// signal to this page.
bool bMetric()
{
    return OrvaneConfigData::clCfg().bGetMetric();
}

void vShowInformation(const QString& clText)
{
    CPopupMessage::pclShowInformation(clText, F_SHOW, F_SHOW_OTHERS_WAITING, F_QUEUED, 0);
}

void vShowError(const QString& clText)
{
    CPopupMessage::pclShowError(clText, F_SHOW, F_SHOW_OTHERS_WAITING, F_QUEUED, 0);
}

} // namespace

// The watcher is built in the initialiser list because vCreateButtonLayout already asks it whether
// a stick is inserted. The buttons must in turn exist before they can go into the layout.
CJobReportsGui::CJobReportsGui(QWidget* pclParent)
    : QWidget(pclParent, Qt::WindowFlags()), m_clThumbDriveWatcher(OrvaneArgumentParser::clGetThumbDrivePath())
{
    vCreateButtonLayout();
    auto* pclLayout = new QVBoxLayout(this);
    pclLayout->addWidget(m_pclButtons, 0);
    move(0, 0);
    resize(GuiHelpers::clGetScaledSize(I_SIZE_PAGE));
}

CJobReportsGui::~CJobReportsGui() = default;

void CJobReportsGui::vCreateButtonLayout()
{
    struct SEntry {
        int iId;
        const char* pcIcon;
    };
    static const SEntry AST_ENTRIES[] = {
        {SaveAllButton, ":/images/save_all.svg"},
        {SavePdfButton, ":/images/save_pdf.svg"},
        {SaveKmlButton, ":/images/save_kml.svg"},
        {SaveShpButton, ":/images/save_shp.svg"},
    };
    const QSize clIcon = GuiHelpers::clGetScaledSize(I_SIZE_ICON);
    QQueue<CDetailDisplayWidget*> clEntries;
    for (const SEntry& st : AST_ENTRIES) {
        auto* pclEntry = new CDetailDisplayWidget(st.iId, this);
        pclEntry->pclGetButton()->setIcon(QIcon(ImageCache::clGetPixmap(st.pcIcon, clIcon)));
        clEntries.enqueue(pclEntry);
    }
    // The present state is applied directly here; the connections to Changed below carry the later
    // changes.
    const bool bInserted = m_clThumbDriveWatcher.bIsInserted();
    for (CDetailDisplayWidget* pclEntry : clEntries) {
        pclEntry->pclGetButton()->setIconSize(clIcon);
        pclEntry->setEnabled(bInserted);
    }
    m_pclButtons = new CHomeButtonsWidget(&clEntries, this);
    bool bOkay = static_cast<bool>(
        connect(m_pclButtons, &CHomeButtonsWidget::ButtonReleased, this, &CJobReportsGui::vButtonReleased));
    // The signal's bool goes straight into each entry's setEnabled. This does not close a query
    // that is already open, so a Yes can still arrive after the stick was pulled;
    // clGetReportFolder therefore looks for the drive again.
    for (CDetailDisplayWidget* pclEntry : clEntries)
        bOkay = bOkay && static_cast<bool>(
                             connect(&m_clThumbDriveWatcher, &CThumbDriveWatcher::Changed, pclEntry, &QWidget::setEnabled));
    // The connects stand outside the assert, because with NDEBUG defined the assert and its
    // argument disappear and the connections would go with them.
    assert(bOkay);
    (void)bOkay;
}

// Nothing is written at this point: each case only asks for confirmation. An id outside the four
// is ignored.
void CJobReportsGui::vButtonReleased(int iButton)
{
    switch (iButton) {
    case SaveAllButton:
        vStartSaveAll();
        break;
    case SaveShpButton:
        vStartSaveShp();
        break;
    case SaveKmlButton:
        vStartSaveKml();
        break;
    case SavePdfButton:
        vStartSavePdf();
        break;
    default:
        break;
    }
}

void CJobReportsGui::vStartSaveAll()
{
    vShowConfirmActionControl(tr("Save all data to thumb drive?"), SaveAllAction);
}

void CJobReportsGui::vStartSaveShp()
{
    vShowConfirmActionControl(tr("Save ESRI data to thumb drive?"), SaveShpAction);
}

void CJobReportsGui::vStartSaveKml()
{
    vShowConfirmActionControl(tr("Save Google data to thumb drive?"), SaveKmlAction);
}

void CJobReportsGui::vStartSavePdf()
{
    vShowConfirmActionControl(tr("Save PDF report to thumb drive?"), SavePdfAction);
}

// The action is attached to the query itself instead of being held in a member of the page, so two
// queries open at once each keep their own action. It is attached before the answer is connected,
// so the slot finds it in place.
void CJobReportsGui::vShowConfirmActionControl(const QString& clText, EPendingAction eAction)
{
    CPopupQuery* pclQuery = CPopupQuery::pclShowYesNo(clText, I_YES, I_NO, CPopupQuery::NoSound, 0);
    QueryAction::vSetAction(pclQuery, eAction);
    const bool bOkay = static_cast<bool>(
        connect(pclQuery, &CPopupQuery::ResponseReceived, this, &CJobReportsGui::vResponseButtonClicked));
    assert(bOkay);
    (void)bOkay;
}

void CJobReportsGui::vResponseButtonClicked(CPopupQuery* pclSender, int iResponse)
{
    // The action is taken from the query for every answer, before the test for Yes, so a No goes
    // through this step too.
    const auto eAction = static_cast<EPendingAction>(QueryAction::iTakeAction(pclSender));
    if (iResponse != I_YES)
        return;
    switch (eAction) {
    case SaveAllAction:
        vSaveAll();
        break;
    case SaveShpAction:
        // Null stands for a save on its own, which makes a new report folder for itself.
        vSaveShp(nullptr);
        break;
    case SaveKmlAction:
        vSaveKml(nullptr);
        break;
    case SavePdfAction:
        vSavePdf(nullptr);
        break;
    case NoSaveAction:
        vLog("$PVLT,DBG,Reports page: a Yes without a pending save changes nothing");
        break;
    }
}

// Makes a new folder at each call, so earlier reports are not written over. On failure the result
// is a folder that is not open; callers have to test bIsOpen.
StickFolder::CStickFolder CJobReportsGui::clGetReportFolder() const
{
    // The mount folder must be there (a pulled stick leaves none): nothing
    // is made on the console's own file system in its place.
    const StickFolder::CStickFolder clDrive(BoardPath::strHostPath(OrvaneArgumentParser::clGetThumbDrivePath()), {});
    if (!clDrive.bIsOpen()) {
        vLog("$PVLT,DBG,No thumb drive: no report folder made");
        return StickFolder::CStickFolder();
    }
    // The flag is false here because the Reports folder may be there from an earlier save. The
    // dated folder below passes true and must be new: the loop relies on EEXIST to learn that a
    // name is taken.
    const StickFolder::CStickFolder clReports = clDrive.clSubfolder(strStickName(QObject::tr("Reports"), "Reports"), false);
    // The conversion gives local time, so the folder carries the console's local date.
    const QDateTime clNow = QDateTime::fromSecsSinceEpoch(TimeStuff::rstCurrentTime().tv_sec);
    const std::string strDate = clNow.date().toString(QStringLiteral("yyyy_MMM_dd")).toUtf8().toStdString();
    // The first free name wins: the bare date for n = 1, then the date with -2, -3 and so on. With
    // the bare date and -2 present, two tries end in EEXIST and the third makes -3. If the Reports
    // folder did not open, the loop body never runs.
    for (int n = 1; n <= I_LAST_FOLDER_NUMBER && clReports.bIsOpen(); ++n) {
        const std::string strName = n == 1 ? strDate : strDate + "-" + std::to_string(n);
        StickFolder::CStickFolder clFolder = clReports.clSubfolder(strName, true);
        if (clFolder.bIsOpen())
            return clFolder;
        // Only a taken name is worth another number. Another error, such as a read-only stick,
        // would meet the next name as well, so the search stops.
        if (clFolder.iError() != EEXIST)
            break;
    }
    vLog("$PVLT,DBG,Could not make a new report folder on the thumb drive");
    return StickFolder::CStickFolder();
}

// Gives the name in two forms: the full path as the result, for the PDF writer, and the bare name
// in rstrName, for creating the file through the open folder as vSaveKml does.
QString CJobReportsGui::clGetReportFile(const StickFolder::CStickFolder& rclFolder, const QString& clSuffix,
                                        std::string& rstrName)
{
    // The temporary behind c_str() lives until the end of the full expression, and strStickName
    // returns a copy, so no pointer to it is left over. With the suffix .pdf the English name is
    // report.pdf.
    rstrName = strStickName(QObject::tr("report%1").arg(clSuffix), ("report" + clSuffix.toStdString()).c_str());
    return QString::fromStdString(rclFolder.strPath() + "/" + rstrName);
}

// Only a base name, without folder or suffix; the exporter is given the folder separately.
std::string CJobReportsGui::clGetShapeBasePath()
{
    return strStickName(QObject::tr("report"), "report");
}

void CJobReportsGui::vSavePdf(const StickFolder::CStickFolder* pclFolder)
{
    vLog("$PVLT,DBG,Save PDF report to thumb drive");
    CWaitMessage clWait(QString(), tr("Please wait, saving PDF data to thumb drive.\nDo not remove thumb drive."), false,
                        CWaitMessage::NoSound);
    clWait.bShow(I_WAIT_PRIORITY);
    const TimeStuff::CStopWatch clWatch;
    // Declared at function level because pclFolder may point to it until the flush near the end.
    StickFolder::CStickFolder clOwnFolder;
    if (pclFolder == nullptr) {
        clOwnFolder = clGetReportFolder();
        pclFolder = &clOwnFolder;
    }
    const CPolylineRecord::SAppliedSummary st = stSummary(pclRecords());
    // The report takes the opposite of the metric setting, like bUS in clJobSummaryHtml.
    OrvaneReports::CPDFReport clReport(!bMetric());
    clReport.vSetMakerInfo(QLatin1String(PC_COMPANY), QLatin1String(PC_WEB_ADDRESS), QLatin1String(PC_LOGO));
    const QString clVersion = SuiteVersions::bIsTaggedBuild()
                                  ? QStringLiteral(" v") + QString::fromStdString(SuiteVersions::clVersionTag())
                                  : QStringLiteral(" Development version");
    clReport.vSetFooterText(GuiHelpers::clGetConsoleModelName() + clVersion);
    clReport.vSetAppliedPainter(this);
    // Times, area, width and location are handed over only when the summary marks them as valid;
    // otherwise the report is not given them at all.
    if (st.bTimesValid)
        clReport.vSetTimes(st.tvFirst, st.tvLast);
    if (st.bAnyRecorded) {
        clReport.vSetAreaApplied(st.dTotalArea);
        clReport.vSetImplementWidth(st.dMaxWidth);
    }
    if (st.bHavePosition)
        clReport.vSetLocation(st.dLatitude, st.dLongitude);
    clReport.vSetApplicationTime(st.iDuration);

    bool bSaved = false;
    // With no open folder bSaved stays false, and the popup at the end tells of the error.
    if (pclFolder->bIsOpen()) {
        std::string strName;
        const QString clFile = clGetReportFile(*pclFolder, QStringLiteral(".pdf"), strName);
        const bool bLetter = OrvaneReports::ePaperSizeFromSetting(OrvaneConfigData::clCfg().eGetPaperSizePDF()) ==
                             OrvaneReports::USLetter;
        bSaved = clReport.bGenerate(clFile, bLetter);
    }
    vLogSeconds("$PVLT,DBG,PDF saved in ", clWatch.dElapsed());
    // The data is pushed out to the stick before the popup says it is saved, since the user may
    // pull the stick on reading it.
    vFlushStick(pclFolder);
    vShowInformation(bSaved ? tr("Saved PDF report to thumb drive.")
                            : tr("Error occured while saving PDF report to thumb drive."));
}

// Builds the whole document in memory first and only then creates the file. Without a record set
// nothing is added, but the file is still written.
void CJobReportsGui::vSaveKml(const StickFolder::CStickFolder* pclFolder)
{
    vLog("$PVLT,DBG,Save Google data to thumb drive");
    CWaitMessage clWait(QString(), tr("Please wait, saving KML data to thumb drive.\nDo not remove thumb drive."), false,
                        CWaitMessage::NoSound);
    clWait.bShow(I_WAIT_PRIORITY);
    StickFolder::CStickFolder clOwnFolder;
    // Building takes memory in step with the size of the job, so running out of it is caught here
    // and reported instead of ending the program.
    try {
        SowvanKML::KMLMaker clMaker;
        const TimeStuff::CStopWatch clWatch;
        if (CRecordObjectSet* pclSet = pclRecords()) {
            const QString clHtml = clJobSummaryHtml(CPolylineRecord::stGetAppliedSummary(pclSet), bMetric());
            clMaker.vAddJobSummary(pclSet, QObject::tr("Job Summary").toUtf8().constData(), clHtml.toUtf8().constData());
            clMaker.vOpenFolder(QObject::tr("Applied").toUtf8().toStdString());
            for (auto it = pclSet->begin(0); it != pclSet->end(); ++it) {
                if (*it == nullptr)
                    continue;
                try {
                    clMaker.vAddGeoData(*it, nullptr, nullptr, kmldom::StylePtr());
                } catch (const SowvanKML::UnhandledDataType&) {
                    // Left out; the others are written.
                }
            }
            // Pairs with vOpenFolder above. The catch inside the loop lets an unsupported record
            // pass, so this call is still reached.
            clMaker.vCloseFolder();
        }
        // The folder is made only after the building, so a save on its own that runs out of memory
        // while building leaves no empty folder on the stick.
        if (pclFolder == nullptr) {
            clOwnFolder = clGetReportFolder();
            pclFolder = &clOwnFolder;
        }
        std::string strName;
        clGetReportFile(*pclFolder, QStringLiteral(".kml"), strName);
        // A folder that is not open yields the descriptor -1, which leaves both failures, no
        // folder and no file, to the one good() test below.
        StickFolder::COutFile clOut(pclFolder->bIsOpen() ? pclFolder->iCreateFile(strName) : -1);
        vLogSeconds("$PVLT,DBG,KML created in ", clWatch.dElapsed());
        const TimeStuff::CStopWatch clWriteWatch;
        if (!clOut.good()) {
            vShowError(tr("Failed to save Google data to thumb drive."));
        } else {
            const bool bWritten = clMaker.bWriteKML(clOut);
            // Closed in its own statement, so it happens even after a failed write. Its result
            // counts too, because buffered data may reach the stick only now and fail there.
            const bool bClosed = clOut.bClose();
            vShowInformation(bWritten && bClosed ? tr("Saved Google data to thumb drive.")
                                                 : tr("Could not save Google data to thumb drive."));
        }
        vLogSeconds("$PVLT,DBG,KML saved in ", clWriteWatch.dElapsed());
        vFlushStick(pclFolder);
    } catch (const std::bad_alloc&) {
        vShowInformation(tr("Could not save Google data to thumb drive."));
    }
}

// Ends in one of three messages, chosen by bFailed and bMadeLayer. Without a record set no folder
// is made, pclFolder may still be null at the flush, and the message is that there is no applied
// data.
void CJobReportsGui::vSaveShp(const StickFolder::CStickFolder* pclFolder)
{
    vLog("$PVLT,DBG,Save ESRI data to thumb drive");
    CWaitMessage clWait(QString(), tr("Please wait, saving ESRI data to thumb drive.\nDo not remove thumb drive."),
                        false, CWaitMessage::NoSound);
    clWait.bShow(I_WAIT_PRIORITY);
    bool bFailed = false;
    bool bMadeLayer = false;
    StickFolder::CStickFolder clOwnFolder;
    if (CRecordObjectSet* pclSet = pclRecords()) {
        const TimeStuff::CStopWatch clWatch;
        if (pclFolder == nullptr) {
            clOwnFolder = clGetReportFolder();
            pclFolder = &clOwnFolder;
        }
        if (!pclFolder->bIsOpen()) {
            bFailed = true;
        } else {
            // The writer's failures (a full or read-only stick, an existing
            // file) are exceptions; the exporter's destructor closes what is
            // open without throwing.
            try {
                // The exporter lives only inside the try block, so its destructor has closed the
                // files before the stick is flushed below.
                SowvanShape::GeoData::CShapeExporter clExporter(*pclFolder, clGetShapeBasePath());
                for (auto it = pclSet->begin(0); it != pclSet->end(); ++it)
                    if (*it != nullptr)
                        clExporter.vAddGeoData(*it);
                // Called explicitly so that errors in finishing the layers come out as exceptions;
                // the destructor could not report them. Whether a layer was made is asked only
                // afterwards.
                clExporter.vFinish();
                bMadeLayer = clExporter.bMadeAnyLayer();
            } catch (const SowvanShape::CShapeException&) {
                bFailed = true;
            }
        }
        vLogSeconds("$PVLT,DBG,Shape file save: ", clWatch.dElapsed());
    }
    vFlushStick(pclFolder);
    // Failure is tested first: after an exception bMadeLayer is still false, and the other order
    // would report a failed save as a job without data.
    if (bFailed)
        vShowError(tr("Failed to save ESRI data to thumb drive."));
    else if (!bMadeLayer)
        vShowInformation(tr("No applied data to save."));
    else
        vShowInformation(tr("Saved ESRI data to thumb drive."));
}

// One folder for all three keeps the results of a single request together. The pointer is passed
// even if the folder did not open, so no save tries to make another one, and each shows its own
// popup.
void CJobReportsGui::vSaveAll()
{
    vLog("$PVLT,DBG,Save all report data to thumb drive");
    const StickFolder::CStickFolder clFolder = clGetReportFolder();
    vSavePdf(&clFolder);
    vSaveKml(&clFolder);
    vSaveShp(&clFolder);
}

// Builds the summary text as a one-column HTML table for the KML document. A value the summary
// does not mark as valid leaves its row in place with the label alone. Run time is the span from
// the first to the last record, while application time is the summary's own duration.
QString CJobReportsGui::clJobSummaryHtml(const CPolylineRecord::SAppliedSummary& rstSummary, bool bMetric)
{
    const bool bUS = !bMetric;
    const bool bTimes = rstSummary.bTimesValid;
    const bool bArea = rstSummary.bAnyRecorded;
    const QDateTime clStart = ReportFormat::clRecordTime(rstSummary.tvFirst);
    const QDateTime clEnd = ReportFormat::clRecordTime(rstSummary.tvLast);
    const struct {
        QString clLabel;
        QString clValue;
    } ast[] = {
        {QObject::tr("Start Date: %1"), bTimes ? ReportFormat::clDateText(clStart) : QString()},
        {QObject::tr("Start Time: %1"), bTimes ? ReportFormat::clTimeText(clStart) : QString()},
        {QObject::tr("End Date: %1"), bTimes ? ReportFormat::clDateText(clEnd) : QString()},
        {QObject::tr("End Time: %1"), bTimes ? ReportFormat::clTimeText(clEnd) : QString()},
        {QObject::tr("Total Run Time: %1"),
         bTimes ? ReportFormat::clDurationText(static_cast<int>(clStart.secsTo(clEnd))) : QString()},
        {QObject::tr("Total App Time: %1"), bTimes ? ReportFormat::clDurationText(rstSummary.iDuration) : QString()},
        {QObject::tr("Implement Width: %1"), bArea ? ReportFormat::clLengthText(rstSummary.dMaxWidth, bUS) : QString()},
        {QObject::tr("Applied Area: %1"), bArea ? ReportFormat::clAreaText(rstSummary.dTotalArea, bUS) : QString()},
        {QObject::tr("Area/Hr: %1"),
         bArea && bTimes ? ReportFormat::clAreaRateText(clStart, clEnd, rstSummary.dTotalArea, bUS) : QString()},
    };
    QString clHtml = QStringLiteral(" <b> %1 </b>").arg(QObject::tr("Job Summary"));
    clHtml += QLatin1String(" <table>");
    // The value goes into the label's %1 first and the finished text then into the row's %1, so
    // each string has exactly one place to fill.
    for (const auto& st : ast)
        clHtml += QStringLiteral("  <tr valign=top><td> %1 </td></tr>").arg(st.clLabel.arg(st.clValue));
    clHtml += QLatin1String(" </table>");
    return clHtml;
}

// Draws the coverage into an image of its own first and then copies that, scaled, into the given
// rectangle. With nothing applied to show, the rectangle is left untouched.
void CJobReportsGui::vPaint(QPainter* pclPainter, const QRectF& clRect, double dMargin)
{
    CMVDriver* pclDriver = CMVDriver::pclGetInstance();
    float w = 0.0f, h = 0.0f;
    pclDriver->vFitAppliedExtents(static_cast<float>(I_PICTURE_SIDE), w, h);
    // Written as a negated test so that a NaN extent is turned away as well as zero or a negative
    // one.
    if (!(w > 0.0f && h > 0.0f))
        return;
    const int iWidth = static_cast<int>(w), iHeight = static_cast<int>(h);
    QImage clImage(iWidth, iHeight, QImage::Format_RGB16);
    // A new QImage holds undefined pixels, so the background has to be filled before the coverage
    // is painted on it.
    clImage.fill(Qt::white);
    {
        // The inner block ends this painter before the image is read for the tiles.
        QPainter clImagePainter(&clImage);
        pclDriver->vPaintAppliedCoverage(&clImagePainter, iWidth, iHeight, -1.0f);
    }
    // Fitted into the rectangle less the margin, centred.
    const double s = std::min((clRect.width() - 2.0 * dMargin) / w, (clRect.height() - 2.0 * dMargin) / h);
    // For a picture of 1000 by 500 in a rectangle of 600 by 400 with margin 50, s is the smaller
    // of 0.5 and 0.6. That gives E = 500 and F = 250, placed 50 from the left and 75 from the top.
    const double E = s * w, F = s * h;
    const int x0 = static_cast<int>(clRect.left() + (clRect.width() - E) / 2.0);
    const int y0 = static_cast<int>(clRect.top() + (clRect.height() - F) / 2.0);
    const int W = static_cast<int>(E), H = static_cast<int>(F);
    // A margin that uses up the rectangle makes these zero or negative; going on would divide by
    // zero in the step sizes.
    if (W < 1 || H < 1)
        return;
    // In tiles, each from its own copy of the picture's part.
    const int iStepX = static_cast<int>(w * I_TILE / W), iStepY = static_cast<int>(h * I_TILE / H);
    // Positions i and j count target pixels, sx and sy picture pixels. With w = 1000 and W = 500,
    // a tile covers twice I_TILE picture pixels. Each start is computed afresh from i, so rounding
    // does not add up from tile to tile.
    for (int i = 0; i <= W - 1; i += I_TILE) {
        const int sx = static_cast<int>(static_cast<float>(i) * w / static_cast<float>(W));
        // Cut off at the picture's edge, because copy() fills what lies outside with zero, which
        // is black in this format. With a width of 1000, a start of 960 and a step of 64, 40
        // pixels remain.
        const int iSourceWidth = sx + iStepX > iWidth ? iWidth - sx : iStepX;
        for (int j = 0; j <= H - 1; j += I_TILE) {
            const int sy = static_cast<int>(static_cast<float>(j) * h / static_cast<float>(H));
            const int iSourceHeight = sy + iStepY > iHeight ? iHeight - sy : iStepY;
            const QImage clTile = clImage.copy(sx, sy, iSourceWidth, iSourceHeight);
            // The last tile in a row or column is cut to what remains of W or H, so the picture
            // does not run into the margin. drawImage scales the copied part to this target.
            const QRect clTarget(x0 + i, y0 + j, std::min(I_TILE, W - i), std::min(I_TILE, H - j));
            pclPainter->drawImage(clTarget, clTile);
        }
    }
}

} // namespace JobReportsGui
