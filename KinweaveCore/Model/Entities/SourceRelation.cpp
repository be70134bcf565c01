#include "KinweaveCore/Model/Entities/SourceRelation.h"

#include "KinweaveCore/Model/Entities/Source.h"
#include "KinweaveCore/Model/Entities/SourceContainer.h"

#include "platform/Localization.h"

KW_MANAGED_OBJECT_CLASS(SourceRelation)

Source *SourceRelation::source() const
{
    return static_cast<Source *>(toOne(KW_RELATIONSHIP_INDEX("source")));
}

void SourceRelation::setSource(Source *value)
{
    setToOneAt(KW_RELATIONSHIP_INDEX("source"), value);
}

SourceContainer *SourceRelation::sourceContainer() const
{
    return static_cast<SourceContainer *>(toOne(KW_RELATIONSHIP_INDEX("sourceContainer")));
}

void SourceRelation::setSourceContainer(SourceContainer *value)
{
    setToOneAt(KW_RELATIONSHIP_INDEX("sourceContainer"), value);
}

void SourceRelation::registerDerivedKeys() { }

namespace {
constexpr char kCertaintyTable[] = "CoreSourceRelations";

QString certaintyText(const char *kind, int code, int highestCode)
{
    if (code < 0 || code > highestCode)
        return QString();
    return L(QLatin1String(kCertaintyTable),
        QStringLiteral("_SourceRelation_%1_%2").arg(QLatin1String(kind)).arg(code));
}
} // namespace

QString SourceRelation::localizedStringForSourceRelationQuality(int quality)
{
    return certaintyText("Quality", quality, 2);
}

QString SourceRelation::localizedStringForSourceRelationInformation(int information)
{
    return certaintyText("Information", information, 2);
}

QString SourceRelation::localizedStringForSourceRelationEvidence(int evidence)
{
    return certaintyText("Evidence", evidence, 3);
}
