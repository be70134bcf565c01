#pragma once

#include "app/Application/Preferences/BRPreferencePane.h"

// Names and the person editors: how names are shown and sorted, which last name new relatives get,
// the number under a person's name, the family shown above the person list, the partners' titles
// and the height of the relatives' tiles. Every control is bound to the setting the program reads.
class PreferencePaneNameFormat : public BRPreferencePane
{
    Q_OBJECT
public:
    PreferencePaneNameFormat();
    ~PreferencePaneNameFormat() override;

protected:
    QWidget *manuallyCreateContentView() override;
};
