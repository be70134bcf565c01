#pragma once

class ButtonBarPopUpButton;
class QMenu;

// Gives a pop-up bar button its menu at each press (the delegate keeps the menu); no menu by
// default, and then the button shows its own menu, if it has one.
class ButtonBarPopUpButtonDelegateProtocol
{
public:
    virtual ~ButtonBarPopUpButtonDelegateProtocol() = default;

    virtual QMenu *menuForButtonBarPopUpButton(ButtonBarPopUpButton *) { return nullptr; }
};
