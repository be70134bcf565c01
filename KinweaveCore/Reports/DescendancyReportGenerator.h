#pragma once

#include "KinweaveCore/Reports/PersonRecordReportGenerator.h"

#include <QList>
#include <QString>

namespace DescendancyReportKeys {
// How many generations the report lists, the person's own counted as the first.
inline constexpr char GenerationsOption[] = "generations";
inline constexpr char ShowPartnersOption[] = "showPartners";
inline constexpr char ShowPlacesOption[] = "showPlaces";
} // namespace DescendancyReportKeys

// The descendants of one person, generation by generation. Each descendant is numbered after the
// parent (1, 1.1, 1.2, 1.1.1 …), with the dates and places of birth and death, the partners with
// their marriages and the numbers of the children listed in the next generation. A person reached
// twice (cousins who married) is listed again only as a reference to the first number, so a family
// whose lines meet, or a damaged tree that loops, ends.
class DescendancyReportGenerator : public PersonRecordReportGenerator
{
    Q_OBJECT
    // The options, so that a pane shows the generator's own values until the user sets them.
    Q_PROPERTY(int generations READ generations WRITE setGenerations)
    Q_PROPERTY(bool showPartners READ showPartners WRITE setShowPartners)
    Q_PROPERTY(bool showPlaces READ showPlaces WRITE setShowPlaces)
public:
    static constexpr char reportNameKey[] = "_Output_DescendancyReport_Name";
    static constexpr char reportMaskIconName[] = "DescendancyReportMaskIcon";
    static constexpr int minimumGenerations = 1;
    static constexpr int maximumGenerations = 30;
    static constexpr int standardGenerations = 4;

    explicit DescendancyReportGenerator(ManagedObjectContext *context, QObject *parent = nullptr);

    QString reportName() const override;
    void configureWithOptionsController(BaseOptionsController *controller) override;
    void setPerson(Person *person) override { m_person = person; }
    Person *person() const { return m_person; }
    bool canGenerate(Message *error) const override;

    int generations() const { return m_generations; }
    void setGenerations(int generations);
    bool showPartners() const { return m_showPartners; }
    void setShowPartners(bool show) { m_showPartners = show; }
    bool showPlaces() const { return m_showPlaces; }
    void setShowPlaces(bool show) { m_showPlaces = show; }

    struct Entry
    {
        Person *person = nullptr;
        QString number;
        // The number under which the person is already listed; empty for a first listing.
        QString firstNumber;
        // The numbers of the children in the next generation (none in the last one).
        QStringList childNumbers;
    };
    // The generations from the person's own; empty without a person.
    QList<QList<Entry>> descendantGenerations() const;

protected:
    ReportElementList buildReportElements(Message *error) override;

private:
    // "b. 4 Jul 1862, Grand Rapids" in the report's words; empty without the event.
    QString eventLine(const Event *event, const QString &identifier) const;

    Person *m_person = nullptr;
    int m_generations = standardGenerations;
    bool m_showPartners = true;
    bool m_showPlaces = true;
};
