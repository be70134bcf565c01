#include "KinweaveCore/Research/ResearchAssistant.h"

#include "platform/UserDefaults.h"

void ResearchAssistant::setStandardPreferences(bool overwrite)
{
    const QVariantMap standard {
        {QLatin1String(questionBatchSizeKey), 50},
        {QLatin1String(laterTimeoutDaysKey), 14},
    };
    auto *defaults = UserDefaults::standardUserDefaults();
    if (!overwrite) {
        defaults->writeMissingValues(standard);
        return;
    }
    for (auto it = standard.cbegin(); it != standard.cend(); ++it)
        defaults->setObjectForKey(it.value(), it.key());
}
