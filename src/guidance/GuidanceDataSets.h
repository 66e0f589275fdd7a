// The owner of the job's five data sets: the pointer variables that the
// application model (and through it the guidance engine) holds by reference.
// main, and every test that builds a model, declares it before the model, so
// that the variables outlive the model and its engine:
//   Guidance::CGuidanceDataSets clSets;
//   CModel clModel(clSets.pclGuidelines, clSets.pclApplied, clSets.pclCircles,
//                  clSets.pclNecklace, clSets.pclBoundaries, false, false);
//
// Ownership: each set has exactly one owner, the holder of its pointer
// variable, which is this object. The model and the engine read and replace
// the sets through references to these variables; whoever replaces or clears
// a variable deletes the set it held (unless a keep flag hands the old set
// back to the caller), and a deleted set's variable is left null, never
// dangling:
//   guideline set  - replaced by CGuidance::vSwitchGuidelineData
//   record set     - created by the engine on the first fix, replaced by
//                    vSetAppliedData, renewed by vClearAppliedData, deleted
//                    (variable nulled) by the engine's destructor
//   circle set     - replaced by CGuidance::vSetCircleData
//   necklace set   - replaced by the model's vSwitchNecklaceData or by the
//                    necklace operations; deleted by vSetSwathWidth
//   boundary set   - replaced by the model's vSwitchBoundaryData
// Whatever a variable still holds when this object goes is deleted here.
#pragma once

class CBoundaryObjectSet;
class CGeoObjectSet;
class CGuidePolygonSet;
class CRecordObjectSet;

namespace Guidance {

class CGuidanceDataSets {
public:
    // The guideline and circle sets start empty (file type GLN), and so does
    // the boundary set (main always provides one); no record set and no
    // necklace set.
    CGuidanceDataSets();
    CGuidanceDataSets(const CGuidanceDataSets&) = delete;
    CGuidanceDataSets& operator=(const CGuidanceDataSets&) = delete;
    ~CGuidanceDataSets();

    CGeoObjectSet* pclGuidelines = nullptr;
    CRecordObjectSet* pclApplied = nullptr;
    CGeoObjectSet* pclCircles = nullptr;
    CGuidePolygonSet* pclNecklace = nullptr;
    CBoundaryObjectSet* pclBoundaries = nullptr;
};

} // namespace Guidance
