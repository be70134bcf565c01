/*
 * Sets up the pane's content once: texts are localized, controls are bound to user defaults, and
 * clearing the FamilySearch checkbox posts a notification for the rest of the program.
 */
#include "app/Application/Preferences/PreferencePaneFamilySearch.h"

#include "app/Controls/ApplicationTexts.h"

#include "KinweaveCore/FamilySearch/FamilySearchCoordinator.h"

#include "platform/ClassRegistry.h"
#include "platform/NotificationCenter.h"
#include "platform/UserDefaults.h"
#include "platform/Widgets/Binding.h"

KW_REGISTER_CLASS(PreferencePaneFamilySearch, BRPreferencePane)

PreferencePaneFamilySearch::PreferencePaneFamilySearch() = default;

PreferencePaneFamilySearch::~PreferencePaneFamilySearch()
{
    if (contentView())
        Binding::unbindAll(contentView());
}

void PreferencePaneFamilySearch::loadNib()
{
    // Read before the base call, which may create the view. Later calls stop below, as they would
    // connect the checkbox again and post the notification twice.
    const bool firstTime = !contentView();
    BRPreferencePane::loadNib();
    if (!firstTime || !contentView())
        return;
    ApplicationTexts::localizeInterfaceTexts(
        contentView(), QLatin1String(PreferencePaneKeys::PreferencePanesTable));
    // Binding comes before the connection, so a value set while binding posts nothing.
    Binding::bindAll(contentView(), UserDefaults::standardUserDefaults());
    if (m_useFamilySearchCheckbox) {
        connect(m_useFamilySearchCheckbox, &QCheckBox::toggled, this, [](bool on) {
            if (!on)
                NotificationCenter::defaultCenter()->post(QLatin1String(
                    FamilySearchKeys::PreferencePaneFamilySearchDidDisableFamilySearchNotificationName));
        });
    }
}
