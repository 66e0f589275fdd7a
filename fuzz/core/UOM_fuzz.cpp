// Unit-table texts, unit texts and rate-unit code texts from outside.
#include "core/UOM.h"
#include "core/UnitsCalculator.h"

#include <cstddef>
#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pucData, size_t uiSize)
{
    if (uiSize == 0)
        return 0;
    // The first byte picks one path for each input: 0 parses a unit table, 1 tries unit texts, 2
    // turns a code text into a code and back.
    const uint8_t ucMode = pucData[0] % 3;
    const std::string strText(reinterpret_cast<const char*>(pucData + 1), uiSize - 1);
    if (ucMode == 0) {
        CUOM::vFreeTable();
        CUOM::iParseTable(strText.data(), static_cast<int>(strText.size()));
        // Groups and units count from 1, so both upper bounds are included.
        for (int i = 1; i <= CUOM::iGetGroups(); ++i)
            for (int j = 1; j <= CUOM::iGetGroupUnits(i); ++j)
                CUOM::dConvertToPrimary(1.0, CUOM::pacGetUnitName(i, j));
        // The table is shared by all inputs of the process. Loading it again keeps a later input
        // from running against the table parsed above.
        CUOM::iLoadTable();
        return 0;
    }
    if (ucMode == 1) {
        const std::string strUnit = strText.c_str(); // up to the first zero
        CUOM::SValue stValue = CUOM::stStr2Value(strUnit.c_str());
        // Conversion is tried only between units reported as compatible, here and for the unit
        // against itself below.
        if (CUOM::iCompatible(stValue.acUnit, "pounds/acre"))
            CUOM::dConvert(stValue.dValue, stValue.acUnit, "pounds/acre");
        if (CUOM::iCompatible(strUnit.c_str(), strUnit.c_str()))
            CUOM::dConvert(1.0, strUnit.c_str(), strUnit.c_str());
        // Kept small so that long unit texts press against the size passed along. The second call
        // reuses the buffer.
        char acBuffer[16];
        CUOM::pacUOMAbbrev(strUnit.c_str(), acBuffer, sizeof(acBuffer));
        CUOM::pacUOMName(strUnit.c_str(), acBuffer, sizeof(acBuffer));
        CUOM::pacBaseUnitName(strUnit.c_str());
        int iCode = 0;
        CUOM::iGetCommonUnitCode(strUnit.c_str(), &iCode);
        return 0;
    }
    CUnitsCalculator::ECommonUnits eCode;
    CUnitsCalculator::vGetCode(eCode, strText.c_str());
    char acText[CUnitsCalculator::I_CODE_TEXT_SIZE];
    CUnitsCalculator::vGetCodeText(acText, eCode);
    return 0;
}
