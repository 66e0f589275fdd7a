#include "core/NumericLocale.h"

namespace {

locale_t stCLocale()
{
    // Created once for the process and kept to its end.
    static const locale_t s_stC = ::newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(0));
    return s_stC;
}

} // namespace

CNumericLocale::CNumericLocale()
    : m_stPrevious(static_cast<locale_t>(0))
{
    const locale_t stC = stCLocale();
    if (stC != static_cast<locale_t>(0))
        m_stPrevious = ::uselocale(stC);
}

CNumericLocale::~CNumericLocale()
{
    if (m_stPrevious != static_cast<locale_t>(0))
        ::uselocale(m_stPrevious);
}
