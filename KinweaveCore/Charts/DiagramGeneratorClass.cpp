/*
 * Makes the class object registered under a name and fetches the texts that class objects answer
 * with in the default output language.
 */
#include "KinweaveCore/Charts/DiagramGeneratorClass.h"

#include "KinweaveCore/Dates/LocalizationManager.h"

DiagramGeneratorClass::~DiagramGeneratorClass() = default;

std::unique_ptr<DiagramGeneratorClass> DiagramGeneratorClass::generatorClassNamed(const QString &name)
{
    // The registry's raw pointer goes straight into the unique_ptr, so the caller owns the result.
    return std::unique_ptr<DiagramGeneratorClass>(ClassRegistry::create<DiagramGeneratorClass>(name));
}

QString DiagramGeneratorClass::textInDefaultLanguage(const char *key)
{
    return LocalizationManager::localizationManagerForIdentifier(
        LocalizationManager::defaultLocalizationIdentifier())
        ->localizedString(QString::fromLatin1(key));
}
