/*
 * Keeps the column descriptions in a hash and their order in a separate list, so that lookup goes
 * by identifier and listing by the order added. The per-column getters read through column(),
 * which gives an empty description for an unknown identifier instead of failing.
 */
#include "KinweaveCore/Lists/SectionedMultiColumnListInformation.h"

#include "KinweaveCore/Drawing/BRDrawing_ImagesHelper.h"

void SectionedMultiColumnListInformation::addColumnInformationForColumnWithIdentifier(
    const QString &identifier,
    const SectionedListObjectAttributeInformationPointer &objectAttributeInformation,
    const QString &columnHeaderTitle, const QString &columnHeaderIconName, const QString &keyPathToDisplay,
    const QString &tableCellViewClassName, int defaultWidth, int minWidth, int maxWidth)
{
    if (identifier.isEmpty())
        return;
    // Must be asked before operator[] below creates the entry; afterwards the identifier would
    // always be known and never reach the order.
    if (!m_columns.contains(identifier))
        m_order.append(identifier);
    Column &c = m_columns[identifier];
    c.identifier = identifier;
    c.objectAttributeInformation = objectAttributeInformation;
    c.headerTitle = columnHeaderTitle;
    c.headerIconName = columnHeaderIconName;
    c.keyPathToDisplay = keyPathToDisplay;
    c.tableCellViewClassName = tableCellViewClassName;
    c.defaultWidth = defaultWidth;
    c.minWidth = minWidth;
    c.maxWidth = maxWidth;
}

const SectionedMultiColumnListInformation::Column &SectionedMultiColumnListInformation::column(
    const QString &identifier) const
{
    // Static, so that the reference handed out for an unknown identifier stays valid after the
    // call.
    static const Column none;
    const auto it = m_columns.constFind(identifier);
    return it == m_columns.cend() ? none : *it;
}

QImage SectionedMultiColumnListInformation::columnHeaderIconForColumnWithIdentifier(
    const QString &identifier) const
{
    const QString name = column(identifier).headerIconName;
    return name.isEmpty() ? QImage() : BRDrawing_ImagesHelper::imageNamed(name);
}

SectionedListObjectAttributeInformations
SectionedMultiColumnListInformation::objectAttributeInformations() const
{
    SectionedListObjectAttributeInformations result;
    for (const QString &identifier : m_order) {
        // Columns without attribute information are skipped, so positions in the result need not
        // match positions in columnOrder().
        if (const auto &information = column(identifier).objectAttributeInformation)
            result.append(information);
    }
    return result;
}
