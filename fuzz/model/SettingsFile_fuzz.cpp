// A settings file's bytes through the key check, the range check and the
// value text of settingctl's table.
#include "model/OrvaneConfigDataValuesNoQt.h"

#include <cassert>
#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pucData, size_t uiSize)
{
    if (uiSize < 1)
        return 0;
    static COrvaneConfigDataValuesNoQt* s_pclTable = [] {
        auto* pcl = new COrvaneConfigDataValuesNoQt;
        pcl->vSetDefaults();
        return pcl;
    }();
    const int iIndex = pucData[0] % CSettingsTable::I_COUNT;
    // The high bit puts the right key in front, so that the value bytes are reached.
    std::string strFile;
    if (pucData[0] & 0x80)
        strFile = CSettingsTable::pcGetStorageKey(iIndex);
    strFile.append(reinterpret_cast<const char*>(pucData + 1), uiSize - 1);

    uint32_t uiBits = 0;
    CSettingsFile::EFault eFault = CSettingsFile::FAULT_NONE;
    const int iResult = CSettingsFile::iDecodeRecord(reinterpret_cast<const unsigned char*>(strFile.data()),
                                                     strFile.size(), CSettingsTable::pcGetStorageKey(iIndex),
                                                     uiBits, eFault);
    if (iResult != CSettingsFile::I_RES_SUCCESS)
        return 0;
    s_pclTable->bTakeStoredBits(iIndex, uiBits);
    const auto& rcl = s_pclTable->rclValue(iIndex);
    const auto clMin = COrvaneConfigDataValuesNoQt::clGetMinimum(iIndex);
    const auto clMax = COrvaneConfigDataValuesNoQt::clGetMaximum(iIndex);
    if (rcl.eGetType() == CSettingType::FLOATING)
        assert(rcl.fGetFloat() >= clMin.fGetFloat() && rcl.fGetFloat() <= clMax.fGetFloat());
    else
        assert(rcl.iGetInt() >= clMin.iGetInt() && rcl.iGetInt() <= clMax.iGetInt());
    (void)s_pclTable->pcValueText(iIndex);
    (void)s_pclTable->clGetTimezone();
    (void)s_pclTable->eGetGuidancePattern();
    return 0;
}
