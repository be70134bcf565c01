/*
 * Splits one row layout with a stretch, places each new button on the side asked for, and then
 * resizes the bar.
 */
#include "app/MainWindow/SheetBottomBar.h"

#include <QHBoxLayout>
#include <QPushButton>

#include <algorithm>

SheetBottomBar::SheetBottomBar(QWidget *parent)
    : QWidget(parent)
    , m_layout(new QHBoxLayout(this))
{
    m_layout->setContentsMargins(12, 8, 12, 8);
    m_layout->addStretch();
}

QPushButton *SheetBottomBar::addButton(const QString &title, const char *objectName, bool atRight)
{
    auto *button = new QPushButton(title, this);
    button->setObjectName(QLatin1String(objectName));
    if (atRight) {
        m_layout->addWidget(button);
    } else {
        // The count of left buttons is also the stretch's index, so a third left button goes in at
        // 2, after the first two and before the gap.
        m_layout->insertWidget(m_leftButtons, button);
        ++m_leftButtons;
    }
    // The base lays the bar out at its own size.
    resize(std::max(width(), sizeHint().width()), sizeHint().height());
    return button;
}
