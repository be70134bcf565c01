/*
 * Answers the table's questions about columns and headers from the column model, while the rows
 * come from the base class. A column number is a position in the model's column order, and each
 * header answer first turns that number into an identifier.
 */
#include "app/Lists/LargeLists/SectionedMultiColumnListTableViewConnector.h"

#include <QIcon>
#include <QPixmap>

// A null column model is replaced by an empty one, so the methods here can use m_columns without a
// check.
SectionedMultiColumnListTableViewConnector::SectionedMultiColumnListTableViewConnector(
    QTableView *tableView, const SectionedMultiColumnListInformationPointer &columns, QObject *parent)
    : SectionedListTableViewConnector(tableView, parent)
    , m_columns(columns ? columns : std::make_shared<SectionedMultiColumnListInformation>())
{
}

void SectionedMultiColumnListTableViewConnector::teardown()
{
    // Cleared before the base tears down, so the delegate can't be reached through this pointer
    // meanwhile.
    m_multiColumnDelegate = nullptr;
    SectionedListTableViewConnector::teardown();
}

QString SectionedMultiColumnListTableViewConnector::identifierOfColumn(int column) const
{
    // A number outside the order gives an empty string, which callers take as "no such column".
    const QStringList &order = m_columns->columnOrder();
    return column >= 0 && column < order.size() ? order[column] : QString();
}

int SectionedMultiColumnListTableViewConnector::columnCount(const QModelIndex &parent) const
{
    // The table is flat, so cells have no columns beneath them.
    return parent.isValid() ? 0 : int(m_columns->columnOrder().size());
}

QVariant SectionedMultiColumnListTableViewConnector::headerData(
    int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal)
        return QVariant();
    const QString identifier = identifierOfColumn(section);
    if (identifier.isEmpty())
        return QVariant();
    switch (role) {
    case Qt::DisplayRole:
        return m_columns->columnHeaderTitleForColumnWithIdentifier(identifier);
    case Qt::DecorationRole: {
        const QImage icon = m_columns->columnHeaderIconForColumnWithIdentifier(identifier);
        // Without an icon the answer is an invalid value, so the header reserves no room for an
        // empty picture.
        return icon.isNull() ? QVariant() : QVariant(QIcon(QPixmap::fromImage(icon)));
    }
    case Qt::ToolTipRole:
        return m_columns->columnHeaderTitleForColumnWithIdentifier(identifier);
    case Qt::TextAlignmentRole:
        // A column without a title, such as one with only an icon, is centred; titles start at the
        // left.
        return m_columns->columnHeaderTitleForColumnWithIdentifier(identifier).isEmpty()
            ? QVariant(int(Qt::AlignCenter))
            : QVariant(int(Qt::AlignLeft | Qt::AlignVCenter));
    case Qt::InitialSortOrderRole:
        return int(Qt::AscendingOrder);
    default:
        return QVariant();
    }
}
