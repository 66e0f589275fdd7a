// Owning zero-terminated byte text of the legacy code, filled from a text or a legacy text id.
#pragma once

#include <cstdint>

class CTxt {
public:
    CTxt();
    // A pointer value below 0x10000 is a text id (its low 16 bits), loaded as by vSetText;
    // anything else is copied as a zero-terminated text (null gives the empty text).
    CTxt(const char* pcText);
    CTxt(const CTxt& clOther);
    virtual ~CTxt();

    CTxt& operator=(const CTxt& clOther);
    CTxt& operator=(const char* pcText);

    // Holds the table's text of the id, or the empty text when the table has none.
    void vSetText(int iTextId);
    void vEmpty();
    // Gives a text that holds nothing yet a zeroed buffer of iLength + 1 bytes to fill
    // (iLength of 0 or below: nothing, null).
    char* pcAllocBuffer(int iLength);

    // Never null.
    const char* pcGetText() const { return m_pcText; }
    int iGetLength() const;
    static int iTextLength(const char* pcText);

    // The caller keeps the index below the length.
    char cGetAt(int iIndex) const;
    char operator[](int iIndex) const { return cGetAt(iIndex); }
    void vSetAt(int iIndex, char cByte);

    // -1 when not found or when iStart lies beyond the text (iStart >= 0).
    int iFind(const char* pcText, int iStart = 0) const;
    int iFind(char cByte, int iStart = 0) const;
    int iReverseFind(char cByte) const;
    int iCompare(const char* pcText) const;
    int iCompareNoCase(const char* pcText) const;

    CTxt& operator+=(const char* pcText);
    CTxt& operator+=(const CTxt& clOther);

    // Negative first or count count as 0; the sub-text ends at the end of the text at most.
    CTxt clMid(int iFirst, int iCount) const;
    CTxt clLeft(int iCount) const;
    CTxt clRight(int iCount) const;

    void vMakeUpper();
    void vTrimLeft();
    void vTrimRight();

    // The console has a single language table; calling this is a programming error.
    static bool bSetLanguage(const char* pcLanguage);
    // Empties the texts and zeroes the values of every language slot.
    static void vResetLanguages();

    // Language support state, kept although only one language table exists.
    struct SLanguage;
    static constexpr int I_LANGUAGES = 5;
    static CTxt s_clLanguage;          // "english"
    static CTxt s_clPathComponent;     // "\swath\"
    static SLanguage s_astLanguages[I_LANGUAGES];

private:
    // Holds pcFirst followed by pcSecond; the previous copy is released only afterwards, so
    // either may point into it.
    void vStore(const char* pcFirst, int iFirstLength, const char* pcSecond = nullptr, int iSecondLength = 0);
    void vRelease();

    char* m_pcText;
};

struct CTxt::SLanguage {
    CTxt clName;
    CTxt clFolder;
    int32_t aiValue[3];
};

CTxt operator+(const CTxt& clLeft, const char* pcRight);
CTxt operator+(const CTxt& clLeft, const CTxt& clRight);
CTxt operator+(const char* pcLeft, const CTxt& clRight);

bool operator==(const CTxt& clLeft, const CTxt& clRight);
bool operator==(const CTxt& clLeft, const char* pcRight);
bool operator==(const char* pcLeft, const CTxt& clRight);
bool operator!=(const CTxt& clLeft, const CTxt& clRight);
bool operator!=(const CTxt& clLeft, const char* pcRight);
bool operator!=(const char* pcLeft, const CTxt& clRight);
bool operator<(const CTxt& clLeft, const CTxt& clRight);
bool operator<(const CTxt& clLeft, const char* pcRight);
bool operator<(const char* pcLeft, const CTxt& clRight);
bool operator<=(const CTxt& clLeft, const CTxt& clRight);
bool operator<=(const CTxt& clLeft, const char* pcRight);
bool operator<=(const char* pcLeft, const CTxt& clRight);
bool operator>(const CTxt& clLeft, const CTxt& clRight);
bool operator>(const CTxt& clLeft, const char* pcRight);
bool operator>(const char* pcLeft, const CTxt& clRight);
bool operator>=(const CTxt& clLeft, const CTxt& clRight);
bool operator>=(const CTxt& clLeft, const char* pcRight);
bool operator>=(const char* pcLeft, const CTxt& clRight);
