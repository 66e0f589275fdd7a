// Outside input into positions: the text form of a fix, a degrees-minutes-
// seconds text, and raw latitude/longitude/time values from a receiver. None
// of it may stop the program.
#include "core/Cogo.h"
#include "core/GPSPosition.h"

#include <cstdint>
#include <cstring>
#include <sstream>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pucData, size_t uiSize)
{
    const std::string strText(reinterpret_cast<const char*>(pucData), uiSize);

    std::istringstream is(strText);
    CGPSPosition cl;
    while (is >> cl) {
        std::ostringstream os;
        os << cl;
    }

    double dDegrees = 0.0;
    CCogo::iParseDMS(strText.c_str(), &dDegrees);

    if (uiSize >= 2 * sizeof(double) + sizeof(float)) {
        CPosition::SLatLonPos st;
        std::memcpy(&st.dLatitude, pucData, sizeof(double));
        std::memcpy(&st.dLongitude, pucData + sizeof(double), sizeof(double));
        std::memcpy(&st.fTimeHMS, pucData + 2 * sizeof(double), sizeof(float));
        const CGPSPosition clFix(&st, 2);
        CPosition::SLatLonPos stBack;
        if (clFix.iGetLatLonPos(&stBack) == CPosition::I_RES_SUCCESS) {
            CPosition::SUTMPos stUtm;
            clFix.iGetUTMPos(&stUtm);
        }
    }
    return 0;
}
