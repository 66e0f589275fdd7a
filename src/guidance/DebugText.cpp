/*
 * Renders points, shapes, positions, enum values, class ids and windows as short text on a stream.
 * Pieces with a fixed format are built as a string first and pass through one helper that turns a
 * failed formatting into a stream error. The composite writers chain the simpler ones, so a change
 * to the point format shows in lines, boxes and coverage elements too. Enum values and class ids
 * share one bounds-checked table lookup, which relies on each table standing in the order of its
 * values.
 */
#include "guidance/DebugText.h"

#include "core/Define.h"
#include "core/TStringOps.h"
#include "fielddata/GeoDataSet.h"
#include "guidance/CoverageEdge.h"
#include "guidance/Window.h"

#include <cmath>

namespace {

// Writes a formatted text, or sets the bad bit when formatting gave none.
std::ostream& osWrite(std::ostream& os, const CTString& s)
{
    // The formats used here all contain literal characters, so an empty text can only mean that
    // formatting failed. Once the bad bit is set, later output on the stream is dropped until the
    // caller clears it.
    if (s.empty())
        os.setstate(std::ios_base::badbit);
    else
        os << s;
    return os;
}

// iCount must be the table's true length, since nothing else guards the read. With three names, 2
// gives the last one, while 3 and -1 give pcOther.
const char* pcName(int iValue, const char* const* ppcNames, int iCount, const char* pcOther = "???")
{
    return iValue >= 0 && iValue < iCount ? ppcNames[iValue] : pcOther;
}

// The position in the table is the class id, so a new id needs its name at the same place. The
// last entry names I_CLASS_MAXIMUM itself.
const char* const g_apcClassNames[] = {
    "I_CLASS_BASE", "I_CLASS_EVENT", "I_CLASS_POINT_BASE", "I_CLASS_POINT", "I_CLASS_POINT_NOTE",
    "I_CLASS_POINT_SPT", "I_CLASS_POINT_YLD", "I_CLASS_POINT_WX", "I_CLASS_POINT_PARLU_BASE",
    "I_CLASS_POINT_PARLU_PRODUCT", "I_CLASS_POINT_PARLU_JOBSUM", "I_CLASS_POINT_MAXIMUM", "I_CLASS_GEODATASET_BASE",
    "I_CLASS_POLYGON_BASE", "I_CLASS_POLYGON", "I_CLASS_POLYGON_BND", "I_CLASS_POLYGON_ARM",
    "I_CLASS_POLYGON_COVERAGE", "I_CLASS_POLYGON_GUIDE", "I_CLASS_POLYGON_MAXIMUM", "I_CLASS_POLYLINE_BASE",
    "I_CLASS_POLYLINE", "I_CLASS_POLYLINE_RCD", "I_CLASS_POLYLINE_ITV", "I_CLASS_POLYLINE_HGN",
    "I_CLASS_POLYLINE_MAXIMUM", "I_CLASS_ELLIPSE_MINIMUM", "I_CLASS_ELLIPSE", "I_CLASS_ELLIPSE_MAXIMUM",
    "I_CLASS_PIVOT_MINIMUM", "I_CLASS_PIVOT", "I_CLASS_SPAN_PIVOT", "I_CLASS_SPAN_OVER", "I_CLASS_SPAN_ENDG",
    "I_CLASS_PIVOT_MAXIMUM", "I_CLASS_GEODATASET_MAXIMUM", "I_CLASS_GRID_BASE", "I_CLASS_GRID",
    "I_CLASS_GRID_ARM", "I_CLASS_GRID_MAXIMUM", "I_CLASS_GUIDELINE_BASE", "I_CLASS_GUIDELINE",
    "I_CLASS_GUIDELINE_MAXIMUM", "I_CLASS_GUIDECIRCLE_BASE", "I_CLASS_GUIDECIRCLE", "I_CLASS_GUIDECIRCLE_MAXIMUM",
    "I_CLASS_REGION_BASE", "I_CLASS_REGION", "I_CLASS_REGION_MAXIMUM", "I_CLASS_GP_BASE", "I_CLASS_GP_TEXT",
    "I_CLASS_GP_MAXIMUM", "I_CLASS_GUIDETURN_BASE", "I_CLASS_GUIDETURN", "I_CLASS_GUIDETURN_MAXIMUM",
    "I_CLASS_GUIDE_ADAPTIVECURVE_BASE", "I_CLASS_GUIDE_ADAPTIVECURVE", "I_CLASS_GUIDE_ADAPTIVECURVE_MAXIMUM",
    "I_CLASS_MAXIMUM",
};
// Catches a missing or surplus name, but not two names in the wrong order.
static_assert(sizeof(g_apcClassNames) / sizeof(g_apcClassNames[0]) == CGeoData::I_CLASS_MAXIMUM + 1,
              "one name per class id");

} // namespace

std::ostream& operator<<(std::ostream& os, const xy& p)
{
    return osWrite(os, CTStringOps::clFormatString("(E=%.1f,N=%.1f)", p.x, p.y));
}

// Gives, for example, [(E=0.0,N=0.0),(E=3.0,N=4.0)].
std::ostream& operator<<(std::ostream& os, const line& l) { return os << '[' << l.p0 << ',' << l.p1 << ']'; }

std::ostream& operator<<(std::ostream& os, const circle& c)
{
    return osWrite(os, CTStringOps::clFormatString("[r=%.1f,(%.1f,%.1f)]", c.r, c.c.x, c.c.y));
}

std::ostream& operator<<(std::ostream& os, const CPosition::SUTMPos& st)
{
    // Zone and hemisphere come from the shared statics and not from st, so the text is right only
    // for a position in the current zone. A hemisphere value other than NORTH prints as S.
    const char cHemisphere = CPosition::iHEMISPHERE == CDefine::NORTH ? 'N' : 'S';
    return osWrite(os, CTStringOps::clFormatString("(E=%.1f,N=%.1f  %d%c)", st.dEasting, st.dNorthing,
                                                   CPosition::iUTMZONE, cHemisphere));
}

std::ostream& operator<<(std::ostream& os, const CPosition& clPos) { return os << clPos.stGetUTMPos(); }

std::ostream& operator<<(std::ostream& os, const CGeoDataSet& clChain)
{
    // An empty chain writes nothing at all.
    for (const CGeoDataSet::SListElement* pst = clChain.pstFirst; pst != nullptr; pst = pst->pstNext)
        os << pst->clPosition;
    return os;
}

std::ostream& operator<<(std::ostream& os, const CPolylineRecord::SListElement& stElement)
{
    const xy stHere = stElement.stPoint();
    // The first element has no predecessor and stands in for it itself, which gives a length of 0
    // and two equal points.
    const xy stPrev = stElement.pstPrev != nullptr ? stElement.pstPrev->stPoint() : stHere;
    const double dW = std::hypot(stHere.x - stPrev.x, stHere.y - stPrev.y);
    // The length follows the stream's own number format, unlike the points. With default settings
    // an element at (3,4) after one at (0,0) prints S:w=5:[(E=3.0,N=4.0),(E=0.0,N=0.0)], its own
    // point first.
    return os << "S:w=" << dW << ":[" << stHere << ',' << stPrev << ']';
}

namespace CompGeom {
namespace Primitives {

std::ostream& operator<<(std::ostream& os, ESide e)
{
    // The count passed below is a plain literal, here and in the other enum writers: it must
    // change together with the names, or the lookup reads past the table or hides a name.
    static const char* const apc[] = {"Left", "Right", "Same"};
    return os << pcName(static_cast<int>(e), apc, 3);
}

} // namespace Primitives

std::ostream& operator<<(std::ostream& os, ELocation e)
{
    static const char* const apc[] = {"NoLocation", "BeforeStart", "InSegment", "PastEnd"};
    return os << pcName(static_cast<int>(e), apc, 4);
}

std::ostream& operator<<(std::ostream& os, EIntersection e)
{
    static const char* const apc[] = {"Parallel", "Coincident", "Point", "None"};
    return os << pcName(static_cast<int>(e), apc, 4);
}

} // namespace CompGeom

std::ostream& operator<<(std::ostream& os, CGeoData::EClass e) { return os << Guidance::pcClassName(e); }

namespace Guidance {

std::ostream& operator<<(std::ostream& os, EMatchKind e)
{
    static const char* const apc[] = {"Full", "Partial", "Reverse"};
    return os << pcName(static_cast<int>(e), apc, 3);
}

std::ostream& operator<<(std::ostream& os, EStreamSide e)
{
    static const char* const apc[] = {"Upstream", "Downstream"};
    return os << pcName(static_cast<int>(e), apc, 2, "Unknown");
}

std::ostream& operator<<(std::ostream& os, EClipMode e)
{
    static const char* const apc[] = {"SegmentOnly", "ExtendLine"};
    return os << pcName(static_cast<int>(e), apc, 2);
}

void vWriteBox(std::ostream& os, const line& clBox) { os << "[ll" << clBox.p0 << ":ur" << clBox.p1 << ']'; }

std::ostream& operator<<(std::ostream& os, const CWindow& clWindow)
{
    return os << "CWindow(A=" << clWindow.stGetCorner(0) << ",B=" << clWindow.stGetCorner(1)
              << ",C=" << clWindow.stGetCorner(2) << ",D=" << clWindow.stGetCorner(3) << ')';
}

std::string sBinaryDigits(unsigned int uiValue, int iMinDigits)
{
    std::string s;
    for (int i = 31; i >= 0; --i) {
        // A non-empty s means the first 1 has been met: zeros before it are skipped and zeros
        // after it kept, so 5 gives 101.
        if (!s.empty() || ((uiValue >> i) & 1u) != 0)
            s += ((uiValue >> i) & 1u) != 0 ? '1' : '0';
    }
    // Compared as int, so a negative iMinDigits pads nothing and the unsigned subtraction cannot
    // wrap. 5 with 8 digits becomes 00000101, 0 with 4 becomes 0000, and a longer number is not
    // cut.
    if (static_cast<int>(s.size()) < iMinDigits)
        s.insert(0, static_cast<std::size_t>(iMinDigits) - s.size(), '0');
    return s;
}

// The text returned is static, so the caller must not free it.
const char* pcClassName(int iClass) { return pcName(iClass, g_apcClassNames, CGeoData::I_CLASS_MAXIMUM + 1); }

} // namespace Guidance
