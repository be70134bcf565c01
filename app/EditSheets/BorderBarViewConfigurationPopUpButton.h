#pragma once

#include "app/Controls/ImagePopUpButton.h"

// The small gear of the bars that opens their settings menu.
class BorderBarViewConfigurationPopUpButton : public ImagePopUpButton
{
    Q_OBJECT

public:
    explicit BorderBarViewConfigurationPopUpButton(QWidget *parent = nullptr);
};
