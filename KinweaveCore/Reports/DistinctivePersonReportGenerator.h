#pragma once

#include "KinweaveCore/Reports/BaseListReportGenerator.h"

namespace DistinctivePersonReportKeys {
// How many persons (or couples) each list names.
inline constexpr char NumberOfEntriesOption[] = "numberOfEntriesPerCategory";
} // namespace DistinctivePersonReportKeys

// The persons of the database (or of a scope of persons) who stand out: the longest and the
// shortest lives, the earliest and the latest born, the most children, the most partners, the
// longest marriages and the youngest and oldest parents at a child's birth. Each list names the
// first few with the figure that sets them apart.
class DistinctivePersonReportGenerator : public BaseListReportGenerator
{
    Q_OBJECT
    Q_PROPERTY(
        int numberOfEntriesPerCategory READ numberOfEntriesPerCategory WRITE setNumberOfEntriesPerCategory)
public:
    static constexpr char reportNameKey[] = "_Output_DistinctivePersonReport_Name";
    static constexpr char reportMaskIconName[] = "DistinctiveReportMaskIcon";
    // The text table of the report's title as the report pane shows it.
    static constexpr char titleTable[] = "CoreDistinctivePersonsReport";
    static constexpr char titleKey[] = "_DistinctivePersonReportTitle";
    static constexpr int maximumNumberOfEntries = 100;

    enum Category : int {
        LongestLives,
        ShortestLives,
        EarliestBorn,
        LatestBorn,
        MostChildren,
        MostPartners,
        LongestMarriages,
        YoungestParents,
        OldestParents,
    };

    // One person (or couple, for marriages) of a list with the figure shown.
    struct Entry
    {
        ManagedObject *object = nullptr;
        QString name;
        QString figure;
        double value = 0;
    };
    struct List
    {
        Category category;
        QString title;
        QList<Entry> entries;
    };

    explicit DistinctivePersonReportGenerator(ManagedObjectContext *context, QObject *parent = nullptr);

    QString reportName() const override;
    void configureWithOptionsController(BaseOptionsController *controller) override;

    int numberOfEntriesPerCategory() const { return m_numberOfEntries; }
    // Kept within 1 … maximumNumberOfEntries.
    void setNumberOfEntriesPerCategory(int count);

    // The lists with at least one entry, in the report's order.
    QList<List> lists() const;

protected:
    ReportElementList buildReportElements(Message *error) override;

private:
    int m_numberOfEntries = 5;
};
