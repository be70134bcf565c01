/*
 * Looks up report generator classes by name in the class registry, and reads texts asked for by
 * key from the default localization, so report names follow that one language.
 */
#include "KinweaveCore/Reports/ReportGeneratorClass.h"

#include "KinweaveCore/Dates/LocalizationManager.h"

ReportGeneratorClass::~ReportGeneratorClass() = default;

std::unique_ptr<ReportGeneratorClass> ReportGeneratorClass::generatorClassNamed(const QString &name)
{
    return std::unique_ptr<ReportGeneratorClass>(ClassRegistry::create<ReportGeneratorClass>(name));
}

QString ReportGeneratorClass::textInDefaultLanguage(const char *key)
{
    return LocalizationManager::localizationManagerForIdentifier(
        LocalizationManager::defaultLocalizationIdentifier())
        ->localizedString(QString::fromLatin1(key));
}
