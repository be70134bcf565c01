/*
 * Supplies the title, icon, warnings and ready-made generator shared by sections that one report
 * generator prints. Name and icon are looked up by the stored class name, while availability and
 * creation go through generatorClassName(), which a subclass may override.
 */
#include "KinweaveCore/Model/Entities/Books/BookBaseReportGeneratorSection.h"

#include "KinweaveCore/Books/BookGeneratorClasses.h"
#include "KinweaveCore/Books/BookTextPageReportGenerator.h"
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
    // An unregistered class ends the check here, before a generator is asked for below.
    if (!BookGeneratorClasses::isReportClassAvailable(generatorClassName()))
        return {{QStringLiteral("_BookBaseItemWarning_Report_Not_Available"), BookItemResolveAction::None}};
    // A page of the user's own text that has none would print its placeholder: it is left out of
    // the book until written, and the error check says so.
    if (const auto *page = qobject_cast<const BookTextPageReportGenerator *>(configuredReportGenerator());
        page && page->text().isEmpty())
        return {{QStringLiteral("_BookBaseItemWarning_Placeholder_Left"),
            BookItemResolveAction::OpenConfiguration}};
    return {};
}

BaseReportGenerator *BookBaseReportGeneratorSection::configuredReportGenerator() const
{
    // Fixed options are inserted last, so they replace stored ones under the same key.
    QVariantMap options = generatorOptions();
    const QVariantMap fixed = fixedGeneratorOptions();
    for (auto it = fixed.cbegin(); it != fixed.cend(); ++it)
        options.insert(it.key(), it.value());
    // The key must change whenever the options do. Fixed options are not part of the stored data,
    // so the class name is appended: two chart classes with equal stored options still get
    // different keys.
    QByteArray key = generatorOptionsData();
    if (!fixed.isEmpty())
        key += reportGeneratorClassName().toUtf8();
    return cachedGenerator(generatorClassName(), options, key);
}

void BookBaseReportGeneratorSection::registerDerivedKeys() { }
