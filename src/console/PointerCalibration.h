// Touch calibration without widgets: the five-point record the calibration
// dialog fills, the affine transform fitted to it, the board's calibration
// file "/etc/pointercal" and the one calibration in force for the process,
// which the pointer event filter (PointerEventFilter.h) applies to every
// raw position.
//
// The file is tslib's pointercal line: "a b c d e f s W H" and a line feed,
// decimal integers separated by single blanks. A device (touch) point (x, y)
// maps to the screen point
//     x' = (a x + b y + c) / s,   y' = (d x + e y + f) / s
// (64-bit products, the division truncated toward zero); W and H are the
// screen size the fit was made for. The console writes s = 65536.
#pragma once

#include <QPoint>
#include <QPointF>

#include <cstddef>
#include <cstdint>
#include <string>

// What the window server's calibration record held: the touch positions
// (device points) and the places of the crosses (screen points), both in
// device coordinates, by location.
struct SPointerCalibrationData {
    enum Location { TopLeft = 0, BottomLeft = 1, BottomRight = 2, TopRight = 3, Center = 4, LastLocation = Center };
    QPoint devPoints[5];
    QPoint screenPoints[5];
};

namespace PointerCalibration {

constexpr int32_t I_SCALE = 65536;
// The longest file the reader takes.
constexpr size_t I_MAX_FILE_BYTES = 256;

struct STransform {
    int32_t a = 1, b = 0, c = 0;
    int32_t d = 0, e = 1, f = 0;
    int32_t s = 1; // never 0
    int32_t iWidth = 0, iHeight = 0; // the screen it was made for; 0 when the file gave none

    bool bIsIdentity() const { return a == s && b == 0 && c == 0 && d == 0 && e == s && f == 0; }
    // The file's integer mapping.
    QPoint clMap(const QPoint& clDevice) const;
    // The same transform in floating point, for event positions (fractions kept).
    QPointF clMap(const QPointF& clDevice) const;
    bool operator==(const STransform& o) const;
};

// Least-squares affine fit of the five pairs, device to screen, scaled by
// I_SCALE and rounded, for a screen of iWidth x iHeight. False, and rclOut
// untouched, when the presses lie on one line or one spot, or a coefficient
// leaves the 32-bit range.
bool bFit(const SPointerCalibrationData& rst, int iWidth, int iHeight, STransform& rclOut);

// The file's line, "a b c d e f s W H\n" (without W and H unless both are positive).
std::string strFormat(const STransform& rcl);
// Seven integers in the 32-bit range with s != 0, optionally two positive
// ones, then only blanks and line ends, within I_MAX_FILE_BYTES. False, with
// the reason, for anything else; rclOut then untouched.
bool bParse(const char* pcText, size_t uiLength, STransform& rclOut, std::string& rstrReason);

// Host path of the board's "/etc/pointercal".
std::string strFilePath();
// The file at the path. A missing file is false with an empty reason.
bool bReadFile(const std::string& strPath, STransform& rclOut, std::string& rstrReason);
// Through a new file beside it, synced, renamed over the old one.
bool bWriteFile(const std::string& strPath, const STransform& rcl, std::string& rstrReason);

// The calibration in force for the process (the window server's mouse
// handler did this): raw positions pass unchanged while it is cleared.
class CPointerCalibration {
public:
    static CPointerCalibration& clInstance();

    // Raw positions pass unchanged until calibrate() or vApply().
    void clearCalibration();
    // Fits the record for the screen size given by vSetScreenSize, writes
    // the file and applies the fit. False for a singular fit or a file that
    // cannot be written (a console line): nothing applied, nothing written.
    bool calibrate(const SPointerCalibrationData* pstData);
    // The board's file into force: a refused file means no calibration and
    // one console line; a missing one just no calibration. True when a file
    // was applied.
    bool bLoadCalibration();

    void vApply(const STransform& rcl);
    void vSetScreenSize(int iWidth, int iHeight);
    bool bIsCalibrated() const { return m_bCalibrated; }
    // Identity while cleared.
    const STransform& clGetTransform() const { return m_clTransform; }
    // A raw (device) position as the screen position it stands for.
    QPointF clMap(const QPointF& clRaw) const { return m_bCalibrated ? m_clTransform.clMap(clRaw) : clRaw; }

private:
    CPointerCalibration() = default;

    STransform m_clTransform;
    bool m_bCalibrated = false;
    int m_iWidth = 0;
    int m_iHeight = 0;
};

} // namespace PointerCalibration
