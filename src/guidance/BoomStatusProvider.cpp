/*
 * Picks one section's bit from the implementer's mask.
 */
#include "guidance/BoomStatusProvider.h"

bool CBoomStatusProvider::bIsSectionOn(int iSection) const
{
    // Shifting by a negative count or by 32 would be undefined.
    if (iSection < 0 || iSection >= 32)
        return false;
    return ((uiGetSectionStates() >> iSection) & 1u) != 0;
}
