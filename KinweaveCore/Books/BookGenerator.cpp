/*
 * Makes a complete book in the context from a few choices: the kind of book, its start person or
 * family, a period, a template and a language. generateBook creates the Book, lets the template
 * style it and hands it to a Builder, which adds the preface, the content chapters and the
 * appendix in reading order. The template's contents name the report and diagram classes to use,
 * and those that are not available are skipped. All of this happens inside one undo group, with
 * the delegate told of start, progress and end. Start objects and the finished book are remembered
 * by object ID and looked up again when needed.
 */
#include "KinweaveCore/Books/BookGenerator.h"

#include "KinweaveCore/Books/BookBaseTemplate.h"
#include "KinweaveCore/Books/BookGeneratorClasses.h"
#include "KinweaveCore/Books/BookGeneratorDelegateProtocol.h"
#include "KinweaveCore/Books/BooksLogging.h"
#include "KinweaveCore/Dates/LocalizationManager.h"
#include "KinweaveCore/Model/Entities/Books/Book.h"
#include "KinweaveCore/Model/Entities/Books/BookBaseObjectsBasedReportGeneratorSection.h"
#include "KinweaveCore/Model/Entities/Books/BookChapter.h"
#include "KinweaveCore/Model/Entities/Books/BookDiagramReportGeneratorSection.h"
#include "KinweaveCore/Model/Entities/Books/BookFamilySection.h"
#include "KinweaveCore/Model/Entities/Books/BookGenericReportGeneratorSection.h"
#include "KinweaveCore/Model/Entities/Books/BookPersonBasedReportGeneratorSection.h"
#include "KinweaveCore/Model/Entities/Books/BookPersonSection.h"
#include "KinweaveCore/Model/Entities/Books/BookReportGeneratorPerson.h"
#include "KinweaveCore/Model/Entities/Family.h"
#include "KinweaveCore/Model/Entities/Person.h"
#include "KinweaveCore/Model/ManagedObjectContext.h"
#include "KinweaveCore/Model/UndoManager.h"

#include "platform/Localization.h"

#include <QCollator>
#include <QDateTime>
#include <QHash>
#include <QSet>

#include <algorithm>

namespace {
const QString OrderedChildrenKey = QStringLiteral("orderedChildren");

// Walks parents (ancestors) or children (descendants) generation by generation from the person,
// each person once however often the lines meet. The person is not part of the answer.
QList<Person *> relativesByGeneration(Person *person, bool ancestors)
{
    QList<Person *> found;
    if (!person)
        return found;
    // The start person counts as seen, so a loop in the data cannot bring them into the answer or
    // keep the walk going.
    QSet<Person *> seen = {person};
    QList<Person *> generation = {person};
    while (!generation.isEmpty()) {
        QList<Person *> next;
        for (Person *member : std::as_const(generation)) {
            const QList<Person *> relatives = ancestors ? member->allParents() : member->allChildren();
            for (Person *relative : relatives) {
                if (relative && !seen.contains(relative)) {
                    seen.insert(relative);
                    next.append(relative);
                }
            }
        }
        // Whole generations are appended in turn: parents, then grandparents, then
        // great-grandparents, or the same downwards.
        found += next;
        generation = std::move(next);
    }
    return found;
}

// Everyone reached from the person through parents, children and partners.
QList<Person *> connectedPersons(Person *person)
{
    QList<Person *> found;
    if (!person)
        return found;
    QSet<Person *> seen = {person};
    QList<Person *> pending = {person};
    while (!pending.isEmpty()) {
        // Taking from the end makes this a depth-first walk, so apart from the start person coming
        // first the order has no meaning. Persons are marked as seen when queued, not when taken,
        // which keeps them from being queued twice.
        Person *current = pending.takeLast();
        found.append(current);
        for (const QList<Person *> &relatives :
            {current->allParents(), current->allChildren(), current->allPartners()}) {
            for (Person *relative : relatives) {
                if (relative && !seen.contains(relative)) {
                    seen.insert(relative);
                    pending.append(relative);
                }
            }
        }
    }
    return found;
}

// The first letter of the surname as a book's chapters are named: upper case, without accents; empty
// for a surname that does not begin with a letter.
QString surnameInitial(const Person *person)
{
    const QString surname = person->lastName().trimmed();
    if (surname.isEmpty() || !surname.at(0).isLetter())
        return QString();
    // Decomposition splits an accented letter into base letter and accent, and left(1) keeps the
    // base: "é" becomes "e" plus an accent, then "E". A letter without a decomposition, such as
    // "Ø", stays as it is.
    QString initial = QString(surname.at(0)).normalized(QString::NormalizationForm_D).left(1).toUpper();
    return initial;
}

int yearOf(const QDateTime &date)
{
    // 0 can stand for "no date" because QDate has no year 0.
    return date.isValid() ? date.date().year() : 0;
}
} // namespace

// Builds one book into the context; every item it makes goes straight into place.
class BookGenerator::Builder
{
public:
    Builder(BookGenerator &generator, Book *book)
        : m_generator(generator)
        , m_context(generator.context())
        , m_book(book)
        , m_template(generator.bookTemplate())
    {
        // Without a template the contents keep their default value.
        if (m_template)
            m_contents = m_template->contents();
    }

    QString text(const char *key) const
    {
        return m_generator.localizedStringForKey(QString::fromLatin1(key));
    }

    // Whether the class the template names can be used; one log line for each that cannot.
    bool reportAvailable(const QString &className)
    {
        // An empty name means the template wants no such report, so it is passed over without a
        // log line.
        if (className.isEmpty())
            return false;
        if (BookGeneratorClasses::isReportClassAvailable(className))
            return true;
        noteMissing(className);
        return false;
    }
    bool diagramAvailable(const QString &className)
    {
        if (className.isEmpty())
            return false;
        if (BookGeneratorClasses::isDiagramClassAvailable(className))
            return true;
        noteMissing(className);
        return false;
    }

    // Makes a chapter, lets the template style it and adds it to the book. The calls come in
    // reading order, so the order of the build steps is the order of the chapters.
    BookChapter *addChapter(int kind, const QString &title)
    {
        auto *chapter = m_context->insertNew<BookChapter>();
        chapter->setChapterKind(kind);
        chapter->setName(title);
        // Content chapters are numbered from 0 for the template, the first one getting 0 because
        // the count goes up only afterwards. The preface and the appendix pass 0 and do not use up
        // a number.
        if (m_template)
            m_template->applyToChapter(chapter, kind == BookChapter::ContentChapter ? m_contentChapters : 0);
        if (kind == BookChapter::ContentChapter)
            ++m_contentChapters;
        m_book->addToMany(OrderedChildrenKey, chapter);
        return chapter;
    }

    // The template's own pages in a preface, its whole-database reports in the appendix; neither
    // when none of its classes is available.
    void addPreface()
    {
        addChapterOfPages(
            BookChapter::PrefaceChapter, "_BookGenerator_Chapter_Preface", m_contents.prefacePageClasses);
    }
    void addAppendix()
    {
        addChapterOfPages(BookChapter::AppendixChapter, "_BookGenerator_Chapter_Appendix",
            m_contents.appendixReportClasses);
    }

    void addChapterOfPages(int kind, const char *titleKey, const QStringList &classNames)
    {
        // Filtered before the chapter is made, so a list with nothing available leaves no chapter
        // with a bare heading.
        const QStringList pages = availableReports(classNames);
        if (pages.isEmpty())
            return;
        BookChapter *chapter = addChapter(kind, text(titleKey));
        for (const QString &className : pages) {
            auto *page = m_context->insertNew<BookGenericReportGeneratorSection>();
            page->setReportGeneratorClassName(className);
            page->setType(BookGenericReportGeneratorSection::typeForReportGeneratorClass(className));
            chapter->addToMany(OrderedChildrenKey, page);
        }
    }

    QStringList availableReports(const QStringList &classNames)
    {
        QStringList available;
        for (const QString &className : classNames) {
            if (reportAvailable(className))
                available.append(className);
        }
        return available;
    }

    void addPersonSection(BookChapter *chapter, Person *person)
    {
        // Checked before anything is inserted, so a person without any available report leaves no
        // empty section in the context. This runs again for every person, and noteMissing keeps
        // the log from repeating itself.
        const QStringList reports = availableReports(m_contents.personReportClasses);
        if (!person || reports.isEmpty())
            return;
        auto *section = m_context->insertNew<BookPersonSection>();
        section->setPerson(person);
        section->updateSectionToContainReportsForClasses(reports);
        chapter->addToMany(OrderedChildrenKey, section);
    }

    void addFamilySection(BookChapter *chapter, Family *family)
    {
        const QStringList reports = availableReports(m_contents.familyReportClasses);
        if (!family || reports.isEmpty())
            return;
        auto *section = m_context->insertNew<BookFamilySection>();
        section->setFamily(family);
        section->updateSectionToContainReportsForClasses(reports);
        chapter->addToMany(OrderedChildrenKey, section);
    }

    void addDiagram(BookChapter *chapter, const QString &className, Person *person)
    {
        // The person may be null, as for a family without partners; the diagram is then left out.
        if (!person || !diagramAvailable(className))
            return;
        auto *section = m_context->insertNew<BookDiagramReportGeneratorSection>();
        section->setReportGeneratorClassName(className);
        section->setDiagramBaseObjectWithBaseObject(
            person, BookDiagramReportGeneratorSection::PersonBaseObjectType);
        chapter->addToMany(OrderedChildrenKey, section);
    }

    void addObjectsSection(BookChapter *chapter, const QString &className, const QList<BaseObject *> &objects)
    {
        // Callers may pass an empty list, as a period with births but no marriages does, and get
        // no section.
        if (objects.isEmpty() || !reportAvailable(className))
            return;
        auto *section = m_context->insertNew<BookBaseObjectsBasedReportGeneratorSection>();
        section->setReportGeneratorClassName(className);
        section->replaceCurrentBaseObjectsWithBaseObjects(objects);
        chapter->addToMany(OrderedChildrenKey, section);
    }

    // One report per person, in one section.
    void addPersonBasedSection(BookChapter *chapter, const QString &className, const QList<Person *> &persons)
    {
        if (persons.isEmpty() || !reportAvailable(className))
            return;
        auto *section = m_context->insertNew<BookPersonBasedReportGeneratorSection>();
        section->setReportGeneratorClassName(className);
        section->setAlwaysWantsNewPageForItems(true);
        QList<ManagedObject *> entries;
        entries.reserve(persons.size());
        for (Person *person : persons) {
            auto *entry = m_context->insertNew<BookReportGeneratorPerson>();
            entry->setBaseObject(person);
            entries.append(entry);
        }
        // The entries are set in one go, in the order of the persons given.
        section->setToMany(OrderedChildrenKey, entries);
        chapter->addToMany(OrderedChildrenKey, section);
    }

    void buildEmptyBook() { addChapter(BookChapter::ContentChapter, text("_BookGenerator_Chapter_First")); }

    // One chapter for the person and the families they are a parent in, then one for the ancestors
    // and one for the descendants. Without a person it falls back to a book with a single empty
    // chapter.
    void buildPersonBook(Person *person)
    {
        if (!person) {
            buildEmptyBook();
            return;
        }
        const QString name = person->fullName();
        BookChapter *main = addChapter(BookChapter::ContentChapter, name);
        addPersonSection(main, person);
        for (Family *family : person->familiesWithPersonAsParent())
            addFamilySection(main, family);

        const QList<Person *> ancestors = relativesByGeneration(person, true);
        // No known ancestors means no chapter, so the diagram is not drawn for the person alone.
        // The descendants below follow the same rule.
        if (!ancestors.isEmpty()) {
            BookChapter *chapter = addChapter(
                BookChapter::ContentChapter, formatted("_BookGenerator_Chapter_AncestorsOf", name));
            addDiagram(chapter, m_contents.ancestorDiagramClass, person);
            for (Person *ancestor : ancestors)
                addPersonSection(chapter, ancestor);
        }
        const QList<Person *> descendants = relativesByGeneration(person, false);
        if (!descendants.isEmpty()) {
            BookChapter *chapter = addChapter(
                BookChapter::ContentChapter, formatted("_BookGenerator_Chapter_DescendantsOf", name));
            addDiagram(chapter, m_contents.descendantDiagramClass, person);
            for (Person *descendant : descendants)
                addPersonSection(chapter, descendant);
        }
    }

    // Covers three generations: the family itself, the families its partners come from, and its
    // children with the families they made. Without a family it falls back to a single empty
    // chapter.
    void buildFamilyBook(Family *family)
    {
        if (!family) {
            buildEmptyBook();
            return;
        }
        BookChapter *main = addChapter(BookChapter::ContentChapter, family->familyName());
        addFamilySection(main, family);
        // The diagram starts from the man, or from the woman when there is no man.
        Person *partner = family->man() ? family->man() : family->woman();
        addDiagram(main, m_contents.familyDiagramClass, partner);

        // Where the partners come from.
        QList<Family *> parentFamilies;
        for (Person *parent : {family->man(), family->woman()}) {
            if (!parent)
                continue;
            for (Family *origin : parent->familiesWithPersonAsChild()) {
                // Partners who grew up in the same family share it, and it should appear once.
                if (!parentFamilies.contains(origin))
                    parentFamilies.append(origin);
            }
        }
        if (!parentFamilies.isEmpty()) {
            BookChapter *chapter =
                addChapter(BookChapter::ContentChapter, text("_BookGenerator_Chapter_Parents"));
            for (Family *origin : std::as_const(parentFamilies))
                addFamilySection(chapter, origin);
        }
        // The children and the families they made.
        const QList<Person *> children = family->allChildsInFamily();
        if (!children.isEmpty()) {
            BookChapter *chapter =
                addChapter(BookChapter::ContentChapter, text("_BookGenerator_Chapter_Children"));
            // Each child is followed directly by their own families, so a reader finds them
            // together.
            for (Person *child : children) {
                addPersonSection(chapter, child);
                for (Family *childFamily : child->familiesWithPersonAsParent())
                    addFamilySection(chapter, childFamily);
            }
        }
    }

    // Splits the period into chapters of division years and lists the births and marriages of
    // each. An invalid start or end leaves that side open.
    void buildTimeBasedBook(QDate start, QDate end, int division)
    {
        const QList<Person *> persons = m_context->allPersonsInContext();
        const QList<Family *> families = m_context->allFamiliesInContext();
        if (division <= 0)
            division = BookGenerator::defaultChapterDivision;
        // An open start begins with the earliest birth or marriage, an open end today.
        if (!end.isValid())
            end = QDate::currentDate();
        // The search starts at the end year, so undated data still gives a period. An earliest
        // year of 1713 with a division of 50 has the offset 13 and starts at 1700. The double
        // remainder keeps the offset positive for years before year 1: -30 gives 20, and so a
        // start at -50.
        if (!start.isValid()) {
            int earliest = end.year();
            for (Person *person : persons) {
                if (const int year = yearOf(person->cached_birthDateAsDate()); year && year < earliest)
                    earliest = year;
            }
            for (Family *family : families) {
                if (const int year = yearOf(family->cached_marriageDateAsDate()); year && year < earliest)
                    earliest = year;
            }
            // Chapters of round years: 1700–1749, not 1713–1762.
            const int offset = ((earliest % division) + division) % division;
            // There is no year 0.
            start = QDate(earliest - offset == 0 ? 1 : earliest - offset, 1, 1);
        }
        // Bounds given the wrong way round are exchanged; the chapter count and the indexes below
        // need start to come first.
        if (start > end)
            std::swap(start, end);
        const int firstYear = start.year();
        // Whole divisions plus the one begun: 1700 to 2024 by 50 is 324 / 50 = 6, plus 1, so 7
        // chapters, the last one for 2000 to 2024.
        const int chapters = (end.year() - firstYear) / division + 1;
        QList<QList<QPair<QDate, BaseObject *>>> born(chapters);
        QList<QList<QPair<QDate, BaseObject *>>> married(chapters);
        // Puts an object into the chapter of its date. The check uses full dates, so a period
        // starting on 1 July 1900 leaves out a birth in March 1900. It also keeps the index within
        // the lists: with a first year of 1700 and a division of 50, 1762 gives 62 / 50 = 1, the
        // second chapter.
        const auto place = [&](const QDateTime &when, BaseObject *object,
                               QList<QList<QPair<QDate, BaseObject *>>> &into) {
            const QDate date = when.date();
            if (!date.isValid() || date < start || date > end)
                return;
            into[(date.year() - firstYear) / division].append({date, object});
        };
        for (Person *person : persons)
            place(person->cached_birthDateAsDate(), person, born);
        for (Family *family : families)
            place(family->cached_marriageDateAsDate(), family, married);

        // Sorts by date and drops the dates; objects of the same day keep the order in which the
        // context gave them.
        const auto inDateOrder = [](QList<QPair<QDate, BaseObject *>> &list) {
            std::stable_sort(
                list.begin(), list.end(), [](const auto &a, const auto &b) { return a.first < b.first; });
            QList<BaseObject *> objects;
            objects.reserve(list.size());
            for (const auto &entry : list)
                objects.append(entry.second);
            return objects;
        };
        for (int i = 0; i < chapters; ++i) {
            // A period without events gets no chapter and does not count for the template's
            // chapter number.
            if (born[i].isEmpty() && married[i].isEmpty())
                continue;
            const int from = firstYear + i * division;
            // The last chapter stops at the end year instead of running to a full division. When
            // only one year is left, the title is that year alone.
            const int to = qMin(from + division - 1, end.year());
            const QString title =
                from == to ? QString::number(from) : QStringLiteral("%1–%2").arg(from).arg(to);
            BookChapter *chapter = addChapter(BookChapter::ContentChapter, title);
            addObjectsSection(chapter, m_contents.personListReportClass, inDateOrder(born[i]));
            addObjectsSection(chapter, m_contents.marriageListReportClass, inDateOrder(married[i]));
        }
        if (m_contentChapters == 0) {
            // Nobody in the period: a chapter for it all the same, to be filled by hand.
            addChapter(
                BookChapter::ContentChapter, QStringLiteral("%1–%2").arg(start.year()).arg(end.year()));
        }
    }

    // Sorts the included persons by name, makes one chapter for each run of the same surname
    // initial, and ends with a chapter of families. Duplicates in the list are not removed here.
    void buildCompleteBook(const QList<Person *> &included)
    {
        // By surname, then first name, in the output language's order.
        QCollator collator(
            LocalizationManager::localizationManagerForIdentifier(m_generator.localizationIdentifier())
                ->locale());
        collator.setCaseSensitivity(Qt::CaseInsensitive);
        struct Entry
        {
            QCollatorSortKey key;
            QString initial;
            Person *person;
        };
        // The sort key and the initial are worked out once per person, not again for every
        // comparison.
        std::vector<Entry> entries;
        entries.reserve(included.size());
        for (Person *person : included) {
            entries.push_back({collator.sortKey(person->lastName() + QChar(1) + person->firstName()),
                surnameInitial(person), person});
        }
        std::stable_sort(entries.begin(), entries.end(), [](const Entry &a, const Entry &b) {
            // Persons without a surname come last.
            if (a.initial.isEmpty() != b.initial.isEmpty())
                return b.initial.isEmpty();
            return a.key.compare(b.key) < 0;
        });
        QList<Person *> chapterPersons;
        QString chapterInitial;
        // Turns the persons collected so far into a chapter and empties the list for the next one.
        // With nobody collected it does nothing, which covers the first change of initial and an
        // empty list of persons.
        const auto closeChapter = [&] {
            if (chapterPersons.isEmpty())
                return;
            const QString title =
                chapterInitial.isEmpty() ? text("_BookGenerator_Chapter_NoSurname") : chapterInitial;
            BookChapter *chapter = addChapter(BookChapter::ContentChapter, title);
            addPersonBasedSection(chapter, m_contents.completeBookPersonReportClass, chapterPersons);
            chapterPersons.clear();
        };
        for (const Entry &entry : entries) {
            // The initial starts out empty, so when nobody has a usable surname this never fires
            // and everyone lands in the one chapter closed after the loop.
            if (entry.initial != chapterInitial) {
                closeChapter();
                chapterInitial = entry.initial;
            }
            chapterPersons.append(entry.person);
        }
        // The loop closes a chapter only when the next initial begins, so the last one is still
        // open here.
        closeChapter();

        // The couples among them, in one list.
        QSet<Person *> includedSet(included.begin(), included.end());
        QList<BaseObject *> families;
        for (Family *family : m_context->allFamiliesInContext()) {
            // One included partner is enough, so a couple is listed even when the other partner is
            // not in the book.
            if (includedSet.contains(family->man()) || includedSet.contains(family->woman()))
                families.append(family);
        }
        // The class is checked here as well as in addObjectsSection, because by then the chapter
        // would already exist and stay empty.
        if (!families.isEmpty() && reportAvailable(m_contents.marriageListReportClass)) {
            BookChapter *chapter =
                addChapter(BookChapter::ContentChapter, text("_BookGenerator_Chapter_Families"));
            addObjectsSection(chapter, m_contents.marriageListReportClass, families);
        }
        // Nobody was included, so the book still gets one chapter to work in.
        if (m_contentChapters == 0)
            buildEmptyBook();
    }

    QString formatted(const char *key, const QString &argument) const
    {
        return Localization::format(text(key), {argument});
    }

private:
    void noteMissing(const QString &className)
    {
        // The set lives as long as the builder, so each class is logged at most once per generated
        // book.
        if (m_missing.contains(className))
            return;
        m_missing.insert(className);
        qCInfo(lcBooks).noquote() << QStringLiteral(
            "The book template %1 names %2, which is not available: the book goes without it")
                                         .arg(m_generator.templateClassName(), className);
    }

    BookGenerator &m_generator;
    ManagedObjectContext *m_context;
    Book *m_book;
    const BookBaseTemplate *m_template;
    BookTemplateContents m_contents;
    QSet<QString> m_missing;
    // Counts content chapters alone. It is the number handed to the template and tells the build
    // steps whether any content was made.
    int m_contentChapters = 0;
};

// An unknown template name is logged but does not stop the generator: the book is then made
// without template styling or contents.
BookGenerator::BookGenerator(ManagedObjectContext *context, const QString &templateClassName, QObject *parent)
    : QObject(parent)
    , m_context(context)
    , m_templateClassName(templateClassName)
    , m_template(BookBaseTemplate::bookTemplateWithClassName(templateClassName))
    , m_localizationIdentifier(LocalizationManager::defaultLocalizationIdentifier())
{
    if (!m_template && !templateClassName.isEmpty())
        qCWarning(lcBooks) << "No book template is called" << templateClassName;
}

BookGenerator::~BookGenerator() = default;

QList<QPair<int, QString>> BookGenerator::availableChapterDivisions()
{
    // Years per chapter, each with the key of its title; the caller has to localize the key.
    return {{10, QStringLiteral("_BookGenerator_ChapterDivision_10Years")},
        {25, QStringLiteral("_BookGenerator_ChapterDivision_25Years")},
        {50, QStringLiteral("_BookGenerator_ChapterDivision_50Years")},
        {100, QStringLiteral("_BookGenerator_ChapterDivision_100Years")}};
}

QList<QPair<int, QString>> BookGenerator::availableIncludedPersons()
{
    return {{AllPersons, QStringLiteral("_BookGenerator_IncludedPersons_All")},
        {PersonsRelatedToStartPerson, QStringLiteral("_BookGenerator_IncludedPersons_Related")},
        {DirectLineOfStartPerson, QStringLiteral("_BookGenerator_IncludedPersons_DirectLine")}};
}

ManagedObjectContext *BookGenerator::context() const
{
    return m_context;
}

void BookGenerator::setLocalizationIdentifier(const QString &identifier)
{
    // An identifier that is not among the available ones is replaced at once, so later lookups
    // work with the default.
    m_localizationIdentifier =
        LocalizationManager::allAvailableLocalizationsIdentifiers().contains(identifier)
        ? identifier
        : LocalizationManager::defaultLocalizationIdentifier();
}

QString BookGenerator::localizedStringForKey(const QString &key) const
{
    return LocalizationManager::localizationManagerForIdentifier(m_localizationIdentifier)
        ->localizedString(key);
}

// Persons and families are kept by ID, so a generator waiting for its assistant never holds an
// object that was deleted meanwhile.
Person *BookGenerator::startPerson() const
{
    // The cast turns an ID that belongs to another kind of object into none.
    return m_context ? dynamic_cast<Person *>(m_context->objectForID(m_startPersonID)) : nullptr;
}

void BookGenerator::setStartPerson(Person *person)
{
    m_startPersonID = person ? person->objectIDString() : QString();
}

Family *BookGenerator::startFamily() const
{
    return m_context ? dynamic_cast<Family *>(m_context->objectForID(m_startFamilyID)) : nullptr;
}

void BookGenerator::setStartFamily(Family *family)
{
    m_startFamilyID = family ? family->objectIDString() : QString();
}

// Replaces any earlier choice and also switches the included persons to the chosen ones. An empty
// list does so too, which gives a complete book without persons.
void BookGenerator::setCompleteBookPersons(const QList<Person *> &persons)
{
    m_chosenPersonIDs.clear();
    for (const Person *person : persons) {
        if (person)
            m_chosenPersonIDs.append(person->objectIDString());
    }
    m_includedPersons = ChosenPersons;
}

Book *BookGenerator::generatedBook() const
{
    return m_context ? dynamic_cast<Book *>(m_context->objectForID(m_generatedBookID)) : nullptr;
}

Book *BookGenerator::generateBook()
{
    // Cleared before anything can fail, so generatedBook does not answer the book of an earlier
    // run.
    m_generatedBookID.clear();
    if (!m_context || m_context->isReadOnly()) {
        qCWarning(lcBooks) << "No book can be made: the database is read-only or gone";
        // The delegate hears of the end, with no book, although no start was announced.
        if (m_delegate)
            m_delegate->bookGeneratorDidFinishGeneratingBook(this, nullptr);
        return nullptr;
    }
    UndoManager *undo = m_context->undoManager();
    // Everything up to endUndoGrouping is undone as one step. No path returns in between, which
    // keeps the group balanced.
    if (undo)
        undo->beginUndoGrouping();
    auto *book = m_context->insertNew<Book>();
    // A blank title is replaced by the template's default in the book's language, not the
    // program's. Without a template the title stays as entered.
    const QString title = m_bookTitle.trimmed().isEmpty() && m_template
        ? localizedStringForKey(m_template->defaultBookTitleKey())
        : m_bookTitle;
    book->setTitle(title);
    book->setAuthor(m_bookAuthor);
    book->setDate(QDateTime::currentDateTimeUtc());
    book->setLocalizationIdentifier(m_localizationIdentifier);
    if (m_template)
        m_template->applyToBook(book);
    else
        book->setTemplateClassName(m_templateClassName);
    // At this point the book has its title, author and template settings but no chapters yet.
    if (m_delegate)
        m_delegate->bookGeneratorDidStartGeneratingBook(this, book);

    Builder builder(*this, book);
    builder.addPreface();
    // The levels are fixed marks between the build steps, not a measure of work done.
    if (m_delegate)
        m_delegate->bookGeneratorDidReachGenerationLevel(this, 0.1);
    switch (m_bookType) {
    case PersonBook:
        builder.buildPersonBook(startPerson());
        break;
    case FamilyBook:
        builder.buildFamilyBook(startFamily());
        break;
    case TimeBasedBook:
        builder.buildTimeBasedBook(m_startDate, m_endDate, m_chapterDivision);
        break;
    case CompleteBook: {
        QList<Person *> included;
        // Without a start person of its own the generator uses the database's. If that is missing
        // too, the related and direct-line choices include nobody and the book gets one empty
        // chapter.
        Person *start = startPerson() ? startPerson() : m_context->startPerson();
        switch (m_includedPersons) {
        case PersonsRelatedToStartPerson:
            included = connectedPersons(start);
            break;
        case DirectLineOfStartPerson:
            // relativesByGeneration leaves out the person it starts from, so they are added here.
            // The order does not matter, as buildCompleteBook sorts by name.
            if (start)
                included = QList<Person *> {start} + relativesByGeneration(start, true)
                    + relativesByGeneration(start, false);
            break;
        case ChosenPersons:
            for (const QString &id : std::as_const(m_chosenPersonIDs)) {
                // Persons deleted since they were chosen no longer resolve and are skipped.
                if (auto *person = dynamic_cast<Person *>(m_context->objectForID(id)))
                    included.append(person);
            }
            break;
        default:
            included = m_context->allPersonsInContext();
            break;
        }
        builder.buildCompleteBook(included);
        break;
    }
    default:
        builder.buildEmptyBook();
        break;
    }
    if (m_delegate)
        m_delegate->bookGeneratorDidReachGenerationLevel(this, 0.9);
    // Added after the content because chapters are appended, and before the undo group closes so
    // that it belongs to the same step.
    builder.addAppendix();
    if (undo) {
        undo->endUndoGrouping();
    }
    m_generatedBookID = book->objectIDString();
    if (m_delegate)
        m_delegate->bookGeneratorDidReachGenerationLevel(this, 1.0);
    // Sent last, when the undo group opened here is closed and generatedBook already answers the
    // new book.
    if (m_delegate)
        m_delegate->bookGeneratorDidFinishGeneratingBook(this, book);
    return book;
}
