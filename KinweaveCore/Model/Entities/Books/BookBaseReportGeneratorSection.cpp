#include "KinweaveCore/Model/Entities/Books/BookBaseReportGeneratorSection.h"

#include "KinweaveCore/Books/BookGeneratorClasses.h"
#include "KinweaveCore/Reports/BaseReportGenerator.h"

KW_MANAGED_OBJECT_ABSTRACT_CLASS(BookBaseReportGeneratorSection)

QString BookBaseReportGeneratorSection::defaultTitle() const
{
    return BookGeneratorClasses::reportName(reportGeneratorClassName());
}

QImage BookBaseReportGeneratorSection::bookContentsListIconForSize(const QSize &) const
{
    return BookGeneratorClasses::reportMaskIcon(reportGeneratorClassName());
}

QList<BookItemWarning> BookBaseReportGeneratorSection::warnings() const
{
    if (!BookGeneratorClasses::isReportClassAvailable(generatorClassName()))
        return {{QStringLiteral("_BookBaseItemWarning_Report_Not_Available"), BookItemResolveAction::None}};
    return {};
}

BaseReportGenerator *BookBaseReportGeneratorSection::configuredReportGenerator() const
{
    QVariantMap options = generatorOptions();
    const QVariantMap fixed = fixedGeneratorOptions();
    for (auto it = fixed.cbegin(); it != fixed.cend(); ++it)
        options.insert(it.key(), it.value());
    QByteArray key = generatorOptionsData();
    if (!fixed.isEmpty())
        key += reportGeneratorClassName().toUtf8();
    return cachedGenerator(generatorClassName(), options, key);
}

void BookBaseReportGeneratorSection::registerDerivedKeys() { }
