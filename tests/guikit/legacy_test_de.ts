<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de_DE">
<context>
    <name>QObject</name>
    <message>
        <source>Febuary</source>
        <comment>Auto-imported from RC id=IDSF_FEBUARY_CUNITSCALCULATOR</comment>
        <translation>Februar</translation>
    </message>
    <message>
        <source>(No Name)</source>
        <comment>Auto-imported from RC id=IDS_NONAME_CPOLYGON</comment>
        <translation>(Kein Name)</translation>
    </message>
    <message>
        <source>(No Name)</source>
        <comment>Auto-imported from RC id=IDS_NONAME_CAGPOINT</comment>
        <translation>(ohne Namen)</translation>
    </message>
    <message>
        <source>March</source>
        <comment>Auto-imported from RC id=IDSF_MARCH_CUNITSCALCULATOR</comment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>East: %.2lf</source>
        <comment>Auto-imported from RC id=IDSF_EAST_CAGPOINT</comment>
        <translation>%s %s %n</translation>
    </message>
    <message>
        <source>Febuary</source>
        <comment>another comment</comment>
        <translation>Falsch</translation>
    </message>
</context>
</TS>
