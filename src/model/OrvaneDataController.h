// OrvaneDataController::COrvaneDataController: the console's job data
// controller. It binds the job-data loader and saver (CDataController) to the
// data directory, to the current model (the signaller's) and to the Qt side:
// loaded sets reach the model through COrvaneModel, so every exchange is
// signalled; a swath-width change reloads the three guide files (the engine
// drops its lines then); power-down stage 5 and a hang-up save the
// boundaries and the coverage quad tree.
//
// Every save and load keeps the base's rules for a save cut by a power cut:
// a "~" copy left beside a job file is what a load reads, and no save lets a
// fresh file replace it before the fresh file is whole. An applied-records
// file that fails to load is moved aside (never deleted) and recording goes
// on in a fresh file.
//
// Without a current model every file operation fails (a diagnostic line),
// and the power-down and hang-up saves do nothing. Event-loop thread only.
#pragma once

#include "model/DataController.h"

#include <QObject>

#include <string>

class CBoundaryObjectSet;
class CGuidePolygonSet;
class CRecordObjectSet;

namespace OrvaneDataController {

class COrvaneDataController : public QObject, public CDataController {
    Q_OBJECT

public:
    // Connects the signaller's SwathWidth, the power notifier's PowerDown and
    // the hang-up notifier's HUP (creating those singletons). The console
    // makes its one controller through clDataController; tests make their own.
    COrvaneDataController();
    ~COrvaneDataController() override;

    // Through the current COrvaneModel (its overloads for the base type, each
    // of which signals once), so that its signals are emitted; a set that
    // finds no current model is deleted.
    void vClearAppliedData() override;
    void vSwitchGuidelineData(CGeoObjectSet* pclSet, bool bKeep) override;
    void vSwitchAppliedData(CGeoObjectSet* pclSet, bool bKeep) override;
    void vSwitchBoundaryData(CGeoObjectSet* pclSet, bool bKeep) override;
    void vSwitchNecklaceData(CGeoObjectSet* pclSet, bool bKeep) override;
    void vSwitchGuideCircleData(CGeoObjectSet* pclSet, bool bKeep) override;
    // The current model's CModel part, or null.
    IJobDataModel* pclGetModel() override;

    // Each on its job file in the data directory.
    bool bSaveGuidelines();
    bool bSaveGuideCircles();
    bool bSaveGuidePolygons();
    bool bLoadGuidelines();
    bool bLoadGuideCircles();
    bool bLoadGuidePolygons();
    bool bLoadBoundaries();
    // Timed: a "$PVLT,DBG,Save ... succeeded <0|1>, took <s> s" line.
    bool bSaveBoundaries();
    bool bSaveAppliedData();
    // Loads "applied.rcd" and keeps it open for the engine's appends. Without
    // the file (and without a "~" copy of it) the model's records are saved
    // first. A file that fails to load is moved aside to "applied.rcd.bad"
    // (".bad.2", ... when taken), named on the console stream, and a fresh
    // file with the model's records is started and loaded; the result is
    // then false.
    bool bLoadAppliedData();
    void vRewriteAppliedData();
    bool bCreateNewAppliedFile();
    // True when the file is not there (not a regular file), else whether it was removed.
    bool bDeleteGuidelinesFile();
    bool bDeleteGuideCirclesFile();
    bool bDeleteGuidePolygonsFile();
    bool bDeleteBoundariesFile();
    bool bDeleteAppliedFile();
    bool bDeleteQuadtreeFile();
    // Any job file present, tested in the order applied, quad tree,
    // guidelines, guide circles, guide polygons, boundaries.
    bool bJobDataPresent();
    void vEmitLoadAppliedQuadtree();
    void vEmitSaveAppliedQuadtree();
    // The boundaries, then the quad tree (written by the map view inside the
    // signal), each timed on the console stream; then the access and change
    // times of "quadtree.dat" and of "applied.rcd" are set to now. The
    // result is the boundary save's. While a boundary is being recorded the
    // boundary file stays as it is (a console line says so; the result is
    // true): the unfinished recording is lost, the stored boundary is not.
    bool vSaveOnExit();

public slots:
    // The width is not used: the three guide files are loaded again.
    void vHandleSwathWidthChanged(double dWidth);
    // Stage 5 with a current model: vSaveOnExit.
    void vHandlePowerDown(int iStage);
    // With a current model: vSaveOnExit.
    void vHandleShutDown();

private:
    // False (and a diagnostic line naming the operation) without a current model.
    bool bHaveModel(const char* pcWhat);
    // bHaveModel, and the data directory made when it is missing.
    bool bReadyToSave(const char* pcWhat);
    // The data directory made when it is missing; a failure is logged.
    void vMakeDataDirectory(const char* pcWhat);
    // Moves the file aside to the first free "<path>.bad", "<path>.bad.2", ...
    void vKeepBadFile(const std::string& strPath);
};

// The single controller, created on the first call (a QCoreApplication must
// exist); destroyed at exit.
COrvaneDataController& clDataController();

} // namespace OrvaneDataController
