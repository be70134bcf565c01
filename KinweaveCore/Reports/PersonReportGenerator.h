#pragma once

#include "KinweaveCore/Reports/BaseReportGenerator.h"

class Event;
class ReportElementsBuilder;

// The report of one person: the names, the events of the types chosen, the facts, the parents, the
// partners with their families' events and children, the notes and the numbered list of the sources
// cited. Every name, event, fact and source opens its editor when clicked.
class PersonReportGenerator : public BaseReportGenerator
{
    Q_OBJECT
public:
    static constexpr char reportNameKey[] = "_Output_PersonReport_Name";
    static constexpr char reportMaskIconName[] = "PersonReportMaskIcon";

    explicit PersonReportGenerator(ManagedObjectContext *context, QObject *parent = nullptr);

    QString reportName() const override;
    void setPerson(Person *person) override { m_person = person; }
    Person *person() const { return m_person; }
    bool canGenerate(Message *error) const override;

protected:
    ReportElementList buildReportElements(Message *error) override;

private:
    void addNames(ReportElementsBuilder &builder, Person *person) const;
    void addEvents(ReportElementsBuilder &builder, Person *person) const;
    void addFacts(ReportElementsBuilder &builder, Person *person) const;
    void addParents(ReportElementsBuilder &builder, Person *person) const;
    void addPartnersAndChildren(ReportElementsBuilder &builder, Person *person) const;
    void addNotes(ReportElementsBuilder &builder, Person *person) const;
    Person *m_person = nullptr;
};
