#pragma once

#include "app/Controls/TableViewDataSource.h"

#include <QImage>
#include <QList>

class AquaSelectionTableView;
class QWidget;

// What the two history popovers share: their event columns, the table's set-up and the opening
// of an event's wiki article.
namespace HistoryTableSupport {

// icon, title, categoryTitle, dateString, age (withAge), link.
QList<TableViewDataSourceModel::Column> eventColumns(bool withAge);
void setUpEventTable(AquaSelectionTableView *table, TableViewDataSourceModel *model);
void sizeColumnsToFit(AquaSelectionTableView *table);
// The small arrow of the rows with an article.
QImage linkIcon();
// The web-browser popover, 900 × 500 above the view, with the article in the user's language.
void openWikiLink(const QString &wikiLink, QWidget *view);

} // namespace HistoryTableSupport
