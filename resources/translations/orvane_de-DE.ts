<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de_DE">
<context>
    <name>CAutoSteerViewer</name>
    <message>
        <source>Row Keeper Disengage</source>
        <translation>Row Keeper ausgekuppelt</translation>
    </message>
    <message>
        <source>Unsafe Turn-Rate Caused Disengage</source>
        <translation>Unsichere Drehrate hat ausgekuppelt</translation>
    </message>
</context>
<context>
    <name>CClearEventLoop</name>
    <message>
        <source>Would you like to clear the job data and begin a new job?</source>
        <translation>Möchten Sie die Auftragsdaten löschen und einen neuen Auftrag beginnen?</translation>
    </message>
    <message>
        <source>All job data cleared.</source>
        <translation>Alle Auftragsdaten gelöscht.</translation>
    </message>
    <message>
        <source>Failed to clear all job data.</source>
        <translation>Die Auftragsdaten konnten nicht vollständig gelöscht werden.</translation>
    </message>
</context>
<context>
    <name>CGuidanceBarWidget</name>
    <message>
        <source>Swath</source>
        <translation>Spur</translation>
    </message>
    <message>
        <source>No GPS</source>
        <translation>Kein GPS</translation>
    </message>
    <message>
        <source>Slow GPS</source>
        <translation>GPS zu langsam</translation>
    </message>
    <message>
        <source>Mark A</source>
        <translation>A setzen</translation>
    </message>
    <message>
        <source>Mark B</source>
        <translation>B setzen</translation>
    </message>
    <message>
        <source>mph</source>
        <translation>mph</translation>
    </message>
    <message>
        <source>ha</source>
        <translation>ha</translation>
    </message>
    <message>
        <source>acres</source>
        <translation>Acres</translation>
    </message>
</context>
<context>
    <name>CLanguageManager</name>
    <message>
        <source>English</source>
        <extracomment>This is the name of the current language in the current translation. - i.e. spanish translation would be Espanol.</extracomment>
        <translation>Deutsch</translation>
    </message>
    <message>
        <source>Language</source>
        <translation>Sprache</translation>
    </message>
</context>
<context>
    <name>CMainWindow</name>
    <message>
        <source>Power Off Device</source>
        <translation>Gerät ausschalten</translation>
    </message>
</context>
<context>
    <name>CNumericKeypadWidget</name>
    <message>
        <source>0</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>3</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>4</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>5</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>6</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>7</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>8</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>9</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>C</source>
        <comment>single letter abbreviation for CLEAR that shows up on a keypad button</comment>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>COrvane</name>
    <message>
        <source>Form</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>CPlaceholderView</name>
    <message>
        <source>Menu</source>
        <translation>Menü</translation>
    </message>
    <message>
        <source>Settings</source>
        <translation>Einstellungen</translation>
    </message>
    <message>
        <source>Guidance</source>
        <translation>Führung</translation>
    </message>
    <message>
        <source>Field review</source>
        <translation>Feldansicht</translation>
    </message>
    <message>
        <source>Job</source>
        <translation>Auftrag</translation>
    </message>
    <message>
        <source>Camera</source>
        <translation>Kamera</translation>
    </message>
    <message>
        <source>Section control</source>
        <translation>Teilbreitenschaltung</translation>
    </message>
</context>
<context>
    <name>CPopupListener</name>
    <message>
        <source>Row Keeper Disengage</source>
        <translation>Row Keeper ausgekuppelt</translation>
    </message>
    <message>
        <source>Foot switch activated disengage.</source>
        <translation>Fußschalter hat ausgekuppelt.</translation>
    </message>
    <message>
        <source>Row Keeper Engage Attempt Failed</source>
        <translation>Row Keeper konnte nicht einkuppeln</translation>
    </message>
    <message>
        <source>GPS quality changed</source>
        <translation>GPS-Qualität geändert</translation>
    </message>
    <message>
        <source> to </source>
        <translation> zu </translation>
    </message>
    <message>
        <source>Maximum speed exceeded prevented engage attempt.</source>
        <translation>Höchstgeschwindigkeit überschritten: Einkuppeln verhindert.</translation>
    </message>
    <message>
        <source>Maximum speed exceeded activated disengage.</source>
        <translation>Höchstgeschwindigkeit überschritten: ausgekuppelt.</translation>
    </message>
    <message>
        <source>Below minimum speed prevented engage attempt.</source>
        <translation>Mindestgeschwindigkeit unterschritten: Einkuppeln verhindert.</translation>
    </message>
    <message>
        <source>Below minimum speed activated disengage.</source>
        <translation>Mindestgeschwindigkeit unterschritten: ausgekuppelt.</translation>
    </message>
    <message>
        <source>Seat switch open prevented engage attempt.</source>
        <translation>Sitzschalter offen: Einkuppeln verhindert.</translation>
    </message>
    <message>
        <source>Seat switch activated disengage.</source>
        <translation>Sitzschalter hat ausgekuppelt.</translation>
    </message>
    <message>
        <source>Steering wheel turning prevented engage attempt.</source>
        <translation>Lenkradbewegung: Einkuppeln verhindert.</translation>
    </message>
    <message>
        <source>Steering wheel activated disengage.</source>
        <translation>Lenkrad hat ausgekuppelt.</translation>
    </message>
    <message>
        <source>Reverse prevented engage attempt.</source>
        <translation>Rückwärtsfahrt: Einkuppeln verhindert.</translation>
    </message>
    <message>
        <source>Reverse activated disengage.</source>
        <translation>Rückwärtsfahrt hat ausgekuppelt.</translation>
    </message>
    <message>
        <source>Rowkeeper not receiving valid navigation information.</source>
        <translation>Rowkeeper erhält keine gültigen Navigationsdaten.</translation>
    </message>
</context>
<context>
    <name>CPopupMessage</name>
    <message>
        <source>Warning</source>
        <translation>Warnung</translation>
    </message>
    <message>
        <source>Error</source>
        <translation>Fehler</translation>
    </message>
</context>
<context>
    <name>CPopupQuery</name>
    <message>
        <source>Ok</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Yes</source>
        <translation>Ja</translation>
    </message>
    <message>
        <source>No</source>
        <translation>Nein</translation>
    </message>
</context>
<context>
    <name>CRealtimePlaceholder</name>
    <message>
        <source>%L1 m</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>GPS %1  %L2 km/h  XTE %3  Sections %4</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>CSplashScreenOverlay</name>
    <message>
        <source>v</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>GuidanceArbitrator::CGuidanceArbitrator</name>
    <message>
        <source>Area bounded = %L1 </source>
        <translation>Umrandete Fläche = %L1 </translation>
    </message>
    <message>
        <source>ha</source>
        <translation>ha</translation>
    </message>
    <message>
        <source>ac</source>
        <translation>ac</translation>
    </message>
    <message>
        <source>Boundary Closed</source>
        <translation>Grenze geschlossen</translation>
    </message>
</context>
<context>
    <name>QObject</name>
    <message>
        <source>No GPS</source>
        <translation>Kein GPS</translation>
    </message>
    <message>
        <source>GPS</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>DGPS</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>PPS</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>RTK</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Float RTK</source>
        <translation>RTK Float</translation>
    </message>
    <message>
        <source>DR</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%.2lf %s</source>
        <comment>Auto-imported from RC id=IDSF_ACTUAL_CPOLYLINERECORD</comment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%.2lf AC</source>
        <comment>Auto-imported from RC id=IDSF_AC_CGUIDEREALTIMEDIALOG</comment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>April</source>
        <comment>Auto-imported from RC id=IDSF_APRIL_CUNITSCALCULATOR</comment>
        <translation>April</translation>
    </message>
    <message>
        <source>%.2lf Ac</source>
        <comment>Auto-imported from RC id=IDSF_AREAAC_CUNITSCALCULATOR</comment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%.2lf Ac/Hour</source>
        <comment>Auto-imported from RC id=IDSF_AREAAC_HOUR_CUNITSCALCULATOR</comment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%.2lf Ha</source>
        <comment>Auto-imported from RC id=IDSF_AREAHA_CUNITSCALCULATOR</comment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%.2lf Ha/Hour</source>
        <comment>Auto-imported from RC id=IDSF_AREAHA_HOUR_CUNITSCALCULATOR</comment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Object: Spray Swaths
ID: %d
Spray Length: %s
Spray Width: %s
Area Covered: %s
Product: %s
Actual Rate: %s
Target Rate: %s
Material Applied: %s

Total Area Covered: %s
Total Material Applied: %s</source>
        <comment>Auto-imported from RC id=IDSF_ARMINFO_CPOLYLINERECORD</comment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>August</source>
        <comment>Auto-imported from RC id=IDSF_AUGUST_CUNITSCALCULATOR</comment>
        <translation>August</translation>
    </message>
    <message>
        <source>

Full Boundary
Outer Polygons: %d
Outer Area: %s
Inner Polygons: %d
Inner Area: %s
Total Polygons: %d
Total Area: %s</source>
        <comment>Auto-imported from RC id=IDSF_BND_CPOLYLINESVIEW</comment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%d deg</source>
        <comment>Auto-imported from RC id=IDSF_COG_CGUIDEREALTIMEDIALOG</comment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>December</source>
        <comment>Auto-imported from RC id=IDSF_DECEMBER_CUNITSCALCULATOR</comment>
        <translation>Dezember</translation>
    </message>
    <message>
        <source>Object: Guidecircle
ID: %d
Current Circle: %ld
Current Radius: %s
Boom Width: %s</source>
        <comment>Auto-imported from RC id=IDSF_DESC_CGUIDECIRCLE</comment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%.2lf %s</source>
        <comment>Auto-imported from RC id=IDSF_DIAMETER_CUNITSCALCULATOR</comment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>East: %.2lf</source>
        <comment>Auto-imported from RC id=IDSF_EAST_CAGPOINT</comment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Febuary</source>
        <comment>Auto-imported from RC id=IDSF_FEBUARY_CUNITSCALCULATOR</comment>
        <translation>Februar</translation>
    </message>
    <message>
        <source>%.3lf Gallons</source>
        <comment>Auto-imported from RC id=IDSF_GALLONS_CPOLYLINEHANDGUN</comment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%d  %d  %.2lf %s</source>
        <comment>Auto-imported from RC id=IDSF_GEO_CMAPGRIDVIEW</comment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Object: %s
Rows: %d
Columns: %d
Column Width: %s
Row Height: %s
Rotation: %.2lf</source>
        <comment>Auto-imported from RC id=IDSF_GRID_CGRID</comment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Object: Spray Swaths
ID: %d
Spray Length: %s
Spray Width: %s
Area Covered: %s

Total Area Covered: %s</source>
        <comment>Auto-imported from RC id=IDSF_GUIDEINFO_CPOLYLINERECORD</comment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Object: Guideline
Line: %ld
Boom Width: %s</source>
        <comment>Auto-imported from RC id=IDSF_GUIDELINE_CGUIDELINE</comment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%.2lf HA</source>
        <comment>Auto-imported from RC id=IDSF_HA_CGUIDEREALTIMEDIALOG</comment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>
ID: %u</source>
        <comment>Auto-imported from RC id=IDSF_ID_CAGPOINT</comment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>
ID: %u</source>
        <comment>Auto-imported from RC id=IDSF_ID_CCIRCLEPIVOT</comment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>
ID: %u</source>
        <comment>Auto-imported from RC id=IDSF_ID_CELLIPSE</comment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>
ID: %u</source>
        <comment>Auto-imported from RC id=IDSF_ID_CPOINTWEATHER</comment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Object: %s
ID: %d
Length: %s
Path Length: %s
Applied Volume: %s</source>
        <comment>Auto-imported from RC id=IDSF_INFOBASIC_CPOLYLINEHANDGUN</comment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Object: %s
ID: %d
Length: %s
Path Length: %s
Product: %s
Material Applied: %s

Total Material Applied: %s</source>
        <comment>Auto-imported from RC id=IDSF_INFONOCHAN_CPOLYLINEHANDGUN</comment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Object: %s
ID: %d
Length: %s
Path Length: %s
Product: %s
Channel: %d
Material Applied: %s

Total Material Applied: %s</source>
        <comment>Auto-imported from RC id=IDSF_INFO_CPOLYLINEHANDGUN</comment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>January</source>
        <comment>Auto-imported from RC id=IDSF_JANUARY_CUNITSCALCULATOR</comment>
        <translation>Januar</translation>
    </message>
    <message>
        <source>July</source>
        <comment>Auto-imported from RC id=IDSF_JULY_CUNITSCALCULATOR</comment>
        <translation>Juli</translation>
    </message>
    <message>
        <source>June</source>
        <comment>Auto-imported from RC id=IDSF_JUNE_CUNITSCALCULATOR</comment>
        <translation>Juni</translation>
    </message>
    <message>
        <source>%.1lf KPH</source>
        <comment>Auto-imported from RC id=IDSF_KPHDEC_CGUIDEREALTIMEDIALOG</comment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%d KPH</source>
        <comment>Auto-imported from RC id=IDSF_KPH_CGUIDEREALTIMEDIALOG</comment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Lat: %d  %d  %.2lf  %c</source>
        <comment>Auto-imported from RC id=IDSF_LAT_CAGPOINT</comment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%.2lf %s</source>
        <comment>Auto-imported from RC id=IDSF_LENGTH_CUNITSCALCULATOR</comment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%ld L</source>
        <comment>Auto-imported from RC id=IDSF_LINEL_CGUIDEREALTIMEDIALOG</comment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%ld R</source>
        <comment>Auto-imported from RC id=IDSF_LINER_CGUIDEREALTIMEDIALOG</comment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%.3lf Liters</source>
        <comment>Auto-imported from RC id=IDSF_LITERS_CPOLYLINEHANDGUN</comment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Lon: %d  %d  %.2lf  %c</source>
        <comment>Auto-imported from RC id=IDSF_LON_CAGPOINT</comment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>March</source>
        <comment>Auto-imported from RC id=IDSF_MARCH_CUNITSCALCULATOR</comment>
        <translation>März</translation>
    </message>
    <message>
        <source>%.2lf %s</source>
        <comment>Auto-imported from RC id=IDSF_MATERIAL_CPOLYLINEHANDGUN</comment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%.2lf %s</source>
        <comment>Auto-imported from RC id=IDSF_MATERIAL_CPOLYLINERECORD</comment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>May</source>
        <comment>Auto-imported from RC id=IDSF_MAY_CUNITSCALCULATOR</comment>
        <translation>Mai</translation>
    </message>
    <message>
        <source>M%d-%d.%d</source>
        <comment>Auto-imported from RC id=IDSF_MODEL_CLBTEST</comment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%.1lf MPH</source>
        <comment>Auto-imported from RC id=IDSF_MPHDEC_CGUIDEREALTIMEDIALOG</comment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%d MPH</source>
        <comment>Auto-imported from RC id=IDSF_MPH_CGUIDEREALTIMEDIALOG</comment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>North: %.2lf</source>
        <comment>Auto-imported from RC id=IDSF_NORTH_CAGPOINT</comment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>November</source>
        <comment>Auto-imported from RC id=IDSF_NOVEMBER_CUNITSCALCULATOR</comment>
        <translation>November</translation>
    </message>
    <message>
        <source>
Number: %u</source>
        <comment>Auto-imported from RC id=IDSF_NUMBER_CSPANPIVOT</comment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Object: %s
ID: %d
Name: %s
Model: %s
PivotPoint: %s
Total Spans: %d
Total Length: %s
Total Coverage: %s
%s
%s
Elevation: %s
</source>
        <comment>Auto-imported from RC id=IDSF_OBJECT_CCIRCLEPIVOT</comment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%s
ID:%u
Upper Left Reference Point:
  %s
  %s
Font:
  Name: %s
  Size: %d
  Angle: %.2f
  Style: %s
Paragraph:
  Justifcation: %s
  Line Spacing: %s
</source>
        <comment>Auto-imported from RC id=IDSF_OBJECT_CGEODATATEXT</comment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Object: %s
ID: %d
Name: %s
Radius: %s
Area: %s
Perimeter: %s
%s
%s
Elevation: %s
</source>
        <comment>Auto-imported from RC id=IDSF_OBJECT_CIRCLE_ELLIPSE</comment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Object: %s
ID: %d
Name: %s
Area: %s
Perimeter: %s</source>
        <comment>Auto-imported from RC id=IDSF_OBJECT_CPOLYGON</comment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Object: %s
Type: %s
ID: %d
Name: %s
Area: %s
Perimeter: %s</source>
        <comment>Auto-imported from RC id=IDSF_OBJECT_CPOLYGONBOUNDARY</comment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Object: %s
ID: %d
Name: %s
Length: %s</source>
        <comment>Auto-imported from RC id=IDSF_OBJECT_CPOLYLINE</comment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Object: %s
Number: %d
Name: %s
Throw Distance: %s
Area Covered: %s
Length from Center: %s
Area from Center: %s
Perimeter: %s</source>
        <comment>Auto-imported from RC id=IDSF_OBJECT_CSPANENDG</comment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Object: %s
Number: %d
Name: %s
Overhang Length: %s
Pipe Diameter: %s
Transition: %s
Area Covered: %s
Length from Center: %s
Area from Center: %s
Perimeter: %s</source>
        <comment>Auto-imported from RC id=IDSF_OBJECT_CSPANOVER</comment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Object: %s
Number: %d
Name: %s
Span Length: %s
Pipe Diameter: %s
Transition: %s
Area Covered: %s
Length from Center: %s
Area from Center: %s
Perimeter: %s</source>
        <comment>Auto-imported from RC id=IDSF_OBJECT_CSPANPIVOT</comment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Object: %s
ID: %d
Name: %s
SemiMajor: %s
SemiMinor: %s
Area: %s
Perimeter: %s
%s
%s
Elevation: %s
</source>
        <comment>Auto-imported from RC id=IDSF_OBJECT_ELLIPSE</comment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Object: %s
ID: %d
Name: %s
%s
%s
Elevation: %s
Year: %d
Day: %d
GPSTime: %.2lf</source>
        <comment>Auto-imported from RC id=IDSF_OBJ_CAGPOINT</comment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Object: %s
ID: %d
%s
%s
Elevation: %s
Year: %d
Day: %d
GPSTime: %.2lf

Conditions: %s
Temperature: %s
Humidity: %s
Wind Direction: %s
Wind Speed: %s
Max Gusts: %s</source>
        <comment>Auto-imported from RC id=IDSF_OBJ_CPOINTWEATHER</comment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>October</source>
        <comment>Auto-imported from RC id=IDSF_OCTOBER_CUNITSCALCULATOR</comment>
        <translation>Oktober</translation>
    </message>
    <message>
        <source>P%d %3.1lf</source>
        <comment>Auto-imported from RC id=IDSF_PFLOAT_CGUIDEREALTIMEDIALOG</comment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>P%d %d</source>
        <comment>Auto-imported from RC id=IDSF_PINT_CGUIDEREALTIMEDIALOG</comment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>September</source>
        <comment>Auto-imported from RC id=IDSF_SEPTEMBER_CUNITSCALCULATOR</comment>
        <translation>September</translation>
    </message>
    <message>
        <source>%s %ld-%d-%s-%d</source>
        <comment>Auto-imported from RC id=IDSF_SETTINGS_CCOMPORT</comment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%.2lf km/h</source>
        <comment>Auto-imported from RC id=IDSF_SPEEDKMPERH_CUNITSCALCULATOR</comment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%.2lf mi/h</source>
        <comment>Auto-imported from RC id=IDSF_SPEEDMIPERH_CUNITSCALCULATOR</comment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%d Sats</source>
        <comment>Auto-imported from RC id=IDSF_SVS_CGUIDEREALTIMEDIALOG</comment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Handgun
ID: %d</source>
        <comment>Auto-imported from RC id=IDSF_TAG_CPOLYLINEHANDGUN</comment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%.2lf %s</source>
        <comment>Auto-imported from RC id=IDSF_TARGET_CPOLYLINERECORD</comment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%.2lf C</source>
        <comment>Auto-imported from RC id=IDSF_TEMPC_CUNITSCALCULATOR</comment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%.2lf F</source>
        <comment>Auto-imported from RC id=IDSF_TEMPF_CUNITSCALCULATOR</comment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%.2lf</source>
        <comment>Auto-imported from RC id=IDSF_UTM_CMAPGRIDVIEW</comment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%.2lf Kg</source>
        <comment>Auto-imported from RC id=IDSF_WEIGHTKG_CUNITSCALCULATOR</comment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%.2lf Lbs</source>
        <comment>Auto-imported from RC id=IDSF_WEIGHTLBS_CUNITSCALCULATOR</comment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%.2lf Lbs/Ac</source>
        <comment>Auto-imported from RC id=IDSF_WPAENG_CUNITSCALCULATOR</comment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%.2lf Kg/Ha</source>
        <comment>Auto-imported from RC id=IDSF_WPAMET_CUNITSCALCULATOR</comment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Errors occured reading or writing
%s.  Lost data may be found in
</source>
        <comment>Auto-imported from RC id=IDSF_WRITING_CGUIDEREALTIMEDIALOG</comment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>amt/Ac</source>
        <comment>Auto-imported from RC id=IDS_AMT_AC_S_CUNITSCALCULATOR</comment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&gt;&gt;&gt; APPLIED AREA &lt;&lt;&lt;</source>
        <comment>Auto-imported from RC id=IDS_APPLIEDALARM_WARN_CGUIDEREALTIMEDIALOG</comment>
        <translation>&gt;&gt;&gt; BEHANDELTE FLÄCHE &lt;&lt;&lt;</translation>
    </message>
    <message>
        <source>- Arc</source>
        <comment>Auto-imported from RC id=IDS_ARC_CELLIPSE</comment>
        <translation>- Bogen</translation>
    </message>
    <message>
        <source>Area Applied</source>
        <comment>Auto-imported from RC id=IDS_AREAMSG_DN_CGUIDEREALTIMEDIALOG</comment>
        <translation>Behandelte Fläche</translation>
    </message>
    <message>
        <source>Current pattern not supported.</source>
        <comment>Auto-imported from RC id=IDS_BADPATTERN_WARN_CGUIDEREALTIMEDIALOG</comment>
        <translation>Aktuelles Muster wird nicht unterstützt.</translation>
    </message>
    <message>
        <source>BASELINE</source>
        <comment>Auto-imported from RC id=IDS_BASELINE_LTBR_CGUIDEREALTIMEDIALOG</comment>
        <translation>BASISLINIE</translation>
    </message>
    <message>
        <source>Boundary Polygon</source>
        <comment>Auto-imported from RC id=IDS_BOUNDARY_CPOLYGONBOUNDARY</comment>
        <translation>Grenzpolygon</translation>
    </message>
    <message>
        <source>ft</source>
        <comment>Auto-imported from RC id=IDS_CFG_ABBR_FEET</comment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>gal</source>
        <comment>Auto-imported from RC id=IDS_CFG_ABBR_GALLONS</comment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>g</source>
        <comment>Auto-imported from RC id=IDS_CFG_ABBR_GRAMS</comment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>kg</source>
        <comment>Auto-imported from RC id=IDS_CFG_ABBR_KILOGRAMS</comment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>km</source>
        <comment>Auto-imported from RC id=IDS_CFG_ABBR_KILOMETERS</comment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>l</source>
        <comment>Auto-imported from RC id=IDS_CFG_ABBR_LITERS</comment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>m</source>
        <comment>Auto-imported from RC id=IDS_CFG_ABBR_METERS</comment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Mi</source>
        <comment>Auto-imported from RC id=IDS_CFG_ABBR_MILES</comment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>oz</source>
        <comment>Auto-imported from RC id=IDS_CFG_ABBR_OUNCES</comment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>lb</source>
        <comment>Auto-imported from RC id=IDS_CFG_ABBR_POUNDS</comment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>s</source>
        <comment>Auto-imported from RC id=IDS_CFG_ABBR_SECONDS</comment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>ft</source>
        <comment>Auto-imported from RC id=IDS_CFG_AB_FEET</comment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>gal</source>
        <comment>Auto-imported from RC id=IDS_CFG_AB_GALLONS</comment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>g</source>
        <comment>Auto-imported from RC id=IDS_CFG_AB_GRAMS</comment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>kg</source>
        <comment>Auto-imported from RC id=IDS_CFG_AB_KILOGRAMS</comment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>km</source>
        <comment>Auto-imported from RC id=IDS_CFG_AB_KILOMETERS</comment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>l</source>
        <comment>Auto-imported from RC id=IDS_CFG_AB_LITERS</comment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>m</source>
        <comment>Auto-imported from RC id=IDS_CFG_AB_METERS</comment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Mi</source>
        <comment>Auto-imported from RC id=IDS_CFG_AB_MILES</comment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>oz</source>
        <comment>Auto-imported from RC id=IDS_CFG_AB_OUNCES</comment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>lb</source>
        <comment>Auto-imported from RC id=IDS_CFG_AB_POUNDS</comment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>s</source>
        <comment>Auto-imported from RC id=IDS_CFG_AB_SECONDS</comment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>COM1</source>
        <comment>Auto-imported from RC id=IDS_COM1_DN_CCOMPORT</comment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>COM2</source>
        <comment>Auto-imported from RC id=IDS_COM2_DN_CCOMPORT</comment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>COM3</source>
        <comment>Auto-imported from RC id=IDS_COM3_DN_CCOMPORT</comment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>COM4</source>
        <comment>Auto-imported from RC id=IDS_COM4_DN_CCOMPORT</comment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>oz/1000ft</source>
        <comment>Auto-imported from RC id=IDS_DRYOZ_1000FT_CUNITSCALCULATOR</comment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>dryoz/Ac</source>
        <comment>Auto-imported from RC id=IDS_DRYOZ_AC_S_CUNITSCALCULATOR</comment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>E</source>
        <comment>Auto-imported from RC id=IDS_EAST_E_CAGPOINT</comment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Circle</source>
        <comment>Auto-imported from RC id=IDS_ELLIPSE_CELLIPSE</comment>
        <translation>Kreis</translation>
    </message>
    <message>
        <source>Exterior</source>
        <comment>Auto-imported from RC id=IDS_EXTERIOR_CPOLYGONBOUNDARY</comment>
        <translation>Außen</translation>
    </message>
    <message>
        <source>E</source>
        <comment>Auto-imported from RC id=IDS_E_AB_CMAPGRIDVIEW</comment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>E</source>
        <comment>Auto-imported from RC id=IDS_E_CMAPGRIDVIEW</comment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>File name cannot contain any of the following characters:
 / : * ? &quot;&quot;&quot;&quot;&quot;&quot;&quot;&quot; &lt; &gt; |</source>
        <comment>Auto-imported from RC id=IDS_FNAMECANNOTHAVE_BODY_CTOOLSMISC</comment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>File name cannot contain any of the following characters:
 / : * ? &quot;&quot;&quot;&quot;&quot;&quot;&quot;&quot; &lt; &gt; |</source>
        <comment>Auto-imported from RC id=IDS_FNAMECANNOTHAVE_CTOOLSMISC</comment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>File name does not require an extension</source>
        <comment>Auto-imported from RC id=IDS_FNAMENOEXT_BODY_CTOOLSMISC</comment>
        <translation>Der Dateiname braucht keine Endung</translation>
    </message>
    <message>
        <source>File name does not require an extension</source>
        <comment>Auto-imported from RC id=IDS_FNAMENOEXT_CTOOLSMISC</comment>
        <translation>Der Dateiname braucht keine Endung</translation>
    </message>
    <message>
        <source>ft</source>
        <comment>Auto-imported from RC id=IDS_FT_CUNITSCALCULATOR</comment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>ft</source>
        <comment>Auto-imported from RC id=IDS_FT_S_CUNITSCALCULATOR</comment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>FULL</source>
        <comment>Auto-imported from RC id=IDS_FULLFILE_CGUIDEREALTIMEDIALOG</comment>
        <translation>VOLL</translation>
    </message>
    <message>
        <source>FULL</source>
        <comment>Auto-imported from RC id=IDS_FULLFILE_LTBR_CGUIDEREALTIMEDIALOG</comment>
        <translation>VOLL</translation>
    </message>
    <message>
        <source>gal/Ac</source>
        <comment>Auto-imported from RC id=IDS_GAL_AC_CUNITSCALCULATOR</comment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>gal/Ac</source>
        <comment>Auto-imported from RC id=IDS_GAL_AC_S_CUNITSCALCULATOR</comment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>gal/min</source>
        <comment>Auto-imported from RC id=IDS_GAL_MIN_CUNITSCALCULATOR</comment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>gal/min</source>
        <comment>Auto-imported from RC id=IDS_GAL_MIN_S_CUNITSCALCULATOR</comment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>GPS error condition.</source>
        <comment>Auto-imported from RC id=IDS_GPSERROR_STTS_CGUIDEREALTIMEDIALOG</comment>
        <translation>GPS-Fehler.</translation>
    </message>
    <message>
        <source>GPS SLOW</source>
        <comment>Auto-imported from RC id=IDS_GPSSLOW_CGUIDEREALTIMEDIALOG</comment>
        <translation>GPS LANGSAM</translation>
    </message>
    <message>
        <source>GPS SLOW</source>
        <comment>Auto-imported from RC id=IDS_GPSSLOW_LTBR_CGUIDEREALTIMEDIALOG</comment>
        <translation>GPS LANGSAM</translation>
    </message>
    <message>
        <source>Grid</source>
        <comment>Auto-imported from RC id=IDS_GRID_CGRID</comment>
        <translation>Raster</translation>
    </message>
    <message>
        <source>Handgun</source>
        <comment>Auto-imported from RC id=IDS_HANDGUN_CPOLYLINEHANDGUN</comment>
        <translation>Handspritze</translation>
    </message>
    <message>
        <source>&gt;&gt;&gt; HAZARD APPROACHING &lt;&lt;&lt;</source>
        <comment>Auto-imported from RC id=IDS_HAZARDALARM_CGUIDEREALTIMEDIALOG</comment>
        <translation>&gt;&gt;&gt; GEFAHR VORAUS &lt;&lt;&lt;</translation>
    </message>
    <message>
        <source>&gt;&gt;&gt; HAZARD APPROACHING &lt;&lt;&lt;</source>
        <comment>Auto-imported from RC id=IDS_HAZARDALARM_WARN_CGUIDEREALTIMEDIALOG</comment>
        <translation>&gt;&gt;&gt; GEFAHR VORAUS &lt;&lt;&lt;</translation>
    </message>
    <message>
        <source>HAZARD</source>
        <comment>Auto-imported from RC id=IDS_HAZARD_CGUIDEREALTIMEDIALOG</comment>
        <translation>GEFAHR</translation>
    </message>
    <message>
        <source>HAZARD</source>
        <comment>Auto-imported from RC id=IDS_HAZARD_LTBR_CGUIDEREALTIMEDIALOG</comment>
        <translation>GEFAHR</translation>
    </message>
    <message>
        <source>- Hazard</source>
        <comment>Auto-imported from RC id=IDS_HAZ_CAGPOINT</comment>
        <translation>- Gefahr</translation>
    </message>
    <message>
        <source>H 0.0</source>
        <comment>Auto-imported from RC id=IDS_HD0_CGUIDEREALTIMEDIALOG</comment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>H 0.0</source>
        <comment>Auto-imported from RC id=IDS_HD0_LTBR_CGUIDEREALTIMEDIALOG</comment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>H</source>
        <comment>Auto-imported from RC id=IDS_HD_CGUIDEREALTIMEDIALOG</comment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>H</source>
        <comment>Auto-imported from RC id=IDS_HD_LTBR_CGUIDEREALTIMEDIALOG</comment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Heading Error</source>
        <comment>Auto-imported from RC id=IDS_HEADINGMSG_CGUIDEREALTIMEDIALOG</comment>
        <translation>Kursfehler</translation>
    </message>
    <message>
        <source>Heading Error</source>
        <comment>Auto-imported from RC id=IDS_HEADINGMSG_DN_CGUIDEREALTIMEDIALOG</comment>
        <translation>Kursfehler</translation>
    </message>
    <message>
        <source>APPLIED</source>
        <comment>Auto-imported from RC id=IDS_HEADLAND_CGUIDEREALTIMEDIALOG</comment>
        <translation>BEHANDELT</translation>
    </message>
    <message>
        <source>APPLIED</source>
        <comment>Auto-imported from RC id=IDS_HEADLAND_LTBR_CGUIDEREALTIMEDIALOG</comment>
        <translation>BEHANDELT</translation>
    </message>
    <message>
        <source>IMPG/Ac</source>
        <comment>Auto-imported from RC id=IDS_IMPG_AC_CUNITSCALCULATOR</comment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>IMPG/Ac</source>
        <comment>Auto-imported from RC id=IDS_IMPG_AC_S_CUNITSCALCULATOR</comment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Receiver Process Initialized</source>
        <comment>Auto-imported from RC id=IDS_INITIALIZED_CPOSITIONWELL</comment>
        <translation>Empfänger initialisiert</translation>
    </message>
    <message>
        <source>Receiver Process Initialized</source>
        <comment>Auto-imported from RC id=IDS_INITIALIZED_GPSS_CPOSITIONWELL</comment>
        <translation>Empfänger initialisiert</translation>
    </message>
    <message>
        <source>Interior</source>
        <comment>Auto-imported from RC id=IDS_INTERIOR_CPOLYGONBOUNDARY</comment>
        <translation>Innen</translation>
    </message>
    <message>
        <source>in</source>
        <comment>Auto-imported from RC id=IDS_IN_CUNITSCALCULATOR</comment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>kg/Ha</source>
        <comment>Auto-imported from RC id=IDS_KG_HA_S_CUNITSCALCULATOR</comment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>km</source>
        <comment>Auto-imported from RC id=IDS_KM_S_CUNITSCALCULATOR</comment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>1000/Ac</source>
        <comment>Auto-imported from RC id=IDS_K_AC_S_CUNITSCALCULATOR</comment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>1000/Ha</source>
        <comment>Auto-imported from RC id=IDS_K_HA_S_CUNITSCALCULATOR</comment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>MARK A</source>
        <comment>Auto-imported from RC id=IDS_LBMARKA_LTBR_CGUIDEREALTIMEDIALOG</comment>
        <translation>A SETZEN</translation>
    </message>
    <message>
        <source>MARK B</source>
        <comment>Auto-imported from RC id=IDS_LBMARKB_LTBR_CGUIDEREALTIMEDIALOG</comment>
        <translation>B SETZEN</translation>
    </message>
    <message>
        <source>STEEROFF</source>
        <comment>Auto-imported from RC id=IDS_LBSTEEROFF_LTBR_CGUIDEREALTIMEDIALOG</comment>
        <translation>LENK AUS</translation>
    </message>
    <message>
        <source>STEER ON</source>
        <comment>Auto-imported from RC id=IDS_LBSTEERON_LTBR_CGUIDEREALTIMEDIALOG</comment>
        <translation>LENK EIN</translation>
    </message>
    <message>
        <source>lbs/Ac</source>
        <comment>Auto-imported from RC id=IDS_LBS_AC_S_CUNITSCALCULATOR</comment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>guideline</source>
        <comment>Auto-imported from RC id=IDS_LOADGUIDE_DN_CGUIDEREALTIMEDIALOG</comment>
        <translation>Führungslinie</translation>
    </message>
    <message>
        <source>mapping</source>
        <comment>Auto-imported from RC id=IDS_LOADMAP_DN_CGUIDEREALTIMEDIALOG</comment>
        <translation>Kartierung</translation>
    </message>
    <message>
        <source>record</source>
        <comment>Auto-imported from RC id=IDS_LOADRECORD_DN_CGUIDEREALTIMEDIALOG</comment>
        <translation>Aufzeichnung</translation>
    </message>
    <message>
        <source>Lost Communication to Steering Controller</source>
        <comment>Auto-imported from RC id=IDS_LOSTCOMM_WARN_CGUIDEREALTIMEDIALOG</comment>
        <translation>Verbindung zur Lenksteuerung verloren</translation>
    </message>
    <message>
        <source>l/Ha</source>
        <comment>Auto-imported from RC id=IDS_L_HA_S_CUNITSCALCULATOR</comment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>l/min</source>
        <comment>Auto-imported from RC id=IDS_L_MIN_S_CUNITSCALCULATOR</comment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>MAP BND</source>
        <comment>Auto-imported from RC id=IDS_MAPBND_LTBR_CGUIDEREALTIMEDIALOG</comment>
        <translation>KARTE GRZ</translation>
    </message>
    <message>
        <source>- Mark</source>
        <comment>Auto-imported from RC id=IDS_MARK_CPOLYGON</comment>
        <translation>- Markierung</translation>
    </message>
    <message>
        <source>- Mark</source>
        <comment>Auto-imported from RC id=IDS_MARK_CPOLYGONBOUNDARY</comment>
        <translation>- Markierung</translation>
    </message>
    <message>
        <source>- Mark</source>
        <comment>Auto-imported from RC id=IDS_MARK_CPOLYLINE</comment>
        <translation>- Markierung</translation>
    </message>
    <message>
        <source>Speed too HIGH to engage steering</source>
        <comment>Auto-imported from RC id=IDS_MAXENGAGESPEED_WARN_CGUIDEREALTIMEDIALOG</comment>
        <translation>Geschwindigkeit zu HOCH zum Einkuppeln der Lenkung</translation>
    </message>
    <message>
        <source>Too far from Guideline to engage steering</source>
        <comment>Auto-imported from RC id=IDS_MAXENGAGEXTRACK_WARN_CGUIDEREALTIMEDIALOG</comment>
        <translation>Zu weit von der Führungslinie zum Einkuppeln der Lenkung</translation>
    </message>
    <message>
        <source>Maximum Speed Exceeded</source>
        <comment>Auto-imported from RC id=IDS_MAXSPEED_STTS_CGUIDEREALTIMEDIALOG</comment>
        <translation>Höchstgeschwindigkeit überschritten</translation>
    </message>
    <message>
        <source>Maximum Distance Exceeded</source>
        <comment>Auto-imported from RC id=IDS_MAXXTRACK_STTS_CGUIDEREALTIMEDIALOG</comment>
        <translation>Höchstabstand überschritten</translation>
    </message>
    <message>
        <source>Speed too LOW to engage steering</source>
        <comment>Auto-imported from RC id=IDS_MINENGAGESPEED_WARN_CGUIDEREALTIMEDIALOG</comment>
        <translation>Geschwindigkeit zu NIEDRIG zum Einkuppeln der Lenkung</translation>
    </message>
    <message>
        <source>Below Minimum Speed</source>
        <comment>Auto-imported from RC id=IDS_MINSPEED_STTS_CGUIDEREALTIMEDIALOG</comment>
        <translation>Unter Mindestgeschwindigkeit</translation>
    </message>
    <message>
        <source>mi</source>
        <comment>Auto-imported from RC id=IDS_MI_S_CUNITSCALCULATOR</comment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>ml/Ha</source>
        <comment>Auto-imported from RC id=IDS_ML_HA_S_CUNITSCALCULATOR</comment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>m</source>
        <comment>Auto-imported from RC id=IDS_M_S_CUNITSCALCULATOR</comment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>H ???</source>
        <comment>Auto-imported from RC id=IDS_NA_CGUIDEREALTIMEDIALOG</comment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Need AB line to engage steering</source>
        <comment>Auto-imported from RC id=IDS_NOABLINE_WARN_CGUIDEREALTIMEDIALOG</comment>
        <translation>AB-Linie zum Einkuppeln der Lenkung nötig</translation>
    </message>
    <message>
        <source>NO DGPS!</source>
        <comment>Auto-imported from RC id=IDS_NODGPS_LTBR_CGUIDEREALTIMEDIALOG</comment>
        <translation>KEIN DGPS!</translation>
    </message>
    <message>
        <source>NO GPS</source>
        <comment>Auto-imported from RC id=IDS_NOGPS_LTBR_CGUIDEREALTIMEDIALOG</comment>
        <translation>KEIN GPS</translation>
    </message>
    <message>
        <source>No information available.</source>
        <comment>Auto-imported from RC id=IDS_NOINFO_CGEODATA</comment>
        <translation>Keine Informationen verfügbar.</translation>
    </message>
    <message>
        <source>(No Name)</source>
        <comment>Auto-imported from RC id=IDS_NONAME_CAGPOINT</comment>
        <translation>(Kein Name)</translation>
    </message>
    <message>
        <source>(No Name)</source>
        <comment>Auto-imported from RC id=IDS_NONAME_CCIRCLEPIVOT</comment>
        <translation>(Kein Name)</translation>
    </message>
    <message>
        <source>(No Name)</source>
        <comment>Auto-imported from RC id=IDS_NONAME_CELLIPSE</comment>
        <translation>(Kein Name)</translation>
    </message>
    <message>
        <source>(No Name)</source>
        <comment>Auto-imported from RC id=IDS_NONAME_CPOLYGON</comment>
        <translation>(Kein Name)</translation>
    </message>
    <message>
        <source>(No Name)</source>
        <comment>Auto-imported from RC id=IDS_NONAME_CPOLYGONBOUNDARY</comment>
        <translation>(Kein Name)</translation>
    </message>
    <message>
        <source>(No Name)</source>
        <comment>Auto-imported from RC id=IDS_NONAME_CPOLYLINE</comment>
        <translation>(Kein Name)</translation>
    </message>
    <message>
        <source>(No Name)</source>
        <comment>Auto-imported from RC id=IDS_NONAME_CSPANENDG</comment>
        <translation>(Kein Name)</translation>
    </message>
    <message>
        <source>(No Name)</source>
        <comment>Auto-imported from RC id=IDS_NONAME_CSPANOVER</comment>
        <translation>(Kein Name)</translation>
    </message>
    <message>
        <source>(No Name)</source>
        <comment>Auto-imported from RC id=IDS_NONAME_CSPANPIVOT</comment>
        <translation>(Kein Name)</translation>
    </message>
    <message>
        <source>None</source>
        <comment>Auto-imported from RC id=IDS_NONE_CPIVOTMODEL</comment>
        <translation>Keine</translation>
    </message>
    <message>
        <source>N</source>
        <comment>Auto-imported from RC id=IDS_NORTH_N_CAGPOINT</comment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>- Note</source>
        <comment>Auto-imported from RC id=IDS_NOTE_CAGPOINT</comment>
        <translation>- Notiz</translation>
    </message>
    <message>
        <source>#/Ac</source>
        <comment>Auto-imported from RC id=IDS_NUM_AC_S_CUNITSCALCULATOR</comment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>#/Ha</source>
        <comment>Auto-imported from RC id=IDS_NUM_HA_S_CUNITSCALCULATOR</comment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>N</source>
        <comment>Auto-imported from RC id=IDS_N_AB_CMAPGRIDVIEW</comment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Outside Curved AB Boundary</source>
        <comment>Auto-imported from RC id=IDS_OUTSIDEABBOUNDARY_WARN_CGUIDEREALTIMEDIALOG</comment>
        <translation>Außerhalb der Grenze der gekrümmten AB-Linie</translation>
    </message>
    <message>
        <source>Outside Field Boundary</source>
        <comment>Auto-imported from RC id=IDS_OUTSIDEBOUNDARY_WARN_CGUIDEREALTIMEDIALOG</comment>
        <translation>Außerhalb der Feldgrenze</translation>
    </message>
    <message>
        <source>oz/Ac</source>
        <comment>Auto-imported from RC id=IDS_OZ_AC_S_CUNITSCALCULATOR</comment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>P1 Rate</source>
        <comment>Auto-imported from RC id=IDS_P1MSG_DN_CGUIDEREALTIMEDIALOG</comment>
        <translation>P1 Rate</translation>
    </message>
    <message>
        <source>P2 Rate</source>
        <comment>Auto-imported from RC id=IDS_P2MSG_DN_CGUIDEREALTIMEDIALOG</comment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>P3 Rate</source>
        <comment>Auto-imported from RC id=IDS_P3MSG_DN_CGUIDEREALTIMEDIALOG</comment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>P4 Rate</source>
        <comment>Auto-imported from RC id=IDS_P4MSG_DN_CGUIDEREALTIMEDIALOG</comment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>E</source>
        <comment>Auto-imported from RC id=IDS_PARITYE_AB_CCOMPORT</comment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>M</source>
        <comment>Auto-imported from RC id=IDS_PARITYM_AB_CCOMPORT</comment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>N</source>
        <comment>Auto-imported from RC id=IDS_PARITYN_AB_CCOMPORT</comment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>O</source>
        <comment>Auto-imported from RC id=IDS_PARITYO_AB_CCOMPORT</comment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>S</source>
        <comment>Auto-imported from RC id=IDS_PARITYS_AB_CCOMPORT</comment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>- Pie</source>
        <comment>Auto-imported from RC id=IDS_PIE_CELLIPSE</comment>
        <translation>- Sektor</translation>
    </message>
    <message>
        <source>Pivot</source>
        <comment>Auto-imported from RC id=IDS_PIVOT_CCIRCLEPIVOT</comment>
        <translation>Kreisberegnung</translation>
    </message>
    <message>
        <source>Object: Guidecircle Point
Name: A</source>
        <comment>Auto-imported from RC id=IDS_POINTA_CGUIDECIRCLE</comment>
        <translation>Objekt: Führungskreispunkt
Name: A</translation>
    </message>
    <message>
        <source>Object: Guideline Point
Name: A</source>
        <comment>Auto-imported from RC id=IDS_POINTA_CGUIDELINE</comment>
        <translation>Objekt: Führungslinienpunkt
Name: A</translation>
    </message>
    <message>
        <source>Object: Guidecircle Point
Name: B</source>
        <comment>Auto-imported from RC id=IDS_POINTB_CGUIDECIRCLE</comment>
        <translation>Objekt: Führungskreispunkt
Name: B</translation>
    </message>
    <message>
        <source>Object: Guideline Point
Name: B</source>
        <comment>Auto-imported from RC id=IDS_POINTB_CGUIDELINE</comment>
        <translation>Objekt: Führungslinienpunkt
Name: B</translation>
    </message>
    <message>
        <source>Point</source>
        <comment>Auto-imported from RC id=IDS_POINT_CAGPOINT</comment>
        <translation>Punkt</translation>
    </message>
    <message>
        <source>Polygon</source>
        <comment>Auto-imported from RC id=IDS_POLYGON_CPOLYGON</comment>
        <translation>Polygon</translation>
    </message>
    <message>
        <source>Polyline</source>
        <comment>Auto-imported from RC id=IDS_POLYLINE_CPOLYLINE</comment>
        <translation>Linienzug</translation>
    </message>
    <message>
        <source>Seat switch or steering wheel sensor.</source>
        <comment>Auto-imported from RC id=IDS_RESETREQD_WARN_CGUIDEREALTIMEDIALOG</comment>
        <translation>Sitzschalter oder Lenkradsensor.</translation>
    </message>
    <message>
        <source>seed/Ac</source>
        <comment>Auto-imported from RC id=IDS_SEED_AC_S_CUNITSCALCULATOR</comment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>seed/Ha</source>
        <comment>Auto-imported from RC id=IDS_SEED_HA_S_CUNITSCALCULATOR</comment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>S</source>
        <comment>Auto-imported from RC id=IDS_SOUTH_S_CAGPOINT</comment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>EndGun</source>
        <comment>Auto-imported from RC id=IDS_SPAN_CSPANENDG</comment>
        <translation>Endregner</translation>
    </message>
    <message>
        <source>Overhang</source>
        <comment>Auto-imported from RC id=IDS_SPAN_CSPANOVER</comment>
        <translation>Überhang</translation>
    </message>
    <message>
        <source>Span</source>
        <comment>Auto-imported from RC id=IDS_SPAN_CSPANPIVOT</comment>
        <translation>Feld</translation>
    </message>
    <message>
        <source>Ground Speed</source>
        <comment>Auto-imported from RC id=IDS_SPEEDMSG_DN_CGUIDEREALTIMEDIALOG</comment>
        <translation>Geschwindigkeit</translation>
    </message>
    <message>
        <source>ALERT: Steering Disengaged!</source>
        <comment>Auto-imported from RC id=IDS_STEEROFF_STTS_CGUIDEREALTIMEDIALOG</comment>
        <translation>ACHTUNG: Lenkung ausgekuppelt!</translation>
    </message>
    <message>
        <source>- Stream</source>
        <comment>Auto-imported from RC id=IDS_STREAM_CPOLYGON</comment>
        <translation>- Strom</translation>
    </message>
    <message>
        <source>- Stream</source>
        <comment>Auto-imported from RC id=IDS_STREAM_CPOLYGONBOUNDARY</comment>
        <translation>- Strom</translation>
    </message>
    <message>
        <source>- Stream</source>
        <comment>Auto-imported from RC id=IDS_STREAM_CPOLYLINE</comment>
        <translation>- Strom</translation>
    </message>
    <message>
        <source>Swath #</source>
        <comment>Auto-imported from RC id=IDS_SWATHMSG_DN_CGUIDEREALTIMEDIALOG</comment>
        <translation>Spur #</translation>
    </message>
    <message>
        <source>S</source>
        <comment>Auto-imported from RC id=IDS_S_AB_CMAPGRIDVIEW</comment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Text Object</source>
        <comment>Auto-imported from RC id=IDS_TEXTOBJ_CGEODATATEXT</comment>
        <translation>Textobjekt</translation>
    </message>
    <message>
        <source>tons/Ac</source>
        <comment>Auto-imported from RC id=IDS_TONS_AC_S_CUNITSCALCULATOR</comment>
        <translation>t/Ac</translation>
    </message>
    <message>
        <source>tons/Ha</source>
        <comment>Auto-imported from RC id=IDS_TONS_HA_S_CUNITSCALCULATOR</comment>
        <translation>t/ha</translation>
    </message>
    <message>
        <source>Weather Log</source>
        <comment>Auto-imported from RC id=IDS_TYPE_DN_CPOINTWEATHER</comment>
        <translation>Wetterprotokoll</translation>
    </message>
    <message>
        <source>(Uncorrected)</source>
        <comment>Auto-imported from RC id=IDS_UNCORRECTED_CPOLYLINEHANDGUN</comment>
        <translation>(Unkorrigiert)</translation>
    </message>
    <message>
        <source>(Uncorrected)</source>
        <comment>Auto-imported from RC id=IDS_UNCOR_CAGPOINT</comment>
        <translation>(Unkorrigiert)</translation>
    </message>
    <message>
        <source>(Uncorrected)</source>
        <comment>Auto-imported from RC id=IDS_UNC_CPOLYLINE</comment>
        <translation>(Unkorrigiert)</translation>
    </message>
    <message>
        <source>units</source>
        <comment>Auto-imported from RC id=IDS_UNITS_S_CUNITSCALCULATOR</comment>
        <translation>Einheiten</translation>
    </message>
    <message>
        <source>Unknown</source>
        <comment>Auto-imported from RC id=IDS_UNKNOWN_CPOLYLINERECORD</comment>
        <translation>Unbekannt</translation>
    </message>
    <message>
        <source>Unknown</source>
        <comment>Auto-imported from RC id=IDS_UNKNOWN_CRECORDOBJECTSET</comment>
        <translation>Unbekannt</translation>
    </message>
    <message>
        <source>Weather</source>
        <comment>Auto-imported from RC id=IDS_WEATHER_DN_CPOINTWEATHER</comment>
        <translation>Wetter</translation>
    </message>
    <message>
        <source>W</source>
        <comment>Auto-imported from RC id=IDS_WEST_W_CAGPOINT</comment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>W</source>
        <comment>Auto-imported from RC id=IDS_W_AB_CMAPGRIDVIEW</comment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>W</source>
        <comment>Auto-imported from RC id=IDS_W_CMAPGRIDVIEW</comment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>X-Track</source>
        <comment>Auto-imported from RC id=IDS_XTRACKMSG_DN_CGUIDEREALTIMEDIALOG</comment>
        <translation>Querabweichung</translation>
    </message>
</context>
</TS>
