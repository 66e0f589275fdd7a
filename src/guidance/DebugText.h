// One-line diagnostic texts of the plane, position and guidance types for
// stream output. Numbers carry one decimal; nothing here changes state.
#pragma once

#include "core/Position.h"
#include "fielddata/GeoData.h"
#include "geometry/SegmentIntersection.h"
#include "geometry/Primitives.h"
#include "geometry/circle.h"
#include "geometry/line.h"
#include "geometry/xy.h"
#include "guidance/CoverageEdge.h"

#include <ostream>
#include <string>

class CGeoDataSet;

std::ostream& operator<<(std::ostream& os, const xy& p);
// p0 and p1; a box held as a line (minimum, maximum corner) prints the same.
std::ostream& operator<<(std::ostream& os, const line& l);
std::ostream& operator<<(std::ostream& os, const circle& c);
// Easting, northing and the program-wide zone and hemisphere.
std::ostream& operator<<(std::ostream& os, const CPosition::SUTMPos& st);
std::ostream& operator<<(std::ostream& os, const CPosition& clPos);
// Every position of the chain, first to last, nothing between them.
std::ostream& operator<<(std::ostream& os, const CGeoDataSet& clChain);
// A coverage element (Guidance::SSegListElement): the segment ending at it.
std::ostream& operator<<(std::ostream& os, const CPolylineRecord::SListElement& stElement);

namespace CompGeom {
namespace Primitives {
std::ostream& operator<<(std::ostream& os, ESide e);
}
std::ostream& operator<<(std::ostream& os, ELocation e);
std::ostream& operator<<(std::ostream& os, EIntersection e);
} // namespace CompGeom

std::ostream& operator<<(std::ostream& os, CGeoData::EClass e);

namespace Guidance {

// Kinds of a match between two chains, the side of a stream and the clip mode
// of a drawn guide line; printed by name in diagnostics.
enum EMatchKind : int { Full = 0, Partial = 1, Reverse = 2 };
enum EStreamSide : int { Upstream = 0, Downstream = 1 };
enum EClipMode : int { SegmentOnly = 0, ExtendLine = 1 };

std::ostream& operator<<(std::ostream& os, EMatchKind e);
std::ostream& operator<<(std::ostream& os, EStreamSide e);
std::ostream& operator<<(std::ostream& os, EClipMode e);

class CWindow;

// "[ll" min ":ur" max "]" for a box held as a line of its two corners.
void vWriteBox(std::ostream& os, const line& clBox);

std::ostream& operator<<(std::ostream& os, const CWindow& clWindow);

// Base-2 digits of uiValue, most significant first (none for 0), left-padded
// with '0' to iMinDigits.
std::string sBinaryDigits(unsigned int uiValue, int iMinDigits);

// Name of a class id, "???" outside 0..I_CLASS_MAXIMUM.
const char* pcClassName(int iClass);

} // namespace Guidance
