#pragma once

#include "app/Application/Preferences/BRPreferencePane.h"

#include <QPointer>

#include <QCheckBox>

// The general preferences: bring back every confirmation whose suppression box the user ticked,
// switch the usage statistics on or off, and the settings of start-up, saving and animation that
// other parts of the program read.
class PreferencePaneGeneral : public BRPreferencePane
{
    Q_OBJECT
    Q_PROPERTY(QCheckBox *brelinStatsCheckbox READ brelinStatsCheckbox WRITE setBrelinStatsCheckbox)
public:
    PreferencePaneGeneral();
    ~PreferencePaneGeneral() override;

    // Removes every suppression key; the sender (the button) is disabled afterwards.
    void resetAllWarnings(QObject *sender);
    void brelinStatsCheckboxChanged(QObject *sender);
    void update() override;

    QCheckBox *brelinStatsCheckbox() const { return m_brelinStatsCheckbox; }
    void setBrelinStatsCheckbox(QCheckBox *checkbox) { m_brelinStatsCheckbox = checkbox; }

protected:
    QWidget *manuallyCreateContentView() override;

private:
    QPointer<QCheckBox> m_brelinStatsCheckbox;
};
