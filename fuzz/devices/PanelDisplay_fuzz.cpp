// panelhost's display file: any bytes are refused or give a display whose
// file text reads back as the same display.
#include "devices/PanelDisplay.h"

#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pucData, size_t uiSize)
{
    PanelDisplay::SDisplay st;
    if (!PanelDisplay::bParse(std::string(reinterpret_cast<const char*>(pucData), uiSize), st))
        return 0;
    PanelDisplay::SDisplay stAgain;
    if (!PanelDisplay::bParse(PanelDisplay::strText(st), stAgain) || stAgain.strDisplay != st.strDisplay ||
        stAgain.strAuthority != st.strAuthority)
        std::abort();
    return 0;
}
