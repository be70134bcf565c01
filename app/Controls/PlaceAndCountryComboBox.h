#pragma once

#include "app/Controls/AutoCompletitionComboBox.h"

// The auto-completing box of place, county, state and country entries (interface files name it).
class PlaceAndCountryComboBox : public AutoCompletitionComboBox
{
    Q_OBJECT
public:
    using AutoCompletitionComboBox::AutoCompletitionComboBox;
};
