// The owner of the four job data sets that the guidance engine refers to,
// with the engine built on them as the application model builds its own:
// (true, 5.0, guideline set, record set, circle set, no straight line, no
// circle, no curved line, the boom-offset provider, 1, 0, necklace set, no
// initial guide polygon, no adaptive curve). The application model takes
// this role once it exists; until then tests and tools use this object.
//
// Ownership: each set has exactly one owner, the holder of its pointer
// variable, which is this object. The engine reads and replaces the sets
// through references to these variables; whoever replaces or clears a
// variable deletes the set it held (unless a keep flag hands the old set back
// to the caller), and a deleted set's variable is left null, never dangling:
//   guideline set  - replaced by CGuidance::vSwitchGuidelineData
//   record set     - created by the engine on the first fix, replaced by
//                    vSetAppliedData, renewed by vClearAppliedData, deleted
//                    (variable nulled) by the engine's destructor
//   circle set     - replaced by CGuidance::vSetCircleData
//   necklace set   - replaced here (vSwitchNecklaceData) or by the necklace
//                    operations; deleted by vSetSwathWidth
// Whatever a variable still holds when this object goes is deleted here,
// after the engine.
#pragma once

#include "guidance/Guidance.h"

class CGeoObjectSet;
class CGuidePolygonSet;
class CRecordObjectSet;

namespace Guidance {

class CBoomOffsetProvider;

class CGuidanceDataSets {
public:
    // The provider is not owned and must outlive this object (may be null).
    // The guideline and circle sets start empty, as the model's do; no record
    // set and no necklace set.
    explicit CGuidanceDataSets(CBoomOffsetProvider* pclBoomOffsetProvider);
    CGuidanceDataSets(const CGuidanceDataSets&) = delete;
    CGuidanceDataSets& operator=(const CGuidanceDataSets&) = delete;
    ~CGuidanceDataSets();

    CGuidance& clGuidance() { return m_clGuidance; }

    // The sets as the engine sees them now (owned here; may be null).
    CGeoObjectSet* pclGetGuidelineSet() const { return m_stSets.pclGuidelines; }
    CRecordObjectSet* pclGetRecordObjectSet() const { return m_stSets.pclApplied; }
    CGeoObjectSet* pclGetCircleSet() const { return m_stSets.pclCircles; }
    CGuidePolygonSet* pclGetNecklaceSet() const { return m_stSets.pclNecklace; }

    // A loaded set handed over (owned here from now on), as the model's
    // switching operations do it: the old set is deleted.
    void vSwitchGuidelineData(CGeoObjectSet* pclSet);
    void vSwitchGuideCircleData(CGeoObjectSet* pclSet);
    // The applied records: the spray line is finished and the old set deleted.
    void vSwitchAppliedData(CRecordObjectSet* pclSet);
    void vSwitchNecklaceData(CGuidePolygonSet* pclSet);

private:
    // Declared before the engine so that it outlives the engine, which holds
    // references to these variables.
    struct SSetVariables {
        CGeoObjectSet* pclGuidelines = nullptr;
        CRecordObjectSet* pclApplied = nullptr;
        CGeoObjectSet* pclCircles = nullptr;
        CGuidePolygonSet* pclNecklace = nullptr;
        SSetVariables();
        SSetVariables(const SSetVariables&) = delete;
        SSetVariables& operator=(const SSetVariables&) = delete;
        ~SSetVariables();
    };

    SSetVariables m_stSets;
    CGuidance m_clGuidance;
};

} // namespace Guidance
