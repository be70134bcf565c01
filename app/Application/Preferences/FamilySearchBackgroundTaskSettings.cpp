// Which background tasks a FamilySearch login starts: the switches of the FamilySearch preferences.

#include "app/Application/ApplicationUserDefaultsKeys.h"

#include "KinweaveCore/FamilySearch/FamilySearchBackgroundTasks.h"
#include "KinweaveCore/FamilySearch/FamilySearchCoordinator.h"

#include "platform/UserDefaults.h"

namespace {

// The switches are read from the user defaults anew at each call, so a change in the preferences
// counts from the next call on and the function need not be installed again.
FamilySearchCoordinator::BackgroundTaskChoice backgroundTaskChoice()
{
    UserDefaults *defaults = UserDefaults::standardUserDefaults();
    const auto on = [defaults](const char *key) {
        return defaults->boolForKey(QLatin1String(key));
    };
    namespace K = ApplicationKeys;
    FamilySearchCoordinator::BackgroundTaskChoice choice;
    choice.matches = on(K::FamilySearchStartBackgroundTaskMatchKey);
    choice.updates = on(K::FamilySearchStartBackgroundTaskCheckUpdateKey);
    choice.ordinances = on(K::FamilySearchStartBackgroundTaskOrdinancesKey);
    // The three detail switches count only while this main switch is on; otherwise
    // furtherInformation keeps the value it has in a fresh BackgroundTaskChoice. With parents and
    // events on and partners off, the result is Task::Parents | Task::Events; with all three off
    // it is 0.
    if (on(K::FamilySearchStartBackgroundTaskCheckFurtherInfoKey)) {
        using Task = FamilySearchFurtherInformationBackgroundTask;
        choice.furtherInformation =
            (on(K::FamilySearchBackgroundTaskCheckFurtherInfoParentsKey) ? Task::Parents : 0)
            | (on(K::FamilySearchBackgroundTaskCheckFurtherInfoPartersKey) ? Task::Partners : 0)
            | (on(K::FamilySearchBackgroundTaskCheckFurtherInfoEventsKey) ? Task::Events : 0);
    }
    return choice;
}

// The variable exists for its initializer, which runs during static initialization and hands over
// the function itself, not a finished choice. The user defaults are therefore not read that early.
[[maybe_unused]] const bool installed = [] {
    FamilySearchCoordinator::setBackgroundTaskChooser(backgroundTaskChoice);
    return true;
}();

} // namespace
