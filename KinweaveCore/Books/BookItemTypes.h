#pragma once

#include <QString>
#include <QStringList>

// The kinds of item a book holds. Each item answers one of these as its type: the outline reuses a
// row view per type, and a drag carries the items under their common type.
namespace BookItemType {
inline constexpr char Chapter[] = "BookChapterType";
inline constexpr char PersonSection[] = "BookPersonSectionType";
inline constexpr char FamilySection[] = "BookFamilySectionType";
inline constexpr char PersonBasedReportGeneratorSection[] = "BookPersonBasedReportGeneratorSectionType";
inline constexpr char FamilyBasedReportGeneratorSection[] = "BookFamilyBasedReportGeneratorSectionType";
inline constexpr char BaseObjectsBasedReportGeneratorSection[] =
    "BookBaseObjectsBasedReportGeneratorSectionType";
inline constexpr char BaseObjectReportGenerator[] = "BookBaseObjectReportGeneratorType";
inline constexpr char ReportGeneratorPerson[] = "BookReportGeneratorPersonType";
inline constexpr char ReportGeneratorFamily[] = "BookReportGeneratorFamilyType";
inline constexpr char GenericReportGeneratorSection[] = "BookGenericReportGeneratorSectionType";
inline constexpr char DiagramReportGeneratorSection[] = "BookDiagramReportGeneratorSectionType";
inline constexpr char TitlePage[] = "BookTitlePageType";
inline constexpr char TableOfContents[] = "BookTableOfContentsType";
inline constexpr char Introduction[] = "BookIntroductionType";
inline constexpr char MediaPage[] = "BookMediaPageType";
inline constexpr char Comment[] = "BookCommentType";

// All sixteen, the order fixed.
inline QStringList allTypes()
{
    return {QString::fromLatin1(Chapter), QString::fromLatin1(PersonSection),
        QString::fromLatin1(FamilySection), QString::fromLatin1(PersonBasedReportGeneratorSection),
        QString::fromLatin1(FamilyBasedReportGeneratorSection),
        QString::fromLatin1(BaseObjectsBasedReportGeneratorSection),
        QString::fromLatin1(BaseObjectReportGenerator), QString::fromLatin1(ReportGeneratorPerson),
        QString::fromLatin1(ReportGeneratorFamily), QString::fromLatin1(GenericReportGeneratorSection),
        QString::fromLatin1(DiagramReportGeneratorSection), QString::fromLatin1(TitlePage),
        QString::fromLatin1(TableOfContents), QString::fromLatin1(Introduction),
        QString::fromLatin1(MediaPage), QString::fromLatin1(Comment)};
}
} // namespace BookItemType

// What the user is offered to mend an item's problem.
namespace BookItemResolveAction {
inline constexpr int None = 0;
inline constexpr int OpenConfiguration = 1;
inline constexpr int OpenOptions = 2;
} // namespace BookItemResolveAction

// One problem of an item: a key of the "CoreBooks" table and what mends it.
struct BookItemWarning
{
    QString warningKey;
    int resolveAction = BookItemResolveAction::None;
    bool operator==(const BookItemWarning &) const = default;
};

// The keys of the books' texts.
namespace BookTexts {
inline constexpr char Table[] = "CoreBooks";
} // namespace BookTexts
