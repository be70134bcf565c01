/*
 * Supplies the scope lists with rows, sorting and table settings. The constructor narrows the
 * Scope objects of the context to one entity and describes two columns through lambdas, which the
 * base model uses for showing and comparing. setUpTable then prepares a table so that its header
 * matches the model's first sort order, by name ascending.
 */
#include "app/Lists/Scopes/ScopesListModel.h"

#include "app/Controls/AquaSelectionInfoTableView.h"

#include "KinweaveCore/Model/Entities/Scope.h"
#include "KinweaveCore/Model/ManagedObjectContext.h"

#include "platform/Localization.h"

#include <QCollator>
#include <QHeaderView>

#include <memory>

namespace {
QString scopesText(const char *key)
{
    return L("CoreScopes", key);
}
} // namespace

ScopesListModel::ScopesListModel(ManagedObjectContext *context, const QString &entityName, QObject *parent)
    : ManagementSheetObjectsModel(context, Scope::entityNameOfClass(), {}, parent)
{
    // The lambda keeps its own copy of the entity name, since it is used long after the
    // constructor's argument is gone.
    setObjectFilter([entityName](ManagedObject *object) {
        return static_cast<Scope *>(object)->scopeEntity() == entityName;
    });
    setRefreshDelay(refreshDelay);
    // Both sort lambdas outlive the constructor, so they share the ownership of one collator.
    auto collator = std::make_shared<QCollator>();

    Column name;
    name.title = scopesText("_Scopes_EditScopes_NameColumn");
    name.data = [](ManagedObject *object, int role) -> QVariant {
        if (role == Qt::DisplayRole)
            return static_cast<Scope *>(object)->scopeNameToDisplay();
        return QVariant();
    };
    name.sortLessThan = [collator](ManagedObject *a, ManagedObject *b) {
        return collator->compare(static_cast<Scope *>(a)->scopeName(), static_cast<Scope *>(b)->scopeName())
            < 0;
    };
    addColumn(name);

    Column description;
    description.title = scopesText("_Scopes_EditScopes_DescriptionColumn");
    // A description of the two lines A and B reads "A; B" in the row and keeps its line break in
    // the tool tip.
    description.data = [](ManagedObject *object, int role) -> QVariant {
        // One line in the row; the whole description in the tool tip.
        if (role == Qt::DisplayRole)
            return static_cast<Scope *>(object)->scopeDescription().replace(
                QLatin1Char('\n'), QStringLiteral("; "));
        if (role == Qt::ToolTipRole)
            return static_cast<Scope *>(object)->scopeDescription();
        return QVariant();
    };
    description.sortLessThan = [collator](ManagedObject *a, ManagedObject *b) {
        return collator->compare(
                   static_cast<Scope *>(a)->scopeDescription(), static_cast<Scope *>(b)->scopeDescription())
            < 0;
    };
    addColumn(description);
    // Sorting by column 0 has to wait until the columns are added.
    sort(0, Qt::AscendingOrder);
}

// A null answer of objectAtRow stays null through the cast.
Scope *ScopesListModel::scopeAtRow(int row) const
{
    return static_cast<Scope *>(objectAtRow(row));
}

void ScopesListModel::setUpTable(AquaSelectionInfoTableView *table)
{
    table->horizontalHeader()->setStretchLastSection(true);
    // Set before sorting is enabled, because setSortingEnabled(true) sorts at once by the
    // indicator's current column and order.
    table->horizontalHeader()->setSortIndicator(0, Qt::AscendingOrder);
    table->setSortingEnabled(true);
    table->setAlternatingRowColors(true);
    table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table->setEmptyListInformativeString(scopesText("_Scopes_EditScopes_NoScopes_InformativeString"));
    table->setShowEmptyListInformativeStringBorder(false);
    table->setColumnWidth(0, 240);
}
