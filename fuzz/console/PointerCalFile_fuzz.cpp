// The touch calibration file's reader: any bytes are refused or give a
// transform that the writer writes back to the same transform, and whose
// mapping of screen-sized points is defined.
#include "console/PointerCalibration.h"

#include <cstddef>
#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pucData, size_t uiSize)
{
    using namespace PointerCalibration;
    STransform cl;
    std::string strReason;
    if (!bParse(reinterpret_cast<const char*>(pucData), uiSize, cl, strReason)) {
        if (strReason.empty())
            __builtin_trap(); // a refusal says why
        return 0;
    }
    if (cl.s == 0 || uiSize > I_MAX_FILE_BYTES)
        __builtin_trap();
    const std::string strLine = strFormat(cl);
    STransform clAgain;
    if (!bParse(strLine.data(), strLine.size(), clAgain, strReason) || !(clAgain == cl))
        __builtin_trap();
    for (const QPoint& clPoint : {QPoint(0, 0), QPoint(-32768, 32767), QPoint(65535, -65535)}) {
        (void)cl.clMap(clPoint);
        (void)cl.clMap(QPointF(clPoint));
    }
    return 0;
}
