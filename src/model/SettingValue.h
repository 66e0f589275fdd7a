// One typed setting value, as every settings table of the system holds it.
#pragma once

#include <cassert>
#include <cstdint>

// The stored types of a setting value and their names.
class CSettingType {
public:
    enum EType : int32_t {
        NOTFOUND = 1,  // a record that has not yet been given a value
        INTEGER = 2,   // numbers, on/off settings and every choice (value id)
        FLOATING = 3,  // IEEE single precision
        VALUELIST = 4, // named only; no setting has the last three
        STRING = 5,
        FILENAME = 6
    };

    // "NOTFOUND" .. "FILENAME"; any other number "Unknown%d" in a static
    // buffer that the next such call overwrites.
    static const char* pcTypeName(int iType);
};

// A value of one of the types above. TOwner is the table that holds the record
// and is told of changes through TOwner::vEmitSettingChanged(int index).
template <class TOwner>
class CSettingValue : public CSettingType {
public:
    CSettingValue() = default;
    explicit CSettingValue(float fValue) : m_eType(FLOATING), m_fValue(fValue) {}
    explicit CSettingValue(int32_t iValue) : m_eType(INTEGER), m_iValue(iValue) {}
    CSettingValue(const CSettingValue&) = default;

    // Copies type and value. A typed record never changes its type; a bound
    // record keeps its owner and index.
    CSettingValue& operator=(const CSettingValue& rclObj)
    {
        assert(m_eType==NOTFOUND || m_eType==rclObj.m_eType);
        m_eType = rclObj.m_eType;
        m_fValue = rclObj.m_fValue;
        m_iValue = rclObj.m_iValue;
        if (m_pclOwner == nullptr)
            m_pclOwner = rclObj.m_pclOwner;
        if (m_iIndex == -1)
            m_iIndex = rclObj.m_iIndex;
        return *this;
    }

    EType eGetType() const { return m_eType; }
    int32_t iGetInt() const { return m_iValue; }
    float fGetFloat() const { return m_fValue; }
    TOwner* pclGetOwner() const { return m_pclOwner; }
    int iGetIndex() const { return m_iIndex; }

    void vBind(TOwner* pclOwner, int iIndex)
    {
        m_pclOwner = pclOwner;
        m_iIndex = iIndex;
    }

    void vSetInt(int32_t iValue)
    {
        m_eType = INTEGER;
        if (iValue == m_iValue)
            return;
        m_iValue = iValue;
        vNotify();
    }

    void vSetFloat(float fValue)
    {
        m_eType = FLOATING;
        if (fValue == m_fValue)
            return;
        m_fValue = fValue;
        vNotify();
    }

private:
    void vNotify()
    {
        if (m_pclOwner != nullptr && m_iIndex != -1)
            m_pclOwner->vEmitSettingChanged(m_iIndex);
    }

    EType m_eType = NOTFOUND;
    float m_fValue = 0.0f;
    int32_t m_iValue = 0;
    TOwner* m_pclOwner = nullptr; // not owned: the table that holds this record
    int m_iIndex = -1;
};
