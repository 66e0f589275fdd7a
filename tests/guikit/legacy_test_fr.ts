<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="fr_FR">
<context>
    <name>QObject</name>
    <message>
        <source>Febuary</source>
        <comment>Auto-imported from RC id=IDSF_FEBUARY_CUNITSCALCULATOR</comment>
        <translation>Février</translation>
    </message>
</context>
</TS>
