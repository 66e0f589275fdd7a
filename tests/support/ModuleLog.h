// modulesim's record of the frames the simulated modules heard
// (CModuleSim::strRecordPath: "<module> <payload hex> <ms>" lines), read
// from a mark on.
#pragma once

#include "ModuleRig.h"
#include "QtApp.h"
#include "StandIns.h"

#include <sstream>
#include <string>
#include <vector>

namespace TestSupport {

class CModuleLog {
public:
    CModuleLog() : m_uiMark(uiLines()) {}
    // Payloads (hex) the module heard since the mark, "" for all modules.
    std::vector<std::string> astrPayloads(const std::string& strModule) const
    {
        std::vector<std::string> astr;
        const std::vector<std::string> astrLines = CModuleRig::astrLines(strPath());
        for (size_t i = m_uiMark; i < astrLines.size(); ++i) {
            std::istringstream cl(astrLines[i]);
            std::string strWho, strHex;
            cl >> strWho >> strHex;
            if (strModule.empty() || strWho == strModule)
                astr.push_back(strModule.empty() ? strWho + " " + strHex : strHex);
        }
        return astr;
    }
    // Those that start with one of the prefixes ("14" engage, "00" mask, ...).
    std::vector<std::string> astrPayloads(const std::string& strModule, const std::vector<std::string>& astrPrefixes) const
    {
        std::vector<std::string> astr;
        for (const std::string& str : astrPayloads(strModule))
            for (const std::string& strPrefix : astrPrefixes)
                if (str.rfind(strPrefix, 0) == 0) {
                    astr.push_back(str);
                    break;
                }
        return astr;
    }
    // Runs the loop until the module heard n frames of those prefixes since the mark.
    bool bWaitFor(const std::string& strModule, const std::vector<std::string>& astrPrefixes, size_t uiCount,
                  int iTimeoutMs = 3000) const
    {
        return bRunEventsUntil(
            [&] { return astrPayloads(strModule, astrPrefixes).size() >= uiCount; }, iTimeoutMs);
    }
    void vMark() { m_uiMark = uiLines(); }
    // The mark once the record has not grown for iQuietMs (at most 3 s of
    // waiting): frames sent before it but still on their way through the
    // multiplexer are not counted after it.
    void vMarkWhenQuiet(int iQuietMs = 300)
    {
        size_t uiSeen = uiLines();
        for (int iWaited = 0; iWaited < 3000; iWaited += iQuietMs) {
            (void)bRunEventsUntil([] { return false; }, iQuietMs);
            const size_t uiNow = uiLines();
            if (uiNow == uiSeen)
                break;
            uiSeen = uiNow;
        }
        m_uiMark = uiSeen;
    }

private:
    static std::string strPath() { return CModuleSim::strRecordPath(); }
    static size_t uiLines() { return CModuleRig::astrLines(strPath()).size(); }
    size_t m_uiMark;
};

} // namespace TestSupport
