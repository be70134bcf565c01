#pragma once

#include "app/Controls/AquaSelectionTableView.h"

// The table of the date-format preferences: a selection table whose drags show the date-formats
// image instead of a picture of the row.
class PreferencePaneDateFormatsTableView : public AquaSelectionTableView
{
    Q_OBJECT
public:
    explicit PreferencePaneDateFormatsTableView(QWidget *parent = nullptr);

protected:
    void startDrag(Qt::DropActions supportedActions) override;
};
