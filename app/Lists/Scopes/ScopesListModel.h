#pragma once

#include "app/EditSheets/SharedContent/ManagementSheetObjectsModel.h"

class AquaSelectionInfoTableView;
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
