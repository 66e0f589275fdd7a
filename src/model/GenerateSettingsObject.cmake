# Writes the declaration of the console's settings object (the Qt class
# COrvaneConfigDataValues) from the settings table, so that moc sees every
# getter, setter slot and per-setting signal as text:
#   cmake -DDEF=<SettingsTable.def> -DOUT=<header> -P GenerateSettingsObject.cmake
# Only the entry lines of the table are read; its comments and preprocessor
# lines are skipped. The output is rewritten only when it changes.

cmake_minimum_required(VERSION 3.20)

# Choice types the model library can see; any other choice type of the table
# is handed around as int.
set(known_types
  "CGuidance::EPattern" "CDefine::EEarthQuadrants" "EVehicleTypes"
  "CGuideCurvedAB::EContinuationStyle" "CSwathManager::EOverlapMode"
  "KSFamilyCommon::EGpsTypes" "KSFamilyCommon::EGpsPorts")

file(STRINGS "${DEF}" lines REGEX "^ORVANE_(INT|RESERVED|FLOAT|DOUBLE|BOOL|ENUM|TEXT)\\(")

set(getters "")
set(setters "")
set(signals "")
set(emits "")
set(statics "")
set(indexes "")
set(count 0)
foreach(line IN LISTS lines)
  if(NOT line MATCHES "^ORVANE_([A-Z]+)\\(([0-9]+), *([A-Za-z_0-9]+), *([A-Za-z_0-9]+), *([^,)]+)")
    message(FATAL_ERROR "settings table: cannot read '${line}'")
  endif()
  set(kind ${CMAKE_MATCH_1})
  set(i ${CMAKE_MATCH_2})
  set(name ${CMAKE_MATCH_3})
  set(third ${CMAKE_MATCH_4})
  set(fourth ${CMAKE_MATCH_5})
  string(STRIP "${fourth}" fourth)
  # I_<NAME> from the setting's name: "SwmWidthSection1" gives I_SWM_WIDTH_SECTION1,
  # "GGAFrequency" I_GGA_FREQUENCY.
  string(REGEX REPLACE "([a-z0-9])([A-Z])" "\\1_\\2" upper "${name}")
  string(REGEX REPLACE "([A-Z])([A-Z][a-z])" "\\1_\\2" upper "${upper}")
  string(TOUPPER "${upper}" upper)
  string(APPEND indexes "        I_${upper} = ${i},\n")
  set(signal ${name})
  set(setname ${name})
  set(getname ${name})
  set(value "m_aclValues[${i}]")
  if(kind STREQUAL "INT")
    set(type "int")
    set(getter "iGet${name}")
    set(get "return ${value}.iGetInt();")
    set(set "${value}.vSetInt(a);")
  elseif(kind STREQUAL "RESERVED")
    set(type "int")
    set(getter "iGet${third}")
    set(get "return ${value}.iGetInt();")
    set(set "${value}.vSetInt(a);")
  elseif(kind STREQUAL "FLOAT")
    set(type "float")
    set(getter "fGet${name}")
    set(get "return ${value}.fGetFloat();")
    set(set "${value}.vSetFloat(a);")
  elseif(kind STREQUAL "DOUBLE")
    set(type "double")
    set(getter "dGet${name}")
    set(get "return ${value}.fGetFloat();")
    set(set "${value}.vSetFloat(static_cast<float>(a));")
  elseif(kind STREQUAL "BOOL")
    set(type "bool")
    set(getter "bGet${name}")
    set(get "return b${name}FromId(${value}.iGetInt());")
    set(set "${value}.vSetInt(iIdFrom${name}(a));")
    string(APPEND statics
      "    static bool b${name}FromId(int32_t iId) { return CSettingsTable::iChoiceValue(${i}, iId) != 0; }\n"
      "    static int32_t iIdFrom${name}(bool bValue) { return CSettingsTable::iChoiceId(${i}, bValue ? 1 : 0); }\n")
  elseif(kind STREQUAL "ENUM")
    if("${fourth}" IN_LIST known_types)
      set(type "${fourth}")
    else()
      set(type "int")
    endif()
    set(getter "eGet${name}")
    set(get "return static_cast<${type}>(e${name}FromId(${value}.iGetInt()));")
    set(set "${value}.vSetInt(iIdFrom${name}(static_cast<int>(a)));")
    string(APPEND statics
      "    static int e${name}FromId(int32_t iId) { return CSettingsTable::iChoiceValue(${i}, iId); }\n"
      "    static int32_t iIdFrom${name}(int eValue) { return CSettingsTable::iChoiceId(${i}, eValue); }\n")
  elseif(kind STREQUAL "TEXT")
    set(type "CTString")
    set(getter "clGet${name}")
    set(get "return CSettingTexts::clTextOf(CSettingTexts::${fourth}, ${value}.iGetInt());")
    set(set "${value}.vSetInt(CSettingTexts::iIdOf(CSettingTexts::${fourth}, a));")
  endif()
  if(kind STREQUAL "TEXT")
    set(arg "const CTString& a")
  else()
    set(arg "${type} a")
  endif()
  string(APPEND getters "    virtual ${type} ${getter}() const { ${get} }\n")
  string(APPEND setters "    virtual void vSet${setname}(${arg}) { ${set} }\n")
  string(APPEND signals "    void ${signal}(${type} a);\n")
  string(APPEND emits "        case ${i}: emit ${signal}(${getter}()); break;\n")
  math(EXPR count "${count} + 1")
endforeach()
if(NOT count EQUAL 140)
  message(FATAL_ERROR "settings table: ${count} entries read, 140 expected")
endif()

set(text "// Generated from SettingsTable.def by GenerateSettingsObject.cmake at build
// time; do not edit. The console's settings object: the 140 records of the
// table with a typed getter, a setter slot and a typed change signal each.
#pragma once

#include \"core/Define.h\"
#include \"devices/KSFamilyCommon.h\"
#include \"fielddata/GuideCurvedAB.h\"
#include \"guidance/Guidance.h\"
#include \"guidance/SwathManager.h\"
#include \"model/SettingRecords.h\"
#include \"model/SettingTexts.h\"
#include \"modules/Skarden.h\"

#include <QObject>

class COrvaneConfigDataValues : public QObject,
                                public CSettingRecords<COrvaneConfigDataValues, CSettingsTable::I_COUNT>,
                                public CSettingTexts {
    Q_OBJECT

public:
    // The index of each setting, for the bounds (clGetMinimum, clGetMaximum).
    enum ESettingIndex : int {
${indexes}    };

    // Every record starts NOTFOUND, owned by this object with its index.
    COrvaneConfigDataValues();
    ~COrvaneConfigDataValues() override;

    // Choice conversions: the value of the choice with an id (the first
    // choice's value when none has it), the id of the first choice with a
    // value (the first choice's id when none has it).
${statics}
    // Getters in index order. A choice whose stored id is not one of its
    // items gives the first item's value; a text outside its table the
    // table's first entry.
${getters}
public slots:
    // Setters in index order: a choice stores the id of its value (the
    // first item's id for a value that is none of them), a text the id of
    // the entry that equals it exactly. No range check; a changed value
    // reaches vEmitSettingChanged.
${setters}
public:
    virtual int iSave(int iIndex) { return this->iSaveRecord(iIndex); }
    virtual int iLoad(int iIndex) { return this->iLoadRecord(iIndex); }

    // SettingChanged(), then for an index 0 .. 139 that setting's own signal
    // with the value its getter gives.
    virtual void vEmitSettingChanged(int iIndex)
    {
        emit SettingChanged();
        switch (iIndex) {
${emits}        default: break;
        }
    }

signals:
    void SettingChanged();
${signals}};
")

if(EXISTS "${OUT}")
  file(READ "${OUT}" old)
else()
  set(old "")
endif()
if(NOT old STREQUAL text)
  file(WRITE "${OUT}" "${text}")
endif()
