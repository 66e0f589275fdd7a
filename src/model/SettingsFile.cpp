/*
 * Stores each setting as a fixed record in its own file and names the results. On reading,
 * iReadRecord only gathers bytes and leaves the verdict to iDecodeRecord; iWriteRecord lays out
 * the same record. Values pass as raw 32 bits, with uiFloatBits and fFromBits converting floats.
 * Writing does not create the directory, so it must exist beforehand.
 */
#include "model/SettingsFile.h"

#include "core/BoardPath.h"
#include "core/FileStuff.h"
#include "core/TStringOps.h"
#include "devices/KSFamily.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

const char* CSettingsFile::pcResultName(int iCode)
{
    static const char* const kapcNames[] = {
        "I_RES_SUCCESS", "I_RES_WRONG_VERSION", "I_RES_BAD_DATA", "I_RES_NO_SETUP",
        "I_RES_CANT_OPEN_SETUP", "I_RES_CANT_READ_SETUP", "I_RES_INVALID_HEADER",
        "I_RES_MISSING_REQ_SETTING", "I_RES_TYPE_MISMATCH", "I_RES_CANT_WRITE_SETUP", "I_RES_NO_LAST",
        "I_RES_CANT_OPEN_LAST", "I_RES_CANT_READ_LAST", "I_RES_CANT_WRITE_LAST", "I_RES_EOF_REACHED",
        "I_RES_CANT_WRITE",
    };
    // The codes run from 1 without gaps, so the names must keep the order of the constants: 16
    // reads slot 15.
    if (iCode >= I_RES_SUCCESS && iCode <= I_RES_CANT_WRITE)
        return kapcNames[iCode - 1];
    static char s_acUnknown[24];
    std::snprintf(s_acUnknown, sizeof(s_acUnknown), "Unknown%d", iCode);
    return s_acUnknown;
}

const char* CSettingsFile::pcFaultText(EFault eFault)
{
    switch (eFault) {
    case FAULT_NONE:
        break;
    case FAULT_MISSING:
        return "no file";
    case FAULT_TRUNCATED:
        return "truncated file";
    case FAULT_WRONG_KEY:
        return "wrong key";
    case FAULT_OUT_OF_RANGE:
        return "stored value out of range";
    }
    return "";
}

CTString CSettingsFile::clGetConfigDirectory()
{
    return FileStuff::clJoinPath(KSFamily::clGetDataDirectory(), "share/config");
}

CTString CSettingsFile::clGetConfigFileName(int iIndex)
{
    return CTStringOps::clFormatString("%s/S%04d", clGetConfigDirectory().c_str(), iIndex);
}

bool CSettingsFile::bConfigDirectoryExists()
{
    return FileStuff::bIsDirectory(clGetConfigDirectory(), true);
}

bool CSettingsFile::bMakeConfigDirectory()
{
    // mkdir -p with mode 0755.
    return BoardPath::bMakeDirs(clGetConfigDirectory());
}

int CSettingsFile::iDecodeRecord(const unsigned char* pucBytes, size_t uiSize, const char* pcKey,
                                 uint32_t& ruiBits, EFault& reFault)
{
    // The key is judged before the full length, so 34 bytes with a foreign key count as a wrong
    // key, not as truncated. On every failure ruiBits keeps its old value.
    if (uiSize < static_cast<size_t>(I_KEY_SIZE)) {
        reFault = FAULT_TRUNCATED;
        return I_RES_CANT_READ_SETUP;
    }
    // The length test comes first because memcmp reads 32 bytes of pcKey.
    if (std::strlen(pcKey) != static_cast<size_t>(I_KEY_SIZE) || std::memcmp(pucBytes, pcKey, I_KEY_SIZE) != 0) {
        reFault = FAULT_WRONG_KEY;
        return I_RES_WRONG_VERSION;
    }
    if (uiSize < static_cast<size_t>(I_RECORD_SIZE)) {
        reFault = FAULT_TRUNCATED;
        return I_RES_CANT_READ_SETUP;
    }
    const unsigned char* puc = pucBytes + I_KEY_SIZE;
    // Lowest byte first: 01 02 00 00 gives 513. The casts keep the shift by 24 out of signed
    // arithmetic.
    ruiBits = static_cast<uint32_t>(puc[0]) | static_cast<uint32_t>(puc[1]) << 8
              | static_cast<uint32_t>(puc[2]) << 16 | static_cast<uint32_t>(puc[3]) << 24;
    reFault = FAULT_NONE;
    return I_RES_SUCCESS;
}

int CSettingsFile::iReadRecord(int iIndex, const char* pcKey, uint32_t& ruiBits, EFault& reFault)
{
    const int iFd = ::open(clGetConfigFileName(iIndex).c_str(), O_RDONLY | O_CLOEXEC);
    if (iFd < 0) {
        reFault = FAULT_MISSING;
        return I_RES_CANT_READ_SETUP;
    }
    unsigned char aucRecord[I_RECORD_SIZE];
    size_t uiHave = 0;
    // A read may deliver less than asked or be interrupted by a signal. End of file and other
    // errors just end the loop, and iDecodeRecord reports the shortage.
    while (uiHave < sizeof(aucRecord)) {
        const ssize_t iGot = ::read(iFd, aucRecord + uiHave, sizeof(aucRecord) - uiHave);
        if (iGot < 0 && errno == EINTR)
            continue;
        if (iGot <= 0)
            break;
        uiHave += static_cast<size_t>(iGot);
    }
    ::close(iFd);
    return iDecodeRecord(aucRecord, uiHave, pcKey, ruiBits, reFault);
}

int CSettingsFile::iWriteRecord(int iIndex, const char* pcKey, uint32_t uiBits)
{
    // Checked before the open, so a bad key leaves an existing file untouched.
    if (std::strlen(pcKey) != static_cast<size_t>(I_KEY_SIZE))
        return I_RES_CANT_WRITE;
    unsigned char aucRecord[I_RECORD_SIZE];
    std::memcpy(aucRecord, pcKey, I_KEY_SIZE);
    // Shifting fixes the byte order whatever the processor's own is, matching iDecodeRecord.
    for (int i = 0; i < 4; ++i)
        aucRecord[I_KEY_SIZE + i] = static_cast<unsigned char>(uiBits >> (8 * i));

    const int iFd = ::open(clGetConfigFileName(iIndex).c_str(), O_RDWR | O_CREAT | O_SYNC | O_CLOEXEC, 0744);
    if (iFd < 0)
        return I_RES_CANT_WRITE;
    size_t uiDone = 0;
    while (uiDone < sizeof(aucRecord)) {
        const ssize_t iPut = ::write(iFd, aucRecord + uiDone, sizeof(aucRecord) - uiDone);
        if (iPut < 0 && errno == EINTR)
            continue;
        if (iPut <= 0)
            break;
        uiDone += static_cast<size_t>(iPut);
    }
    // Closed before the result is formed, so the descriptor is released after a failed write too,
    // and an error from close counts as failure.
    const bool bClosed = ::close(iFd) == 0;
    return (uiDone == sizeof(aucRecord) && bClosed) ? I_RES_SUCCESS : I_RES_CANT_WRITE;
}

uint32_t CSettingsFile::uiFloatBits(float fValue)
{
    uint32_t ui;
    // Copies the representation; a cast would convert the number. 1.0f gives 0x3F800000, not 1.
    std::memcpy(&ui, &fValue, sizeof(ui));
    return ui;
}

float CSettingsFile::fFromBits(uint32_t uiBits)
{
    float f;
    std::memcpy(&f, &uiBits, sizeof(f));
    return f;
}
