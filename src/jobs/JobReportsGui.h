// The job view's reports page: writes the current job's applied records to
// the USB stick as a PDF report, a KML file, the region shapefiles, or all
// three, one entry each, usable while a stick is in. Each save is confirmed,
// runs under a wait message, logs its time on the console stream, flushes
// the stick and ends with a popup that tells how it went.
//
// Every save makes a new folder below the stick's mount folder:
// tr("Reports")/yyyy_MMM_dd, then "-2" .. "-9999" when taken (save-all puts
// its three outputs into one). The folder and the files in it are made with
// StickFolder: no link on the stick is followed, the date folder is this
// save's own and every file in it new. The page also draws page 2 of the
// PDF report, the applied coverage of the map driver's scene.
//
// GUI thread only; a save blocks the event loop until it is done.
#pragma once

#include "jobs/PDFReport.h"

#include "fielddata/PolylineRecord.h"
#include "jobs/StickFolder.h"
#include "providers/ThumbDriveWatcher.h"

#include <QString>
#include <QWidget>

#include <string>

class CHomeButtonsWidget;
class CPopupQuery;

namespace JobReportsGui {

class CJobReportsGui : public QWidget, public OrvaneReports::IPDFReportPainter {
    Q_OBJECT

public:
    enum EPendingAction : int {
        NoSaveAction = 0,
        SaveAllAction = 1,
        SaveShpAction = 2,
        SaveKmlAction = 3,
        SavePdfAction = 4,
    };
    // Ids of the entries' buttons.
    enum EButtons : int {
        SaveAllButton = 0,
        SaveShpButton = 1,
        SaveKmlButton = 2,
        SavePdfButton = 3,
    };
    static constexpr int I_YES = 0, I_NO = 1;
    // The maker's details on the PDF report.
    static constexpr const char* PC_COMPANY = "Sowvan";
    static constexpr const char* PC_WEB_ADDRESS = "www.sowvan.com";
    static constexpr const char* PC_LOGO = ":/logo.png";
    // Longer side of the coverage picture (pixels) and the tiles it is drawn in (device pixels).
    static constexpr int I_PICTURE_SIDE = 1200;
    static constexpr int I_TILE = 1500;

    explicit CJobReportsGui(QWidget* pclParent = nullptr);
    ~CJobReportsGui() override;

    // Page 2 of the PDF report: the applied coverage fitted into the rectangle less the margin, centred.
    void vPaint(QPainter* pclPainter, const QRectF& clRect, double dMargin) override;

    // The job summary of the KML file (HTML): a title and nine rows.
    static QString clJobSummaryHtml(const CPolylineRecord::SAppliedSummary& rstSummary, bool bMetric);

    CHomeButtonsWidget* pclGetButtons() const { return m_pclButtons; }

public slots:
    void vButtonReleased(int iButton);
    void vStartSaveAll();
    void vStartSaveShp();
    void vStartSaveKml();
    void vStartSavePdf();
    // Yes performs the query's own save; every answer ends it.
    void vResponseButtonClicked(CPopupQuery* pclSender, int iResponse);

private:
    void vShowConfirmActionControl(const QString& clText, EPendingAction eAction);
    void vCreateButtonLayout();

    // A new report folder on the stick; not open when there is no stick,
    // the folder cannot be made, or every name up to "-9999" is taken.
    StickFolder::CStickFolder clGetReportFolder() const;
    // Host path of tr("report%1") with the suffix in the folder, for writers
    // that open by name; the file name alone in rstrName.
    static QString clGetReportFile(const StickFolder::CStickFolder& rclFolder, const QString& clSuffix,
                                   std::string& rstrName);
    // The shapefile layers' base name in the folder: tr("report"), UTF-8.
    static std::string clGetShapeBasePath();

    // Each writes into the folder, or into a new report folder when null.
    void vSavePdf(const StickFolder::CStickFolder* pclFolder);
    void vSaveKml(const StickFolder::CStickFolder* pclFolder);
    void vSaveShp(const StickFolder::CStickFolder* pclFolder);
    void vSaveAll();

    CThumbDriveWatcher m_clThumbDriveWatcher;
    CHomeButtonsWidget* m_pclButtons = nullptr; // child
};

} // namespace JobReportsGui
