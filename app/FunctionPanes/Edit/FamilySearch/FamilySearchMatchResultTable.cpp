/*
 * Defines the columns of a match table, their widths and the text of each cell; the identifiers
 * made in columns() are the ones value() compares with, and setUp() relies on their order.
 */
#include "app/FunctionPanes/Edit/FamilySearch/FamilySearchMatchResultTable.h"

#include "app/Controls/AquaSelectionTableView.h"

#include "KinweaveCore/FamilySearch/FamilySearchEntries.h"

#include "platform/Localization.h"

#include <QHeaderView>

namespace FamilySearchMatchResultTable {

namespace {

QString text(const char *key)
{
    return L("FamilySearch", key);
}

} // namespace

QList<TableViewDataSourceModel::Column> columns(bool withDeathDate)
{
    QList<TableViewDataSourceModel::Column> made = {{QStringLiteral("score"), text("_ScoreTableColumnName")},
        {QStringLiteral("name"), text("_NameTableColumnName")},
        {QStringLiteral("birthDate"), text("_BirthDateTableColumnName")},
        {QStringLiteral("birthPlace"), text("_BirthPlaceTableColumnName")}};
    if (withDeathDate)
        made.append({QStringLiteral("deathDate"), text("_DeathDateTableColumnName")});
    return made;
}

void setUp(AquaSelectionTableView *table, TableViewDataSourceModel *model, bool withDeathDate)
{
    // The model goes in first: the header has no section 1 to stretch until a model brings its
    // columns.
    table->setModel(model);
    table->setSelectionMode(QAbstractItemView::SingleSelection);
    table->horizontalHeader()->setSectionResizeMode(1, QHeaderView::Stretch);
    table->setColumnWidth(0, 60);
    table->setColumnWidth(2, 110);
    table->setColumnWidth(3, 200);
    // Column 4 exists only if columns() was called with the same withDeathDate.
    if (withDeathDate)
        table->setColumnWidth(4, 110);
}

QVariant value(const FamilySearchMatchResult &result, const QString &column)
{
    // One decimal is kept, so a score of 3.14159 shows as 3.1.
    if (column == QLatin1String("score"))
        return QString::number(result.score, 'f', 1);
    if (column == QLatin1String("name"))
        return result.personEntry.displayFullName();
    if (column == QLatin1String("birthDate"))
        return result.personEntry.displayBirthDate();
    if (column == QLatin1String("birthPlace"))
        return result.personEntry.displayBirthPlace();
    if (column == QLatin1String("deathDate"))
        return result.personEntry.displayDeathDate();
    // An identifier that columns() does not make gives an invalid QVariant, which shows as an
    // empty cell.
    return QVariant();
}

} // namespace FamilySearchMatchResultTable
