/*
 * Sets the image of the inherited pop-up button by name when it is constructed; all other
 * behaviour is inherited.
 */
#include "app/EditSheets/BorderBarViewConfigurationPopUpButton.h"

#include "KinweaveCore/Drawing/BRDrawing_ImagesHelper.h"

BorderBarViewConfigurationPopUpButton::BorderBarViewConfigurationPopUpButton(QWidget *parent)
    : ImagePopUpButton(parent)
{
    setImage(BRDrawing_ImagesHelper::imageNamed(QStringLiteral("BorderBarViewConfigurationPopUpButton")));
}
