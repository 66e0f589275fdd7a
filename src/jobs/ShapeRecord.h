// The attribute side of a shapefile layer: field types, a column's
// definition, one typed cell and one row.
#pragma once

#include <shapefil.h>

#include <string>
#include <vector>

namespace SowvanShape {

// The field types, in shapelib's order of DBFFieldType.
enum EFieldType { eString = 0, eInteger = 1, eDouble = 2, eLogical = 3, eInvalid = 4 };

// Type for type. shapelib 1.5 has a date type between logical and invalid,
// so the conversion goes by name: a date column (which nothing here writes)
// reads as eInvalid. An EFieldType outside 0..4 is a programming error.
DBFFieldType eCvt(EFieldType eType);
EFieldType eCvt(DBFFieldType eType);

// One attribute column: its .dbf name, width in characters and decimals.
struct SFieldDefinition {
    std::string strName;
    int iWidth = 0;
    int iDecimals = 0;
    EFieldType eType = eInvalid;
};

// One cell. A value made for a column (or from a plain value) is NULL and
// not assigned until vSet or vSetNull; every vSet first marks it assigned
// and not NULL, then stores or throws by the column's type (the content
// stays as it was when it throws).
class CFieldValue {
public:
    explicit CFieldValue(EFieldType eType = eInvalid) : m_eType(eType) {}
    explicit CFieldValue(int iValue) : m_eType(eInteger), m_iValue(iValue) {}
    explicit CFieldValue(double dValue) : m_eType(eDouble), m_dValue(dValue) {}
    explicit CFieldValue(const std::string& strValue) : m_eType(eString), m_strValue(strValue) {}

    void vSet(const std::string& strValue);
    void vSet(int iValue);
    void vSet(double dValue);
    void vSetNull();
    double dGet() const;
    int iGet() const;
    std::string strGet() const;

    EFieldType eGetType() const { return m_eType; }
    bool bIsNull() const { return m_bNull; }
    bool bIsAssigned() const { return m_bAssigned; }

private:
    void vMarkAssigned();

    EFieldType m_eType;
    bool m_bNull = true;
    bool m_bAssigned = false;
    int m_iValue = 0;
    double m_dValue = 0.0;
    std::string m_strValue;
};

// One row: the definitions and one value per definition, in column order.
class CRecord {
public:
    CRecord() = default;
    // Each text, integer or double column gets a NULL, unassigned value of
    // its type; a logical or invalid column throws CInvalidType.
    explicit CRecord(const std::vector<SFieldDefinition>& astDefinitions);

    // Index of the first column of exactly that name; CNoSuchField(-1, name) when none.
    int iGetFieldIndex(const std::string& strName) const;
    CFieldValue& rclGetField(const std::string& strName);
    const CFieldValue& rclGetField(const std::string& strName) const;
    // CNoSuchField(index, "") outside the columns.
    CFieldValue& rclGetField(int iIndex);
    const CFieldValue& rclGetField(int iIndex) const;

    const std::vector<SFieldDefinition>& astGetDefinitions() const { return m_astDefinitions; }
    int iGetFieldCount() const { return static_cast<int>(m_aclValues.size()); }

private:
    std::vector<SFieldDefinition> m_astDefinitions;
    std::vector<CFieldValue> m_aclValues;
};

} // namespace SowvanShape
