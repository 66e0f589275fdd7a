// The console's settings store table: 140 records bound to the table, so
// that every change reaches vEmitSettingChanged. The typed getters and
// setters, the choice conversions, the text tables, and loading and saving
// the settings files are shared with the other tables of the system.
#pragma once

#include "model/SettingRecords.h"
#include "model/SettingTexts.h"

class COrvaneConfigDataValues : public CSettingRecords<COrvaneConfigDataValues, CSettingsTable::I_COUNT>,
                                public CSettingTexts {
public:
    // Every record starts NOTFOUND, owned by this table with its index.
    COrvaneConfigDataValues();
    virtual ~COrvaneConfigDataValues();

#include "model/SettingAccessors.inc"

    // Told of every change of a bound record (a setter, or a loaded value
    // that differs from the one held).
    virtual void vEmitSettingChanged(int iIndex);
};
