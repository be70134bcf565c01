/*
 * Builds the display string for a person's age: for a person who is not living an icon comes
 * first, then the age as text. A static initializer offers the same string as a derived key of
 * Person, so that bindings can read it by name.
 */
#include "app/Controls/ValueTransformers/PersonAgeString.h"

#include "KinweaveCore/Dates/DateParser.h"
#include "KinweaveCore/Model/Entities/ConclusionType.h"
#include "KinweaveCore/Model/Entities/Person.h"
#include "KinweaveCore/Model/EntityDescription.h"
#include "KinweaveCore/Model/ManagedObjectContext.h"
#include "KinweaveCore/Model/ModelConstants.h"

#include <QPainter>

#include <cmath>

QImage PersonAgeString::platformIconOfConclusionType(const ConclusionType *type)
{
    return type ? type->platformIcon() : QImage();
}

AttributedDisplayString PersonAgeString::attributedAgeStringWithIcon(const Person *person)
{
    AttributedDisplayString string;
    if (!person)
        return string;
    const double age = person->getPersonAgeIfBirthAndDeathEventPresent();
    // NaN and negative ages both count as no age; the empty string returned here becomes an
    // invalid variant in the derived key below.
    if (std::isnan(age) || age < 0)
        return string;
    if (!person->isLiving()) {
        // A person without a context gets a null type and so a null icon; the age text is still
        // added.
        const ManagedObjectContext *context = person->managedObjectContext();
        const QImage icon =
            platformIconOfConclusionType(context ? context->findConclusionTypeForIdentifier(
                                             QLatin1String(ModelKeys::PersonEventDeathIdentifier))
                                                 : nullptr);
        if (!icon.isNull()) {
            // The whole icon in a fresh 16 × 16 picture, so every row gets the same size.
            QImage small(32, 32, QImage::Format_ARGB32_Premultiplied);
            // 32 pixels at a ratio of 2 make 16 × 16 logical units, so the painter below works in
            // logical coordinates. The ratio has to be set before the painter starts.
            small.setDevicePixelRatio(2.0);
            small.fill(Qt::transparent);
            QPainter painter(&small);
            painter.setRenderHint(QPainter::SmoothPixmapTransform);
            // Source mode replaces the transparent pixels, alpha included, instead of blending
            // with them.
            painter.setCompositionMode(QPainter::CompositionMode_Source);
            painter.drawImage(QRectF(0, 0, 16, 16), icon);
            painter.end();
            string.appendImage(small, QSizeF(16, 16));
        }
    }
    string.appendText(DateParser::stringFromAge(float(age)), 3);
    return string;
}

namespace {
// The constant exists so that the registration runs during static initialization. The listed keys
// are what the age string is built from, and the cast relies on the key belonging to Person.
const bool kwRegisteredAgeStringKey = [] {
    ManagedObjectModel::registerDerivedKey(QStringLiteral("Person"),
        QStringLiteral("attributedAgeStringWithIcon"),
        [](const ManagedObject *o) {
            const AttributedDisplayString string =
                PersonAgeString::attributedAgeStringWithIcon(static_cast<const Person *>(o));
            return string.isEmpty() ? QVariant() : QVariant::fromValue(string);
        },
        {QStringLiteral("events"), QStringLiteral("events.date"), QStringLiteral("events.conclusionType")});
    return true;
}();
} // namespace
