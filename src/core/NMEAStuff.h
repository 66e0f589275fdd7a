// Checksums of NMEA-style sentences: '$', the body, '*' and two hexadecimal digits.
#pragma once

#include "core/TStringOps.h"

namespace NMEAStuff {

bool bIsHexDigit(char cCharacter);
// Exclusive-or of the characters between the leading '$' and the checksum
// trailer ("*hh", a bare "*", a closing CR LF); 0 when none remain.
unsigned char ucChecksum(const CTString& clSentence);
// That value as two upper-case hexadecimal digits.
CTString clChecksumText(const CTString& clSentence);

} // namespace NMEAStuff
