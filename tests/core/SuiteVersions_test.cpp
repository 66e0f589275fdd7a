/*
 * Checks how build time, version path and version tag are derived from texts that the build writes
 * into a header. The first tests give the parsing functions made-up texts, and the next one checks
 * that the values of the running build agree with each other. The last one runs the build's CMake
 * script on a scratch git repository and reads the resulting header with the same functions. It
 * depends on git and on the cache file of the build tree, and is skipped when either cannot be
 * used.
 */
#include "core/SuiteVersions.h"

#include "BoardRoot.h"

#include <filesystem>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cctype>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

namespace SV = SuiteVersions;

namespace {

// "YYYY-MM-DD hh:mm:ss UTC"
bool bIsDateText(const std::string& strText)
{
    // A 'd' accepts any digit and other characters must match exactly. This checks the shape, not
    // the ranges, so a month of 99 would pass.
    const std::string strShape = "dddd-dd-dd dd:dd:dd UTC";
    if (strText.size() != strShape.size())
        return false;
    for (size_t i = 0; i < strShape.size(); ++i)
        if (strShape[i] == 'd' ? !std::isdigit(static_cast<unsigned char>(strText[i])) : strText[i] != strShape[i])
            return false;
    return true;
}

// Gives the form of an expanded Subversion HeadURL keyword, with strPath as the part below the
// repository directory.
std::string strKeyword(const std::string& strPath)
{
    return "$HeadURL: svn+ssh://build.example/usr/local/Repository/" + strPath + " $";
}

} // namespace

TEST(SuiteVersions, BuildTimeFromDateText)
{
    timeval stTime = SV::stBuildTime("2010-06-15 12:00:00 UTC");
    // The expected count is fixed, so a text read as local time would fail on a machine outside
    // UTC.
    EXPECT_EQ(stTime.tv_sec, 1276603200);
    EXPECT_EQ(stTime.tv_usec, 0);
    EXPECT_EQ(SV::stBuildTime("1970-01-01 00:00:00 UTC").tv_sec, 0);
    EXPECT_EQ(SV::stBuildTime("").tv_usec, 0); // a short text gives some time, no crash
}

TEST(SuiteVersions, VersionPathAndTag)
{
    // A path is found when "tags/" or "branches/" is followed by a name and a further slash. A tag
    // needs "tags/" and a name of at least three parts joined by '-'; its last part becomes the
    // version with '_' turned into '.'. So "tags/a-b-c-2_10b" has the last part "2_10b" and gives
    // "2.10b", while a branch gives a path but no tag.
    struct {
        std::string strKeyword;
        const char* pcPath;
        const char* pcTag;
    } astCases[] = {
        {strKeyword("trunk/src/core/SuiteVersions.cpp"), "", ""},
        {strKeyword("tags/orvane-release-2_10/src/core/SuiteVersions.cpp"), "tags/orvane-release-2_10", "2.10"},
        {strKeyword("tags/a-b-2_10/SuiteVersions.cpp"), "tags/a-b-2_10", "2.10"},
        {strKeyword("tags/a-b-c-2_10b/x.cpp"), "tags/a-b-c-2_10b", "2.10b"},
        {strKeyword("tags/orvane-2_10/x.cpp"), "tags/orvane-2_10", ""},      // two parts: no tag
        {strKeyword("branches/orvane-dev-3_0/x.cpp"), "branches/orvane-dev-3_0", ""},
        {strKeyword("tags/orvane-release-2_10"), "", ""},                    // nothing after the tag name
        {"$HeadURL: /usr/local/Other/tags/a-b-1/x.cpp $", "", ""},
        {"usr/local/Repository", "", ""},
        {"", "", ""},
        {"$HeadURL$", "", ""},
    };
    for (const auto& stCase : astCases) {
        CTString clPath = SV::clVersionPath(stCase.strKeyword);
        EXPECT_EQ(clPath, stCase.pcPath) << stCase.strKeyword;
        EXPECT_EQ(SV::clVersionTag(clPath), stCase.pcTag) << stCase.strKeyword;
    }
    // A lower-case letter at the end counts as a suffix, an upper-case one does not.
    EXPECT_TRUE(SV::bHasLetterSuffix("2.10b"));
    EXPECT_FALSE(SV::bHasLetterSuffix("2.10"));
    EXPECT_FALSE(SV::bHasLetterSuffix("2.10B"));
    EXPECT_FALSE(SV::bHasLetterSuffix(""));
}

TEST(SuiteVersions, TheBuildFilledItsTexts)
{
    const CTString clDate = SV::clBuildDate();
    EXPECT_TRUE(bIsDateText(clDate)) << clDate;
    EXPECT_NE(clDate, "1901-01-01 00:00:00 UTC");
    EXPECT_GT(SV::stBuildTime().tv_sec, SV::stBuildTime("2020-01-01 00:00:00 UTC").tv_sec);
    // The test cannot know whether it was built from a tagged tree, so it compares each answer
    // with the path and tag it should follow from.
    EXPECT_EQ(SV::bIsTaggedBuild(), CTStringOps::bStartsWith(SV::clVersionPath(), "tags/"));
    EXPECT_EQ(SV::bHasVersionTag(), !SV::clVersionTag().empty());
    EXPECT_EQ(SV::bIsReleaseBuild(), SV::bIsTaggedBuild() && !SV::bHasLetterSuffix());
    if (!SV::bIsTaggedBuild()) {
        EXPECT_FALSE(SV::bHasVersionTag());
    }
}

namespace {

// Cache lines look like "CMAKE_COMMAND:INTERNAL=/usr/bin/cmake", and the text after the first '='
// is returned. Comparing the ':' as well keeps a key from matching a longer one that starts the
// same way. An unknown key gives an empty text.
std::string strCacheValue(const std::string& strCache, const std::string& strKey)
{
    std::istringstream clLines(strCache);
    std::string strLine;
    while (std::getline(clLines, strLine))
        if (strLine.compare(0, strKey.size() + 1, strKey + ":") == 0)
            return strLine.substr(strLine.find('=') + 1);
    return std::string();
}

// A scratch directory, removed afterwards.
class CScratchDir {
public:
    CScratchDir()
    {
        // mkdtemp replaces the six X in place, so it needs a writable buffer. The path is stored
        // on success alone; an empty path tells the destructor that there is nothing to remove.
        std::string strTemplate = (std::filesystem::temp_directory_path() / "orvane-version-XXXXXX").string();
        if (::mkdtemp(strTemplate.data()) != nullptr)
            m_strPath = strTemplate;
    }
    ~CScratchDir()
    {
        // Taking the error as a value keeps a failed removal from throwing out of the destructor.
        std::error_code clError;
        if (!m_strPath.empty())
            std::filesystem::remove_all(m_strPath, clError);
    }
    const std::string& strPath() const { return m_strPath; }

private:
    std::string m_strPath;
};

// A file that cannot be opened gives an empty text, which the callers see as a missing key or
// define.
std::string strRead(const std::string& strPath)
{
    std::ifstream clFile(strPath);
    std::stringstream clText;
    clText << clFile.rdbuf();
    return clText.str();
}

// The text of a "#define NAME "text"" line.
std::string strDefine(const std::string& strHeader, const std::string& strName)
{
    const std::string strStart = "#define " + strName + " \"";
    size_t uiStart = strHeader.find(strStart);
    if (uiStart == std::string::npos)
        return std::string();
    uiStart += strStart.size();
    size_t uiEnd = strHeader.find('\n', uiStart);
    // The closing quote must be the last character of the line, so escaped quotes inside the value
    // are kept with their backslashes. Without the uiEnd == uiStart test a lone opening quote
    // would pass as the closing one, and the length would wrap round and take in the rest of the
    // header.
    if (uiEnd == std::string::npos || uiEnd == uiStart || strHeader[uiEnd - 1] != '"')
        return std::string();
    return strHeader.substr(uiStart, uiEnd - 1 - uiStart);
}

} // namespace

// The build's own script, run on a scratch repository: a tagged tree gives a release.
TEST(SuiteVersions, BuildScriptTagsATaggedTree)
{
    const std::string strCache = strRead(TestSupport::strBinaryDir() + "/CMakeCache.txt");
    const std::string strSource = strCacheValue(strCache, "orvane_SOURCE_DIR");
    const std::string strCMake = strCacheValue(strCache, "CMAKE_COMMAND");
    if (strSource.empty() || strCMake.empty() || std::system("git --version >/dev/null 2>&1") != 0)
        GTEST_SKIP() << "needs the build tree and git";

    CScratchDir clScratch;
    const std::string strRepo = clScratch.strPath();
    ASSERT_FALSE(strRepo.empty());
    // HOME and GIT_CONFIG_NOSYSTEM keep the user's and the machine's git settings out. A commit
    // needs a name and an address, and signing could ask for a key. The trailing space lets a git
    // command be appended directly.
    const std::string strGit = "cd '" + strRepo + "' && HOME='" + strRepo + "' GIT_CONFIG_NOSYSTEM=1 git -c user.name=t -c user.email=t@t -c commit.gpgsign=false -c tag.gpgsign=false ";
    // A tag needs a commit to point at; --allow-empty makes one without any files.
    ASSERT_EQ(std::system((strGit + "init -q && " + strGit + "commit -q --allow-empty -m one").c_str()), 0);

    const std::string strHeader = strRepo + "/out/SuiteVersionsBuild.h";
    // The -D definitions stand before -P because CMake passes them to the script only in that
    // order.
    const std::string strRun = "'" + strCMake + "' -DSOURCE_DIR='" + strRepo + "' -DTEMPLATE='" + strSource +
                               "/src/core/SuiteVersionsBuild.h.in' -DOUTPUT='" + strHeader + "' -P '" + strSource +
                               "/src/core/SuiteVersions.cmake'";
    ASSERT_EQ(std::system(strRun.c_str()), 0);
    std::string strText = strRead(strHeader);
    EXPECT_EQ(SV::clVersionPath(strDefine(strText, "ORVANE_VERSION_KEYWORD")), "");
    const std::string strMarker = strDefine(strText, "ORVANE_BUILD_DATE_MARKER");
    // 13 characters of "!Build Date: ", 23 of date and a closing '!' make 37.
    ASSERT_EQ(strMarker.size(), 37u);
    EXPECT_EQ(strMarker.substr(0, 13), "!Build Date: ");
    EXPECT_TRUE(bIsDateText(strMarker.substr(13, 23))) << strMarker;

    ASSERT_EQ(std::system((strGit + "tag orvane-release-2_10").c_str()), 0);
    ASSERT_EQ(std::system(strRun.c_str()), 0);
    strText = strRead(strHeader);
    CTString clPath = SV::clVersionPath(strDefine(strText, "ORVANE_VERSION_KEYWORD"));
    EXPECT_EQ(clPath, "tags/orvane-release-2_10");
    EXPECT_EQ(SV::clVersionTag(clPath), "2.10");
    EXPECT_FALSE(SV::bHasLetterSuffix(SV::clVersionTag(clPath)));

    // Same commit and tag: the header (and its date) stay as they are.
    ASSERT_EQ(std::system(("sed -i 's/Build Date: [^!]*/Build Date: 2001-02-03 04:05:06 UTC/' '" + strHeader + "'").c_str()), 0);
    ASSERT_EQ(std::system(strRun.c_str()), 0);
    // Had the script written the header again, the planted date of 2001 would have been replaced
    // by a current one.
    EXPECT_EQ(strDefine(strRead(strHeader), "ORVANE_BUILD_DATE_MARKER"), "!Build Date: 2001-02-03 04:05:06 UTC!");

    // A tag name stays a valid text literal whatever it holds.
    ASSERT_EQ(std::system((strGit + "commit -q --allow-empty -m two && " + strGit + "tag 'odd\"name'").c_str()), 0);
    // The second commit leaves the release tag behind on the first, so the new tag is the only one
    // on the current commit.
    ASSERT_EQ(std::system(strRun.c_str()), 0);
    EXPECT_NE(strRead(strHeader).find("tags/odd\\\"name/"), std::string::npos);
}
