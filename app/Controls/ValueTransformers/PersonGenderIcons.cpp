/*
 * Puts together a line of gender icon and name, with the birth date on request, and offers the
 * form without the date as a derived key of Person. Both name functions run through the one with
 * the flag, so icon size, spacing and shortening stay the same.
 */
#include "app/Controls/ValueTransformers/PersonGenderIcons.h"

#include "KinweaveCore/Drawing/BRDrawing_ImagesHelper.h"
#include "KinweaveCore/Model/Entities/Person.h"
#include "KinweaveCore/Model/EntityDescription.h"
#include "KinweaveCore/Model/ListDisplayKeys.h"

QImage PersonGenderIcons::genderIcon(int gender)
{
    return ListDisplayKeys::genderIcon(gender);
}

AttributedDisplayString PersonGenderIcons::fullNameWithGenderIconAndIncludeBirthDate(
    const Person *person, bool includeBirthDate)
{
    AttributedDisplayString string;
    if (!person)
        return string;
    string.setElideMode(Qt::ElideMiddle);
    string.appendImage(genderIcon(person->gender()), QSizeF(14, 14));
    // The leading blank keeps the name off the icon: "Ann Lee" with the birth date "1901" becomes
    // " Ann Lee (1901)".
    QString text = QLatin1Char(' ') + person->fullNameWithKekule();
    if (includeBirthDate) {
        const QString birthDate = person->birthDate();
        if (!birthDate.isEmpty())
            text += QStringLiteral(" (") + birthDate + QLatin1Char(')');
    }
    string.appendText(text, 3);
    return string;
}

AttributedDisplayString PersonGenderIcons::fullNameWithGenderIcon(const Person *person)
{
    return fullNameWithGenderIconAndIncludeBirthDate(person, false);
}

namespace {
// The dependencies are name and gender alone, as this form never shows the birth date. A form with
// the date under a key would have to list that too.
const bool kwRegisteredGenderIconKeys = [] {
    ManagedObjectModel::registerDerivedKey(QStringLiteral("Person"), QStringLiteral("fullNameWithGenderIcon"),
        [](const ManagedObject *o) {
            return QVariant::fromValue(
                PersonGenderIcons::fullNameWithGenderIcon(static_cast<const Person *>(o)));
        },
        {QStringLiteral("fullNameWithKekule"), QStringLiteral("gender")});
    return true;
}();
} // namespace
