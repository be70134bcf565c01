<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en" sourcelanguage="en">
<context>
    <name>CoreResearchAssistant</name>
    <message>
        <source>_ResearchAssistant_SaveAnswerButton</source>
        <translation>Save</translation>
    </message>
    <message>
        <source>_ResearchAssistant_LaterButton</source>
        <translation>Ask Me Later</translation>
    </message>
    <message>
        <source>_ResearchAssistant_DontKnowButton</source>
        <translation>I Don’t Know</translation>
    </message>
    <message>
        <source>_ResearchAssistant_NoDateReason</source>
        <translation>Please enter a date.</translation>
    </message>
    <message>
        <source>_ResearchAssistant_UnreadableDateReason</source>
        <translation>“%1” is not a date that can be read. Please enter a date such as “12 March 1850”, “1850” or “ABT 1850”.</translation>
    </message>
    <message>
        <source>_ResearchAssistant_ObjectGoneReason</source>
        <translation>The record of this question no longer exists.</translation>
    </message>
    <message>
        <source>_ResearchAssistant_UndoActionName</source>
        <translation>Research Assistant Answer</translation>
    </message>
    <message>
        <source>_ResearchAssistant_UnnamedPerson</source>
        <translation>an unnamed person</translation>
    </message>
    <message>
        <source>_ResearchAssistant_UnnamedFamily</source>
        <translation>an unnamed family</translation>
    </message>
    <message>
        <source>_ResearchAssistant_GenderQuestionName</source>
        <translation>Unknown gender</translation>
    </message>
    <message>
        <source>_ResearchAssistant_GenderQuestion</source>
        <translation>Is %1 male or female?</translation>
    </message>
    <message>
        <source>_ResearchAssistant_GenderLabel</source>
        <translation>Gender:</translation>
    </message>
    <message>
        <source>_ResearchAssistant_ChooseGenderReason</source>
        <translation>Please choose male or female, or click “I Don’t Know”.</translation>
    </message>
    <message>
        <source>_ResearchAssistant_BirthDateQuestionName</source>
        <translation>Missing birth date</translation>
    </message>
    <message>
        <source>_ResearchAssistant_BirthDateQuestion</source>
        <translation>When was %1 born?</translation>
    </message>
    <message>
        <source>_ResearchAssistant_BirthDateLabel</source>
        <translation>Birth date:</translation>
    </message>
    <message>
        <source>_ResearchAssistant_DeathDateQuestionName</source>
        <translation>Missing death date</translation>
    </message>
    <message>
        <source>_ResearchAssistant_DeathDateQuestion</source>
        <translation>%1 has died. When did %1 die?</translation>
    </message>
    <message>
        <source>_ResearchAssistant_DeathDateLabel</source>
        <translation>Death date:</translation>
    </message>
    <message>
        <source>_ResearchAssistant_BirthPlaceQuestionName</source>
        <translation>Missing birth place</translation>
    </message>
    <message>
        <source>_ResearchAssistant_BirthPlaceQuestion</source>
        <translation>Where was %1 born?</translation>
    </message>
    <message>
        <source>_ResearchAssistant_PlaceLabel</source>
        <translation>Place:</translation>
    </message>
    <message>
        <source>_ResearchAssistant_CountyLabel</source>
        <translation>County:</translation>
    </message>
    <message>
        <source>_ResearchAssistant_StateLabel</source>
        <translation>State:</translation>
    </message>
    <message>
        <source>_ResearchAssistant_CountryLabel</source>
        <translation>Country:</translation>
    </message>
    <message>
        <source>_ResearchAssistant_NoPlaceReason</source>
        <translation>Please enter the place or choose one of the database.</translation>
    </message>
    <message>
        <source>_ResearchAssistant_StillLivingQuestionName</source>
        <translation>Possibly living for too long</translation>
    </message>
    <message>
        <source>_ResearchAssistant_StillLivingQuestion</source>
        <translation>%1 was born %2, more than 110 years ago, and nothing says that %1 has died. Is %1 still living?</translation>
    </message>
    <message>
        <source>_ResearchAssistant_DeceasedButton</source>
        <translation>No, Deceased</translation>
    </message>
    <message>
        <source>_ResearchAssistant_StillLivingButton</source>
        <translation>Yes, Still Living</translation>
    </message>
    <message>
        <source>_ResearchAssistant_MissingSourceQuestionName</source>
        <translation>Events and facts without a source</translation>
    </message>
    <message>
        <source>_ResearchAssistant_MissingSourceQuestion</source>
        <translation>Which source tells of “%1” of %2?</translation>
    </message>
    <message>
        <source>_ResearchAssistant_SourceTitleLabel</source>
        <translation>Source title:</translation>
    </message>
    <message>
        <source>_ResearchAssistant_SourceDateLabel</source>
        <translation>Source date:</translation>
    </message>
    <message>
        <source>_ResearchAssistant_NoSourceReason</source>
        <translation>Please enter the title of a new source or choose a source of the database.</translation>
    </message>
    <message>
        <source>_ResearchAssistant_MarriageDateQuestionName</source>
        <translation>Missing marriage date</translation>
    </message>
    <message>
        <source>_ResearchAssistant_MarriageDateQuestion</source>
        <translation>When did %1 marry?</translation>
    </message>
    <message>
        <source>_ResearchAssistant_MarriageDateLabel</source>
        <translation>Marriage date:</translation>
    </message>
    <message>
        <source>_ResearchAssistant_ContradictingDatesQuestionName</source>
        <translation>Contradicting dates</translation>
    </message>
    <message>
        <source>_ResearchAssistant_DeathBeforeBirthQuestion</source>
        <translation>%1 died before being born. Which date is wrong?</translation>
    </message>
    <message>
        <source>_ResearchAssistant_MotherAgeQuestion</source>
        <translation>%1 was %3 years old at the birth of %2. Are the dates right?</translation>
    </message>
    <message>
        <source>_ResearchAssistant_MotherBirthDateLabel</source>
        <translation>Mother’s birth date:</translation>
    </message>
    <message>
        <source>_ResearchAssistant_ChildBirthDateLabel</source>
        <translation>Child’s birth date:</translation>
    </message>
    <message>
        <source>_ResearchAssistant_DatesAreRightButton</source>
        <translation>The Dates Are Right</translation>
    </message>
    <message>
        <source>_ResearchAssistant_DatesStillContradictReason</source>
        <translation>The dates still contradict each other. Correct them, or click “The Dates Are Right”.</translation>
    </message>
</context>
</TS>
