// Numbers in files are written and read in the C locale, whatever language
// the program runs in. While a CNumericLocale lives, printf/scanf/strtod on
// this thread use the C conventions (a '.' decimal point, no grouping).
#pragma once

#include <locale.h>

class CNumericLocale {
public:
    CNumericLocale();
    ~CNumericLocale();
    CNumericLocale(const CNumericLocale&) = delete;
    CNumericLocale& operator=(const CNumericLocale&) = delete;

private:
    locale_t m_stPrevious;
};
