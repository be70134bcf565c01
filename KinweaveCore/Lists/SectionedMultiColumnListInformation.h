#pragma once

#include "KinweaveCore/Lists/SectionedListObjectAttributeInformation.h"

#include <QHash>
#include <QImage>
#include <QString>
#include <QStringList>

#include <memory>

// The columns of a multi-column object list: for each column (by identifier, in the order added)
// its header, the key path its cells show, the class of its cells, its widths, and how the list is
// ordered and sectioned while it is the sort column. Also the column sorted by at first and the name
// under which a table keeps its column layout.
class SectionedMultiColumnListInformation
{
public:
    struct Column
    {
        QString identifier;
        SectionedListObjectAttributeInformationPointer objectAttributeInformation;
        QString headerTitle; // localised; empty for icon columns
        QString headerIconName; // image name; empty for text columns
        QString keyPathToDisplay;
        QString tableCellViewClassName;
        int defaultWidth = 0;
        int minWidth = 0;
        int maxWidth = 0;
    };

    // A second column with a known identifier replaces the first one's description but keeps its
    // place in the order.
    void addColumnInformationForColumnWithIdentifier(const QString &identifier,
        const SectionedListObjectAttributeInformationPointer &objectAttributeInformation,
        const QString &columnHeaderTitle, const QString &columnHeaderIconName,
        const QString &keyPathToDisplay, const QString &tableCellViewClassName, int defaultWidth,
        int minWidth, int maxWidth);

    void setColumnIdentifierForDefaultColumn(const QString &identifier) { m_defaultColumn = identifier; }
    QString columnIdentifierForDefaultColumn() const { return m_defaultColumn; }
    void setAutosaveName(const QString &name) { m_autosaveName = name; }
    QString autosaveName() const { return m_autosaveName; }

    const QStringList &columnOrder() const { return m_order; }
    bool hasColumnWithIdentifier(const QString &identifier) const { return m_columns.contains(identifier); }
    // Empty answers for an unknown identifier.
    const Column &column(const QString &identifier) const;
    QString columnHeaderTitleForColumnWithIdentifier(const QString &identifier) const
    {
        return column(identifier).headerTitle;
    }
    QString columnHeaderIconNameForColumnWithIdentifier(const QString &identifier) const
    {
        return column(identifier).headerIconName;
    }
    // The named image; a null image for text columns.
    QImage columnHeaderIconForColumnWithIdentifier(const QString &identifier) const;
    int columnMinWidthForColumnWithIdentifier(const QString &identifier) const
    {
        return column(identifier).minWidth;
    }
    int columnMaxWidthForColumnWithIdentifier(const QString &identifier) const
    {
        return column(identifier).maxWidth;
    }
    int columnDefaultWidthForColumnWithIdentifier(const QString &identifier) const
    {
        return column(identifier).defaultWidth;
    }
    SectionedListObjectAttributeInformationPointer objectAttributeInformationForColumnWithIdentifier(
        const QString &identifier) const
    {
        return column(identifier).objectAttributeInformation;
    }
    QString keyPathToDisplayForColumnWithIdentifier(const QString &identifier) const
    {
        return column(identifier).keyPathToDisplay;
    }
    // The cells' class by its registered name (the application's class registry makes them).
    QString tableCellViewClassNameForColumnWithIdentifier(const QString &identifier) const
    {
        return column(identifier).tableCellViewClassName;
    }
    // The attribute informations of every column, in column order (a list controller's choices).
    SectionedListObjectAttributeInformations objectAttributeInformations() const;

private:
    QStringList m_order;
    QHash<QString, Column> m_columns;
    QString m_defaultColumn;
    QString m_autosaveName;
};

using SectionedMultiColumnListInformationPointer = std::shared_ptr<SectionedMultiColumnListInformation>;
