// settingctl's settings table: the console's 140 settings with the same keys,
// defaults, ranges and files, without the GUI toolkit, and the names by which
// the shell knows settings and choices. Values are never bound: a change
// notifies nobody.
#pragma once

#include "model/SettingRecords.h"
#include "model/SettingTexts.h"


class COrvaneConfigDataValuesNoQt : public CSettingRecords<COrvaneConfigDataValuesNoQt, CSettingsTable::I_COUNT>,
                                    public CSettingTexts {
public:
    COrvaneConfigDataValuesNoQt() = default;
    virtual ~COrvaneConfigDataValuesNoQt() = default;

#include "model/SettingAccessors.inc"

    virtual void vEmitSettingChanged(int) {}

    // The ID name of a setting ("ID_UNIT"); "!!error!!" outside 0 .. 139.
    static const char* pcSettingName(int iIndex);
    // The name of a value id of a setting ("ID_UNIT_US", "ID_NLS_LANG_EN");
    // "Unknown" for any other pair.
    static const char* pcValueName(int iIndex, int32_t iId);
    // The current value as text: the value name of a choice (empty when the
    // stored id has none), "%d" of an integer, "%f" of a float; empty outside
    // 0 .. 139. The text lives until the next call.
    const char* pcValueText(int iIndex);

    // The value name of an id of a setting, null when it has none.
    static const char* pcFindValueName(int iIndex, int32_t iId);

private:
    CTString m_clValueText;
};
