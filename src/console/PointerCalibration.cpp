/*
 * Computes, stores and restores the affine map from raw touch readings to screen points. calibrate
 * fits the map to five press pairs, writes it to the file and only then puts it into use;
 * bLoadCalibration reads the same file back and either applies it or drops the calibration. The
 * coefficients are integers over a common divisor s, which lets the file hold plain decimal
 * numbers. Parsing and fitting build their result aside and hand it over only on success.
 */
#include "console/PointerCalibration.h"

#include "core/BoardPath.h"
#include "core/FileStuff.h"
#include "devices/DebugOutput.h"

#include <cerrno>
#include <cmath>
#include <cstring>
#include <limits>
#include <ostream>

namespace PointerCalibration {

namespace {

constexpr int I_POINTS = 5;
const char* const PC_FILE = "/etc/pointercal";

bool bInt32(long double d)
{
    return d >= static_cast<long double>(std::numeric_limits<int32_t>::min()) &&
           d <= static_cast<long double>(std::numeric_limits<int32_t>::max());
}

// The 3 x 3 determinant of the normal equations' rows.
template <typename T>
T tDet3(const T m[3][3])
{
    return m[0][0] * (m[1][1] * m[2][2] - m[1][2] * m[2][1]) - m[0][1] * (m[1][0] * m[2][2] - m[1][2] * m[2][0]) +
           m[0][2] * (m[1][0] * m[2][1] - m[1][1] * m[2][0]);
}

// Solves M (p, q, r) = v by Cramer's rule (det(M) != 0), each scaled by I_SCALE and rounded.
bool bSolveScaled(const long double m[3][3], const long double v[3], long double dDet, int32_t aiOut[3])
{
    for (int iColumn = 0; iColumn < 3; ++iColumn) {
        long double mm[3][3];
        // Cramer's rule: the unknown numbered iColumn is the determinant with that column replaced
        // by v, divided by the determinant of m.
        for (int r = 0; r < 3; ++r)
            for (int c = 0; c < 3; ++c)
                mm[r][c] = c == iColumn ? v[r] : m[r][c];
        const long double dScaled = std::round(tDet3(mm) / dDet * I_SCALE);
        // Checked before the cast, because converting an out-of-range floating value to int32_t is
        // undefined. This also catches an infinite or NaN quotient, as when dDet comes out as 0 in
        // floating point.
        if (!std::isfinite(dScaled) || !bInt32(dScaled))
            return false;
        aiOut[iColumn] = static_cast<int32_t>(dScaled);
    }
    return true;
}

bool bIsBlank(char c)
{
    return c == ' ' || c == '\t';
}

// The file's reader refuses a line; the console says why.
void vReportRefused(const std::string& strReason)
{
    DebugOutput::clConsoleStream() << "$PVLT,DBG,Touch calibration " << PC_FILE << " refused (" << strReason
                                   << "): uncalibrated" << std::endl;
}

} // namespace

QPoint STransform::clMap(const QPoint& clDevice) const
{
    // Widened so that the products of two 32-bit numbers are formed in 64 bits.
    const int64_t x = clDevice.x(), y = clDevice.y();
    // Integer division cuts toward zero. With a = 2000, b = 0, c = 500, s = 1000 and x = 3 the
    // result is 6500 / 1000 = 6, where the QPointF overload gives 6.5. s must not be 0; bParse
    // refuses such a file.
    return QPoint(static_cast<int>((int64_t(a) * x + int64_t(b) * y + c) / s),
                  static_cast<int>((int64_t(d) * x + int64_t(e) * y + f) / s));
}

QPointF STransform::clMap(const QPointF& clDevice) const
{
    const double x = clDevice.x(), y = clDevice.y();
    return QPointF((double(a) * x + double(b) * y + c) / s, (double(d) * x + double(e) * y + f) / s);
}

bool STransform::operator==(const STransform& o) const
{
    return a == o.a && b == o.b && c == o.c && d == o.d && e == o.e && f == o.f && s == o.s && iWidth == o.iWidth &&
           iHeight == o.iHeight;
}

bool bFit(const SPointerCalibrationData& rst, int iWidth, int iHeight, STransform& rclOut)
{
    // The normal equations of x' = p x + q y + r (and y' alike) over the five pairs.
    int64_t m[3][3] = {};
    // Sums the products of (x, y, 1) with itself over the presses. The matrix is therefore
    // symmetric, and its last element ends up as the number of presses.
    for (const QPoint& cl : rst.devPoints) {
        const int64_t av[3] = {cl.x(), cl.y(), 1};
        for (int r = 0; r < 3; ++r)
            for (int c = 0; c < 3; ++c)
                m[r][c] += av[r] * av[c];
    }
    // Exact in 128 bits: presses on one line or one spot give exactly 0.
    __int128 mi[3][3];
    long double md[3][3];
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c) {
            mi[r][c] = m[r][c];
            md[r][c] = static_cast<long double>(m[r][c]);
        }
    // Without this test there would be no single solution to find. If x equals y in each press,
    // for example, the first two rows are the same and the determinant is 0.
    if (tDet3(mi) == 0)
        return false;
    long double vx[3] = {}, vy[3] = {};
    for (int i = 0; i < I_POINTS; ++i) {
        const long double av[3] = {static_cast<long double>(rst.devPoints[i].x()),
                                   static_cast<long double>(rst.devPoints[i].y()), 1.0L};
        for (int r = 0; r < 3; ++r) {
            // The right-hand sides: the same weights (x, y, 1) applied to the wanted screen
            // coordinates, once for x and once for y.
            vx[r] += av[r] * rst.screenPoints[i].x();
            vy[r] += av[r] * rst.screenPoints[i].y();
        }
    }
    // The integer determinant above only decides whether a solution exists; the division uses this
    // floating one.
    const long double dDet = tDet3(md);
    int32_t aiX[3], aiY[3];
    if (!bSolveScaled(md, vx, dDet, aiX) || !bSolveScaled(md, vy, dDet, aiY))
        return false;
    // Rounding may still leave a transform that folds the screen onto a line.
    if (int64_t(aiX[0]) * aiY[1] - int64_t(aiX[1]) * aiY[0] == 0)
        return false;
    // Reached only after the refusals above, so a failed fit leaves rclOut as the caller had it.
    STransform cl;
    cl.a = aiX[0], cl.b = aiX[1], cl.c = aiX[2];
    cl.d = aiY[0], cl.e = aiY[1], cl.f = aiY[2];
    cl.s = I_SCALE;
    cl.iWidth = iWidth;
    cl.iHeight = iHeight;
    rclOut = cl;
    return true;
}

std::string strFormat(const STransform& rcl)
{
    // The order is a to f, then s, then the optional size, which is the order bParse assigns them
    // in. An identity map for a 320 x 240 screen with s = 1 reads "1 0 0 0 1 0 1 320 240".
    std::string str = std::to_string(rcl.a);
    for (int32_t i : {rcl.b, rcl.c, rcl.d, rcl.e, rcl.f, rcl.s})
        str += ' ' + std::to_string(i);
    // The reader takes a size only when both are positive.
    if (rcl.iWidth > 0 && rcl.iHeight > 0)
        str += ' ' + std::to_string(rcl.iWidth) + ' ' + std::to_string(rcl.iHeight);
    return str + '\n';
}

bool bParse(const char* pcText, size_t uiLength, STransform& rclOut, std::string& rstrReason)
{
    if (uiLength > I_MAX_FILE_BYTES) {
        rstrReason = "longer than " + std::to_string(I_MAX_FILE_BYTES) + " bytes";
        return false;
    }
    int64_t al[9];
    int iCount = 0;
    size_t i = 0;
    // Takes at most nine numbers; what follows them is left for the trailing check. Empty text
    // skips the loop and is refused later as "0 numbers".
    while (i < uiLength && iCount < 9) {
        if (iCount > 0) { // one or more blanks before each further number
            // A number must be followed by a blank. "12x" stops here with i = 2, and the trailing
            // check then reports unexpected text at byte 2.
            if (!bIsBlank(pcText[i]))
                break;
            while (i < uiLength && bIsBlank(pcText[i]))
                ++i;
            // Blanks before the line end or the end of the text close the list instead of
            // demanding another number.
            if (i == uiLength || pcText[i] == '\r' || pcText[i] == '\n')
                break;
        }
        const bool bNegative = pcText[i] == '-';
        if (bNegative)
            ++i;
        // The length is tested again because a lone "-" may be the last byte. Leading blanks and a
        // plus sign are refused here too, since neither is skipped.
        if (i == uiLength || pcText[i] < '0' || pcText[i] > '9') {
            rstrReason = "not a number at byte " + std::to_string(i);
            return false;
        }
        int64_t l = 0;
        for (; i < uiLength && pcText[i] >= '0' && pcText[i] <= '9'; ++i) {
            l = l * 10 + (pcText[i] - '0');
            // One more than the largest int32_t is let through for now, so that -2147483648 can be
            // read. Testing after each digit keeps l far below the 64-bit limit however many
            // digits follow.
            if (l > int64_t(std::numeric_limits<int32_t>::max()) + 1) {
                rstrReason = "number " + std::to_string(iCount + 1) + " beyond 32 bits";
                return false;
            }
        }
        l = bNegative ? -l : l;
        // With the sign known, 2147483648 without a minus is refused here.
        if (l > std::numeric_limits<int32_t>::max()) {
            rstrReason = "number " + std::to_string(iCount + 1) + " beyond 32 bits";
            return false;
        }
        al[iCount++] = l;
    }
    // Only blanks and line ends may remain, so a second line with more numbers makes the whole
    // text invalid.
    for (; i < uiLength; ++i)
        if (!bIsBlank(pcText[i]) && pcText[i] != '\r' && pcText[i] != '\n') {
            rstrReason = "unexpected text at byte " + std::to_string(i);
            return false;
        }
    // Seven numbers are a map without a screen size, nine include it; eight would leave a width
    // without a height.
    if (iCount != 7 && iCount != 9) {
        rstrReason = std::to_string(iCount) + " numbers";
        return false;
    }
    // s is the divisor in clMap, so 0 must not get through.
    if (al[6] == 0) {
        rstrReason = "scale 0";
        return false;
    }
    if (iCount == 9 && (al[7] <= 0 || al[8] <= 0)) {
        rstrReason = "screen size not positive";
        return false;
    }
    // With seven numbers the size fields keep the defaults of STransform.
    STransform cl;
    cl.a = int32_t(al[0]), cl.b = int32_t(al[1]), cl.c = int32_t(al[2]);
    cl.d = int32_t(al[3]), cl.e = int32_t(al[4]), cl.f = int32_t(al[5]);
    cl.s = int32_t(al[6]);
    if (iCount == 9)
        cl.iWidth = int32_t(al[7]), cl.iHeight = int32_t(al[8]);
    rclOut = cl;
    return true;
}

std::string strFilePath()
{
    return BoardPath::strHostPath(PC_FILE);
}

bool bReadFile(const std::string& strPath, STransform& rclOut, std::string& rstrReason)
{
    // Cleared so that an empty reason after a failure means that the file does not exist.
    // bLoadCalibration relies on this to stay quiet in that case.
    rstrReason.clear();
    std::string strBytes;
    if (!FileStuff::bReadRegularFile(strPath, I_MAX_FILE_BYTES, true, strBytes)) {
        if (errno == EFBIG)
            rstrReason = "longer than " + std::to_string(I_MAX_FILE_BYTES) + " bytes";
        else if (errno != ENOENT)
            rstrReason = std::strerror(errno);
        return false;
    }
    return bParse(strBytes.data(), strBytes.size(), rclOut, rstrReason);
}

bool bWriteFile(const std::string& strPath, const STransform& rcl, std::string& rstrReason)
{
    const size_t uiSlash = strPath.rfind('/');
    // A slash at position 0 means the file sits in the root, where there is no folder to make;
    // "/etc/pointercal" gives "/etc". The result is ignored because a folder that is still missing
    // makes the replacement below fail.
    if (uiSlash != std::string::npos && uiSlash > 0)
        (void)BoardPath::bMakeDirs(strPath.substr(0, uiSlash));
    if (FileStuff::bReplaceFile(strPath, strFormat(rcl)))
        return true;
    rstrReason = std::strerror(errno);
    return false;
}

CPointerCalibration& CPointerCalibration::clInstance()
{
    static CPointerCalibration s_cl;
    return s_cl;
}

void CPointerCalibration::clearCalibration()
{
    m_clTransform = STransform();
    m_bCalibrated = false;
}

// Both failures return before vApply, so the transform in use survives a refused fit or a failed
// save.
bool CPointerCalibration::calibrate(const SPointerCalibrationData* pstData)
{
    STransform cl;
    if (pstData == nullptr || !bFit(*pstData, m_iWidth, m_iHeight, cl)) {
        DebugOutput::clConsoleStream() << "$PVLT,DBG,Touch calibration refused: the presses lie on one line"
                                       << std::endl;
        return false;
    }
    std::string strReason;
    if (!bWriteFile(strFilePath(), cl, strReason)) {
        DebugOutput::clConsoleStream() << "$PVLT,DBG,Touch calibration not saved to " << PC_FILE << " (" << strReason
                                       << ")" << std::endl;
        return false;
    }
    vApply(cl);
    return true;
}

bool CPointerCalibration::bLoadCalibration()
{
    STransform cl;
    std::string strReason;
    if (!bReadFile(strFilePath(), cl, strReason)) {
        // Unlike a failed calibrate, a failed load discards the transform in use and leaves the
        // pointer uncalibrated.
        clearCalibration();
        if (!strReason.empty())
            vReportRefused(strReason);
        return false;
    }
    vApply(cl);
    return true;
}

void CPointerCalibration::vApply(const STransform& rcl)
{
    m_clTransform = rcl;
    m_bCalibrated = true;
}

// Affects only later fits: calibrate stores this size in the new transform, while the one in use
// keeps its own.
void CPointerCalibration::vSetScreenSize(int iWidth, int iHeight)
{
    m_iWidth = iWidth;
    m_iHeight = iHeight;
}

} // namespace PointerCalibration
