#pragma once

#include "KinweaveCore/Reports/BaseListReportGenerator.h"

class Source;

// The sources of the database, or of a saved scope of sources, as a table: title, author, date,
// reference number and how often each is cited; by title or by the number of citations.
class SourcesReportGenerator : public BaseListReportGenerator
{
    Q_OBJECT
    Q_PROPERTY(int sortOrder MEMBER m_sortOrder)
    Q_PROPERTY(bool showAuthor MEMBER m_showAuthor)
    Q_PROPERTY(bool hideUncited MEMBER m_hideUncited)
public:
    static constexpr char reportNameKey[] = "_Output_SourcesReport_Name";
    static constexpr char reportMaskIconName[] = "SourcesReportMaskIcon";
    enum SortOrder { SortByTitle = 0, SortByCitations = 1 };

    explicit SourcesReportGenerator(ManagedObjectContext *context, QObject *parent = nullptr);

    QString reportName() const override;
    void configureWithOptionsController(BaseOptionsController *controller) override;
    void setSortOrder(int order) { m_sortOrder = order; }
    void setHideUncited(bool hide) { m_hideUncited = hide; }

    // The citations of the source the report counts: those of records it does not hide.
    int citationCount(const Source *source) const;
    QList<Source *> sourcesInOrder() const;

protected:
    ReportElementList buildReportElements(Message *error) override;

private:
    int m_sortOrder = SortByTitle;
    bool m_showAuthor = true;
    bool m_hideUncited = false;
};
