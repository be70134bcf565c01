#pragma once

#include "KinweaveCore/Reports/PersonRecordReportGenerator.h"

class Event;
class ReportElementsBuilder;

// The report of one person: the names, the events of the types chosen, the facts, the parents, the
// partners with their families' events and children, the notes and the numbered list of the sources
// cited. Every name, event, fact and source opens its editor when clicked.
class PersonReportGenerator : public PersonRecordReportGenerator
{
    Q_OBJECT
    Q_PROPERTY(
        QStringList enabledHistoryCategories READ enabledHistoryCategories WRITE setEnabledHistoryCategories)
public:
    static constexpr char reportNameKey[] = "_Output_PersonReport_Name";
    static constexpr char reportMaskIconName[] = "PersonReportMaskIcon";

    explicit PersonReportGenerator(ManagedObjectContext *context, QObject *parent = nullptr);

    QString reportName() const override;
    void setPerson(Person *person) override { m_person = person; }
    Person *person() const { return m_person; }
    bool canGenerate(Message *error) const override;
    void configureWithOptionsController(BaseOptionsController *controller) override;

    // The world-history categories whose events in the person's lifetime the report lists; none:
    // no world history.
    static constexpr char EnabledHistoryCategoriesOption[] = "enabledHistoryCategories";
    QStringList enabledHistoryCategories() const { return m_enabledHistoryCategories; }
    void setEnabledHistoryCategories(const QStringList &names) { m_enabledHistoryCategories = names; }
    // From birth to death; without a death, a hundred years or until today, whichever is sooner.
    static bool lifetimeOf(const Person *person, QDateTime *start, QDateTime *end);

protected:
    ReportElementList buildReportElements(Message *error) override;

private:
    void addNames(ReportElementsBuilder &builder, Person *person) const;
    void addFacts(ReportElementsBuilder &builder, Person *person) const;
    void addParents(ReportElementsBuilder &builder, Person *person) const;
    void addPartnersAndChildren(ReportElementsBuilder &builder, Person *person) const;
    void addWorldHistory(ReportElementsBuilder &builder, Person *person) const;

    Person *m_person = nullptr;
    QStringList m_enabledHistoryCategories;
};
