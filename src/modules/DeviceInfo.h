// What a module provider knows of its CAN module.
#pragma once

#include <string>

class CDeviceInfo {
public:
    CDeviceInfo(const std::string& strShortName, const std::string& strName);

    // The module answered with these texts.
    void vSetFound(const std::string& strVersion, const std::string& strRevision);
    void vClear();
    void vSetNames(const std::string& strShortName, const std::string& strName);

    bool bIsPresent() const { return m_bPresent; }
    std::string clGetShortName() const { return m_strShortName; }
    std::string clGetName() const { return m_strName; }
    std::string clGetVersion() const { return m_strVersion; }
    std::string clGetRevision() const { return m_strRevision; }

private:
    std::string m_strShortName; // "SCM", "TCM", "SDM", "VSM"
    std::string m_strName;      // long, translated name
    bool m_bPresent = false;
    std::string m_strVersion;
    std::string m_strRevision;
};
