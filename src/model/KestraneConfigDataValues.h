// speedcast's settings table: the settings 0 .. 102 of the console, read from
// the console's own settings files (same keys, types, ranges and directory).
// Values are never bound: a change notifies nobody.
#pragma once

#include "model/SettingRecords.h"

class CKestraneConfigDataValues
    : public CSettingRecords<CKestraneConfigDataValues, CSettingsTable::I_REDUCED_COUNT> {
public:
    CKestraneConfigDataValues() = default;
    virtual ~CKestraneConfigDataValues() = default;

#define ORVANE_SETTINGS_REDUCED
#include "model/SettingAccessors.inc"
#undef ORVANE_SETTINGS_REDUCED

    virtual void vEmitSettingChanged(int) {}
};
