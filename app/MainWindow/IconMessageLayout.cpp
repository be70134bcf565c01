/*
 * Fills a dialog with a two-column grid and returns pointers to its pieces, so the caller can set
 * the icon and texts and add its own rows. The dialog owns the grid and labels, and must have no
 * layout before the call.
 */
#include "app/MainWindow/IconMessageLayout.h"

#include <QDialog>
#include <QGridLayout>
#include <QLabel>

IconMessageLayout IconMessageLayout::build(
    QDialog *window, int iconRows, const QString &messageName, const QString &informativeName)
{
    IconMessageLayout layout;
    layout.grid = new QGridLayout(window);
    layout.grid->setContentsMargins(20, 20, 20, 16);
    layout.grid->setHorizontalSpacing(16);
    layout.icon = new QLabel(window);
    layout.icon->setObjectName(QStringLiteral("iconView"));
    layout.icon->setFixedSize(64, 64);
    layout.icon->setAlignment(Qt::AlignCenter);
    layout.grid->addWidget(layout.icon, 0, 0, iconRows, 1, Qt::AlignTop);
    layout.message = new QLabel(window);
    layout.message->setObjectName(messageName);
    QFont bold = layout.message->font();
    bold.setBold(true);
    layout.message->setFont(bold);
    layout.message->setWordWrap(true);
    layout.grid->addWidget(layout.message, 0, 1);
    layout.informative = new QLabel(window);
    layout.informative->setObjectName(informativeName);
    layout.informative->setWordWrap(true);
    layout.grid->addWidget(layout.informative, 1, 1);
    // Extra width goes to the text column, so the wrapping labels widen while the icon keeps its
    // 64 points.
    layout.grid->setColumnStretch(1, 1);
    return layout;
}
