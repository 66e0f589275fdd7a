#include "modules/DeviceInfo.h"

CDeviceInfo::CDeviceInfo(const std::string& strShortName, const std::string& strName)
    : m_strShortName(strShortName), m_strName(strName)
{
}

void CDeviceInfo::vSetFound(const std::string& strVersion, const std::string& strRevision)
{
    m_bPresent = true;
    m_strVersion = strVersion;
    m_strRevision = strRevision;
}

void CDeviceInfo::vClear()
{
    m_bPresent = false;
    m_strVersion.clear();
    m_strRevision.clear();
}

void CDeviceInfo::vSetNames(const std::string& strShortName, const std::string& strName)
{
    m_strShortName = strShortName;
    m_strName = strName;
}
