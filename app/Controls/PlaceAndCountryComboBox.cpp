/*
 * Registers the combo box class, built with a parent widget.
 */
#include "app/Controls/PlaceAndCountryComboBox.h"

#include "platform/ClassRegistry.h"

KW_REGISTER_CLASS(PlaceAndCountryComboBox, QWidget, QWidget *)
