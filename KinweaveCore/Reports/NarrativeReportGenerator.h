#pragma once

#include "KinweaveCore/Reports/PersonRecordReportGenerator.h"

#include <QList>

class LocalizationManager;
class ManagedObject;

namespace NarrativeReportKeys {
inline constexpr char ShowParentsOption[] = "showParents";
inline constexpr char ShowFamiliesOption[] = "showFamilies";
inline constexpr char ShowNotesOption[] = "showNotes";
} // namespace NarrativeReportKeys

// The life story of one person as running text in the report's language: names, birth, baptism
// and parents, the life's events, occupations and residences in the order of their dates, each
// partnership with its marriage, children and divorce, then death and burial and the person's notes.
// A language without sentences of its own tells the story in English. The people named open their
// editors when clicked; the same story is offered as plain text for reading aloud and slideshows.
class NarrativeReportGenerator : public PersonRecordReportGenerator
{
    Q_OBJECT
    // The options, so that a pane shows the generator's own values until the user sets them.
    Q_PROPERTY(bool showParents READ showParents WRITE setShowParents)
    Q_PROPERTY(bool showFamilies READ showFamilies WRITE setShowFamilies)
    Q_PROPERTY(bool showNotes READ showNotes WRITE setShowNotes)
public:
    static constexpr char reportNameKey[] = "_Output_NarrativeReport_Name";
    static constexpr char reportMaskIconName[] = "NarrativeReportMaskIcon";

    explicit NarrativeReportGenerator(ManagedObjectContext *context, QObject *parent = nullptr);

    QString reportName() const override;
    void configureWithOptionsController(BaseOptionsController *controller) override;
    void setPerson(Person *person) override { m_person = person; }
    Person *person() const { return m_person; }
    bool canGenerate(Message *error) const override;

    bool showParents() const { return m_showParents; }
    void setShowParents(bool show) { m_showParents = show; }
    bool showFamilies() const { return m_showFamilies; }
    void setShowFamilies(bool show) { m_showFamilies = show; }
    bool showNotes() const { return m_showNotes; }
    void setShowNotes(bool show) { m_showNotes = show; }

    // The story as plain text, its paragraphs separated by empty lines; empty without a person.
    QString generateNarrativeString();

    // A piece of the story: text, and the record it names (which the report links).
    struct Segment
    {
        QString text;
        const ManagedObject *object = nullptr;
        bool operator==(const Segment &other) const = default;
    };
    using Paragraph = QList<Segment>;
    // The story's paragraphs; none without a person.
    QList<Paragraph> narrativeParagraphs() const;

protected:
    ReportElementList buildReportElements(Message *error) override;

private:
    class Writer;

    Person *m_person = nullptr;
    bool m_showParents = true;
    bool m_showFamilies = true;
    bool m_showNotes = true;
};
