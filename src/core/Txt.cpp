/*
 * Holds a byte text behind one pointer that refers either to a shared static empty byte or to a
 * heap block the object owns. Copies, joins and sub-texts go through vStore, which builds the new
 * block from lengths its callers measured and then lets vRelease drop the old one. The length is
 * not stored but counted up to the first zero byte on each request. Upper-casing, trimming and
 * vSetAt edit the block in place, and trimming may leave it larger than its text. The comparison
 * operators at the end share one strcmp-based helper that reads null as empty.
 */
#include "core/Txt.h"

#include "core/TStringOps.h"

#include <cassert>
#include <cctype>
#include <cstdint>
#include <cstring>
#include <strings.h>

namespace {

// The one empty text every empty CTxt points at; never written, never freed.
char s_acEmpty[1] = {'\0'};

const char* pcOrEmpty(const char* pcText)
{
    return pcText != nullptr ? pcText : "";
}

} // namespace

// s_acEmpty is constant-initialised, so it is ready before these constructors run at program start
// and point at it.
CTxt CTxt::s_clLanguage("english");
CTxt CTxt::s_clPathComponent("\\swath\\");
CTxt::SLanguage CTxt::s_astLanguages[CTxt::I_LANGUAGES] = {};

CTxt::CTxt()
    : m_pcText(s_acEmpty)
{
}

// The member starts at the shared byte because vSetText and vStore both end in vRelease, which
// inspects the old pointer.
CTxt::CTxt(const char* pcText)
    : m_pcText(s_acEmpty)
{
    // The pointer's number is tested before anything reads through it, since an id is no address:
    // a value of 0x0102 loads text 258.
    const uintptr_t uiValue = reinterpret_cast<uintptr_t>(pcText);
    if (pcText != nullptr && uiValue < 0x10000u)
        vSetText(static_cast<int>(uiValue & 0xFFFFu));
    else if (pcText != nullptr)
        vStore(pcText, iTextLength(pcText));
}

CTxt::CTxt(const CTxt& clOther)
    : m_pcText(s_acEmpty)
{
    vStore(clOther.m_pcText, clOther.iGetLength());
}

CTxt::~CTxt()
{
    vRelease();
}

CTxt& CTxt::operator=(const CTxt& clOther)
{
    // vStore would survive self-assignment because it copies before releasing; the test saves the
    // needless allocation.
    if (&clOther != this)
        vStore(clOther.m_pcText, clOther.iGetLength());
    return *this;
}

CTxt& CTxt::operator=(const char* pcText)
{
    // A pointer further into this same text passes the test and still works, because vStore copies
    // first. Null has length 0 and leaves the text empty.
    if (pcText != m_pcText)
        vStore(pcText, iTextLength(pcText));
    return *this;
}

void CTxt::vSetText(int iTextId)
{
    CTString clText = CTStringOps::clLoadText(iTextId);
    vStore(clText.c_str(), static_cast<int>(clText.size()));
}

void CTxt::vEmpty()
{
    vRelease();
}

char* CTxt::pcAllocBuffer(int iLength)
{
    if (iLength <= 0)
        return nullptr;
    vRelease();
    // The trailing () zeroes the block, so it reads as empty until filled and stays terminated as
    // long as the caller writes at most iLength bytes.
    m_pcText = new char[static_cast<size_t>(iLength) + 1]();
    return m_pcText;
}

int CTxt::iGetLength() const
{
    return static_cast<int>(std::strlen(m_pcText));
}

int CTxt::iTextLength(const char* pcText)
{
    return pcText != nullptr ? static_cast<int>(std::strlen(pcText)) : 0;
}

char CTxt::cGetAt(int iIndex) const
{
    // An index equal to the length is accepted here and reads the terminator; vSetAt refuses it.
    assert(iIndex >= 0 && iIndex <= iGetLength());
    return m_pcText[iIndex];
}

void CTxt::vSetAt(int iIndex, char cByte)
{
    // An empty text has no valid index, which keeps writes off the shared empty byte.
    assert(iIndex >= 0 && iIndex < iGetLength());
    m_pcText[iIndex] = cByte;
}

int CTxt::iFind(const char* pcText, int iStart) const
{
    assert(iStart >= 0);
    // A start equal to the length goes on, so an empty search text is found there: "" in "abc"
    // from 3 gives 3.
    if (iStart > iGetLength())
        return -1;
    const char* pcFound = std::strstr(m_pcText + iStart, pcOrEmpty(pcText));
    return pcFound != nullptr ? static_cast<int>(pcFound - m_pcText) : -1;
}

int CTxt::iFind(char cByte, int iStart) const
{
    assert(iStart >= 0);
    const int iLength = iGetLength();
    if (iStart >= iLength)
        return -1;
    // The terminator lies outside the searched range, so looking for a zero byte gives -1. The
    // result counts from the start of the text: 'a' in "banana" from 2 gives 3.
    const void* pvFound = std::memchr(m_pcText + iStart, cByte, static_cast<size_t>(iLength - iStart));
    return pvFound != nullptr ? static_cast<int>(static_cast<const char*>(pvFound) - m_pcText) : -1;
}

int CTxt::iReverseFind(char cByte) const
{
    for (int i = iGetLength() - 1; i >= 0; --i)
        if (m_pcText[i] == cByte)
            return i;
    return -1;
}

int CTxt::iCompare(const char* pcText) const
{
    return std::strcmp(m_pcText, pcOrEmpty(pcText));
}

int CTxt::iCompareNoCase(const char* pcText) const
{
    return ::strcasecmp(m_pcText, pcOrEmpty(pcText));
}

CTxt& CTxt::operator+=(const char* pcText)
{
    const int iLength = iTextLength(pcText);
    if (iLength > 0)
        vStore(m_pcText, iGetLength(), pcText, iLength);
    return *this;
}

CTxt& CTxt::operator+=(const CTxt& clOther)
{
    return *this += clOther.m_pcText;
}

CTxt CTxt::clMid(int iFirst, int iCount) const
{
    const int iLength = iGetLength();
    if (iFirst < 0)
        iFirst = 0;
    if (iCount < 0)
        iCount = 0;
    CTxt clResult;
    if (iFirst >= iLength)
        return clResult;
    // Comparing with the remaining length avoids the overflow that iFirst + iCount could cause.
    // For "tractor", clMid(5, 10) cuts the count to 2 and gives "or".
    if (iCount > iLength - iFirst)
        iCount = iLength - iFirst;
    clResult.vStore(m_pcText + iFirst, iCount);
    return clResult;
}

CTxt CTxt::clLeft(int iCount) const
{
    return clMid(0, iCount);
}

CTxt CTxt::clRight(int iCount) const
{
    const int iLength = iGetLength();
    if (iCount < 0)
        iCount = 0;
    if (iCount > iLength)
        iCount = iLength;
    // The clamped count keeps the start at 0 or above: clRight(3) of "hectare" starts at 4 and
    // gives "are".
    return clMid(iLength - iCount, iCount);
}

void CTxt::vMakeUpper()
{
    // The cast to unsigned char is needed because toupper is undefined for negative values other
    // than EOF.
    for (char* pc = m_pcText; *pc != '\0'; ++pc)
        *pc = static_cast<char>(std::toupper(static_cast<unsigned char>(*pc)));
}

void CTxt::vTrimLeft()
{
    const char* pc = m_pcText;
    while (*pc != '\0' && std::isspace(static_cast<unsigned char>(*pc)))
        ++pc;
    if (pc == m_pcText)
        return;
    // The ranges overlap, hence memmove, and the extra byte carries the terminator along.
    if (*pc == '\0')
        vRelease();
    else
        std::memmove(m_pcText, pc, std::strlen(pc) + 1);
}

void CTxt::vTrimRight()
{
    // Marks where the current run of white space began, and is dropped when another character
    // follows. In "a b  " the run at 1 is forgotten at 'b', the one at 3 survives, and the cut
    // leaves "a b".
    char* pcRun = nullptr;
    for (char* pc = m_pcText; *pc != '\0'; ++pc) {
        if (!std::isspace(static_cast<unsigned char>(*pc)))
            pcRun = nullptr;
        else if (pcRun == nullptr)
            pcRun = pc;
    }
    if (pcRun == m_pcText)
        vRelease(); // all white space: back to the shared empty text
    else if (pcRun != nullptr)
        *pcRun = '\0';
}

bool CTxt::bSetLanguage(const char* /*pcLanguage*/)
{
    assert(0==1);
    return false;
}

void CTxt::vResetLanguages()
{
    for (SLanguage& stLanguage : s_astLanguages) {
        stLanguage.clName.vEmpty();
        stLanguage.clFolder.vEmpty();
        for (int32_t& iValue : stLanguage.aiValue)
            iValue = 0;
    }
}

void CTxt::vStore(const char* pcFirst, int iFirstLength, const char* pcSecond, int iSecondLength)
{
    const int iLength = iFirstLength + iSecondLength;
    char* pcNew = s_acEmpty;
    // A total of 0 keeps the shared byte and allocates nothing. The separate length tests keep
    // null pointers away from memcpy.
    if (iLength > 0) {
        pcNew = new char[static_cast<size_t>(iLength) + 1];
        if (iFirstLength > 0)
            std::memcpy(pcNew, pcFirst, static_cast<size_t>(iFirstLength));
        if (iSecondLength > 0)
            std::memcpy(pcNew + iFirstLength, pcSecond, static_cast<size_t>(iSecondLength));
        pcNew[iLength] = '\0';
    }
    // Nothing has changed up to here, so a failed allocation leaves the old text intact.
    vRelease();
    m_pcText = pcNew;
}

// The address alone tells a heap block from the static byte. Resetting the pointer makes a second
// call harmless.
void CTxt::vRelease()
{
    if (m_pcText != s_acEmpty)
        delete[] m_pcText;
    m_pcText = s_acEmpty;
}

CTxt operator+(const CTxt& clLeft, const char* pcRight)
{
    CTxt clResult(clLeft);
    clResult += pcRight;
    return clResult;
}

CTxt operator+(const CTxt& clLeft, const CTxt& clRight)
{
    return clLeft + clRight.pcGetText();
}

CTxt operator+(const char* pcLeft, const CTxt& clRight)
{
    CTxt clResult;
    // Assignment takes any pointer as text, whereas the constructor would read a small pointer
    // value as a text id.
    clResult = pcLeft;
    clResult += clRight;
    return clResult;
}

namespace {

int iCmp(const char* pcLeft, const char* pcRight)
{
    return std::strcmp(pcOrEmpty(pcLeft), pcOrEmpty(pcRight));
}

} // namespace

// Each use defines three overloads, so a plain text may stand on either side. The sign of iCmp is
// compared with 0 by the same operator: "b" < "a" becomes a positive number < 0, which is false.
#define ORVANE_TXT_COMPARISON(op)                                                                  \
    bool operator op(const CTxt& clLeft, const CTxt& clRight) { return iCmp(clLeft.pcGetText(), clRight.pcGetText()) op 0; } \
    bool operator op(const CTxt& clLeft, const char* pcRight) { return iCmp(clLeft.pcGetText(), pcRight) op 0; }             \
    bool operator op(const char* pcLeft, const CTxt& clRight) { return iCmp(pcLeft, clRight.pcGetText()) op 0; }

ORVANE_TXT_COMPARISON(==)
ORVANE_TXT_COMPARISON(!=)
ORVANE_TXT_COMPARISON(<)
ORVANE_TXT_COMPARISON(<=)
ORVANE_TXT_COMPARISON(>)
ORVANE_TXT_COMPARISON(>=)

#undef ORVANE_TXT_COMPARISON
