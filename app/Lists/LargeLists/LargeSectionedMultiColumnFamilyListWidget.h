#pragma once

#include "app/Lists/LargeLists/LargeSectionedMultiColumnBaseListWidget.h"

// The large list of every family; the partner columns are headed as the family member titles
// setting says.
class LargeSectionedMultiColumnFamilyListWidget : public LargeSectionedMultiColumnBaseListWidget
{
    Q_OBJECT
public:
    LargeSectionedMultiColumnFamilyListWidget(ManagedObjectContext *context,
        ManagedObject *objectToSelectFirst, KeyValueCoding *objectForHandlingPreferences,
        QObject *parent = nullptr);

    QString entityName() const override { return QStringLiteral("Family"); }
    SectionedMultiColumnListInformationPointer multiColumnListInformation() const override;
    QString searchOptionsNibName() const override
    {
        return QStringLiteral("SectionedListFamilySearchOptions");
    }
    QSizeF defaultWidgetSize() const override { return {1200, 720}; }
    QList<std::pair<QString, QString>> optionalColumns() const override;
    void addObject(QObject *sender = nullptr) override;
    void removeObject(QObject *sender = nullptr) override;

    KW_LARGE_LIST_COLUMN_FLAG(Children)
    KW_LARGE_LIST_COLUMN_FLAG(PlaceOfMarriage)
    KW_LARGE_LIST_COLUMN_FLAG(DateOfMarriage)
};
