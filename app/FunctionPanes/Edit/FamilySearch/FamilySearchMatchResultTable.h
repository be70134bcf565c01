#pragma once

#include "app/Controls/TableViewDataSource.h"

#include <QList>
#include <QString>
#include <QVariant>

class AquaSelectionTableView;
struct FamilySearchMatchResult;

// The table of the service's persons found for a local one, as the possible matches and the quick
// search show it: score, name, birth date and place, and the death date where asked.
namespace FamilySearchMatchResultTable {

QList<TableViewDataSourceModel::Column> columns(bool withDeathDate);
// Shows model in table: one row selected at a time, the name taking the room the fixed widths leave.
void setUp(AquaSelectionTableView *table, TableViewDataSourceModel *model, bool withDeathDate);
// What column shows of result.
QVariant value(const FamilySearchMatchResult &result, const QString &column);

} // namespace FamilySearchMatchResultTable
