#pragma once

#include "app/Lists/SectionedListViewDelegateProtocol.h"
#include "app/MainWindow/BaseSheet.h"

#include <QList>
#include <QPointer>

#include <memory>

class KeyValueCoding;
class ManagedObjectContext;
class SectionedListSearchView;
class SectionedListSortAndSectioningView;
class SectionedListView;

// The persons, families, places and sources of the database side by side, each list with its search
// and sort bars: a double click (or Return) opens the object's editor in the document's window. Each
// list keeps its sectioning, direction and search options in the settings.
class SectionedObjectListsSheet : public BaseSheet, public SectionedListViewDelegateProtocol
{
    Q_OBJECT
public:
    explicit SectionedObjectListsSheet(ManagedObjectContext *context, QObject *parent = nullptr);
    ~SectionedObjectListsSheet() override;

    static QStringList entityNames();

    QString titleForHeader() const override;
    bool isResizable() const override { return true; }
    // Four lists side by side at their best; smaller windows get a smaller sheet.
    static constexpr QSize preferredSize {1100, 620};
    QSize minSheetSize() const override { return QSize(640, 400); }
    void sheetWillAppear() override;
    void sheetWillClose() override;

    SectionedListView *listForEntityName(const QString &entityName) const;
    SectionedListSearchView *searchViewForEntityName(const QString &entityName) const;

    void sectionedListViewDidDoubleClickObject(SectionedListView *list, KeyValueCoding *object) override;

protected:
    QWidget *manuallyCreateContentView() override;

private:
    QPointer<ManagedObjectContext> m_context;
    QList<QPointer<SectionedListView>> m_lists;
    QList<QPointer<SectionedListSearchView>> m_searchViews;
    QList<QPointer<SectionedListSortAndSectioningView>> m_bars;
    std::vector<std::unique_ptr<KeyValueCoding>> m_preferences;
};
