// The return-to-point kept in the settings, so that it survives a restart
// (the model holds the live copy). A UTM coordinate c (metres) is stored as
// c x 0.01 split into its whole part (MSP, hundreds of metres) and fraction
// (LSP), each a float, so that single precision keeps its centimetres; the
// zone and hemisphere go beside it. Every write goes through the settings
// object's setters (signals, then the batched save).
#pragma once

#include "core/Position.h"

// Stores the position with the program-wide UTM zone and hemisphere.
void vStoreR2P(const CPosition& clPosition);
// The stored point in the program-wide frame. Without a usable stored point
// an empty record and a diagnostic line: ask bHaveStoredR2P first.
CPosition::SUTMPos clLoadStoredR2P();
// The same, saying whether the stored point is usable: a hemisphere, a zone
// 1 .. 60 and a coordinate that lies in that zone (it converts to a latitude
// and longitude and back). Only a usable point chooses the program-wide
// frame (when none is chosen yet); otherwise false, rstPosition empty, a
// diagnostic line, the settings untouched.
bool bLoadStoredR2P(CPosition::SUTMPos& rstPosition);
// True when a hemisphere is stored (north or south).
bool bHaveStoredR2P();
// Hemisphere and zone 0: no stored point.
void vClearStoredR2P();
