// What the job data controller needs of the application model: the job's data
// sets to save, the operations that hand it newly loaded sets, the applied-
// records file that the guidance engine appends to, the engine's record
// counter and the model's copy of the program-wide UTM frame.
//
// Ownership: every set handed over through a vSwitch... operation belongs to
// the model from then on (the controller always passes the keep flag false);
// the model deletes the set it replaces. The sets handed out by the getters
// stay the model's and carry the file type of their file (CGeoObjectSet::
// vSetFileType), which orders what a save writes.
#pragma once

class CBoundaryObjectSet;
class CGeoObjectSet;
class CGMFile;
class CGuideCircle;
class CGuidePolygonSet;
class CRecordObjectSet;

class IJobDataModel {
public:
    virtual ~IJobDataModel() = default;

    // The guideline set; never null while the model exists.
    virtual CGeoObjectSet* pclGetGuidelineSet() = 0;
    // The engine's current guide circle, or null.
    virtual CGuideCircle* pclGetGuideCircleSet() = 0;
    // The headland set when it holds at least one guide polygon, else null.
    virtual CGuidePolygonSet* pclGetGuidePolygonSet() = 0;
    // The applied-record set, or null.
    virtual CRecordObjectSet* pclGetRecordObjectSet() = 0;
    // The boundary set, or null.
    virtual CBoundaryObjectSet* pclGetBoundarySet() = 0;

    // The file new coverage lines write themselves into (not owned by the
    // model); null stops all writing into the previous one. Before the file
    // changes the model finishes the spray line being recorded, so that no
    // record keeps a pointer to a file object that is about to go.
    virtual void vSetGuidanceRecordSet(CGMFile* pclFile) = 0;
    // Raises the engine's record counter to at least the value; never lowers it.
    virtual void vRaiseRecordCounter(unsigned int uiCounter) = 0;
    // Folds the applied area out of the model's counters and empties the applied data.
    virtual void vClearAppliedData() = 0;

    virtual void vSwitchGuidelineData(CGeoObjectSet* pclSet, bool bKeep) = 0;
    virtual void vSwitchGuideCircleData(CGeoObjectSet* pclSet, bool bKeep) = 0;
    // The headland (necklace) polygons: a CGuidePolygonSet.
    virtual void vSwitchNecklaceData(CGeoObjectSet* pclSet, bool bKeep) = 0;
    // A CBoundaryObjectSet.
    virtual void vSwitchBoundaryData(CGeoObjectSet* pclSet, bool bKeep) = 0;
    // A CRecordObjectSet.
    virtual void vSwitchAppliedData(CGeoObjectSet* pclSet, bool bKeep) = 0;

    // The model's copy of the UTM frame (0 and 0 before its first position
    // after the frame was chosen); every loaded set is made for it.
    virtual int iGetUtmZone() const = 0;
    virtual int iGetUtmHemisphere() const = 0;
};
