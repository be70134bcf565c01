// The book templates the library offers.
#include "KinweaveCore/Books/BookBaseTemplate.h"

#include "KinweaveCore/Reports/BaseReportGeneratorClassicStyle.h"
#include "KinweaveCore/Reports/BaseReportGeneratorColorfulStyle.h"
#include "KinweaveCore/Reports/BaseReportGeneratorLightStyle.h"

#include "platform/ClassRegistry.h"
#include "platform/Localization.h"

namespace {
// The template names are looked up in this table, while defaultBookTitleKey hands out its key
// unresolved, so the lookup of the title is left to the caller.
constexpr char textTable[] = "CoreBooks";

// What every template's books are made of; the templates differ in the reports they pick.
BookTemplateContents commonContents()
{
    // Report classes are named by string, so the compiler does not check them: when a generator
    // class is renamed, its name has to change here too. The contents are built anew on each call,
    // so a template can alter its copy without touching the others.
    BookTemplateContents contents;
    contents.prefacePageClasses = {QStringLiteral("BookTitlePageReportGenerator"),
        QStringLiteral("TableOfContentsReportGenerator"), QStringLiteral("BookIntroductionReportGenerator")};
    contents.personReportClasses = {QStringLiteral("PersonReportGenerator")};
    contents.familyReportClasses = {QStringLiteral("FamilyGroupReportGenerator")};
    contents.ancestorDiagramClass = QStringLiteral("AncestorDiagramGenerator");
    contents.descendantDiagramClass = QStringLiteral("DescendantDiagramGenerator");
    contents.familyDiagramClass = QStringLiteral("HourglassDiagramGenerator");
    contents.personListReportClass = QStringLiteral("PersonListReportGenerator");
    contents.marriageListReportClass = QStringLiteral("MarriageListReportGenerator");
    contents.completeBookPersonReportClass = QStringLiteral("PersonReportGenerator");
    contents.appendixReportClasses = {QStringLiteral("CitationsReportGenerator")};
    return contents;
}

// Builds the four picture names of a template from its stem: "ModernBookTemplate" gives
// BookTemplates/ModernBookTemplate_1.png to BookTemplates/ModernBookTemplate_4.png. The names are
// not checked against the pictures, so a new template needs all four under this pattern.
QStringList thumbnails(const char *stem)
{
    QStringList names;
    for (int page = 1; page <= 4; ++page)
        names.append(QStringLiteral("BookTemplates/%1_%2.png").arg(QLatin1String(stem)).arg(page));
    return names;
}

// Black type on plain white pages, the person's story told in full.
class ClassicBookTemplate final : public BookBaseTemplate
{
public:
    QString templateClassName() const override { return QStringLiteral("ClassicBookTemplate"); }
    QString templateName() const override { return L(textTable, "_BookTemplate_Classic_Name"); }
    QStringList templateThumbnailNames() const override { return thumbnails("ClassicBookTemplate"); }
    QString defaultBookTitleKey() const override
    {
        return QStringLiteral("_BookTemplate_Classic_DefaultTitle");
    }
    QColor chapterHighlightPlatformColorForChapter(const BookChapter *) const override
    {
        // Black whatever the chapter, so unlike the other two templates this one does not ask for
        // the chapter's index. The override by index below returns the same black, and the two
        // have to be changed together.
        return QColor(0, 0, 0);
    }
    BookTemplateContents contents() const override
    {
        BookTemplateContents contents = commonContents();
        // The assignment replaces the common person list, so the person report is named again to
        // keep it ahead of the narrative one. The appendix line below appends instead, which keeps
        // the citations report first.
        contents.personReportClasses = {
            QStringLiteral("PersonReportGenerator"), QStringLiteral("NarrativeReportGenerator")};
        contents.appendixReportClasses << QStringLiteral("PlacesReportGenerator");
        return contents;
    }

protected:
    QColor chapterHighlightColorForIndex(int) const override { return QColor(0, 0, 0); }
    QString styleIdentifier() const override
    {
        return QString::fromLatin1(BaseReportGeneratorClassicStyle::styleIdentifier);
    }
    int pageBackgroundRendererStyle() const override { return 0; }
};

// Light pages with one blue accent, the page number on a tab.
class ModernBookTemplate final : public BookBaseTemplate
{
public:
    QString templateClassName() const override { return QStringLiteral("ModernBookTemplate"); }
    QString templateName() const override { return L(textTable, "_BookTemplate_Modern_Name"); }
    QStringList templateThumbnailNames() const override { return thumbnails("ModernBookTemplate"); }
    QString defaultBookTitleKey() const override
    {
        return QStringLiteral("_BookTemplate_Modern_DefaultTitle");
    }
    QColor chapterHighlightPlatformColorForChapter(const BookChapter *chapter) const override
    {
        return chapterHighlightColorForIndex(indexOfChapter(chapter));
    }
    BookTemplateContents contents() const override { return commonContents(); }

protected:
    // The index is ignored: each chapter gets the same blue, also when it is reached through
    // chapterHighlightPlatformColorForChapter.
    QColor chapterHighlightColorForIndex(int) const override { return QColor(26, 80, 207); }
    QString styleIdentifier() const override
    {
        return QString::fromLatin1(BaseReportGeneratorLightStyle::styleIdentifier);
    }
    int pageBackgroundRendererStyle() const override { return 4; }
};

// Each chapter in a colour of its own along the outer margin, the family in charts.
class ColorfulBookTemplate final : public BookBaseTemplate
{
public:
    QString templateClassName() const override { return QStringLiteral("ColorfulBookTemplate"); }
    QString templateName() const override { return L(textTable, "_BookTemplate_Colorful_Name"); }
    QStringList templateThumbnailNames() const override { return thumbnails("ColorfulBookTemplate"); }
    QString defaultBookTitleKey() const override
    {
        return QStringLiteral("_BookTemplate_Colorful_DefaultTitle");
    }
    QColor chapterHighlightPlatformColorForChapter(const BookChapter *chapter) const override
    {
        return chapterHighlightColorForIndex(indexOfChapter(chapter));
    }
    BookTemplateContents contents() const override
    {
        BookTemplateContents contents = commonContents();
        // Only the family diagram is replaced; the ancestor and descendant diagrams stay those of
        // the common contents.
        contents.familyDiagramClass = QStringLiteral("TreeDiagramGenerator");
        contents.appendixReportClasses << QStringLiteral("EventsReportGenerator");
        return contents;
    }

protected:
    // Gives the chapters five colours in turn: index 4 takes the last one, and index 5 starts over
    // because 5 % 5 is 0. A negative index is raised to 0 first, since its remainder could be
    // negative and read before the array. The length comes from the array itself, so a colour can
    // be added without changing the calculation.
    QColor chapterHighlightColorForIndex(int index) const override
    {
        static const QColor cycle[] = {QColor(196, 74, 47), QColor(45, 132, 96), QColor(44, 98, 178),
            QColor(168, 112, 26), QColor(122, 63, 150)};
        return cycle[qMax(0, index) % int(std::size(cycle))];
    }
    // The page colour is the chapter's highlight colour at 12 percent opacity, so it follows any
    // change to the cycle. The other two templates do not override this and keep what the base
    // class gives.
    QColor chapterPageColorForIndex(int index) const override
    {
        QColor color = chapterHighlightColorForIndex(index);
        color.setAlphaF(0.12f);
        return color;
    }
    QString styleIdentifier() const override
    {
        return QString::fromLatin1(BaseReportGeneratorColorfulStyle::styleIdentifier);
    }
    int pageBackgroundRendererStyle() const override { return 3; }
};
} // namespace

// Each template's templateClassName returns the name of the class registered here. Keep the two
// alike when renaming a template, and add a line here for a new one.
KW_REGISTER_CLASS(ClassicBookTemplate, BookBaseTemplate)
KW_REGISTER_CLASS(ModernBookTemplate, BookBaseTemplate)
KW_REGISTER_CLASS(ColorfulBookTemplate, BookBaseTemplate)
