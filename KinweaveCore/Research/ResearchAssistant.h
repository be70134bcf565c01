#pragma once

// The research assistant: questions about a database's records that point the user to gaps.
// So far it only registers its settings; the questions follow with the research features.
class ResearchAssistant
{
public:
    ResearchAssistant() = delete;

    // How many questions one batch holds.
    static constexpr char questionBatchSizeKey[] = "ResearchAssistantQuestionBatchSize";
    // After how many days a question the user put off with "later" is asked again.
    static constexpr char laterTimeoutDaysKey[] = "ResearchAssistantLaterTimeoutDays";

    // Writes the assistant's settings: with overwrite over every value, otherwise only where a
    // setting has no value yet.
    static void setStandardPreferences(bool overwrite);
};
