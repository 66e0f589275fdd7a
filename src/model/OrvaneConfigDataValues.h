// The console's settings store table as a Qt object: 140 records bound to the
// table, so that every change reaches vEmitSettingChanged, which announces it
// with SettingChanged() and the setting's own typed signal. The class is
// generated at build time from SettingsTable.def (GenerateSettingsObject.cmake)
// into a header that moc reads; the choice conversions, the text tables, and
// loading and saving the settings files are shared with the other tables of
// the system.
#pragma once

#include "model/OrvaneConfigDataValuesGenerated.h"
