<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en" sourcelanguage="en">
<context>
    <name>CoreQuiz</name>
    <message>
        <source>_Quiz_WhoIsTheFather</source>
        <translation>Who is the father of %1?</translation>
    </message>
    <message>
        <source>_Quiz_WhoIsTheMother</source>
        <translation>Who is the mother of %1?</translation>
    </message>
    <message>
        <source>_Quiz_WhoIsThePartner</source>
        <translation>Who was a partner of %1?</translation>
    </message>
    <message>
        <source>_Quiz_BirthYear</source>
        <translation>In which year was %1 born?</translation>
    </message>
    <message>
        <source>_Quiz_BirthPlace</source>
        <translation>Where was %1 born?</translation>
    </message>
    <message>
        <source>_Quiz_NumberOfChildren</source>
        <translation>How many children did %1 have?</translation>
    </message>
</context>
</TS>
