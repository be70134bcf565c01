/*
 * Fills a combo box with percentages stored as item data and translates between entries and
 * percentages by that data. Positions would not do, because separators take up indexes too: 100 %
 * stands at index 4.
 */
#include "app/Controls/ZoomPopUpButton.h"

#include <QSignalBlocker>

const QList<int> &ZoomPopUpButton::zoomSteps()
{
    static const QList<int> steps = {25, 50, 75, 100, 150, 200, 300, 400};
    return steps;
}

ZoomPopUpButton::ZoomPopUpButton(QWidget *parent)
    : QComboBox(parent)
{
    setObjectName(QStringLiteral("zoomPopupButton"));
    setFixedSize(90, 26);
    for (int step : zoomSteps()) {
        addItem(QStringLiteral("%1%").arg(step), step);
        if (step == 75 || step == 100)
            insertSeparator(count());
    }
    setPercent(100);
    // The activated signal comes from the user's choice, not from setCurrentIndex, so setPercent
    // does not report back.
    connect(this, &QComboBox::activated, this, [this] { emit percentChosen(percent()); });
}

int ZoomPopUpButton::percent() const
{
    const QVariant chosen = currentData();
    return chosen.isValid() && chosen.toInt() > 0 ? chosen.toInt() : 100;
}

void ZoomPopUpButton::setPercent(int percent)
{
    // Keeps the combo box's own index signals from other listeners as well.
    const QSignalBlocker blocker(this);
    const int index = findData(percent);
    setCurrentIndex(index < 0 ? findData(100) : index);
}
