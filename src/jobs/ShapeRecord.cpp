/*
 * Keeps one attribute row of a shapefile layer in memory as typed cells. A row copies its column
 * definitions and builds one value per column, so both vectors share one index and a lookup by
 * name becomes a lookup by position. The column's type picks the member that setters store to and
 * getters read, and decides which conversions throw. Getters ignore the NULL flag, so a caller who
 * needs the difference must ask bIsNull.
 */
#include "jobs/ShapeRecord.h"

#include "jobs/ShapeExceptions.h"

#include <cassert>
#include <charconv>

namespace SowvanShape {

namespace {

// "%d" and "%f" (six decimals) in the C locale.
std::string strOfInt(int iValue) { return std::to_string(iValue); }

std::string strOfDouble(double dValue)
{
    // DBL_MAX has 309 digits before the point, so with sign, point and six decimals 317 characters
    // are the most to_chars can need. 2.5 becomes "2.500000".
    char ac[400]; // the largest double in fixed notation fits
    const std::to_chars_result st = std::to_chars(ac, ac + sizeof ac, dValue, std::chars_format::fixed, 6);
    return std::string(ac, st.ptr);
}

bool bIsTyped(EFieldType eType) { return eType == eString || eType == eInteger || eType == eDouble; }

} // namespace

DBFFieldType eCvt(EFieldType eType)
{
    // Without assertions a value outside the range takes the default branch and becomes FTInvalid.
    assert(eType >= eString && eType <= eInvalid);
    switch (eType) {
    case eString:
        return FTString;
    case eInteger:
        return FTInteger;
    case eDouble:
        return FTDouble;
    case eLogical:
        return FTLogical;
    default:
        return FTInvalid;
    }
}

EFieldType eCvt(DBFFieldType eType)
{
    switch (eType) {
    case FTString:
        return eString;
    case FTInteger:
        return eInteger;
    case FTDouble:
        return eDouble;
    case FTLogical:
        return eLogical;
    default: // FTDate, FTInvalid
        return eInvalid;
    }
}

void CFieldValue::vMarkAssigned()
{
    m_bAssigned = true;
    m_bNull = false;
}

void CFieldValue::vSet(const std::string& strValue)
{
    vMarkAssigned();
    // The untyped check comes first, so a logical or invalid cell reports CInternalError and a
    // numeric one CInvalidType; text is not parsed into a number.
    if (!bIsTyped(m_eType))
        throw CInternalError();
    if (m_eType != eString)
        throw CInvalidType();
    m_strValue = strValue;
}

void CFieldValue::vSet(int iValue)
{
    vMarkAssigned();
    switch (m_eType) {
    case eString:
        m_strValue = strOfInt(iValue);
        return;
    case eInteger:
        m_iValue = iValue;
        return;
    case eDouble:
        m_dValue = iValue;
        m_iValue = iValue;
        return;
    default:
        throw CInternalError();
    }
}

void CFieldValue::vSet(double dValue)
{
    vMarkAssigned();
    switch (m_eType) {
    case eString:
        m_strValue = strOfDouble(dValue);
        return;
    case eDouble:
        m_dValue = dValue;
        return;
    // A double is not rounded into an integer column, while a double column does accept an int.
    case eInteger:
        throw CInvalidType();
    default:
        throw CInternalError();
    }
}

// Works whatever the type, as it does not look at m_eType. Afterwards the getter that fits the
// type yields 0, 0.0 or empty text, and strGet on a NULL integer yields "0".
void CFieldValue::vSetNull()
{
    m_bNull = true;
    m_bAssigned = true;
    m_iValue = 0;
    m_dValue = 0.0;
    m_strValue.clear();
}

double CFieldValue::dGet() const
{
    switch (m_eType) {
    case eInteger:
        return m_iValue;
    case eDouble:
        return m_dValue;
    case eString:
        throw CInvalidType();
    default:
        throw CInternalError();
    }
}

int CFieldValue::iGet() const
{
    if (!bIsTyped(m_eType))
        throw CInternalError();
    if (m_eType != eInteger)
        throw CInvalidType();
    return m_iValue;
}

std::string CFieldValue::strGet() const
{
    switch (m_eType) {
    case eString:
        return m_strValue;
    case eInteger:
        return strOfInt(m_iValue);
    case eDouble:
        return strOfDouble(m_dValue);
    default:
        throw CInternalError();
    }
}

CRecord::CRecord(const std::vector<SFieldDefinition>& astDefinitions) : m_astDefinitions(astDefinitions)
{
    m_aclValues.reserve(astDefinitions.size());
    for (const SFieldDefinition& st : astDefinitions) {
        if (!bIsTyped(st.eType))
            throw CInvalidType();
        m_aclValues.emplace_back(st.eType);
    }
}

// Linear and case-sensitive; with duplicate names the later columns can be reached only by index.
int CRecord::iGetFieldIndex(const std::string& strName) const
{
    for (size_t i = 0; i < m_astDefinitions.size(); ++i)
        if (m_astDefinitions[i].strName == strName)
            return static_cast<int>(i);
    throw CNoSuchField(-1, strName);
}

CFieldValue& CRecord::rclGetField(const std::string& strName) { return m_aclValues[iGetFieldIndex(strName)]; }

const CFieldValue& CRecord::rclGetField(const std::string& strName) const
{
    return m_aclValues[iGetFieldIndex(strName)];
}

CFieldValue& CRecord::rclGetField(int iIndex)
{
    // The check runs on the signed value, because -1 cast to size_t would become a huge index.
    if (iIndex < 0 || iIndex >= iGetFieldCount())
        throw CNoSuchField(iIndex, "");
    return m_aclValues[static_cast<size_t>(iIndex)];
}

const CFieldValue& CRecord::rclGetField(int iIndex) const
{
    if (iIndex < 0 || iIndex >= iGetFieldCount())
        throw CNoSuchField(iIndex, "");
    return m_aclValues[static_cast<size_t>(iIndex)];
}

} // namespace SowvanShape
