<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en" sourcelanguage="en">
<context>
    <name>ResearchAssistantPane</name>
    <message>
        <source>_ResearchAssistantPaneName</source>
        <translation>Research Assistant</translation>
    </message>
    <message>
        <source>_ResearchAssistantPane_SelectPersonButton</source>
        <translation>Person</translation>
    </message>
    <message>
        <source>_ResearchAssistantPane_SelectPersonTooltip</source>
        <translation>Ask only about one person</translation>
    </message>
    <message>
        <source>ResearchAssistantPane_QuestionName</source>
        <translation>Question</translation>
    </message>
    <message>
        <source>ResearchAssistantPane_QuestionListName</source>
        <translation>Questions</translation>
    </message>
    <message>
        <source>ResearchAssistantPane_ContextName</source>
        <translation>Context</translation>
    </message>
    <message>
        <source>_UseAllObjectsButton</source>
        <translation>Ask About Everybody</translation>
    </message>
    <message>
        <source>_NoMoreQuestions</source>
        <translation>There are no more questions.</translation>
    </message>
    <message>
        <source>_NoMoreQuestionsForPerson</source>
        <translation>There are no more questions about this person.</translation>
    </message>
    <message>
        <source>_ResearchAssistantPane_QuestionList_IgnoreObjectForFurtherQuestionsMenuItem</source>
        <translation>Ask Nothing More About This Record</translation>
    </message>
    <message>
        <source>_ResearchAssistantPane_QuestionList_IgnoreThisQuestionMenuItem</source>
        <translation>Do Not Ask This Question Again</translation>
    </message>
    <message>
        <source>_SelectPlaceButtonName</source>
        <translation>Choose a Place of the Database…</translation>
    </message>
    <message>
        <source>_SelectSourceButtonName</source>
        <translation>Choose a Source of the Database…</translation>
    </message>
    <message>
        <source>_IgnorePersonOption</source>
        <translation>Ask Nothing More About This Person</translation>
    </message>
    <message>
        <source>_IgnoreFamilyOption</source>
        <translation>Ask Nothing More About This Family</translation>
    </message>
    <message>
        <source>_IgnoreOtherObjectOption</source>
        <translation>Ask Nothing More About This Record</translation>
    </message>
    <message>
        <source>_EditPersonOption</source>
        <translation>Edit Person…</translation>
    </message>
    <message>
        <source>_EditFamilyOption</source>
        <translation>Edit Family…</translation>
    </message>
    <message>
        <source>_EditOtherObjectOption</source>
        <translation>Edit Record…</translation>
    </message>
    <message>
        <source>_ResearchAssistantOptions_QuestionKinds</source>
        <translation>Ask these questions:</translation>
    </message>
    <message>
        <source>_ResearchAssistantOptions_ResetAllQuestions</source>
        <translation>Ask All Answered Questions Again</translation>
    </message>
    <message>
        <source>_ResearchAssistantOptions_ResetAllLaterQuestions</source>
        <translation>Ask Postponed Questions Now</translation>
    </message>
</context>
</TS>
