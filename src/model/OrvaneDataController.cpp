/*
 * Joins the loading and saving of CDataController to the signaller's current model, to the job
 * files and to the events that call for a save. Loads and saves check for a model before the base
 * class gets a file name, and saves also see to the data directory. The model is looked up anew at
 * each use and never stored here. Power-down and hang-up both end in vSaveOnExit, which handles
 * boundaries, quad tree and file times in that order.
 */
#include "model/OrvaneDataController.h"

#include "core/FileStuff.h"
#include "core/TimeStuff.h"
#include "devices/DebugOutput.h"
#include "fielddata/BoundaryObjectSet.h"
#include "fielddata/GuidePolygonSet.h"
#include "fielddata/RecordObjectSet.h"
#include "model/OrvaneModel.h"
#include "model/Signaller.h"
#include "notifiers/HupNotifier.h"
#include "notifiers/PowerNotifier.h"

#include <cassert>
#include <ostream>
#include <sys/time.h>

namespace OrvaneDataController {

namespace {

std::ostream& clConsole()
{
    return DebugOutput::clConsoleStream();
}

// Callers must not keep this pointer beyond the current operation: a COrvaneModel that is
// destroyed while current sets the signaller's pointer to null, and a stored copy would dangle.
COrvaneModel* pclCurrent()
{
    return clSignaller().pclCurrentModel();
}

// Access and change time set to the time library's now (which tests pin).
void vTouch(const std::string& strPath)
{
    if (!FileStuff::bIsFile(strPath))
        return;
    const timeval stNow = TimeStuff::rstCurrentTime();
    // utimes takes the access time first and the modification time second; both get the same
    // instant.
    const timeval astTimes[2] = {stNow, stNow};
    if (::utimes(strPath.c_str(), astTimes) != 0)
        clConsole() << "$PVLT,DBG,Cannot set the times of " << strPath << std::endl;
}

bool bDeleteJobFile(const std::string& strPath)
{
    // The delete runs only when a regular file is there, so clearing a job twice succeeds both
    // times.
    return !FileStuff::bIsFile(strPath) || FileStuff::bDeleteFile(strPath);
}

} // namespace

COrvaneDataController::COrvaneDataController()
{
    // Each connection is attempted only while the earlier ones succeeded; in a build with
    // assertions a failure ends at the assert below.
    bool bOkay = static_cast<bool>(connect(&clSignaller(), &OrvaneSignaller::CSignaller::SwathWidth, this,
                                           &COrvaneDataController::vHandleSwathWidthChanged));
    bOkay = bOkay && static_cast<bool>(connect(&PowerNotifier::clPowerNotifier(),
                                               &PowerNotifier::CPowerNotifier::PowerDown, this,
                                               &COrvaneDataController::vHandlePowerDown));
    bOkay = bOkay && static_cast<bool>(connect(&HupNotifier::clHupNotifier(), &HupNotifier::CHupNotifier::HUP, this,
                                               &COrvaneDataController::vHandleShutDown));
    assert(bOkay);
    (void)bOkay;
}

COrvaneDataController::~COrvaneDataController()
{
    // The engine stops appending to the kept applied file before it goes.
    vReleaseAppliedFile();
}

// ---- the model's side ------------------------------------------------------------------

IJobDataModel* COrvaneDataController::pclGetModel()
{
    // Converting to the base pointer keeps null as null, so callers can test the result for a
    // missing model.
    return pclCurrent();
}

void COrvaneDataController::vClearAppliedData()
{
    if (COrvaneModel* pcl = pclCurrent())
        pcl->vClearAppliedData();
}

// The caller gives the set away. Without a model nobody would take it over, so it is deleted here
// and the pointer must not be used after the call. The other switch functions below follow the
// same rule.
void COrvaneDataController::vSwitchGuidelineData(CGeoObjectSet* pclSet, bool bKeep)
{
    if (COrvaneModel* pcl = pclCurrent())
        pcl->vSwitchGuidelineData(pclSet, bKeep);
    else
        delete pclSet;
}

void COrvaneDataController::vSwitchAppliedData(CGeoObjectSet* pclSet, bool bKeep)
{
    if (COrvaneModel* pcl = pclCurrent())
        pcl->vSwitchAppliedData(pclSet, bKeep);
    else
        delete pclSet;
}

void COrvaneDataController::vSwitchBoundaryData(CGeoObjectSet* pclSet, bool bKeep)
{
    if (COrvaneModel* pcl = pclCurrent())
        pcl->vSwitchBoundaryData(pclSet, bKeep);
    else
        delete pclSet;
}

// The set holds guide polygons: the model's typed overload for necklace data takes a
// CGuidePolygonSet.
void COrvaneDataController::vSwitchNecklaceData(CGeoObjectSet* pclSet, bool bKeep)
{
    if (COrvaneModel* pcl = pclCurrent())
        pcl->vSwitchNecklaceData(pclSet, bKeep);
    else
        delete pclSet;
}

void COrvaneDataController::vSwitchGuideCircleData(CGeoObjectSet* pclSet, bool bKeep)
{
    if (COrvaneModel* pcl = pclCurrent())
        pcl->vSwitchGuideCircleData(pclSet, bKeep);
    else
        delete pclSet;
}

bool COrvaneDataController::bHaveModel(const char* pcWhat)
{
    if (pclCurrent() != nullptr)
        return true;
    clConsole() << "$PVLT,DBG," << pcWhat << ": no current model" << std::endl;
    return false;
}

bool COrvaneDataController::bReadyToSave(const char* pcWhat)
{
    // The model is checked before the directory, so a save refused for want of a model leaves no
    // empty directory behind.
    if (!bHaveModel(pcWhat))
        return false;
    // A directory that cannot be made is logged but does not stop the save; the operation's result
    // then rests on the base class's attempt to write the file.
    vMakeDataDirectory(pcWhat);
    return true;
}

void COrvaneDataController::vMakeDataDirectory(const char* pcWhat)
{
    // A fresh data directory has no job folder yet.
    if (!FileStuff::bIsDirectory(clGetDataDirectory(), true) && !FileStuff::bMakeDirectories(clGetDataDirectory()))
        clConsole() << "$PVLT,DBG," << pcWhat << ": cannot make " << clGetDataDirectory() << std::endl;
}

// ---- files -----------------------------------------------------------------------------

bool COrvaneDataController::bSaveGuidelines()
{
    // The && keeps the base class from running when the check fails. The qualified name selects
    // the base function that takes a path; the file functions below are built the same way.
    return bReadyToSave("Save guidelines") && CDataController::bSaveGuidelines(clGetGuidelinesFileName());
}

bool COrvaneDataController::bSaveGuideCircles()
{
    return bReadyToSave("Save guide circles") && CDataController::bSaveGuideCircles(clGetGuideCirclesFileName());
}

bool COrvaneDataController::bSaveGuidePolygons()
{
    return bReadyToSave("Save guide polygons") && CDataController::bSaveGuidePolygons(clGetGuidePolygonsFileName());
}

bool COrvaneDataController::bLoadGuidelines()
{
    return bHaveModel("Load guidelines") && CDataController::bLoadGuidelines(clGetGuidelinesFileName());
}

bool COrvaneDataController::bLoadGuideCircles()
{
    return bHaveModel("Load guide circles") && CDataController::bLoadGuideCircles(clGetGuideCirclesFileName());
}

bool COrvaneDataController::bLoadGuidePolygons()
{
    return bHaveModel("Load guide polygons") && CDataController::bLoadGuidePolygons(clGetGuidePolygonsFileName());
}

bool COrvaneDataController::bLoadBoundaries()
{
    return bHaveModel("Load boundaries") && CDataController::bLoadBoundaries(clGetBoundariesFileName());
}

bool COrvaneDataController::bSaveBoundaries()
{
    if (!bReadyToSave("Save boundary data"))
        return false;
    TimeStuff::CStopWatch clWatch;
    clWatch.vStart();
    // The stopwatch covers just the base class's save, not the model check or the making of the
    // directory. A refused save has returned before this point and prints no timing line.
    const bool bResult = CDataController::bSaveBoundaries(clGetBoundariesFileName());
    clWatch.vStop();
    clConsole() << "$PVLT,DBG,Save boundary data succeeded " << (bResult ? 1 : 0) << ", took " << clWatch.dElapsed()
                << " s" << std::endl;
    return bResult;
}

bool COrvaneDataController::bSaveAppliedData()
{
    if (!bReadyToSave("Save new applied data"))
        return false;
    TimeStuff::CStopWatch clWatch;
    clWatch.vStart();
    const bool bResult = CDataController::bSaveAppliedData(clGetAppliedFileName());
    clWatch.vStop();
    clConsole() << "$PVLT,DBG,Save new applied data succeeded " << (bResult ? 1 : 0) << ", took "
                << clWatch.dElapsed() << " s" << std::endl;
    return bResult;
}

void COrvaneDataController::vKeepBadFile(const std::string& strPath)
{
    if (!FileStuff::bIsFile(strPath))
        return;
    // The name is built from the applied file even when strPath is its "~" copy, so both kinds of
    // unreadable file end up under the same ".bad" series.
    const std::string strBase = clGetAppliedFileName() + ".bad";
    std::string strTo = strBase;
    // A rename would replace an existing file, so a free name is searched first; directories count
    // as taken too. With "applied.rcd.bad" and "applied.rcd.bad.2" present, n reaches 3 and the
    // file becomes "applied.rcd.bad.3".
    for (int n = 2; FileStuff::bIsFile(strTo) || FileStuff::bIsDirectory(strTo, false); ++n)
        strTo = strBase + "." + std::to_string(n);
    if (FileStuff::bRename(strPath, strTo))
        clConsole() << "$PVLT,Applied data unreadable, kept as " << strTo << std::endl;
    else
        clConsole() << "$PVLT,DBG,Cannot move the unreadable " << strPath << " aside" << std::endl;
}

bool COrvaneDataController::bLoadAppliedData()
{
    if (!bHaveModel("Load applied data"))
        return false;
    const std::string strPath = clGetAppliedFileName();
    const std::string strBackup = FileStuff::clBackupName(strPath);
    // A "~" without the file is the only whole copy a cut save left: the
    // load reads it; a save first would replace it by the model's records.
    if (!FileStuff::bIsFile(strPath) && !FileStuff::bIsFile(strBackup))
        bSaveAppliedData();
    // Reached also when the first save above failed, as its result is not looked at; the load then
    // decides.
    if (CDataController::bLoadAppliedData(strPath))
        return true;
    // The stored records stay as they are, under a name no save or load
    // touches; recording goes on in a fresh file.
    vReleaseAppliedFile();
    // Both files must go: a "~" copy left in place would be what the next load reads. The copy is
    // moved first, so when both exist and no older one is kept, it becomes ".bad" and the main
    // file ".bad.2".
    vKeepBadFile(strBackup);
    vKeepBadFile(strPath);
    // The fresh file is loaded again because the load is what opens it for further appends. That
    // result is dropped, since the caller is to learn that the original records could not be read,
    // even when recording can go on.
    if (bSaveAppliedData())
        (void)CDataController::bLoadAppliedData(strPath);
    return false;
}

void COrvaneDataController::vRewriteAppliedData()
{
    // Unlike the saves, this gives the caller no result; without a model just the diagnostic line
    // tells that nothing was rewritten.
    if (bReadyToSave("Rewrite applied data"))
        CDataController::vRewriteAppliedData(clGetAppliedFileName());
}

bool COrvaneDataController::bCreateNewAppliedFile()
{
    // Needs no model: the clear-job question at start-up comes before it.
    vMakeDataDirectory("New applied file");
    return CDataController::bCreateNewFile(clGetAppliedFileName());
}

bool COrvaneDataController::bDeleteGuidelinesFile()
{
    return bDeleteJobFile(clGetGuidelinesFileName());
}

bool COrvaneDataController::bDeleteGuideCirclesFile()
{
    return bDeleteJobFile(clGetGuideCirclesFileName());
}

bool COrvaneDataController::bDeleteGuidePolygonsFile()
{
    return bDeleteJobFile(clGetGuidePolygonsFileName());
}

bool COrvaneDataController::bDeleteBoundariesFile()
{
    return bDeleteJobFile(clGetBoundariesFileName());
}

bool COrvaneDataController::bDeleteAppliedFile()
{
    return bDeleteJobFile(clGetAppliedFileName());
}

bool COrvaneDataController::bDeleteQuadtreeFile()
{
    return bDeleteJobFile(clGetQuadtreeFileName());
}

bool COrvaneDataController::bJobDataPresent()
{
    // All six names are built before the first test, and the first regular file found ends the
    // search. A directory with one of these names does not count.
    for (const std::string& str : {clGetAppliedFileName(), clGetQuadtreeFileName(), clGetGuidelinesFileName(),
                                   clGetGuideCirclesFileName(), clGetGuidePolygonsFileName(),
                                   clGetBoundariesFileName()})
        if (FileStuff::bIsFile(str))
            return true;
    return false;
}

void COrvaneDataController::vEmitLoadAppliedQuadtree()
{
    // The controller neither reads nor writes the quad tree; it asks through the signaller, and
    // the receiver does the file work.
    clSignaller().vLoadAppliedQuadtree();
}

void COrvaneDataController::vEmitSaveAppliedQuadtree()
{
    clSignaller().vSaveAppliedQuadtree();
}

bool COrvaneDataController::vSaveOnExit()
{
    TimeStuff::CStopWatch clWatch;
    clWatch.vStart();
    bool bResult = true;
    // An unfinished recording is no boundary a load takes: the stored one stays.
    const COrvaneModel* pclModel = pclCurrent();
    // Without a model the other branch is taken, and bSaveBoundaries refuses and returns false.
    // The two slots that call this function test for a model beforehand.
    if (pclModel != nullptr && pclModel->bBoundaryCollectionActive())
        clConsole() << "$PVLT,DBG,Boundary being recorded, stored boundary kept" << std::endl;
    else
        bResult = bSaveBoundaries();
    clWatch.vStop();
    // This line is printed even when the boundary save was skipped; the time is then close to
    // zero.
    clConsole() << "$PVLT,Boundary save: " << clWatch.dElapsed() << " seconds" << std::endl;

    clWatch.vStart();
    // The receiver must finish writing before this call returns. With a queued delivery the
    // stopwatch would time the posting alone, and the touch below would come before the write.
    clSignaller().vSaveAppliedQuadtree();
    clWatch.vStop();
    clConsole() << "$PVLT,Quad save: " << clWatch.dElapsed() << " seconds" << std::endl;

    // The applied records are on disk already (appended as they were made).
    vTouch(clGetQuadtreeFileName());
    vTouch(clGetAppliedFileName());
    // The quad tree has no part in this result, since the signal brings none back.
    return bResult;
}

// ---- slots -----------------------------------------------------------------------------

void COrvaneDataController::vHandleSwathWidthChanged(double)
{
    // Each load runs in its own statement, so a failed guideline load does not keep the circles
    // and polygons from being read. Joined directly by &&, the later loads would be skipped.
    const bool bLines = bLoadGuidelines();
    const bool bCircles = bLoadGuideCircles();
    const bool bPolygons = bLoadGuidePolygons();
    clConsole() << "$PVLT,DBG,Reload guidelines succeeded " << ((bLines && bCircles && bPolygons) ? 1 : 0)
                << std::endl;
}

void COrvaneDataController::vHandlePowerDown(int iStage)
{
    // The settings object saves on this same stage through its own connection, so neither save may
    // rely on the other having run.
    if (iStage == 5 && pclGetModel() != nullptr)
        vSaveOnExit();
}

void COrvaneDataController::vHandleShutDown()
{
    // Without a model there is nothing to save, and calling on would touch the times of files that
    // were not written.
    if (pclGetModel() != nullptr)
        vSaveOnExit();
}

COrvaneDataController& clDataController()
{
    // Built on the first call, so the signal connections in the constructor do not exist until
    // some code has asked for the controller.
    static COrvaneDataController s_clController;
    return s_clController;
}

} // namespace OrvaneDataController
