<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en" sourcelanguage="en">
<context>
    <name>CorePlausibility</name>
    <message>
        <source>_Plausibility_UnnamedPerson</source>
        <translation>(no name)</translation>
    </message>
    <message>
        <source>_PlausibilityCheck_DeathBeforeBirth</source>
        <translation>Death before birth</translation>
    </message>
    <message>
        <source>_Plausibility_DeathBeforeBirth</source>
        <translation>%1 died (%2) before being born (%3).</translation>
    </message>
    <message>
        <source>_PlausibilityCheck_EventBeforeBirth</source>
        <translation>Event before birth</translation>
    </message>
    <message>
        <source>_Plausibility_EventBeforeBirth</source>
        <translation>The event “%1” of %2 (%3) lies before the birth (%4).</translation>
    </message>
    <message>
        <source>_PlausibilityCheck_MaximumAge</source>
        <translation>Age above the highest age</translation>
    </message>
    <message>
        <source>_Plausibility_MaximumAge</source>
        <translation>%1 lived more than %2 years (born %3, died %4).</translation>
    </message>
    <message>
        <source>_PlausibilityCheck_ParentTooYoung</source>
        <translation>Parent too young</translation>
    </message>
    <message>
        <source>_Plausibility_ParentBornAfterChild</source>
        <translation>The parent %1 was born (%2) after the child %3 (born %4).</translation>
    </message>
    <message>
        <source>_Plausibility_ParentTooYoung</source>
        <translation>%1 was born (%2) before the parent %3 (born %4) was %5 years old.</translation>
    </message>
    <message>
        <source>_PlausibilityCheck_MotherTooOld</source>
        <translation>Mother too old</translation>
    </message>
    <message>
        <source>_Plausibility_MotherTooOld</source>
        <translation>%1 was born (%2) when the mother %3 (born %4) was older than %5 years.</translation>
    </message>
    <message>
        <source>_PlausibilityCheck_ChildBornAfterMotherDeath</source>
        <translation>Child born after the mother's death</translation>
    </message>
    <message>
        <source>_Plausibility_ChildBornAfterMotherDeath</source>
        <translation>%1 was born (%2) after the death of the mother %3 (%4).</translation>
    </message>
    <message>
        <source>_PlausibilityCheck_ChildBornAfterFatherDeath</source>
        <translation>Child born long after the father's death</translation>
    </message>
    <message>
        <source>_Plausibility_ChildBornAfterFatherDeath</source>
        <translation>%1 was born (%2) more than ten months after the death of the father %3 (%4).</translation>
    </message>
    <message>
        <source>_PlausibilityCheck_PartnerTooYoung</source>
        <translation>Partner too young for a family event</translation>
    </message>
    <message>
        <source>_Plausibility_PartnerTooYoung</source>
        <translation>%1 was younger than %2 years at the event “%3” (%4).</translation>
    </message>
</context>
</TS>
