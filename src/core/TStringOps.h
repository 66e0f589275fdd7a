// String operations of the console and the tool programs. Texts are bytes: nothing here
// converts an encoding. Every operation takes its strings by constant reference and returns a
// new value.
#pragma once

#include <cstdarg>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

typedef std::string CTString;

// Scratch buffer of a given number of bytes (malloc), freed when the object goes.
class CTempAlloc {
public:
    explicit CTempAlloc(size_t uiBytes);
    ~CTempAlloc();
    CTempAlloc(const CTempAlloc&) = delete;
    CTempAlloc& operator=(const CTempAlloc&) = delete;

    // Null when the allocation failed.
    operator char*() const { return m_pcBuffer; }

private:
    char* m_pcBuffer;
};

namespace CTStringOps {

// The whole printf-formatted text, at any length.
CTString clFormatString(const char* pcFormat, ...) __attribute__((format(printf, 1, 2)));
CTString clVFormatString(const char* pcFormat, va_list vaArgs) __attribute__((format(printf, 1, 0)));

// "%*.*f" of the value with that width and precision.
CTString clDoubleToString(double dValue, int iPrecision, int iWidth);
CTString clFloatToString(float fValue, int iPrecision, int iWidth);

// Short display text: at most iMaxLength characters, iSignificant significant digits, and
// iDecimals decimals (negative: as "%g" prints the rounded value). Values with more integer
// digits than significant digits print as whole numbers.
CTString clFloatToCleanString(float fValue, int iMaxLength, int iSignificant, int iDecimals);

// Digits of the value in a base of 2 to 36 ("-" in front of a negative value).
CTString clToString(int32_t iValue, int iBase, bool bUpperCase);

// Characters uiFirst..uiLast inclusive. The count (uiLast - uiFirst + 1) wraps in 32 bits, so
// uiLast = uiFirst - 1 gives an empty text and any uiLast below that runs to the end.
CTString clSlice(const CTString& clText, uint32_t uiFirst, uint32_t uiLast);

// The text without leading and trailing " \t\n\r\f".
CTString clStrip(const CTString& clText);

bool bStartsWith(const CTString& clText, const CTString& clPrefix);

// Fields between any of the delimiter characters; empty fields stay (NMEA fields are found by
// position). An empty text gives no field.
std::vector<CTString> clSplit(const CTString& clText, const CTString& clDelimiters);

CTString clJoin(const std::vector<CTString>& aclTexts, const CTString& clSeparator);

// Byte copies: no encoding is converted. iLength -1 takes the bytes up to the terminating zero.
CTString clToUTF8(const CTString& clText);
CTString clCvtUTF8(const char* pcText, int iLength = -1);
CTString clCvtANSI(const char* pcText, int iLength = -1);

// Heap copy (new[], null when memory is short) of the text, its zero and uiSpare more bytes.
char* pcNewString(const char* pcText, size_t uiSpare = 0);

// The console has a single language table; calling this is a programming error.
bool bSetLanguage(const CTString& clLanguage);

// Text of a legacy text id (translated where a translator is installed); empty when the
// table has none.
CTString clLoadText(int iTextId);

// The whole text formatted with the fixed (untranslated) text of the id as the format; empty
// when the id has no text.
CTString clFormatText(int iTextId, ...);

} // namespace CTStringOps
