/*
 * Ties a section to one family through a to-one relationship and takes its titles, icon and
 * warning key from there. sectionBaseObject() hands the family to the base class as a plain
 * BaseObject.
 */
#include "KinweaveCore/Model/Entities/Books/BookFamilySection.h"

#include "KinweaveCore/Books/BookGeneratorClasses.h"
#include "KinweaveCore/Drawing/BRDrawing_ImagesHelper.h"
#include "KinweaveCore/Model/Entities/Family.h"

#include "platform/Localization.h"

KW_MANAGED_OBJECT_CLASS(BookFamilySection)

Family *BookFamilySection::family() const
{
    // The cast is unchecked, so the relationship must hold nothing but a Family.
    return static_cast<Family *>(toOne(KW_RELATIONSHIP_INDEX("family")));
}

void BookFamilySection::setFamily(Family *value)
{
    setToOneAt(KW_RELATIONSHIP_INDEX("family"), value);
}

QString BookFamilySection::defaultTitleForFamily(const Family *family)
{
    // A null family and one with an empty name both end at the localized default.
    if (family && !family->familyName().isEmpty())
        return family->familyName();
    return L(BookTexts::Table, "_BookFamilySection_DefaultTitle");
}

QStringList BookFamilySection::availableFamilyReportGeneratorClasses()
{
    return BookGeneratorClasses::familyReportClasses();
}

BaseObject *BookFamilySection::sectionBaseObject() const
{
    return family();
}

QString BookFamilySection::bookContentsListSubTitle() const
{
    const Family *subject = family();
    // Without a name of its own the section gets no subtitle, since defaultTitle() already gives
    // the family name.
    return subject && !name().isEmpty() ? subject->familyName() : QString();
}

QImage BookFamilySection::bookContentsListIconForSize(const QSize &) const
{
    return BRDrawing_ImagesHelper::imageNamed(QStringLiteral("BookFamilySectionMaskIcon"));
}

QString BookFamilySection::missingSubjectWarningKey() const
{
    return QStringLiteral("_BookBaseItemWarning_No_Family");
}

void BookFamilySection::registerDerivedKeys() { }
