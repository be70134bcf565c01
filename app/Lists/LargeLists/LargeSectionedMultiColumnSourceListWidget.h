#pragma once

#include "app/Lists/LargeLists/LargeSectionedMultiColumnBaseListWidget.h"

// The large list of every source.
class LargeSectionedMultiColumnSourceListWidget : public LargeSectionedMultiColumnBaseListWidget
{
    Q_OBJECT
public:
    LargeSectionedMultiColumnSourceListWidget(ManagedObjectContext *context,
        ManagedObject *objectToSelectFirst, KeyValueCoding *objectForHandlingPreferences,
        QObject *parent = nullptr);

    QString entityName() const override { return QStringLiteral("Source"); }
    SectionedMultiColumnListInformationPointer multiColumnListInformation() const override;
    QString searchOptionsNibName() const override
    {
        return QStringLiteral("SectionedListSourceSearchOptions");
    }
    QSizeF defaultWidgetSize() const override { return {1000, 720}; }
    QList<std::pair<QString, QString>> optionalColumns() const override;
    void addObject(QObject *sender = nullptr) override;
    void removeObject(QObject *sender = nullptr) override;

    KW_LARGE_LIST_COLUMN_FLAG(Place)
    KW_LARGE_LIST_COLUMN_FLAG(Abbreviation)
    KW_LARGE_LIST_COLUMN_FLAG(EntriesAssignedToThisSource)
};
