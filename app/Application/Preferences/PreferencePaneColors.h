#pragma once

#include "app/Application/Preferences/BRPreferencePane.h"

#include <QHash>
#include <QMetaObject>
#include <QPointer>

class QPushButton;

// The colour preferences: the colours of men, women, persons of unknown gender and children, and a
// reset of them and of every function category's colour to the standard ones.
class PreferencePaneColors : public BRPreferencePane
{
    Q_OBJECT
public:
    PreferencePaneColors();
    ~PreferencePaneColors() override;

    void resetColors(QObject *sender);
    // Opens the colour chooser for one of the four settings; the choice is stored at once.
    void chooseColorForKey(const QString &key);

protected:
    QWidget *manuallyCreateContentView() override;

private:
    void observeValueForKeyPath(const QString &key);
    void showColorForKey(const QString &key);

    QMetaObject::Connection m_observation;
    QHash<QString, QPointer<QPushButton>> m_colorWells;
};
