/*
 * Creates the guideline, circle and boundary sets up front, and at the end deletes whatever the
 * five pointers then hold.
 */
#include "guidance/GuidanceDataSets.h"

#include "core/Keyword.h"
#include "fielddata/BoundaryObjectSet.h"
#include "fielddata/GeoObjectSet.h"
#include "fielddata/GuidePolygonSet.h"
#include "fielddata/RecordObjectSet.h"

namespace Guidance {

CGuidanceDataSets::CGuidanceDataSets()
    : pclGuidelines(new CGeoObjectSet(0, 0)), pclCircles(new CGeoObjectSet(0, 0)),
      pclBoundaries(new CBoundaryObjectSet(0, 0))
{
    pclGuidelines->vSetFileType(CKeyword::I_FT_GLN);
    pclCircles->vSetFileType(CKeyword::I_FT_GLN);
}

CGuidanceDataSets::~CGuidanceDataSets()
{
    // Deleting null does nothing, so a set that was not created needs no test.
    delete pclGuidelines;
    delete pclApplied;
    delete pclCircles;
    delete pclNecklace;
    delete pclBoundaries;
}

} // namespace Guidance
