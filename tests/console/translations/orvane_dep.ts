<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de_DE">
<dependencies>
<dependency catalog="../orvane_fr"/>
</dependencies>
<context>
    <name>CLanguageManager</name>
    <message>
        <source>English</source>
        <translation>Abhängig</translation>
    </message>
    <message>
        <source>Language</source>
        <translation>Sprache</translation>
    </message>
</context>
</TS>
