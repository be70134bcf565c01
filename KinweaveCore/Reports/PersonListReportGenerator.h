#pragma once

#include "KinweaveCore/Reports/BaseListReportGenerator.h"

// The persons of the database, or of a saved scope, as a table: each with the date and place of
// birth and death, when asked the age and the parents; sorted by surname, first name or birth.
class PersonListReportGenerator : public BaseListReportGenerator
{
    Q_OBJECT
    Q_PROPERTY(int sortOrder MEMBER m_sortOrder)
    Q_PROPERTY(bool showPlaces MEMBER m_showPlaces)
    Q_PROPERTY(bool showAge MEMBER m_showAge)
    Q_PROPERTY(bool showParents MEMBER m_showParents)
public:
    static constexpr char reportNameKey[] = "_Output_PersonListReport_Name";
    static constexpr char reportMaskIconName[] = "PersonListReportMaskIcon";
    enum SortOrder { SortByLastName = 0, SortByFirstName = 1, SortByBirthDate = 2 };

    // In a book it covers the persons chosen for it.
    static QStringList entityNamesOfSupportedBaseObjects() { return {QStringLiteral("Person")}; }

    explicit PersonListReportGenerator(ManagedObjectContext *context, QObject *parent = nullptr);

    QString reportName() const override;
    void configureWithOptionsController(BaseOptionsController *controller) override;

    int sortOrder() const { return m_sortOrder; }
    void setSortOrder(int order) { m_sortOrder = order; }
    void setShowPlaces(bool show) { m_showPlaces = show; }
    void setShowAge(bool show) { m_showAge = show; }
    void setShowParents(bool show) { m_showParents = show; }

    // The persons the report lists, in its order.
    QList<Person *> personsInOrder() const;

protected:
    ReportElementList buildReportElements(Message *error) override;

private:
    int m_sortOrder = SortByLastName;
    bool m_showPlaces = true;
    bool m_showAge = true;
    bool m_showParents = false;
};
