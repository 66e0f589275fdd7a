// The job data files under "share/data" of the data directory and the
// controller that saves the model's data sets into them and loads them back
// into new sets that it hands to the model.
//
// Files (keyed text files, type from the extension):
//   applied.rcd        applied records; an open data block ($SDATA, no $EDATA)
//                      that the guidance engine appends new coverage lines to
//   boundaries.bnd     field boundaries
//   guidelines.gln     straight, curved and adaptive guidelines
//   guidecircles.gln   the current guide circle
//   guidepolygons.gln  the headland (necklace) set
// Every save moves the previous file aside to its name plus "~", writes the
// new one and deletes the "~" copy on success; on any failure (including a
// failed line write) the new file is deleted and the old one moved back. A
// load only reads: whatever goes wrong, the file stays as it was and the
// model keeps the set it had. A "~" found at load time is what a save cut by
// a power cut left: the load then reads the "~" copy unless the file proves
// itself whole by its data-end record (the applied file has none), and the
// "~" stays until a save has written a whole new file.
//
// The console's controller derives from this one: it supplies the model and
// the applied-data clearing and replaces the switching operations to add its
// notifications. Single-threaded, like the model.
#pragma once

#include "model/JobDataModel.h"

#include <string>

class CGeoObjectSet;
class CGMFile;

class CDataController {
public:
    CDataController();
    // Deletes the kept applied-records file. A deriving controller whose model
    // outlives it calls vReleaseAppliedFile() in its own destructor first.
    virtual ~CDataController();
    CDataController(const CDataController&) = delete;
    CDataController& operator=(const CDataController&) = delete;

    virtual void vClearAppliedData() = 0;
    // Each hands the set to the namesake of the model (which then owns it).
    virtual void vSwitchGuidelineData(CGeoObjectSet* pclSet, bool bKeep);
    virtual void vSwitchAppliedData(CGeoObjectSet* pclSet, bool bKeep);
    virtual void vSwitchBoundaryData(CGeoObjectSet* pclSet, bool bKeep);
    virtual void vSwitchNecklaceData(CGeoObjectSet* pclSet, bool bKeep);
    virtual void vSwitchGuideCircleData(CGeoObjectSet* pclSet, bool bKeep);
    // The model, or null; every save and load needs one.
    virtual IJobDataModel* pclGetModel() = 0;

    // Locations, computed afresh on every call.
    static std::string clGetDataDirectory();
    static std::string clGetConfigDirectory();
    static std::string clGetConfigFileName(int iNumber);
    static std::string clGetAppliedFileName();
    static std::string clGetBoundariesFileName();
    static std::string clGetGuidelinesFileName();
    static std::string clGetGuideCirclesFileName();
    static std::string clGetGuidePolygonsFileName();
    static std::string clGetQuadtreeFileName();
    static std::string clGetLastRunFileName();

    // Each takes the full path of its file and answers true on success.
    bool bSaveGuidelines(const std::string& strPath);
    bool bSaveGuideCircles(const std::string& strPath);
    bool bSaveGuidePolygons(const std::string& strPath);
    bool bSaveBoundaries(const std::string& strPath);
    // The model's applied records in an open data block (an empty one without
    // a set). When the kept applied file is this file it is reopened on the
    // new one, so that the engine's appends do not go into the discarded copy.
    bool bSaveAppliedData(const std::string& strPath);
    bool bLoadGuidelines(const std::string& strPath);
    bool bLoadGuideCircles(const std::string& strPath);
    bool bLoadGuidePolygons(const std::string& strPath);
    bool bLoadBoundaries(const std::string& strPath);
    // Reads the applied records, raises the record counter past them and
    // keeps the file open for appending; the model gets the set and the file.
    bool bLoadAppliedData(const std::string& strPath);
    // Replaces the file by an empty open data block ready for appending.
    bool bCreateNewFile(const std::string& strPath);
    // Clears the model's applied data and, for a non-empty path, starts the
    // file afresh from the (now empty) set and loads it again.
    void vRewriteAppliedData(const std::string& strPath);

    // The engine stops writing into the kept applied file, which is closed and deleted.
    void vReleaseAppliedFile();

protected:
    CGMFile* m_pclAppliedFile = nullptr; // owned; open for appending after a load

private:
    IJobDataModel& rclModel();
    // Backup, create, header, body, close, finish the backup.
    template <typename TBody>
    bool bSave(const std::string& strPath, TBody fnBody);
    // Reads the whole file into the set; deletes the set unless that succeeds.
    bool bLoadSet(const std::string& strPath, CGeoObjectSet* pclSet);
    bool bLoadSet(CGMFile& rclFile, CGeoObjectSet* pclSet);
    // A new set for the model's frame, of the file type.
    template <typename TSet>
    TSet* pclNewSet(int iFileType);
    // bLoadSet, then the set goes to the model through the switching operation.
    bool bLoadInto(const std::string& strPath, CGeoObjectSet* pclSet,
                   void (CDataController::*pfSwitch)(CGeoObjectSet*, bool));
};
