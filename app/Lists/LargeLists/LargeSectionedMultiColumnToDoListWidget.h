#pragma once

#include "app/Lists/LargeLists/LargeSectionedMultiColumnBaseListWidget.h"

// The large list of every to-do.
class LargeSectionedMultiColumnToDoListWidget : public LargeSectionedMultiColumnBaseListWidget
{
    Q_OBJECT
public:
    LargeSectionedMultiColumnToDoListWidget(ManagedObjectContext *context, ManagedObject *objectToSelectFirst,
        KeyValueCoding *objectForHandlingPreferences, QObject *parent = nullptr);

    QString entityName() const override { return QStringLiteral("ToDo"); }
    SectionedMultiColumnListInformationPointer multiColumnListInformation() const override;
    QString searchOptionsNibName() const override { return QStringLiteral("SectionedListToDoSearchOptions"); }
    QSizeF defaultWidgetSize() const override { return {800, 720}; }
    QList<std::pair<QString, QString>> optionalColumns() const override;
    void addObject(QObject *sender = nullptr) override;
    void removeObject(QObject *sender = nullptr) override;

    KW_LARGE_LIST_COLUMN_FLAG(Date)
    KW_LARGE_LIST_COLUMN_FLAG(Type)
    KW_LARGE_LIST_COLUMN_FLAG(EntriesAssignedToThisToDo)
};
