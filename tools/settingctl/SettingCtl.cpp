// settingctl: lists, prints, compares and changes the console's stored
// settings from a shell. One command per run; see README.md.

#include "core/FileStuff.h"
#include "core/TStringOps.h"
#include "model/OrvaneConfigDataValuesNoQt.h"

#include <cerrno>
#include <cinttypes>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <getopt.h>
#include <strings.h>
#include <unistd.h>
#include <vector>

namespace {

// Exit statuses.
constexpr int I_EXIT_OK = 0;
constexpr int I_EXIT_FAILED = 1;        // compare unequal; assignment refused
constexpr int I_EXIT_NO_SETTING = 2;    // unknown SettingID; integer compare
constexpr int I_EXIT_USAGE = 3;         // usage error; floating-point compare
constexpr int I_EXIT_SAVE_FAILED = 4;

COrvaneConfigDataValuesNoQt s_clConfig;
bool s_bQuiet = false;
bool s_bLoaded = false;
int s_iLongestId = -1;
// The exit status of the last change that failed.
int s_iChangeFailure = I_EXIT_FAILED;

bool bIsAllDigits(const char* pcText)
{
    if (*pcText == '\0')
        return false;
    for (const char* pc = pcText; *pc != '\0'; ++pc)
        if (*pc < '0' || *pc > '9')
            return false;
    return true;
}

// Digits, one '.', digits: no sign, no exponent.
bool bIsDecimal(const char* pcText)
{
    const char* pcDot = std::strchr(pcText, '.');
    if (pcDot == nullptr || pcDot == pcText || pcDot[1] == '\0')
        return false;
    for (const char* pc = pcText; *pc != '\0'; ++pc)
        if (pc != pcDot && (*pc < '0' || *pc > '9'))
            return false;
    return true;
}

int iFindSetting(const char* pcSetting)
{
    for (int i = 0; i < CSettingsTable::I_COUNT; ++i)
        if (::strcasecmp(COrvaneConfigDataValuesNoQt::pcSettingName(i), pcSetting) == 0)
            return i;
    return -1;
}

// The type of a setting: the type of its minimum (INTEGER for an index
// outside the table).
int iGetSettingType(int iIndex)
{
    return COrvaneConfigDataValuesNoQt::clGetMinimum(iIndex).eGetType();
}

// The value id that a value name (any letter case) stands for; -1 when the
// setting does not exist or has no such name.
int32_t iFindValue(const char* pcSetting, const char* pcValue)
{
    const int iIndex = iFindSetting(pcSetting);
    const CSettingsTable::SRow* pst = CSettingsTable::pstGetRow(iIndex);
    if (pst == nullptr || iGetSettingType(iIndex) != CSettingType::INTEGER)
        return -1;
    if (pst->eKind == CSettingsTable::KIND_TEXT) {
        for (int32_t iId = pst->iMinimum; iId <= pst->iMaximum; ++iId)
            if (::strcasecmp(COrvaneConfigDataValuesNoQt::pcValueName(iIndex, iId), pcValue) == 0)
                return iId;
        return -1;
    }
    for (int k = 0; k < pst->iItemCount; ++k) {
        const CSettingsTable::SItem& st = CSettingsTable::rstGetItem(iIndex, k);
        if (::strcasecmp(st.pcValueName, pcValue) == 0)
            return st.iId;
    }
    return -1;
}

int iLongestIdLength()
{
    if (s_iLongestId < 0) {
        s_iLongestId = 0;
        for (int i = 0; i < CSettingsTable::I_COUNT; ++i) {
            const int iLength = static_cast<int>(std::strlen(COrvaneConfigDataValuesNoQt::pcSettingName(i)));
            if (iLength > s_iLongestId)
                s_iLongestId = iLength;
        }
    }
    return s_iLongestId;
}

void vLoadConfigOnce()
{
    if (s_bLoaded)
        return;
    s_bLoaded = true;
    if (s_clConfig.iLoadAll() != CSettingsFile::I_RES_SUCCESS)
        std::fputs("Warning:  Failed to load configuration.  Using default values\n", stderr);
    // A file that is there but cannot be taken is named; its file stays as it
    // is until a change is saved.
    for (const auto& st : s_clConfig.rvstGetLoadFaults()) {
        if (st.eFault == CSettingsFile::FAULT_MISSING)
            continue;
        std::fprintf(stderr, "Warning:  %s (S%04d): %s, using the default\n",
                     COrvaneConfigDataValuesNoQt::pcSettingName(st.iIndex), st.iIndex,
                     CSettingsFile::pcFaultText(st.eFault));
    }
}

bool bPrintSetting(const char* pcSetting, int iWidth)
{
    vLoadConfigOnce();
    const int iIndex = iFindSetting(pcSetting);
    if (iIndex < 0) {
        std::fputs("Invalid ID\n", stderr);
        return false;
    }
    if (!s_bQuiet)
        std::printf("%-*s ->  ", iWidth < 0 ? 0 : iWidth, COrvaneConfigDataValuesNoQt::pcSettingName(iIndex));
    std::printf("%s\n", s_clConfig.pcValueText(iIndex));
    return true;
}

// True when the setting's value text equals the value name (any letter
// case). Numbers are not compared: a number ends the program with its own
// exit status.
bool bCompareSetting(const char* pcSetting, const char* pcValue)
{
    vLoadConfigOnce();
    const int iIndex = iFindSetting(pcSetting);
    if (bIsAllDigits(pcValue)) {
        std::fputs("Comparison of integer values is not implemented yet.\n", stderr);
        std::exit(I_EXIT_NO_SETTING);
    }
    if (bIsDecimal(pcValue)) {
        std::fputs("Comparison of floating point values is not implemented yet.\n", stderr);
        std::exit(I_EXIT_USAGE);
    }
    const bool bEqual = ::strcasecmp(s_clConfig.pcValueText(iIndex), pcValue) == 0;
    if (!s_bQuiet)
        std::puts(bEqual ? "Yes" : "No");
    return bEqual;
}

void vRefuseOutOfRange(const char* pcValue, int iIndex)
{
    const auto clMin = COrvaneConfigDataValuesNoQt::clGetMinimum(iIndex);
    const auto clMax = COrvaneConfigDataValuesNoQt::clGetMaximum(iIndex);
    if (clMin.eGetType() == CSettingType::FLOATING)
        std::fprintf(stderr, "Error: Value %s is outside the range of %s (%g .. %g)\n", pcValue,
                     COrvaneConfigDataValuesNoQt::pcSettingName(iIndex), static_cast<double>(clMin.fGetFloat()),
                     static_cast<double>(clMax.fGetFloat()));
    else
        std::fprintf(stderr, "Error: Value %s is outside the range of %s (%" PRId32 " .. %" PRId32 ")\n", pcValue,
                     COrvaneConfigDataValuesNoQt::pcSettingName(iIndex), clMin.iGetInt(), clMax.iGetInt());
}

// A change that failed, with its exit status.
bool bChangeFailed(int iStatus)
{
    s_iChangeFailure = iStatus;
    return false;
}

// Changes one setting and saves all of them; false when it failed (the exit
// status in s_iChangeFailure). A refused value (unknown setting, bad value,
// outside the range) changes and writes nothing.
bool bChangeSetting(const char* pcSetting, const char* pcValue)
{
    vLoadConfigOnce();
    const int iIndex = iFindSetting(pcSetting);
    if (iIndex < 0) {
        std::fputs("Invalid ID\n", stderr);
        return bChangeFailed(I_EXIT_NO_SETTING);
    }
    auto& rclValue = s_clConfig.rclValue(iIndex);
    const int iType = iGetSettingType(iIndex);
    const auto clMin = COrvaneConfigDataValuesNoQt::clGetMinimum(iIndex);
    const auto clMax = COrvaneConfigDataValuesNoQt::clGetMaximum(iIndex);
    if (iType == CSettingType::FLOATING && bIsDecimal(pcValue)) {
        const float f = static_cast<float>(std::atof(pcValue));
        if (!(f >= clMin.fGetFloat() && f <= clMax.fGetFloat())) {
            vRefuseOutOfRange(pcValue, iIndex);
            return bChangeFailed(I_EXIT_FAILED);
        }
        rclValue.vSetFloat(f);
    } else if (iType == CSettingType::INTEGER && bIsAllDigits(pcValue)) {
        errno = 0;
        const long long ll = std::strtoll(pcValue, nullptr, 10);
        if (errno == ERANGE || ll < clMin.iGetInt() || ll > clMax.iGetInt()) {
            vRefuseOutOfRange(pcValue, iIndex);
            return bChangeFailed(I_EXIT_FAILED);
        }
        rclValue.vSetInt(static_cast<int32_t>(ll));
    } else if (const int32_t iId = iFindValue(pcSetting, pcValue); iId != -1) {
        rclValue.vSetInt(iId);
    } else {
        std::fprintf(stderr, "Error: Bad value %s\n", pcValue);
        return bChangeFailed(I_EXIT_FAILED);
    }
    if (s_clConfig.iSaveAll() != CSettingsFile::I_RES_SUCCESS) {
        std::fputs("Error:  Couldn't save configuration data\n", stderr);
        return bChangeFailed(I_EXIT_SAVE_FAILED);
    }
    return true;
}

// "SettingID=Value": the pieces before the first '=' and after it (a third
// piece is ignored; "ID=" gives the empty Value).
bool bSetFromAssignment(const char* pcArgument)
{
    const std::vector<CTString> vclPieces = CTStringOps::clSplit(pcArgument, "=");
    return bChangeSetting(vclPieces[0].c_str(), vclPieces.size() > 1 ? vclPieces[1].c_str() : "");
}

void vPrintUsage(const char* pcProgram)
{
    std::printf("Usage: \n");
    std::printf("   %s -c [-q] SettingID ValueID \n", pcProgram);
    std::printf("           Exit with success if the value of   \n");
    std::printf("           is ValueID, failure otherwise.      \n");
    std::printf("   %s [-q] SettingID \n", pcProgram);
    std::printf("           Print the value for for SettingID\n");
    std::printf("   %s\n", pcProgram);
    std::printf("           Dump the values for all settings \n");
    std::printf("   %s SettingID=Value  \n", pcProgram);
    std::printf("           Change the value of SettingID.  \n");
}

} // namespace

int main(int argc, char* argv[])
{
    bool bHelp = false;
    bool bCompare = false;
    bool bUsageError = false;
    int iOption;
    while ((iOption = ::getopt(argc, argv, "cqh")) != -1) {
        switch (iOption) {
        case 'h':
            bHelp = true;
            break;
        case 'q':
            s_bQuiet = true;
            break;
        case 'c':
            bCompare = true;
            break;
        default:
            bUsageError = true;
            break;
        }
    }

    vLoadConfigOnce();

    const int iOperands = argc - optind;
    if (bCompare ? iOperands != 2 : iOperands > 1)
        bUsageError = true;

    if (bHelp || bUsageError) {
        vPrintUsage(FileStuff::clFileName(argv[0], false).c_str());
        return bUsageError ? I_EXIT_USAGE : I_EXIT_OK;
    }
    if (bCompare)
        return bCompareSetting(argv[optind], argv[optind + 1]) ? I_EXIT_OK : I_EXIT_FAILED;
    if (iOperands == 0) {
        for (int i = 0; i < CSettingsTable::I_COUNT; ++i)
            bPrintSetting(COrvaneConfigDataValuesNoQt::pcSettingName(i), iLongestIdLength());
        return I_EXIT_OK;
    }
    if (std::strchr(argv[optind], '=') != nullptr)
        return bSetFromAssignment(argv[optind]) ? I_EXIT_OK : s_iChangeFailure;
    return bPrintSetting(argv[optind], -1) ? I_EXIT_OK : I_EXIT_NO_SETTING;
}
