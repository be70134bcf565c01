<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en">
<context>
    <name>CoreEventStrings</name>
    <message>
        <source>_PersonEvent_Birth</source>
        <translation>Birth</translation>
    </message>
    <message>
        <source>_PersonEvent_Christening</source>
        <translation>Christening</translation>
    </message>
    <message>
        <source>_PersonEvent_Baptism</source>
        <translation>Baptism</translation>
    </message>
    <message>
        <source>_PersonEvent_Blessing</source>
        <translation>Blessing</translation>
    </message>
    <message>
        <source>_PersonEvent_Adoption</source>
        <translation>Adoption</translation>
    </message>
    <message>
        <source>_PersonEvent_BarMitzvah</source>
        <translation>Bar Mitzvah</translation>
    </message>
    <message>
        <source>_PersonEvent_BasMitzvah</source>
        <translation>Bat Mitzvah</translation>
    </message>
    <message>
        <source>_PersonEvent_FirstCommunion</source>
        <translation>First Communion</translation>
    </message>
    <message>
        <source>_PersonEvent_Confirmation</source>
        <translation>Confirmation</translation>
    </message>
    <message>
        <source>_PersonEvent_AdultChristening</source>
        <translation>Adult Christening</translation>
    </message>
    <message>
        <source>_PersonEvent_Graduation</source>
        <translation>Graduation</translation>
    </message>
    <message>
        <source>_PersonEvent_MilitaryService</source>
        <translation>Military Service</translation>
    </message>
    <message>
        <source>_PersonEvent_Ordination</source>
        <translation>Ordination</translation>
    </message>
    <message>
        <source>_PersonEvent_Emigration</source>
        <translation>Emigration</translation>
    </message>
    <message>
        <source>_PersonEvent_Immigration</source>
        <translation>Immigration</translation>
    </message>
    <message>
        <source>_PersonEvent_Naturalization</source>
        <translation>Naturalization</translation>
    </message>
    <message>
        <source>_PersonEvent_Residence</source>
        <translation>Residence</translation>
    </message>
    <message>
        <source>_PersonEvent_Census</source>
        <translation>Census</translation>
    </message>
    <message>
        <source>_PersonEvent_Retirement</source>
        <translation>Retirement</translation>
    </message>
    <message>
        <source>_PersonEvent_Will</source>
        <translation>Will</translation>
    </message>
    <message>
        <source>_PersonEvent_Death</source>
        <translation>Death</translation>
    </message>
    <message>
        <source>_PersonEvent_Burial</source>
        <translation>Burial</translation>
    </message>
    <message>
        <source>_PersonEvent_Cremation</source>
        <translation>Cremation</translation>
    </message>
    <message>
        <source>_PersonEvent_Probate</source>
        <translation>Probate</translation>
    </message>
    <message>
        <source>_PersonEvent_Event</source>
        <translation>Event</translation>
    </message>
    <message>
        <source>_PersonEvent_LDSBaptism</source>
        <translation>LDS Baptism</translation>
    </message>
    <message>
        <source>_PersonEvent_LDSConfirmation</source>
        <translation>LDS Confirmation</translation>
    </message>
    <message>
        <source>_PersonEvent_LDSInitiatory</source>
        <translation>LDS Initiatory</translation>
    </message>
    <message>
        <source>_PersonEvent_LDSEndowment</source>
        <translation>LDS Endowment</translation>
    </message>
    <message>
        <source>_PersonEvent_LDSSealingToParents</source>
        <translation>LDS Sealing to Parents</translation>
    </message>
    <message>
        <source>_FamilyEvent_Engagement</source>
        <translation>Engagement</translation>
    </message>
    <message>
        <source>_FamilyEvent_MarriageBanns</source>
        <translation>Marriage Banns</translation>
    </message>
    <message>
        <source>_FamilyEvent_MarriageContract</source>
        <translation>Marriage Contract</translation>
    </message>
    <message>
        <source>_FamilyEvent_MarriageLicense</source>
        <translation>Marriage License</translation>
    </message>
    <message>
        <source>_FamilyEvent_MarriageSettlement</source>
        <translation>Marriage Settlement</translation>
    </message>
    <message>
        <source>_FamilyEvent_Marriage</source>
        <translation>Marriage</translation>
    </message>
    <message>
        <source>_FamilyEvent_Residence</source>
        <translation>Residence</translation>
    </message>
    <message>
        <source>_FamilyEvent_Census</source>
        <translation>Census</translation>
    </message>
    <message>
        <source>_FamilyEvent_DivorceFiled</source>
        <translation>Divorce Filed</translation>
    </message>
    <message>
        <source>_FamilyEvent_Divorce</source>
        <translation>Divorce</translation>
    </message>
    <message>
        <source>_FamilyEvent_Annulment</source>
        <translation>Annulment</translation>
    </message>
    <message>
        <source>_FamilyEvent_Event</source>
        <translation>Event</translation>
    </message>
    <message>
        <source>_FamilyEvent_LDSSealingToSpouse</source>
        <translation>LDS Sealing to Spouse</translation>
    </message>
    <message>
        <source>_PersonFact_Occupation</source>
        <translation>Occupation</translation>
    </message>
    <message>
        <source>_PersonFact_Education</source>
        <translation>Education</translation>
    </message>
    <message>
        <source>_PersonFact_Religion</source>
        <translation>Religion</translation>
    </message>
    <message>
        <source>_PersonFact_Title</source>
        <translation>Title</translation>
    </message>
    <message>
        <source>_PersonFact_Nationality</source>
        <translation>Nationality</translation>
    </message>
    <message>
        <source>_PersonFact_Caste</source>
        <translation>Caste</translation>
    </message>
    <message>
        <source>_PersonFact_PhysicalDescription</source>
        <translation>Physical Description</translation>
    </message>
    <message>
        <source>_PersonFact_NationalIdNumber</source>
        <translation>National ID Number</translation>
    </message>
    <message>
        <source>_PersonFact_SocialSecurityNumber</source>
        <translation>Social Security Number</translation>
    </message>
    <message>
        <source>_PersonFact_NumberOfChildren</source>
        <translation>Number of Children</translation>
    </message>
    <message>
        <source>_PersonFact_NumberOfMarriages</source>
        <translation>Number of Marriages</translation>
    </message>
    <message>
        <source>_PersonFact_Property</source>
        <translation>Property</translation>
    </message>
    <message>
        <source>_PersonFact_Fact</source>
        <translation>Fact</translation>
    </message>
    <message>
        <source>_FamilyEvent_NumberOfChildren</source>
        <translation>Number of Children</translation>
    </message>
</context>
</TS>
