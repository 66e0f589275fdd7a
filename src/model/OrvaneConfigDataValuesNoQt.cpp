/*
 * Turns setting indexes and value ids into text by way of the table rows, where a null row means
 * an index outside the table. pcFindValueName does the search; pcValueName and pcValueText build
 * on it and differ in what they return for an id without a name.
 */
#include "model/OrvaneConfigDataValuesNoQt.h"

#include <cstdio>

const char* COrvaneConfigDataValuesNoQt::pcSettingName(int iIndex)
{
    const CSettingsTable::SRow* pst = CSettingsTable::pstGetRow(iIndex);
    return pst != nullptr ? pst->pcIdName : "!!error!!";
}

const char* COrvaneConfigDataValuesNoQt::pcFindValueName(int iIndex, int32_t iId)
{
    const CSettingsTable::SRow* pst = CSettingsTable::pstGetRow(iIndex);
    if (pst == nullptr)
        return nullptr;
    // A text setting takes its names from the table chosen by eTexts; other kinds search their own
    // items, and a setting without items ends at null.
    if (pst->eKind == CSettingsTable::KIND_TEXT)
        return CSettingTexts::pcValueName(pst->eTexts, iId);
    for (int k = 0; k < pst->iItemCount; ++k) {
        const CSettingsTable::SItem& st = CSettingsTable::rstGetItem(iIndex, k);
        if (st.iId == iId)
            return st.pcValueName;
    }
    return nullptr;
}

const char* COrvaneConfigDataValuesNoQt::pcValueName(int iIndex, int32_t iId)
{
    const char* pc = pcFindValueName(iIndex, iId);
    return pc != nullptr ? pc : "Unknown";
}

const char* COrvaneConfigDataValuesNoQt::pcValueText(int iIndex)
{
    // Cleared first, so an unknown index or an unnamed choice gives an empty string, not the
    // previous call's text.
    m_clValueText.clear();
    const CSettingsTable::SRow* pst = CSettingsTable::pstGetRow(iIndex);
    if (pst == nullptr)
        return m_clValueText.c_str();
    const CValue& rcl = m_aclValues[iIndex];
    char acNumber[64];
    switch (pst->eKind) {
    case CSettingsTable::KIND_BOOL:
    case CSettingsTable::KIND_ENUM:
    case CSettingsTable::KIND_TEXT:
        if (const char* pc = pcFindValueName(iIndex, rcl.iGetInt()))
            m_clValueText = pc;
        break;
    case CSettingsTable::KIND_INT:
        std::snprintf(acNumber, sizeof(acNumber), "%d", rcl.iGetInt());
        m_clValueText = acNumber;
        break;
    case CSettingsTable::KIND_FLOAT:
    case CSettingsTable::KIND_DOUBLE:
        // "%f" prints six decimals, so 0.5 becomes "0.500000".
        std::snprintf(acNumber, sizeof(acNumber), "%f", static_cast<double>(rcl.fGetFloat()));
        m_clValueText = acNumber;
        break;
    }
    return m_clValueText.c_str();
}
