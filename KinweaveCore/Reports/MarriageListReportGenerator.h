#pragma once

#include "KinweaveCore/Reports/BaseListReportGenerator.h"

class Family;

// The couples of the database, or of a saved scope of families, as a table: both partners, the
// date and place of the marriage and, where there is one, of the divorce; by family name or by
// the date of the marriage.
class MarriageListReportGenerator : public BaseListReportGenerator
{
    Q_OBJECT
    Q_PROPERTY(int sortOrder MEMBER m_sortOrder)
    Q_PROPERTY(bool showPlaces MEMBER m_showPlaces)
    Q_PROPERTY(bool showChildrenCount MEMBER m_showChildrenCount)
public:
    static constexpr char reportNameKey[] = "_Output_MarriageListReport_Name";
    static constexpr char reportMaskIconName[] = "MarriageListReportMaskIcon";
    enum SortOrder { SortByFamilyName = 0, SortByMarriageDate = 1 };

    // In a book it covers the families chosen for it.
    static QStringList entityNamesOfSupportedBaseObjects() { return {QStringLiteral("Family")}; }

    explicit MarriageListReportGenerator(ManagedObjectContext *context, QObject *parent = nullptr);

    QString reportName() const override;
    void configureWithOptionsController(BaseOptionsController *controller) override;
    void setSortOrder(int order) { m_sortOrder = order; }

    // The couples listed (families with at least one partner), in the report's order.
    QList<Family *> couplesInOrder() const;

protected:
    ReportElementList buildReportElements(Message *error) override;

private:
    int m_sortOrder = SortByFamilyName;
    bool m_showPlaces = true;
    bool m_showChildrenCount = true;
};
