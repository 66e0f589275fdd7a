// Test helper: the system's readers of the files the console writes, run as
// programs: poppler's pdfinfo, pdftotext and pdftoppm (poppler-utils) and
// GDAL's ogrinfo (gdal-bin), both listed in run.sh. A test that needs one
// fails with a clear message when it is missing.
#pragma once

#include "Process.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QString>

#include <cstdio>
#include <cstdlib>
#include <map>
#include <sstream>
#include <string>
#include <unistd.h>
#include <vector>

namespace TestSupport {

// The program's path from PATH; "" when it is not installed.
inline std::string strFindProgram(const std::string& strName)
{
    const char* pcPath = std::getenv("PATH");
    std::stringstream clDirs(pcPath != nullptr ? pcPath : "/usr/bin");
    for (std::string strDir; std::getline(clDirs, strDir, ':');)
        if (!strDir.empty() && ::access((strDir + "/" + strName).c_str(), X_OK) == 0)
            return strDir + "/" + strName;
    return "";
}

// Standard output of a reader run on its arguments; a failed check when the
// program is missing or fails.
inline std::string strReaderOutput(const std::string& strName, const std::vector<std::string>& astrArgs)
{
    const std::string strPath = strFindProgram(strName);
    EXPECT_FALSE(strPath.empty()) << strName << " not found: install its package (run.sh lists it)";
    if (strPath.empty())
        return "";
    const SChildResult st = stRunProgram(strPath, astrArgs);
    EXPECT_EQ(st.iExitStatus, 0) << strName << " failed: " << st.strErr;
    return st.strOut;
}

// pdfinfo's "Key: value" lines (the value without its leading blanks).
inline std::map<std::string, std::string> clPdfInfo(const std::string& strPdf)
{
    std::map<std::string, std::string> cl;
    std::stringstream clLines(strReaderOutput("pdfinfo", {strPdf}));
    for (std::string strLine; std::getline(clLines, strLine);) {
        const size_t uiColon = strLine.find(':');
        if (uiColon == std::string::npos)
            continue;
        const size_t uiValue = strLine.find_first_not_of(' ', uiColon + 1);
        cl[strLine.substr(0, uiColon)] = uiValue == std::string::npos ? "" : strLine.substr(uiValue);
    }
    return cl;
}

// pdftotext -layout, one text per page (pages end in a form feed).
inline std::vector<std::string> astrPdfPages(const std::string& strPdf)
{
    std::vector<std::string> astr;
    std::stringstream clText(strReaderOutput("pdftotext", {"-layout", strPdf, "-"}));
    for (std::string strPage; std::getline(clText, strPage, '\f');)
        astr.push_back(strPage);
    if (!astr.empty() && astr.back().find_first_not_of(" \n") == std::string::npos)
        astr.pop_back();
    return astr;
}

// One page rendered by pdftoppm at that resolution, kept as strPng. The
// page is rendered under a name of this process's own and then renamed, so
// that programs run in parallel never read each other's half-written file.
inline QImage clPdfPagePicture(const std::string& strPdf, int iPage, int iDpi, const std::string& strPng)
{
    const std::string strBase = strPng.substr(0, strPng.size() - 4) + "-" + std::to_string(::getpid()); // without ".png"
    strReaderOutput("pdftoppm", {"-png", "-r", std::to_string(iDpi), "-f", std::to_string(iPage), "-l",
                                 std::to_string(iPage), "-singlefile", strPdf, strBase});
    const QImage cl(QString::fromStdString(strBase + ".png"));
    std::rename((strBase + ".png").c_str(), strPng.c_str());
    return cl;
}

} // namespace TestSupport
