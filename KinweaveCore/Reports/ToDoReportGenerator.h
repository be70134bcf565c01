#pragma once

#include "KinweaveCore/Reports/BaseListReportGenerator.h"

class ToDo;

// The to-dos of the database, or of a saved scope of to-dos, as a table: title (and note), status,
// priority, due date and the records each is about; by due date, priority or title.
class ToDoReportGenerator : public BaseListReportGenerator
{
    Q_OBJECT
    Q_PROPERTY(int sortOrder MEMBER m_sortOrder)
    Q_PROPERTY(bool hideCompleted MEMBER m_hideCompleted)
    Q_PROPERTY(bool showNotes MEMBER m_showNotes)
public:
    static constexpr char reportNameKey[] = "_Output_ToDoReport_Name";
    static constexpr char reportMaskIconName[] = "ToDoReportMaskIcon";
    enum SortOrder { SortByDueDate = 0, SortByPriority = 1, SortByTitle = 2 };
    static constexpr int DoneStatus = 2;

    explicit ToDoReportGenerator(ManagedObjectContext *context, QObject *parent = nullptr);

    QString reportName() const override;
    void configureWithOptionsController(BaseOptionsController *controller) override;
    void setSortOrder(int order) { m_sortOrder = order; }
    void setHideCompleted(bool hide) { m_hideCompleted = hide; }

    QList<ToDo *> toDosInOrder() const;

protected:
    ReportElementList buildReportElements(Message *error) override;

private:
    QString statusText(int status) const;
    QString priorityText(int priority) const;

    int m_sortOrder = SortByDueDate;
    bool m_hideCompleted = false;
    bool m_showNotes = true;
};
