/*
 * Fills a language pop-up and a date check box from a pane's settings and writes the user's
 * choices back under the same keys. It can be run again on the same controls, because old
 * connections to the pane are removed before new ones are made.
 */
#include "app/MainWindow/PaneLanguageControls.h"

#include "app/MainWindow/PreferenceSavingPaneController.h"

#include "KinweaveCore/Dates/LocalizationManager.h"

#include <QCheckBox>
#include <QComboBox>
#include <QPointer>

namespace PaneLanguageControls {

void bind(PreferenceSavingPaneController *pane, QComboBox *languages, QCheckBox *reformatDates)
{
    if (!pane)
        return;
    const QString languageKey = QString::fromLatin1(LocalizationIdentifierKey);
    const QString reformatKey = QString::fromLatin1(LanguageShouldReformatDatesKey);
    if (languages) {
        // Refilling changes the current index several times; listeners should not take that for a
        // choice.
        const QSignalBlocker blocker(languages);
        languages->clear();
        for (const QString &identifier : LocalizationManager::allAvailableLocalizationsIdentifiers())
            languages->addItem(LocalizationManager::localizationNameForIdentifier(identifier), identifier);
        // An identifier that is not in the list gives index -1, which leaves the pop-up with
        // nothing selected.
        languages->setCurrentIndex(languages->findData(pane->valueForKey(languageKey).toString()));
        QObject::disconnect(languages, &QComboBox::activated, pane, nullptr);
        const QPointer<QComboBox> control(languages);
        // The pane is the context object, so the connection ends with it and the captured pointer
        // is not used afterwards.
        QObject::connect(languages, &QComboBox::activated, pane, [pane, control, languageKey] {
            if (control)
                pane->setValueForKey(control->currentData(), languageKey);
        });
    }
    if (reformatDates) {
        // On a second run the old connection still exists here, and setChecked would otherwise
        // write the value straight back to the pane.
        const QSignalBlocker blocker(reformatDates);
        reformatDates->setChecked(pane->valueForKey(reformatKey).toBool());
        QObject::disconnect(reformatDates, &QCheckBox::toggled, pane, nullptr);
        const QPointer<QCheckBox> control(reformatDates);
        QObject::connect(reformatDates, &QCheckBox::toggled, pane, [pane, control, reformatKey] {
            if (control)
                pane->setValueForKey(control->isChecked(), reformatKey);
        });
    }
}

} // namespace PaneLanguageControls
