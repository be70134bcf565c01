/*
 * Covers the sections that need no chosen subject: reports over the whole database and the book's
 * own pages. The generator class decides the type unless one is stored, and the type decides
 * whether options are shown. Pages are given their book just before use, while plain reports get
 * no subject.
 */
#include "KinweaveCore/Model/Entities/Books/BookGenericReportGeneratorSection.h"

#include "KinweaveCore/Books/BookGeneratorClasses.h"
#include "KinweaveCore/Books/BookPageReportGenerator.h"

KW_MANAGED_OBJECT_CLASS(BookGenericReportGeneratorSection)

QStringList BookGenericReportGeneratorSection::availableBookPageGeneratorClasses()
{
    return BookGeneratorClasses::bookPageClasses();
}

QStringList BookGenericReportGeneratorSection::availableReportGeneratorClasses()
{
    return BookGeneratorClasses::wholeDatabaseReportClasses();
}

QString BookGenericReportGeneratorSection::typeForReportGeneratorClass(const QString &className)
{
    // Maps the page generators to their own types; another class, an empty name included, falls
    // back to the generic type. A page class left out here would therefore be treated as a report
    // and show options.
    static const QHash<QString, const char *> types = {
        {QStringLiteral("TableOfContentsReportGenerator"), BookItemType::TableOfContents},
        {QStringLiteral("BookTitlePageReportGenerator"), BookItemType::TitlePage},
        {QStringLiteral("BookIntroductionReportGenerator"), BookItemType::Introduction},
        {QStringLiteral("BookCommentReportGenerator"), BookItemType::Comment},
        {QStringLiteral("BookMediaPageReportGenerator"), BookItemType::MediaPage}};
    return QString::fromLatin1(types.value(className, BookItemType::GenericReportGeneratorSection));
}

QString BookGenericReportGeneratorSection::type() const
{
    // A stored type wins even when the generator class would give another.
    const QString stored = storedType();
    return stored.isEmpty() ? typeForReportGeneratorClass(reportGeneratorClassName()) : stored;
}

bool BookGenericReportGeneratorSection::showOptions() const
{
    // The book's own pages are set in their sheets; the reports have options.
    return type() == QLatin1String(BookItemType::GenericReportGeneratorSection);
}

void BookGenericReportGeneratorSection::registerDerivedKeys() { }

void BookGenericReportGeneratorSection::configureSubjects(BaseReportGenerator *generator) const
{
    // The cast gives null for reports that are not book pages, and those are left as they are.
    if (auto *page = qobject_cast<BookPageReportGenerator *>(generator))
        page->setBook(containingBook());
}
