#pragma once

#include "app/Controls/AquaSelectionInfoTableView.h"
#include "app/ManagementSheets/BaseManagementSheet.h"
#include "app/ManagementSheets/ManagementSheetObjectsModel.h"

#include <QPointer>

class Scope;

// The rows of the scope sheets: the scopes of one entity, with their name and description; a click
// on a header sorts by that column. Changes of scopes are re-read 0.1 s after the last of them.
class ScopesListModel : public ManagementSheetObjectsModel
{
    Q_OBJECT
public:
    static constexpr int refreshDelay = 100;

    ScopesListModel(ManagedObjectContext *context, const QString &entityName, QObject *parent = nullptr);
    Scope *scopeAtRow(int row) const;

    // For a table that shows this model (with its header): header sorting (by name at first),
    // alternating rows, the text for an empty list.
    void setUpTable(AquaSelectionInfoTableView *table);
};

// The base of the sheets that list the scopes of one entity: the list, in a content view the
// subclass gives its buttons.
class BaseScopesListSheet : public BaseManagementSheet
{
    Q_OBJECT
public:
    BaseScopesListSheet(const QString &entityName, ManagedObjectContext *context);

    QString entityName() const { return m_entityName; }
    AquaSelectionInfoTableView *scopesTableView() const { return m_scopesTableView; }
    ScopesListModel *scopesModel() const { return m_scopes; }
    QSize minSheetSize() const override { return QSize(800, 400); }

protected:
    // An 800 x 400 view with the list; the scopes are read.
    QWidget *createScopesListView();
    // The scope of the selected row; none without one.
    Scope *selectedScope() const;

    QString m_entityName;
    QPointer<AquaSelectionInfoTableView> m_scopesTableView;
    QPointer<ScopesListModel> m_scopes;
};
