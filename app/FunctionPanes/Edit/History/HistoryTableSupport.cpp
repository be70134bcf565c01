/*
 * Gives the history tables their columns, widths and link icon, and opens wiki articles in a
 * browser popover. The column identifiers set in eventColumns are the keys by which
 * sizeColumnsToFit picks a width and by which a table's data source picks a cell's value, so a
 * renamed identifier has to change in each of these places.
 */
#include "app/FunctionPanes/Edit/History/HistoryTableSupport.h"

#include "app/Controls/ApplicationTexts.h"
#include "app/Controls/AquaSelectionTableView.h"
#include "app/FunctionPanes/Edit/WebSearch/WebBrowserWidget.h"

#include "platform/ClassRegistry.h"

#include <QHeaderView>
#include <QPainter>
#include <QPainterPath>

QList<TableViewDataSourceModel::Column> HistoryTableSupport::eventColumns(bool withAge)
{
    using Kind = TableViewDataSourceModel::ColumnKind;
    const auto title = [](const char *key) {
        return ApplicationTexts::mainTableText(QString::fromLatin1(key));
    };
    QList<TableViewDataSourceModel::Column> columns {
        {.identifier = QStringLiteral("icon"), .title = QString(), .kind = Kind::Icon},
        {.identifier = QStringLiteral("dateString"), .title = title("_HistoryColumn_Date")},
        {.identifier = QStringLiteral("title"), .title = title("_HistoryColumn_Title")},
        {.identifier = QStringLiteral("categoryTitle"), .title = title("_HistoryColumn_Category")},
    };
    if (withAge)
        columns.append({.identifier = QStringLiteral("age"), .title = title("_HistoryColumn_Age")});
    // The link is appended after the optional age, so it stays the last column in both forms.
    columns.append({.identifier = QStringLiteral("link"), .title = QString(), .kind = Kind::Icon});
    return columns;
}

void HistoryTableSupport::setUpEventTable(AquaSelectionTableView *table, TableViewDataSourceModel *model)
{
    table->setModel(model);
    table->setSelectionMode(QAbstractItemView::SingleSelection);
    table->verticalHeader()->hide();
    table->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    table->setIconSize(QSize(14, 14));
    // The model has to be set by now, since the widths are found through its column identifiers.
    sizeColumnsToFit(table);
}

void HistoryTableSupport::sizeColumnsToFit(AquaSelectionTableView *table)
{
    auto *model = qobject_cast<TableViewDataSourceModel *>(table->model());
    if (!model)
        return;
    QHeaderView *header = table->horizontalHeader();
    // With the last section stretched, the link column would compete with the title for the spare
    // width.
    header->setStretchLastSection(false);
    const QHash<QString, int> widths {{QStringLiteral("icon"), 22}, {QStringLiteral("dateString"), 90},
        {QStringLiteral("categoryTitle"), 120}, {QStringLiteral("age"), 70}, {QStringLiteral("link"), 22}};
    // Columns in the table of widths are fixed and the title takes the rest. Without the age the
    // fixed ones need 22 + 90 + 120 + 22 = 254 pixels, with it 324.
    for (int column = 0; column < model->columnCount(); ++column) {
        const QString id = model->identifierOfColumn(column);
        if (widths.contains(id)) {
            header->setSectionResizeMode(column, QHeaderView::Fixed);
            header->resizeSection(column, widths.value(id));
        } else {
            header->setSectionResizeMode(column, QHeaderView::Stretch);
        }
    }
}

QImage HistoryTableSupport::linkIcon()
{
    // Painted once, on the first call; later calls share the same image.
    static const QImage icon = [] {
        QImage image(12, 12, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(QColor(110, 110, 110));
        painter.drawEllipse(QRectF(0.5, 0.5, 11, 11));
        // Three points are enough for the triangle, as filling closes an open path. Its tip at
        // (8.5, 6) points right.
        QPainterPath arrow;
        arrow.moveTo(4.5, 3);
        arrow.lineTo(8.5, 6);
        arrow.lineTo(4.5, 9);
        painter.setBrush(Qt::white);
        painter.drawPath(arrow);
        return image;
    }();
    return icon;
}

void HistoryTableSupport::openWikiLink(const QString &wikiLink, QWidget *view)
{
    if (wikiLink.isEmpty() || !view)
        return;
    BaseFloatingWidget *widget =
        ClassRegistry::create<BaseFloatingWidget>(QStringLiteral("WebBrowserWidget"));
    // The registry returns the base type. An object that is not a browser is deleted here, since
    // nobody else has taken it over; deleting null does nothing.
    auto *browser = qobject_cast<WebBrowserWidget *>(widget);
    if (!browser) {
        delete widget;
        return;
    }
    browser->showAttachedToView(view, QSizeF(900, 500), BaseFloatingWidget::MinYEdge);
    browser->loadLocalizedWikiLink(wikiLink);
}
