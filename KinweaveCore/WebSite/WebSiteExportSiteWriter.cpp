/*
 * Writes a whole static family-tree site into one folder: a sub-folder of HTML pages for each
 * language, shared assets and media beside them, and a start page at the top. One State object
 * carries a run. Its collect() step decides which persons, families, places, sources and languages
 * appear and gives them ids; media and the optional GEDCOM file follow, and the pages come last
 * because they read the results of both. The page builders return HTML text and ask the sets
 * filled by collect() what may be shown. The first failure sets a flag that blocks further writing
 * and makes writeTo return false.
 */
#include "KinweaveCore/WebSite/WebSiteExportSiteWriter.h"

#include "KinweaveCore/Charts/AncestorDiagramGenerator.h"
#include "KinweaveCore/Charts/DescendantDiagramGenerator.h"
#include "KinweaveCore/Charts/DiagramBitmapRenderer.h"
#include "KinweaveCore/Charts/DiagramObjectsContainer.h"
#include "KinweaveCore/Charts/StatisticsDiagramGenerator.h"
#include "KinweaveCore/Dates/LocalizationManager.h"
#include "KinweaveCore/Gedcom/GedcomExporter.h"
#include "KinweaveCore/Model/Entities/BaseMedia.h"
#include "KinweaveCore/Model/Entities/ChildRelation.h"
#include "KinweaveCore/Model/Entities/ConclusionType.h"
#include "KinweaveCore/Model/Entities/Family.h"
#include "KinweaveCore/Model/Entities/FamilyEvent.h"
#include "KinweaveCore/Model/Entities/MediaAudio.h"
#include "KinweaveCore/Model/Entities/MediaPDF.h"
#include "KinweaveCore/Model/Entities/MediaPicture.h"
#include "KinweaveCore/Model/Entities/MediaRelation.h"
#include "KinweaveCore/Model/Entities/MediaURL.h"
#include "KinweaveCore/Model/Entities/MediaVideo.h"
#include "KinweaveCore/Model/Entities/Note.h"
#include "KinweaveCore/Model/Entities/Person.h"
#include "KinweaveCore/Model/Entities/PersonEvent.h"
#include "KinweaveCore/Model/Entities/PersonFact.h"
#include "KinweaveCore/Model/Entities/Place.h"
#include "KinweaveCore/Model/Entities/Source.h"
#include "KinweaveCore/Model/Entities/SourceRelation.h"
#include "KinweaveCore/Model/ManagedObjectContext.h"
#include "KinweaveCore/WebSite/WebSiteExportController.h"
#include "KinweaveCore/WebSite/WebSiteExportControllerDelegateProtocol.h"
#include "KinweaveCore/WebSite/WebSiteExportHTMLIndexPage.h"
#include "KinweaveCore/WebSite/WebSiteExportHTMLText.h"
#include "KinweaveCore/WebSite/WebSiteExportThemesManager.h"

#include "platform/Localization.h"

#include <QBuffer>
#include <QCollator>
#include <QDateTime>
#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QImageReader>
#include <QSaveFile>
#include <QSet>

#include <algorithm>
#include <memory>

namespace K = WebSiteExportKeys;
using WebSiteExportHTMLText::escaped;
using WebSiteExportHTMLText::isolated;

namespace {

// Upper limit in pixels for the longer side of a picture when pictures are reduced. Smaller
// pictures keep their size; a 4000 × 3000 photo becomes 1024 × 768.
constexpr int reducedPictureSide = 1024;
// Side of the square a thumbnail is fitted into with its proportions kept: 4000 × 3000 becomes 240
// × 180. The scaling works both ways, so a 120 × 60 picture becomes 240 × 120.
constexpr int thumbnailSide = 240;

// The keys in WebSiteExportKeys are plain character arrays, while a QVariantMap is looked up by
// QString.
QString latin(const char *text)
{
    return QString::fromLatin1(text);
}

// Replaces every {{NAME}} of the template in one pass, so that a value holding "{{…}}" is never
// read as a placeholder itself.
QString fillTemplate(const QString &pattern, const QHash<QString, QString> &values)
{
    // The extra 4096 characters are only a head start for the inserted values; the string still
    // grows when the content is longer.
    QString out;
    out.reserve(pattern.size() + 4096);
    qsizetype at = 0;
    // The position moves through the template alone. In "a{{X}}b" open is 1 and close is 4, the
    // name is the single character at 3, and the next search starts at 6, behind the placeholder
    // and not in the text just added.
    while (at < pattern.size()) {
        const qsizetype open = pattern.indexOf(QLatin1String("{{"), at);
        if (open < 0) {
            out += QStringView(pattern).mid(at);
            break;
        }
        const qsizetype close = pattern.indexOf(QLatin1String("}}"), open + 2);
        // An opening "{{" without its "}}" is ordinary text: the rest of the template is copied as
        // it stands.
        if (close < 0) {
            out += QStringView(pattern).mid(at);
            break;
        }
        out += QStringView(pattern).mid(at, open - at);
        const QString name = pattern.mid(open + 2, close - open - 2);
        const auto found = values.constFind(name);
        // A name without a value is copied with its braces, so a misspelt placeholder in a theme
        // shows up on the page instead of vanishing.
        if (found != values.constEnd())
            out += *found;
        else
            out += QStringView(pattern).mid(open, close + 2 - open);
        at = close + 2;
    }
    return out;
}

// Links as seen from one page: the language folder and the site's top.
struct Links
{
    // Both members are prefixes that are empty or end in a slash, so a link is the prefix followed
    // by a path without a leading slash. On en/persons/p1.html language is "../" and site is
    // "../../", which makes a copied picture ../../media/x.jpg.
    QString language; // "" or "../" inside the language folder, "en/" from the top
    QString site; // "../" or "../../" inside, "" from the top
};

// One language the site is written in. The identifier is also the name of the language's folder
// and the lang attribute of its pages. t() uses the manager without a test, so an entry must be
// added with one.
struct LanguageSite
{
    QString identifier;
    std::shared_ptr<const LocalizationManager> manager;
    QString t(const char *key) const { return manager->localizedString(QString::fromLatin1(key)); }
};

} // namespace

// Everything one run knows: the settings, what collect() found, the progress and the first error.
// The lists are appended to and not cleared between runs, so each export needs a fresh writer.
struct WebSiteExportSiteWriter::State
{
    // Borrowed, like the context and the model objects held below: nothing here deletes them, and
    // they must live until writeTo has returned.
    const WebSiteExportController *controller = nullptr;
    ManagedObjectContext *context = nullptr;
    QString folder;
    // Paths relative to the folder, in the order of writing. A path is added only after its file
    // was written without an error.
    QStringList written;
    // Absolute paths of folders already made, so that thousands of pages in the same folder need
    // one mkpath between them.
    QSet<QString> madeFolders;
    // Holds the first failure and has a meaning only while failed is true. Later failures do not
    // replace it, since they may just follow from the first.
    Message error;
    bool failed = false;

    // What the site shows.
    QList<Person *> persons;
    // The same persons as in the list above, kept as a set because each link to a person asks
    // whether that person has a page.
    QSet<const Person *> shown;
    // A subset of shown: living persons who keep a page with their name while their details are
    // held back. A person must be in shown and absent from here before dates, events, notes or
    // media may appear.
    QSet<const Person *> namesOnly;
    QList<Family *> families;
    // Same families as in the list, for quick lookup.
    QSet<const Family *> shownFamilies;
    // The stem of an object's file name or its anchor on a page, starting with p for persons, f
    // for families, l for places and s for sources. It also serves as the test of whether the site
    // lists a place or source: without an entry there is no anchor to link to.
    QHash<const ManagedObject *, QString> ids;
    int surnameCount = 0;
    QList<Place *> places;
    // Its keys are exactly the entries of places, which holds them in display order.
    QHash<const Place *, QList<Event *>> eventsAtPlace;
    QList<Source *> sources;
    // A medium without an entry is left out of the galleries. Web links get no entry, because they
    // are written from their address and have no file to copy.
    QHash<const BaseMedia *, QString> mediaFiles; // path of the copy, from the top
    QHash<const BaseMedia *, QString> mediaThumbnails; // path of the small picture, from the top
    // Once collect() has run this is a person with a page, or null when the site shows nobody, so
    // users need only the null test.
    Person *startPerson = nullptr;
    QString pageTemplate;
    QString stylesheetHref = QStringLiteral("assets/style.css");
    bool hasEmblem = false;
    // Set only after the file has been written, so the navigation cannot link to a download that
    // is not there.
    bool hasGedcomDownload = false;
    // The tree as a GEDCOM file for visitors, named by no one's name.
    static constexpr const char *gedcomDownloadFile = "download/family-tree.ged";
    // Never empty after collect(). The first entry also supplies the start page at the top of the
    // site.
    QList<LanguageSite> languages;
    QList<int> statisticTypes;
    QStringList personSections;
    QStringList familySections;
    int pagesTotal = 0;
    int pagesDone = 0;
    QElapsedTimer progressClock;

    // Privacy.
    bool isHidden(const ManagedObject *object) const
    {
        // Objects that are not a BaseObject carry no private mark and count as visible. Null
        // counts as visible too, because the cast then gives null, so callers test for null
        // themselves.
        const auto *base = dynamic_cast<const BaseObject *>(object);
        return base && controller->hideInformationsMarkedAsPrivate() && base->isPrivate();
    }
    // Accepts null, so a family's missing partner can be passed in without a test.
    bool showsPerson(const Person *person) const { return person && shown.contains(person); }
    // The stricter test: a names-only person passes showsPerson but fails here. Use it before
    // giving out anything beyond the name.
    bool showsDetails(const Person *person) const
    {
        return showsPerson(person) && !namesOnly.contains(person);
    }
    bool showsFamily(const Family *family) const { return family && shownFamilies.contains(family); }
    // A marriage date tells as much about one partner as about the other, so a single names-only
    // partner is enough to hold back the family's events, notes, media and sources. Its page and
    // the links to it stay.
    bool showsFamilyDetails(const Family *family) const
    {
        if (!showsFamily(family))
            return false;
        for (const Person *partner : {family->man(), family->woman()}) {
            if (partner && namesOnly.contains(partner))
                return false;
        }
        return true;
    }

    // Progress.
    void report(float level)
    {
        // The delegate is optional; an export without one runs silently.
        if (auto *delegate = controller->delegate())
            delegate->exportDidReachLevel(level);
    }
    void reportText(const char *key)
    {
        // Progress texts are for the person running the export, so they come from the program's
        // text table and not from the language of the page being written.
        if (auto *delegate = controller->delegate())
            delegate->exportDidReachProgressInformativeText(L(K::TextTable, key));
    }
    void pageDone()
    {
        // Counted before the check below, so a page whose report is skipped still shows in the
        // next figure.
        ++pagesDone;
        auto *delegate = controller->delegate();
        // At most one report every 100 ms, or small pages would spend more time on the display
        // than on the writing. The first page passes because the clock has not been started, and
        // from pagesTotal on the time limit no longer applies.
        if (!delegate || (progressClock.isValid() && progressClock.elapsed() < 100 && pagesDone < pagesTotal))
            return;
        progressClock.start();
        delegate->exportDidReachLevel(
            pagesTotal > 0 ? 100.0f * float(pagesDone) / float(pagesTotal) : 100.0f);
        delegate->exportDidReachProgressTextUnderIndicator(Localization::format(
            L(K::TextTable, "_WebSiteExport_Progress_PageCount"), {pagesDone, pagesTotal}));
    }

    // Files.
    bool fail(const QString &relative)
    {
        // Keeps the first message only. The constant false result lets callers leave with "return
        // fail(…)".
        if (!failed)
            error = Message::make(K::TextTable, "_WebSiteExport_Error_CannotWrite", relative);
        failed = true;
        return false;
    }
    bool writeFile(const QString &relative, const QByteArray &bytes)
    {
        // After a failure nothing more is written, so callers may go on for a while without
        // checking each result.
        if (failed)
            return false;
        const QString path = folder + QLatin1Char('/') + relative;
        // The page's own folder, such as en/persons, may not exist yet; mkpath also makes the
        // levels above it.
        const QString parent = QFileInfo(path).absolutePath();
        if (!madeFolders.contains(parent)) {
            if (!QDir().mkpath(parent))
                return fail(relative);
            madeFolders.insert(parent);
        }
        // A page is written again at the next export: no syncing to the disk, which would make a
        // site of thousands of pages take seconds.
        QFile file(path);
        // write() can take fewer bytes than it was given, so the count is compared as well.
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(bytes) != bytes.size())
            return fail(relative);
        // QFile buffers what it is given, so a full disk may show only when close() flushes. The
        // error is therefore asked for afterwards, and the path joins the written list last.
        file.close();
        if (file.error() != QFileDevice::NoError)
            return fail(relative);
        written.append(relative);
        return true;
    }
    bool copyFile(const QString &source, const QString &relative)
    {
        // The file goes through memory and writeFile, so a copy gets the same folder making,
        // failure handling and listing as a page. A source that cannot be opened fails the whole
        // export, so optional files must be checked before they come here.
        QFile in(source);
        if (!in.open(QIODevice::ReadOnly))
            return fail(relative);
        return writeFile(relative, in.readAll());
    }

    // Gives an empty string for an object without an id, which would make a link to ".html";
    // callers make sure first that the object is shown.
    QString id(const ManagedObject *object) const { return ids.value(object); }
    QString personHref(const Person *person, const Links &links) const
    {
        return links.language + QStringLiteral("persons/") + id(person) + QStringLiteral(".html");
    }
    QString familyHref(const Family *family, const Links &links) const
    {
        return links.language + QStringLiteral("families/") + id(family) + QStringLiteral(".html");
    }

    QString date(const LanguageSite &language, const QString &text) const
    {
        // Dates are kept as text; a missing one stays empty and does not reach the formatter.
        return text.isEmpty() ? QString() : language.manager->reformattedDateString(text);
    }
    QString personName(const LanguageSite &language, const Person *person) const
    {
        // A person without a name still needs words that can be clicked, so the language's own
        // text for a missing name stands in.
        const QString name = person->fullName().trimmed();
        return name.isEmpty() ? language.t("_Output_Person_NoName") : name;
    }
    QString lifeSpan(const LanguageSite &language, const Person *person) const
    {
        if (!showsDetails(person))
            return QString();
        // Full dates in the language's format. One missing date leaves its side of the dash empty,
        // and both missing give no text at all, so that no lone dash appears.
        const QString birth = date(language, person->birthDate());
        const QString death = date(language, person->deathDate());
        if (birth.isEmpty() && death.isEmpty())
            return QString();
        return birth + QStringLiteral(" – ") + death;
    }
    QString lifeYears(const Person *person) const
    {
        if (!showsDetails(person))
            return QString();
        const QDateTime birth = person->birthDateAsDate();
        const QDateTime death = person->deathDateAsDate();
        if (!birth.isValid() && !death.isValid())
            return QString();
        // Years only, for the short form beside links: a birth in 1901 without a death gives
        // "1901–", a death in 1970 without a birth "–1970".
        return (birth.isValid() ? QString::number(birth.date().year()) : QString()) + QStringLiteral("–")
            + (death.isValid() ? QString::number(death.date().year()) : QString());
    }
    // A person's name as a link when the person has a page, with the years when they may be shown.
    QString personLink(
        const LanguageSite &language, const Person *person, const Links &links, bool withYears = true) const
    {
        // The empty result for a null or left-out person is what callers test to drop a whole list
        // item, so a hidden person leaves no gap behind.
        if (!showsPerson(person))
            return QString();
        // All values go in through one arg() call, which replaces the markers in a single pass.
        // With chained calls a "%2" inside somebody's name would be filled with the next value.
        // The gender is turned into text for the same reason, as this form takes strings only.
        QString html = QStringLiteral("<a class=\"person gender-%1\" href=\"%2\">%3</a>")
                           .arg(QString::number(person->gender()), personHref(person, links),
                               isolated(personName(language, person)));
        const QString years = withYears ? lifeYears(person) : QString();
        if (!years.isEmpty())
            html += QStringLiteral(" <span class=\"years\">") + escaped(years) + QStringLiteral("</span>");
        return html;
    }

    // A family's name from the partners the site shows (a private partner is not named), as text.
    QString familyTitle(const LanguageSite &language, const Family *family) const
    {
        QStringList names;
        for (const Person *partner : {family->man(), family->woman()}) {
            if (showsPerson(partner))
                names.append(personName(language, partner));
        }
        // The "&" is raw because the result is plain text: it still has to pass through isolated()
        // or the title escaping in page(). familyContent builds its heading as HTML itself.
        return names.isEmpty() ? language.t("_Output_WebSite_Family") : names.join(QStringLiteral(" & "));
    }

    // Has to run before all other steps: every test of what may be shown, every id and the list of
    // languages come from here.
    void collect();
    // Needs the sets of collect() and must be finished before the first page, because the pages
    // look up the copies by medium.
    void collectMedia();
    void writeGedcomDownload();
    QString mediaSection(
        const LanguageSite &language, const MediaContainer *container, const Links &links) const;
    QString notesSection(const NoteContainer *container) const;
    QString sourcesSection(const LanguageSite &language, const QList<const SourceContainer *> &containers,
        const Links &links) const;
    QString eventsTable(const LanguageSite &language, const QList<Event *> &events, const Links &links) const;

    // Returns the finished page as text and writes nothing, so the start page at the top can use
    // it with other links than writePage would give.
    QString page(const LanguageSite &language, const Links &links, const QString &title,
        const QString &content, const QString &bodyClass) const;
    QString navigation(const LanguageSite &language, const Links &links) const;
    // The depth counts folders below the language folder: 0 for persons.html, 1 for
    // persons/p1.html. The content must have been built with links of the same depth.
    bool writePage(const LanguageSite &language, const QString &relative, int depth, const QString &title,
        const QString &content, const QString &bodyClass);

    // Called once for each language and once more for the top of the site; only the links differ.
    QString indexContent(const LanguageSite &language, const Links &links) const;
    QString personContent(const LanguageSite &language, const Person *person, const Links &links) const;
    QString familyContent(const LanguageSite &language, const Family *family, const Links &links) const;
    QString personsIndexContent(const LanguageSite &language, const Links &links) const;
    QString surnamesContent(const LanguageSite &language, const Links &links) const;
    QString placesContent(const LanguageSite &language, const Links &links) const;
    QString sourcesContent(const LanguageSite &language, const Links &links) const;
    QString contactContent(const LanguageSite &language) const;
    // Not const, unlike the other page builders: it writes the chart images while it builds the
    // text that refers to them.
    QString statisticsContent(const LanguageSite &language);
    QString chartsContent(const LanguageSite &language);
    bool hasContact() const;
    bool writeChart(BaseDiagramGenerator *generator, const QString &relative);
};

WebSiteExportSiteWriter::WebSiteExportSiteWriter(const WebSiteExportController *controller)
    : d(new State)
{
    // Nothing is read from the tree yet. The settings are asked for during writeTo, so a change
    // made until then still counts.
    d->controller = controller;
    d->context = controller->context();
}

WebSiteExportSiteWriter::~WebSiteExportSiteWriter()
{
    delete d;
}

// After a failed run the list still names the files written before the failure; they are not
// removed.
QStringList WebSiteExportSiteWriter::writtenFiles() const
{
    return d->written;
}

// MARK: what the site shows

void WebSiteExportSiteWriter::State::collect()
{
    const bool hideLiving = controller->hideLivingPersonDetails();
    int next = 0;
    const auto makeID = [&](const ManagedObject *object, const char *prefix) {
        // Turns the object's identifier into something a file name can hold. When nothing usable
        // is left, a running number stands in. The counter is shared by all kinds, so a person and
        // then a family without a usable identifier become p1 and f2.
        QString name = WebSiteExportHTMLText::fileNameForIdentifier(object->uniqueID());
        if (name.isEmpty())
            name = QString::number(++next);
        ids.insert(object, QString::fromLatin1(prefix) + name);
    };
    for (Person *person : context->allPersonsInContext()) {
        // Two grades of privacy for the living. Leaving them out removes them from every list and
        // link, and it wins, because the loop moves on before the names-only test further down is
        // reached.
        if (isHidden(person) || (controller->leavesOutLivingPersons() && person->isLiving()))
            continue;
        persons.append(person);
        shown.insert(person);
        if (hideLiving && person->isLiving())
            namesOnly.insert(person);
        makeID(person, "p");
    }
    // Sorted as the lists show them: by surname, then first names.
    QCollator collator;
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    // A sort asks for each name many times over, so the sort names are built once beforehand.
    QHash<const Person *, QString> sortNames;
    sortNames.reserve(persons.size());
    for (const Person *person : std::as_const(persons))
        sortNames.insert(person, person->fullNameForSorting());
    // Persons with equal names keep the order they came in. The pages that group persons by
    // surname compare neighbours only and so depend on this order.
    std::stable_sort(persons.begin(), persons.end(), [&](const Person *a, const Person *b) {
        return collator.compare(sortNames.value(a), sortNames.value(b)) < 0;
    });
    QSet<QString> surnames;
    // Trimmed and case-folded, so that "Meyer" and "MEYER " count as one. All persons without a
    // surname together add one entry, the empty one.
    for (const Person *person : std::as_const(persons))
        surnames.insert(person->lastName().trimmed().toCaseFolded());
    surnameCount = int(surnames.size());
    for (Family *family : context->allFamiliesInContext()) {
        if (isHidden(family))
            continue;
        // One shown partner or child is enough to keep a family. A family in which nobody is shown
        // would have a page without any name on it.
        bool anyone = showsPerson(family->man()) || showsPerson(family->woman());
        for (ChildRelation *relation : family->childRelations())
            anyone = anyone || showsPerson(relation->child());
        if (!anyone)
            continue;
        families.append(family);
        shownFamilies.insert(family);
        makeID(family, "f");
    }
    // Places and the events there that may be shown.
    const auto noteEvent = [&](Event *event, bool details) {
        // A place joins the list through its first event that may be shown. A place known only
        // from private events or from persons whose details are held back therefore does not
        // appear anywhere on the site.
        if (!details || isHidden(event))
            return;
        Place *place = event->assignedPlace();
        if (!place || isHidden(place))
            return;
        auto found = eventsAtPlace.find(place);
        if (found == eventsAtPlace.end()) {
            places.append(place);
            makeID(place, "l");
            found = eventsAtPlace.insert(place, {});
        }
        found->append(event);
    };
    for (Person *person : std::as_const(persons)) {
        for (PersonEvent *event : person->events())
            noteEvent(event, showsDetails(person));
    }
    // Runs after the persons, over the families already filtered, so that a place where only a
    // family event happened is found as well.
    for (Family *family : std::as_const(families)) {
        for (FamilyEvent *event : family->events())
            noteEvent(event, showsFamilyDetails(family));
    }
    std::stable_sort(places.begin(), places.end(), [&](const Place *a, const Place *b) {
        return collator.compare(a->locationString(), b->locationString()) < 0;
    });
    // Sources are listed whether or not anything on the site cites them; only the private mark
    // keeps one out.
    for (Source *source : context->objectsOfEntityAs<Source>(QStringLiteral("Source"))) {
        if (isHidden(source))
            continue;
        sources.append(source);
        makeID(source, "s");
    }
    std::stable_sort(sources.begin(), sources.end(),
        [&](const Source *a, const Source *b) { return collator.compare(a->title(), b->title()) < 0; });

    // Three choices in turn: the person chosen for the site, the tree's own start person, and the
    // first of the sorted list. Each is taken only if the site shows that person.
    startPerson = controller->startPerson();
    if (!showsPerson(startPerson))
        startPerson = context->startPerson();
    if (!showsPerson(startPerson))
        startPerson = persons.isEmpty() ? nullptr : persons.first();

    // Only the active rows are kept, in the order the controller gives them; the sections on a
    // person's page follow this list.
    for (const QVariantMap &row : controller->orderedPersonPageSubsectionDictionaries()) {
        if (row.value(latin(K::PropertyActive)).toBool())
            personSections.append(row.value(latin(K::SubsectionIdentifier)).toString());
    }
    for (const QVariantMap &row : controller->orderedFamilyPageSubsectionDictionaries()) {
        if (row.value(latin(K::PropertyActive)).toBool())
            familySections.append(row.value(latin(K::SubsectionIdentifier)).toString());
    }
    for (const QVariantMap &row : controller->orderedStatisticsPageContentsDictionaries()) {
        // A row without a type is passed over, because toInt() on a missing value gives 0 and
        // would add a statistic nobody chose.
        if (row.value(latin(K::PropertyActive)).toBool() && row.contains(latin(K::StatisticType)))
            statisticTypes.append(row.value(latin(K::StatisticType)).toInt());
    }
    const QStringList available = WebSiteExportController::languagesWithSiteTexts();
    for (const QVariantMap &row : controller->orderedLanguagesToExportDictionaries()) {
        const QString identifier = row.value(latin(K::LanguageIdentifier)).toString();
        // A language without site texts is dropped even when it is switched on, since its headings
        // and navigation would have no words.
        if (!row.value(latin(K::PropertyActive)).toBool() || !available.contains(identifier))
            continue;
        // The same language twice would write the same folder twice and show up twice in the
        // language switch.
        bool twice = false;
        for (const LanguageSite &language : std::as_const(languages))
            twice = twice || language.identifier == identifier;
        if (!twice)
            languages.append({identifier, LocalizationManager::localizationManagerForIdentifier(identifier)});
    }
    // A site has at least one language.
    if (languages.isEmpty()) {
        // The program's default language if it has site texts, otherwise English. The start page
        // takes the first language without a test and relies on this entry.
        const QString fallback = available.contains(LocalizationManager::defaultLocalizationIdentifier())
            ? LocalizationManager::defaultLocalizationIdentifier()
            : QString::fromLatin1(LocalizationManager::englishIdentifier);
        languages.append({fallback, LocalizationManager::localizationManagerForIdentifier(fallback)});
    }
}

void WebSiteExportSiteWriter::State::collectMedia()
{
    // Only owners whose details may be shown are looked at. A picture that belongs to nobody else
    // is then not merely unlinked but absent from the folder.
    QList<const MediaContainer *> containers;
    for (const Person *person : std::as_const(persons)) {
        if (showsDetails(person))
            containers.append(person);
    }
    for (const Family *family : std::as_const(families)) {
        if (showsFamilyDetails(family))
            containers.append(family);
    }
    const bool reduce = controller->reducePictureSize();
    for (const MediaContainer *container : std::as_const(containers)) {
        for (MediaRelation *relation : container->orderedMediaRelations()) {
            BaseMedia *media = relation->baseMedia();
            // One medium may hang on several persons, as a wedding photo does; it is copied at the
            // first and found in the map afterwards. After a failure the loops run out without
            // doing more work.
            if (!media || isHidden(media) || mediaFiles.contains(media) || failed)
                continue;
            // No running number here: a medium whose identifier gives no usable file name is left
            // out.
            const QString name = WebSiteExportHTMLText::fileNameForIdentifier(media->uniqueID());
            if (name.isEmpty())
                continue;
            if (auto *picture = dynamic_cast<MediaPicture *>(media)) {
                if (!controller->exportPictures())
                    continue;
                const QString path = picture->pictureFilePath();
                QImageReader reader(path);
                // Turns the picture as its orientation mark says. The JPEG files made below do not
                // keep that mark, so photos taken upright would otherwise lie on their side.
                reader.setAutoTransform(true);
                QImage image = reader.read();
                // A picture that is missing or cannot be decoded is passed over, and the export
                // goes on.
                if (image.isNull())
                    continue;
                QString relative;
                if (reduce) {
                    // Tested first so that a small picture is not blown up: 800 × 600 stays as it
                    // is, 2048 × 1024 becomes 1024 × 512.
                    if (std::max(image.width(), image.height()) > reducedPictureSide)
                        image = image.scaled(reducedPictureSide, reducedPictureSide, Qt::KeepAspectRatio,
                            Qt::SmoothTransformation);
                    QByteArray bytes;
                    QBuffer buffer(&bytes);
                    buffer.open(QIODevice::WriteOnly);
                    // JPEG has no transparency, so the picture is brought into a plain colour
                    // format before it is saved.
                    image.convertToFormat(QImage::Format_RGB32).save(&buffer, "JPG", 85);
                    relative = QStringLiteral("media/") + name + QStringLiteral(".jpg");
                    writeFile(relative, bytes);
                } else {
                    // Without reduction the original bytes are copied unchanged. The suffix comes
                    // from the user's file and is cleaned like an identifier; a file without one
                    // gets "img".
                    QString suffix =
                        WebSiteExportHTMLText::fileNameForIdentifier(QFileInfo(path).suffix()).toLower();
                    if (suffix.isEmpty())
                        suffix = QStringLiteral("img");
                    relative = QStringLiteral("media/") + name + QLatin1Char('.') + suffix;
                    copyFile(path, relative);
                }
                QByteArray small;
                QBuffer buffer(&small);
                buffer.open(QIODevice::WriteOnly);
                // Made from the picture after turning and any reduction, and always a JPEG,
                // whatever format the copy beside it has.
                image.scaled(thumbnailSide, thumbnailSide, Qt::KeepAspectRatio, Qt::SmoothTransformation)
                    .convertToFormat(QImage::Format_RGB32)
                    .save(&buffer, "JPG", 80);
                const QString thumbnail = QStringLiteral("media/") + name + QStringLiteral("-small.jpg");
                writeFile(thumbnail, small);
                // The results of the two writes need no look here: a failure sets the flag, and no
                // page that would refer to these entries is written afterwards.
                mediaFiles.insert(media, relative);
                mediaThumbnails.insert(media, thumbnail);
                continue;
            }
            if (dynamic_cast<MediaURL *>(media))
                continue; // links are written where they are shown
            const bool wanted = (dynamic_cast<MediaPDF *>(media) && controller->exportPDFs())
                || (dynamic_cast<MediaVideo *>(media) && controller->exportVideos())
                || (dynamic_cast<MediaAudio *>(media) && controller->exportAudios());
            // The kind must be switched on and the file must exist. A missing file leaves the
            // medium out, where copyFile would have failed the whole export.
            const QString path = media->storedFilePath();
            if (!wanted || path.isEmpty() || !QFileInfo::exists(path))
                continue;
            QString suffix = WebSiteExportHTMLText::fileNameForIdentifier(QFileInfo(path).suffix()).toLower();
            const QString relative =
                QStringLiteral("media/") + name + (suffix.isEmpty() ? QString() : QLatin1Char('.') + suffix);
            // No thumbnail is recorded, which is how mediaSection knows to show a titled link
            // instead of an image.
            if (copyFile(path, relative))
                mediaFiles.insert(media, relative);
        }
    }
}

// MARK: pieces of pages

QString WebSiteExportSiteWriter::State::eventsTable(
    const LanguageSite &language, const QList<Event *> &events, const Links &links) const
{
    QString rows;
    QList<Event *> sorted = events;
    // Sorts a copy of the list, so the model's own order stays. Events with equal sorting values
    // keep the order they were given in.
    std::stable_sort(sorted.begin(), sorted.end(),
        [](const Event *a, const Event *b) { return a->naturalSortingOrder() < b->naturalSortingOrder(); });
    for (const Event *event : std::as_const(sorted)) {
        if (isHidden(event))
            continue;
        const ConclusionType *type = event->conclusionType();
        QString place;
        // Links only to places that collect() registered, since places.html has an anchor for no
        // others. Otherwise the cell stays empty and the row keeps its four columns.
        if (const Place *where = event->assignedPlace(); where && !isHidden(where) && ids.contains(where))
            place = QStringLiteral("<a href=\"%1places.html#%2\">%3</a>")
                        .arg(links.language, id(where), isolated(where->locationString()));
        QString details = escaped(event->userDescription());
        rows += QStringLiteral(
            "<tr><th scope=\"row\">%1</th><td class=\"date\">%2</td><td>%3</td><td>%4</td></tr>\n")
                    .arg(escaped(type ? type->localizedTypeNameStringForDisplay() : QString()),
                        escaped(date(language, event->date())), place, details);
    }
    // The empty text tells the caller that there is nothing to show, and the heading is dropped
    // with it.
    if (rows.isEmpty())
        return QString();
    return QStringLiteral(
        "<table class=\"events\"><thead><tr><th>%1</th><th>%2</th><th>%3</th><th>%4</th></tr></thead>"
        "<tbody>\n%5</tbody></table>\n")
        .arg(escaped(language.t("_Output_Report_Event")), escaped(language.t("_Output_Report_Date")),
            escaped(language.t("_Output_Report_Place")), escaped(language.t("_Output_Report_Details")), rows);
}

QString WebSiteExportSiteWriter::State::notesSection(const NoteContainer *container) const
{
    QString html;
    for (const Note *note : container->notes()) {
        if (isHidden(note) || note->isEmpty())
            continue;
        // Escaped first, then the line breaks become tags. The other way round the tags themselves
        // would be escaped and appear as text.
        QString text = escaped(note->text().trimmed());
        text.replace(QLatin1Char('\n'), QStringLiteral("<br>"));
        // The note may be written in another language than the page, so the browser takes the
        // writing direction from the text itself.
        html += QStringLiteral("<p class=\"note\" dir=\"auto\">") + text + QStringLiteral("</p>\n");
    }
    return html;
}

QString WebSiteExportSiteWriter::State::mediaSection(
    const LanguageSite &, const MediaContainer *container, const Links &links) const
{
    QString html;
    for (MediaRelation *relation : container->orderedMediaRelations()) {
        const BaseMedia *media = relation->baseMedia();
        if (!media || isHidden(media))
            continue;
        const QString title = isolated(media->titleOrUnnamedString());
        if (const auto *link = dynamic_cast<const MediaURL *>(media)) {
            // safeHref gives an empty text for an address it does not accept; such a link is left
            // out together with its title, as it is when links are switched off.
            const QString href =
                controller->exportURLs() ? WebSiteExportHTMLText::safeHref(link->url()) : QString();
            if (!href.isEmpty())
                html += QStringLiteral(
                    "<figure class=\"link\"><a href=\"%1\" rel=\"nofollow noopener\">%2</a></figure>\n")
                            .arg(href, title);
            continue;
        }
        // Empty for a medium that was not copied, for instance because its kind is switched off or
        // its file was missing.
        const QString file = mediaFiles.value(media);
        if (file.isEmpty())
            continue;
        const QString thumbnail = mediaThumbnails.value(media);
        // Pictures have a thumbnail that opens the full copy; PDF, video and audio files have none
        // and become a plain link.
        if (!thumbnail.isEmpty()) {
            html +=
                QStringLiteral("<figure><a href=\"%1%2\"><img src=\"%1%3\" alt=\"%4\" loading=\"lazy\"></a>"
                               "<figcaption>%5</figcaption></figure>\n")
                    .arg(links.site, file, thumbnail, escaped(media->titleOrUnnamedString()), title);
        } else {
            html += QStringLiteral("<figure class=\"file\"><a href=\"%1%2\">%3</a></figure>\n")
                        .arg(links.site, file, title);
        }
    }
    return html.isEmpty() ? html
                          : QStringLiteral("<div class=\"gallery\">\n") + html + QStringLiteral("</div>\n");
}

QString WebSiteExportSiteWriter::State::sourcesSection(
    const LanguageSite &language, const QList<const SourceContainer *> &containers, const Links &links) const
{
    QString items;
    // Duplicates are judged by the citation and not by the source: one source cited for page 12
    // and for page 40 gives two entries, while the same citation met twice gives one.
    QSet<const SourceRelation *> seen;
    for (const SourceContainer *container : containers) {
        // The citations of a private event or fact are dropped with it, because they would hint at
        // what is held back.
        if (isHidden(container))
            continue;
        for (const SourceRelation *relation : container->sourceRelations()) {
            const Source *source = relation->source();
            if (!source || isHidden(relation) || !ids.contains(source) || seen.contains(relation))
                continue;
            seen.insert(relation);
            QString item =
                QStringLiteral("<a href=\"%1sources.html#%2\">%3</a>")
                    .arg(links.language, id(source),
                        isolated(source->title().isEmpty() ? source->objectDescription() : source->title()));
            if (!relation->page().isEmpty())
                item += QStringLiteral(", ")
                    + escaped(
                        Localization::format(language.t("_Output_Report_SourcePage"), {relation->page()}));
            items += QStringLiteral("<li>") + item + QStringLiteral("</li>\n");
        }
    }
    return items.isEmpty() ? items
                           : QStringLiteral("<ol class=\"sources\">\n") + items + QStringLiteral("</ol>\n");
}

QString WebSiteExportSiteWriter::State::navigation(const LanguageSite &language, const Links &links) const
{
    QString items;
    const auto item = [&](const QString &file, const char *key) {
        items += QStringLiteral("<li><a href=\"%1%2\">%3</a></li>")
                     .arg(links.language, file, escaped(language.t(key)));
    };
    item(WebSiteExportHTMLIndexPage::defaultFileName(), "_Output_WebSite_Home");
    item(QStringLiteral("persons.html"), "_Output_WebSite_Persons");
    item(QStringLiteral("surnames.html"), "_Output_WebSite_Surnames");
    // The conditions for these entries match those in writeTo and the cards of indexContent.
    // Change one and the others must follow, or the navigation links to a page that is not written
    // or misses one that is.
    if (!places.isEmpty())
        item(QStringLiteral("places.html"), "_Output_WebSite_Places");
    if (!sources.isEmpty())
        item(QStringLiteral("sources.html"), "_Output_WebSite_Sources");
    if (!statisticTypes.isEmpty())
        item(QStringLiteral("statistics.html"), "_Output_WebSite_Statistics");
    if (controller->exportCharts() && startPerson)
        item(QStringLiteral("charts.html"), "_Output_WebSite_Charts");
    if (hasContact())
        item(QStringLiteral("contact.html"), "_Output_WebSite_Contact");
    // Starts from the top of the site and not from the language folder, since all languages share
    // the one file.
    if (hasGedcomDownload)
        items += QStringLiteral("<li><a href=\"%1%2\" download>%3</a></li>")
                     .arg(links.site, QLatin1String(gedcomDownloadFile),
                         escaped(language.t("_Output_WebSite_DownloadGedcom")));
    QString html = QStringLiteral("<nav class=\"site-navigation\"><ul>") + items + QStringLiteral("</ul>");
    // With a single language there is nothing to switch to, so the list is left out.
    if (languages.size() > 1) {
        html += QStringLiteral("<ul class=\"languages\" aria-label=\"%1\">")
                    .arg(escaped(language.t("_Output_WebSite_Language")));
        for (const LanguageSite &other : languages) {
            const QString name = LocalizationManager::localizationNameForIdentifier(other.identifier);
            // The current language is plain text. The others lead to their index page: from a page
            // directly inside the en folder, German is ../de/index.html.
            if (other.identifier == language.identifier)
                html += QStringLiteral("<li class=\"current\" lang=\"%1\">%2</li>")
                            .arg(other.identifier, escaped(name));
            else
                html += QStringLiteral("<li lang=\"%1\"><a href=\"%2%1/index.html\">%3</a></li>")
                            .arg(other.identifier, links.site, escaped(name));
        }
        html += QStringLiteral("</ul>");
    }
    return html + QStringLiteral("</nav>");
}

QString WebSiteExportSiteWriter::State::page(const LanguageSite &language, const Links &links,
    const QString &title, const QString &content, const QString &bodyClass) const
{
    const QString siteTitle = controller->webSiteTitle();
    QString footer;
    if (controller->showCreationDate())
        footer += QStringLiteral("<span class=\"created\">")
            + escaped(Localization::format(language.t("_Output_Header_CreatedOnDate"),
                {language.manager->stringFromDate(QDate::currentDate())}))
            + QStringLiteral("</span>");
    if (controller->showWebSiteCreatedWithKWV())
        footer += QStringLiteral("<span class=\"made-with\">")
            + escaped(language.t("_Output_WebSite_CreatedWith")) + QStringLiteral("</span>");
    const QString emblem = hasEmblem
        ? QStringLiteral("<img class=\"emblem\" src=\"%1assets/emblem.png\" alt=\"\">").arg(links.site)
        : QString();
    // The title comes in as plain text and is escaped here, while content, navigation, footer and
    // emblem are finished HTML and go in as they are. Callers must therefore escape everything
    // they put into the content.
    const QHash<QString, QString> values = {
        {QStringLiteral("LANG"), escaped(language.identifier)},
        {QStringLiteral("PAGE_TITLE"),
            escaped(title == siteTitle ? title : title + QStringLiteral(" – ") + siteTitle)},
        {QStringLiteral("SITE_TITLE"), isolated(siteTitle)},
        {QStringLiteral("STYLESHEET"), links.site + stylesheetHref},
        {QStringLiteral("HOME"), links.language + WebSiteExportHTMLIndexPage::defaultFileName()},
        {QStringLiteral("EMBLEM"), emblem},
        {QStringLiteral("NAVIGATION"), navigation(language, links)},
        {QStringLiteral("CONTENT"), content},
        {QStringLiteral("FOOTER"), footer},
        {QStringLiteral("BODY_CLASS"), bodyClass},
    };
    return fillTemplate(pageTemplate, values);
}

bool WebSiteExportSiteWriter::State::writePage(const LanguageSite &language, const QString &relative,
    int depth, const QString &title, const QString &content, const QString &bodyClass)
{
    // Depth 0 gives "" and "../", depth 1 gives "../" and "../../". These serve the frame of the
    // page; writeTo passes the content builders its own pair, which has to agree.
    Links links;
    links.language = QStringLiteral("../").repeated(depth);
    links.site = QStringLiteral("../").repeated(depth + 1);
    const bool ok = writeFile(language.identifier + QLatin1Char('/') + relative,
        page(language, links, title, content, bodyClass).toUtf8());
    // Counts the page even when the write failed; the loops in writeTo check the flag themselves.
    pageDone();
    return ok;
}

// MARK: pages

QString WebSiteExportSiteWriter::State::indexContent(const LanguageSite &language, const Links &links) const
{
    QString html = QStringLiteral("<section class=\"welcome\">\n<h1>") + isolated(controller->webSiteTitle())
        + QStringLiteral("</h1>\n");
    // The comment is rich text and reducedRichText returns HTML, so it must not be escaped again
    // like the texts around it.
    const QString comment = WebSiteExportHTMLText::reducedRichText(controller->comment());
    if (!comment.isEmpty())
        html +=
            QStringLiteral("<div class=\"comment\" dir=\"auto\">\n") + comment + QStringLiteral("</div>\n");
    html += QStringLiteral("<p class=\"counts\">")
        + escaped(Localization::format(
            language.t("_Output_WebSite_PersonsAndFamilies"), {int(persons.size()), int(families.size())}))
        + QStringLiteral("</p>\n</section>\n");
    if (startPerson) {
        html += QStringLiteral("<section class=\"start-person card\">\n<h2>")
            + escaped(language.t("_Output_WebSite_StartPerson")) + QStringLiteral("</h2>\n");
        // A picture of a names-only person may have been copied for somebody else and then has a
        // thumbnail. This test keeps it from showing up as the portrait.
        if (showsDetails(startPerson)) {
            for (MediaRelation *relation : startPerson->orderedMediaRelations()) {
                // The first medium in the person's own order that has a thumbnail becomes the
                // portrait; PDF files, links and media that were not copied are passed over.
                const QString thumbnail = mediaThumbnails.value(relation->baseMedia());
                if (!thumbnail.isEmpty()) {
                    html += QStringLiteral("<img class=\"portrait\" src=\"%1%2\" alt=\"\">")
                                .arg(links.site, thumbnail);
                    break;
                }
            }
        }
        // Without the years, because the full dates follow in the next line.
        html += QStringLiteral("<p class=\"name\">") + personLink(language, startPerson, links, false)
            + QStringLiteral("</p>\n");
        const QString span = lifeSpan(language, startPerson);
        if (!span.isEmpty())
            html += QStringLiteral("<p class=\"life\">") + escaped(span) + QStringLiteral("</p>\n");
        html += QStringLiteral("</section>\n");
    }
    QString cards;
    // A negative count means that the card shows no number, as for the statistics and the charts.
    const auto card = [&](const QString &file, const char *key, int count) {
        cards +=
            QStringLiteral("<li><a href=\"%1%2\"><span class=\"label\">%3</span>%4</a></li>\n")
                .arg(links.language, file, escaped(language.t(key)),
                    count >= 0 ? QStringLiteral("<span class=\"count\">%1</span>").arg(count) : QString());
    };
    card(QStringLiteral("persons.html"), "_Output_WebSite_Persons", int(persons.size()));
    card(QStringLiteral("surnames.html"), "_Output_WebSite_Surnames", surnameCount);
    if (!places.isEmpty())
        card(QStringLiteral("places.html"), "_Output_WebSite_Places", int(places.size()));
    if (!sources.isEmpty())
        card(QStringLiteral("sources.html"), "_Output_WebSite_Sources", int(sources.size()));
    if (!statisticTypes.isEmpty())
        card(QStringLiteral("statistics.html"), "_Output_WebSite_Statistics", -1);
    if (controller->exportCharts() && startPerson)
        card(QStringLiteral("charts.html"), "_Output_WebSite_Charts", -1);
    if (hasContact())
        card(QStringLiteral("contact.html"), "_Output_WebSite_Contact", -1);
    html += QStringLiteral("<ul class=\"cards\">\n") + cards + QStringLiteral("</ul>\n");
    return html;
}

QString WebSiteExportSiteWriter::State::personContent(
    const LanguageSite &language, const Person *person, const Links &links) const
{
    QString html = QStringLiteral("<header class=\"person-header gender-%1\">").arg(person->gender());
    if (showsDetails(person)) {
        for (MediaRelation *relation : person->orderedMediaRelations()) {
            const QString thumbnail = mediaThumbnails.value(relation->baseMedia());
            if (!thumbnail.isEmpty()) {
                html += QStringLiteral("<img class=\"portrait\" src=\"%1%2\" alt=\"\">")
                            .arg(links.site, thumbnail);
                break;
            }
        }
    }
    html += QStringLiteral("<h1>") + isolated(personName(language, person)) + QStringLiteral("</h1>");
    const QString span = lifeSpan(language, person);
    if (!span.isEmpty())
        html += QStringLiteral("<p class=\"life\">") + escaped(span) + QStringLiteral("</p>");
    html += QStringLiteral("</header>\n");
    // The page of a names-only person ends here with a short notice. Everything below may rely on
    // showsDetails being true for this person, though not for the relatives it names.
    if (!showsDetails(person)) {
        return html + QStringLiteral("<p class=\"living-notice\">")
            + escaped(language.t("_Output_WebSite_LivingPerson")) + QStringLiteral("</p>\n");
    }
    // A section without a body gets no heading either, so builders report "nothing to show" with
    // an empty text.
    const auto section = [&](const QString &kind, const char *titleKey, const QString &body) {
        if (body.isEmpty())
            return;
        html += QStringLiteral("<section class=\"%1\">\n<h2>%2</h2>\n%3</section>\n")
                    .arg(kind, escaped(language.t(titleKey)), body);
    };
    // Persons without a page drop out because their link is empty, and a list with nobody left is
    // empty as well.
    const auto personList = [&](const QList<Person *> &list) {
        QString items;
        for (const Person *other : list) {
            const QString link = personLink(language, other, links);
            if (!link.isEmpty())
                items += QStringLiteral("<li>") + link + QStringLiteral("</li>\n");
        }
        return items.isEmpty()
            ? items
            : QStringLiteral("<ul class=\"persons\">\n") + items + QStringLiteral("</ul>\n");
    };
    // The user's choice and order decide the page. A kind that none of the branches knows adds
    // nothing.
    for (const QString &kind : personSections) {
        if (kind == QLatin1String("Events")) {
            QList<Event *> events;
            for (PersonEvent *event : person->events())
                events.append(event);
            section(kind, "_Output_Report_Events", eventsTable(language, events, links));
        } else if (kind == QLatin1String("Facts")) {
            QString rows;
            for (const PersonFact *fact : person->facts()) {
                if (isHidden(fact))
                    continue;
                const ConclusionType *type = fact->conclusionType();
                rows += QStringLiteral("<tr><th scope=\"row\">%1</th><td>%2</td></tr>\n")
                            .arg(escaped(type ? type->localizedTypeNameStringForDisplay() : QString()),
                                isolated(fact->value()));
            }
            if (!rows.isEmpty())
                section(kind, "_Output_Report_Facts",
                    QStringLiteral("<table class=\"facts\"><tbody>\n") + rows
                        + QStringLiteral("</tbody></table>\n"));
        } else if (kind == QLatin1String("Parents")) {
            QString items;
            for (const Family *family : person->familiesWithPersonAsChild()) {
                if (!showsFamily(family))
                    continue;
                // Either parent may be missing or left out; personLink answers both cases with an
                // empty text.
                for (const auto &[parent, key] : {std::pair {family->man(), "_Output_Report_Father"},
                         std::pair {family->woman(), "_Output_Report_Mother"}}) {
                    const QString link = personLink(language, parent, links);
                    if (!link.isEmpty())
                        items += QStringLiteral("<li><span class=\"role\">%1</span> %2</li>\n")
                                     .arg(escaped(language.t(key)), link);
                }
                // Added for each shown family even if neither parent may be named, so the way to
                // the brothers and sisters on the family page stays open.
                items +=
                    QStringLiteral("<li class=\"family-link\"><a href=\"%1\">%2</a></li>\n")
                        .arg(familyHref(family, links), escaped(language.t("_Output_WebSite_FamilyPage")));
            }
            if (!items.isEmpty())
                section(kind, "_Output_Report_Parents",
                    QStringLiteral("<ul class=\"relatives\">\n") + items + QStringLiteral("</ul>\n"));
        } else if (kind == QLatin1String("Families")) {
            QString body;
            for (const Family *family : person->familiesWithPersonAsParent()) {
                if (!showsFamily(family))
                    continue;
                // partnerForPerson wants a pointer it could change, while the page builders hold
                // the person as const.
                Person *partner = family->partnerForPerson(const_cast<Person *>(person));
                const QString partnerLink = personLink(language, partner, links);
                // The partner is named in the heading only if that person has a page. Otherwise it
                // says just "family" in the page's language, which keeps a left-out partner's name
                // off this page.
                body += QStringLiteral("<div class=\"family\"><h3><a href=\"%1\">%2</a></h3>\n")
                            .arg(familyHref(family, links),
                                partnerLink.isEmpty()
                                    ? escaped(language.t("_Output_WebSite_Family"))
                                    : escaped(Localization::format(language.t("_Output_Report_FamilyWith"),
                                        {personName(language, partner)})));
                // The marriage date belongs to both partners, so the family's test decides and not
                // the one for this person.
                if (showsFamilyDetails(family) && !family->marriageDate().isEmpty())
                    body += QStringLiteral("<p class=\"marriage\">")
                        + escaped(date(language, family->marriageDate())) + QStringLiteral("</p>\n");
                if (!partnerLink.isEmpty())
                    body += QStringLiteral("<p class=\"partner\">") + partnerLink + QStringLiteral("</p>\n");
                body += personList(family->allChildsInFamily());
                body += QStringLiteral("</div>\n");
            }
            section(kind, "_Output_Report_PartnersAndChildren", body);
        } else if (kind == QLatin1String("Siblings")) {
            section(kind, "_Output_WebSite_Siblings", personList(person->allSiblings()));
        } else if (kind == QLatin1String("Notes")) {
            section(kind, "_Output_Report_Notes", notesSection(person));
        } else if (kind == QLatin1String("Media")) {
            section(kind, "_Output_WebSite_Media", mediaSection(language, person, links));
        } else if (kind == QLatin1String("Sources")) {
            // The person's own citations come first, then those of the events and the facts.
            // sourcesSection sorts out the private ones and the repeats.
            QList<const SourceContainer *> containers {person};
            for (const PersonEvent *event : person->events())
                containers.append(event);
            for (const PersonFact *fact : person->facts())
                containers.append(fact);
            section(kind, "_Output_Report_Sources", sourcesSection(language, containers, links));
        }
    }
    return html;
}

QString WebSiteExportSiteWriter::State::familyContent(
    const LanguageSite &language, const Family *family, const Links &links) const
{
    // Built as HTML, with each name isolated by itself and the "&" already escaped; familyTitle
    // gives the plain text used for the title of the page.
    QString title;
    for (const Person *partner : {family->man(), family->woman()}) {
        if (!showsPerson(partner))
            continue;
        if (!title.isEmpty())
            title += QStringLiteral(" &amp; ");
        title += isolated(personName(language, partner));
    }
    if (title.isEmpty())
        title = escaped(language.t("_Output_WebSite_Family"));
    QString html =
        QStringLiteral("<header class=\"family-header\"><h1>") + title + QStringLiteral("</h1></header>\n");
    const bool details = showsFamilyDetails(family);
    const auto section = [&](const QString &kind, const char *titleKey, const QString &body) {
        if (body.isEmpty())
            return;
        html += QStringLiteral("<section class=\"%1\">\n<h2>%2</h2>\n%3</section>\n")
                    .arg(kind, escaped(language.t(titleKey)), body);
    };
    // Partners and Children are lists of links that personLink filters by itself, so they stay
    // when a partner is names-only. The other four kinds would give out details and need the
    // family's test.
    for (const QString &kind : familySections) {
        if (kind == QLatin1String("Partners")) {
            QString items;
            for (const Person *partner : {family->man(), family->woman()}) {
                const QString link = personLink(language, partner, links);
                if (!link.isEmpty())
                    items += QStringLiteral("<li>") + link + QStringLiteral("</li>\n");
            }
            if (!items.isEmpty())
                section(kind, "_Output_WebSite_Partners",
                    QStringLiteral("<ul class=\"persons\">\n") + items + QStringLiteral("</ul>\n"));
        } else if (kind == QLatin1String("Events") && details) {
            QList<Event *> events;
            for (FamilyEvent *event : family->events())
                events.append(event);
            section(kind, "_Output_Report_Events", eventsTable(language, events, links));
        } else if (kind == QLatin1String("Children")) {
            QString items;
            for (const Person *child : family->allChildsInFamily()) {
                const QString link = personLink(language, child, links);
                if (!link.isEmpty())
                    items += QStringLiteral("<li>") + link + QStringLiteral("</li>\n");
            }
            if (!items.isEmpty())
                section(kind, "_Output_Report_Children",
                    QStringLiteral("<ul class=\"persons\">\n") + items + QStringLiteral("</ul>\n"));
        } else if (kind == QLatin1String("Notes") && details) {
            section(kind, "_Output_Report_Notes", notesSection(family));
        } else if (kind == QLatin1String("Media") && details) {
            section(kind, "_Output_WebSite_Media", mediaSection(language, family, links));
        } else if (kind == QLatin1String("Sources") && details) {
            QList<const SourceContainer *> containers {family};
            for (const FamilyEvent *event : family->events())
                containers.append(event);
            section(kind, "_Output_Report_Sources", sourcesSection(language, containers, links));
        }
    }
    return html;
}

namespace {
// Used by both surname pages, so that their groups break at the same persons; collect() trims in
// the same way for its count.
QString surnameOf(const Person *person)
{
    return person->lastName().trimmed();
}
} // namespace

QString WebSiteExportSiteWriter::State::personsIndexContent(
    const LanguageSite &language, const Links &links) const
{
    QString html =
        QStringLiteral("<h1>") + escaped(language.t("_Output_WebSite_Persons")) + QStringLiteral("</h1>\n");
    if (persons.isEmpty())
        return html + QStringLiteral("<p>") + escaped(language.t("_Output_WebSite_NoEntries"))
            + QStringLiteral("</p>\n");
    // A new group starts wherever the surname differs from the one before, and the groups are
    // numbered s1, s2 and so on. surnamesContent links to these anchors, so both must walk the
    // same list with the same comparison.
    QString currentSurname;
    int group = 0;
    bool open = false;
    // A rough guess at 120 characters a person, to save repeated copying while a long list grows.
    html.reserve(int(persons.size()) * 120);
    for (const Person *person : persons) {
        const QString surname = surnameOf(person);
        // The first person must open a group even without a surname: the empty surname equals the
        // starting value of currentSurname, and only the flag tells the two apart.
        if (!open || surname.compare(currentSurname, Qt::CaseInsensitive) != 0) {
            if (open)
                html += QStringLiteral("</ul></section>\n");
            currentSurname = surname;
            html += QStringLiteral(
                "<section class=\"surname-group\" id=\"s%1\"><h2>%2</h2><ul class=\"persons\">\n")
                        .arg(QString::number(++group),
                            surname.isEmpty() ? QStringLiteral("–") : isolated(surname));
            open = true;
        }
        html += QStringLiteral("<li>") + personLink(language, person, links) + QStringLiteral("</li>\n");
    }
    // The list was not empty, so one group is still open and is closed here.
    return html + QStringLiteral("</ul></section>\n");
}

QString WebSiteExportSiteWriter::State::surnamesContent(
    const LanguageSite &language, const Links &links) const
{
    QString html =
        QStringLiteral("<h1>") + escaped(language.t("_Output_WebSite_Surnames")) + QStringLiteral("</h1>\n");
    QString items;
    QString currentSurname;
    int group = 0;
    int count = 0;
    bool open = false;
    // Writes the group that has just ended, so it runs at each change of surname and once after
    // the loop. For Adams, Adams, Baker the change writes Adams with #s1 and 2 persons, and the
    // last call Baker with #s2 and 1.
    const auto flush = [&] {
        if (open)
            items += QStringLiteral(
                "<li><a href=\"%1persons.html#s%2\">%3</a> <span class=\"count\">%4</span></li>\n")
                         .arg(links.language, QString::number(group),
                             currentSurname.isEmpty() ? QStringLiteral("–") : isolated(currentSurname),
                             QString::number(count));
    };
    for (const Person *person : persons) {
        const QString surname = surnameOf(person);
        if (!open || surname.compare(currentSurname, Qt::CaseInsensitive) != 0) {
            flush();
            currentSurname = surname;
            ++group;
            count = 0;
            open = true;
        }
        ++count;
    }
    flush();
    if (items.isEmpty())
        return html + QStringLiteral("<p>") + escaped(language.t("_Output_WebSite_NoEntries"))
            + QStringLiteral("</p>\n");
    return html + QStringLiteral("<ul class=\"surnames\">\n") + items + QStringLiteral("</ul>\n");
}

QString WebSiteExportSiteWriter::State::placesContent(const LanguageSite &language, const Links &links) const
{
    QString html =
        QStringLiteral("<h1>") + escaped(language.t("_Output_WebSite_Places")) + QStringLiteral("</h1>\n");
    for (const Place *place : places) {
        QString items;
        // collect() let in only events that may be shown, so no test for privacy is needed here.
        for (const Event *event : eventsAtPlace.value(place)) {
            const ConclusionType *type = event->conclusionType();
            QString who;
            // The owner stands first in the line: a person's event links to the person, a family's
            // event to the family page.
            if (const auto *personEvent = dynamic_cast<const PersonEvent *>(event))
                who = personLink(language, personEvent->person(), links);
            else if (const auto *familyEvent = dynamic_cast<const FamilyEvent *>(event);
                     familyEvent && familyEvent->family())
                who = QStringLiteral("<a href=\"%1\">%2</a>")
                          .arg(familyHref(familyEvent->family(), links),
                              isolated(familyTitle(language, familyEvent->family())));
            // An event whose owner cannot be linked says nothing to a visitor and is left out.
            if (who.isEmpty())
                continue;
            items +=
                QStringLiteral("<li>%1 <span class=\"event\">%2</span> <span class=\"date\">%3</span></li>\n")
                    .arg(who, escaped(type ? type->localizedTypeNameStringForDisplay() : QString()),
                        escaped(date(language, event->date())));
        }
        // The id is the anchor that the place links in the event tables point to.
        html += QStringLiteral("<section class=\"place\" id=\"%1\"><h2>%2</h2>\n<ul>\n%3</ul></section>\n")
                    .arg(id(place), isolated(place->locationString()), items);
    }
    return html;
}

QString WebSiteExportSiteWriter::State::sourcesContent(const LanguageSite &language, const Links &links) const
{
    QString html =
        QStringLiteral("<h1>") + escaped(language.t("_Output_WebSite_Sources")) + QStringLiteral("</h1>\n");
    for (const Source *source : sources) {
        html += QStringLiteral("<section class=\"source\" id=\"%1\"><h2>%2</h2>\n")
                    .arg(id(source),
                        isolated(source->title().isEmpty() ? source->objectDescription() : source->title()));
        QString facts;
        for (const QString &value : {source->author(), source->publication(), source->date()}) {
            if (!value.trimmed().isEmpty())
                facts += QStringLiteral("<li>") + isolated(value) + QStringLiteral("</li>");
        }
        if (!facts.isEmpty())
            html += QStringLiteral("<ul class=\"source-facts\">") + facts + QStringLiteral("</ul>\n");
        QString cited;
        // Holds persons and families together: someone whose birth, baptism and death all cite
        // this source is listed once.
        QSet<const ManagedObject *> seen;
        for (const SourceRelation *relation : source->sourceRelations()) {
            if (isHidden(relation))
                continue;
            const SourceContainer *container = relation->sourceContainer();
            if (!container || isHidden(container))
                continue;
            // A citation may hang on a person or family directly, or on one of their events or
            // facts; the casts lead each of these back to its owner. Any other kind of container
            // leaves both null and adds no entry.
            const Person *person = dynamic_cast<const Person *>(container);
            const Family *family = dynamic_cast<const Family *>(container);
            if (const auto *event = dynamic_cast<const PersonEvent *>(container))
                person = event->person();
            if (const auto *fact = dynamic_cast<const PersonFact *>(container))
                person = fact->person();
            if (const auto *event = dynamic_cast<const FamilyEvent *>(container))
                family = event->family();
            // Asks for the details and not just for a page: being cited in a source is itself
            // something a names-only person's entry should not tell.
            if (person && showsDetails(person) && !seen.contains(person)) {
                seen.insert(person);
                cited +=
                    QStringLiteral("<li>") + personLink(language, person, links) + QStringLiteral("</li>");
            } else if (family && showsFamilyDetails(family) && !seen.contains(family)) {
                seen.insert(family);
                cited += QStringLiteral("<li><a href=\"%1\">%2</a></li>")
                             .arg(familyHref(family, links), isolated(familyTitle(language, family)));
            }
        }
        if (!cited.isEmpty())
            html += QStringLiteral("<h3>") + escaped(language.t("_Output_WebSite_CitedFor"))
                + QStringLiteral("</h3><ul class=\"persons\">") + cited + QStringLiteral("</ul>\n");
        html += QStringLiteral("</section>\n");
    }
    return html;
}

bool WebSiteExportSiteWriter::State::hasContact() const
{
    // Decides the navigation entry, the index card and the page itself alike. A field holding only
    // spaces does not count.
    for (const QString &value : {controller->contactInformationName(),
             controller->contactInformationAddress(), controller->contactInformationCity(),
             controller->contactInformationEMail(), controller->contactInformationPhoneNumber()}) {
        if (!value.trimmed().isEmpty())
            return true;
    }
    return false;
}

QString WebSiteExportSiteWriter::State::contactContent(const LanguageSite &language) const
{
    QString rows;
    // Takes the plain value for the test and the finished HTML for the output, because the HTML of
    // an empty value need not be empty.
    const auto row = [&](const char *key, const QString &value, const QString &html) {
        if (!value.trimmed().isEmpty())
            rows += QStringLiteral("<dt>%1</dt><dd>%2</dd>\n").arg(escaped(language.t(key)), html);
    };
    row("_Output_WebSite_Name", controller->contactInformationName(),
        isolated(controller->contactInformationName()));
    QString address = escaped(controller->contactInformationAddress().trimmed());
    address.replace(QLatin1Char('\n'), QStringLiteral("<br>"));
    row("_Output_WebSite_Address", controller->contactInformationAddress(), address);
    row("_Output_WebSite_City", controller->contactInformationCity(),
        isolated(controller->contactInformationCity()));
    const QString mail = controller->contactInformationEMail().trimmed();
    // Only a text with "@" and without ":" becomes a mail link; anything else is shown as it was
    // typed.
    const QString href = mail.contains(QLatin1Char('@')) && !mail.contains(QLatin1Char(':'))
        ? WebSiteExportHTMLText::safeHref(QStringLiteral("mailto:") + mail)
        : QString();
    row("_Output_WebSite_EMail", mail,
        href.isEmpty() ? escaped(mail) : QStringLiteral("<a href=\"%1\">%2</a>").arg(href, escaped(mail)));
    row("_Output_WebSite_Phone", controller->contactInformationPhoneNumber(),
        escaped(controller->contactInformationPhoneNumber()));
    return QStringLiteral("<h1>") + escaped(language.t("_Output_WebSite_Contact"))
        + QStringLiteral("</h1>\n<dl class=\"contact card\">\n") + rows + QStringLiteral("</dl>\n");
}

bool WebSiteExportSiteWriter::State::writeChart(BaseDiagramGenerator *generator, const QString &relative)
{
    DiagramObjectsContainer container;
    // The generator lays the chart out into the container, and the renderer then draws from it, so
    // the container has to outlive the renderer.
    generator->buildDiagramInObjectsContainer(&container);
    DiagramBitmapRenderer renderer(&container);
    renderer.setScalingFactorForImage(1.5f);
    const QImage image = renderer.generateImage();
    // No image is not an error of the export: the page simply goes without it. A failed write also
    // returns false but sets the flag that ends the run.
    if (image.isNull())
        return false;
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return writeFile(relative, bytes);
}

QString WebSiteExportSiteWriter::State::statisticsContent(const LanguageSite &language)
{
    QString html = QStringLiteral("<h1>") + escaped(language.t("_Output_WebSite_Statistics"))
        + QStringLiteral("</h1>\n");
    for (const int type : std::as_const(statisticTypes)) {
        const QString name = StatisticsDiagramGenerator::nameOfStatisticType(type);
        // A type the generator has no name for, perhaps from older settings, is passed over.
        if (name.isEmpty())
            continue;
        StatisticsDiagramGenerator generator(context);
        generator.setType(type);
        generator.setLocalizationIdentifier(language.identifier);
        generator.setShowHeaderTitle(false);
        generator.setShowHeaderDate(false);
        // Leaves names-only persons out of the figures: in a small tree even a bar with the value
        // 1 could give one of them away.
        generator.setPersonFilter([this](const Person *person) { return showsDetails(person); });
        // The path is relative to the page, which lies directly in the language folder; for
        // writing, the folder's name is put in front of it.
        const QString file = QStringLiteral("charts/statistics-%1.png").arg(type);
        const bool drawn = writeChart(&generator, language.identifier + QLatin1Char('/') + file);
        QString rows;
        // The same figures as text, for readers who cannot see the image. They are asked for even
        // when nothing could be drawn.
        for (const DiagramBarChartObject::Entry &entry : generator.entriesOfType(type))
            rows += QStringLiteral("<tr><th scope=\"row\">%1</th><td>%2</td></tr>")
                        .arg(escaped(entry.label), escaped(QString::number(entry.value)));
        // The chart carries its name.
        html += QStringLiteral("<section class=\"statistic card\" aria-label=\"%1\">\n").arg(escaped(name));
        if (drawn)
            html += QStringLiteral("<img class=\"chart\" src=\"%1\" alt=\"%2\">\n").arg(file, escaped(name));
        if (!rows.isEmpty())
            html += QStringLiteral("<details><summary>%1</summary><table "
                                   "class=\"figures\"><tbody>%2</tbody></table></details>\n")
                        .arg(escaped(language.t("_Output_WebSite_Count")), rows);
        html += QStringLiteral("</section>\n");
    }
    return html;
}

QString WebSiteExportSiteWriter::State::chartsContent(const LanguageSite &language)
{
    // The navigation links here whenever charts are switched on and there is a start person, so
    // the page is written even if no chart may be drawn and then says that there are no entries.
    QString html =
        QStringLiteral("<h1>") + escaped(language.t("_Output_WebSite_Charts")) + QStringLiteral("</h1>\n");
    // A chart draws every relative it reaches, with dates: while privacy is asked for it would show
    // what the pages keep back, so none is drawn then.
    if (!startPerson || controller->hideLivingPersonDetails()
        || controller->hideInformationsMarkedAsPrivate())
        return html + QStringLiteral("<p>") + escaped(language.t("_Output_WebSite_NoEntries"))
            + QStringLiteral("</p>\n");
    {
        AncestorDiagramGenerator generator(context);
        generator.setPerson(startPerson);
        generator.setLocalizationIdentifier(language.identifier);
        const QString file = QStringLiteral("charts/ancestors.png");
        // The section appears only once its image has been written. The label goes in twice, as
        // the heading and as the text for readers who cannot see the chart.
        if (writeChart(&generator, language.identifier + QLatin1Char('/') + file))
            html += QStringLiteral(
                "<section class=\"card\"><h2>%1</h2><img class=\"chart\" src=\"%2\" alt=\"%1\"></section>\n")
                        .arg(escaped(language.t("_Output_WebSite_AncestorChart")), file);
    }
    {
        DescendantDiagramGenerator generator(context);
        generator.setPerson(startPerson);
        generator.setLocalizationIdentifier(language.identifier);
        const QString file = QStringLiteral("charts/descendants.png");
        if (writeChart(&generator, language.identifier + QLatin1Char('/') + file))
            html += QStringLiteral(
                "<section class=\"card\"><h2>%1</h2><img class=\"chart\" src=\"%2\" alt=\"%1\"></section>\n")
                        .arg(escaped(language.t("_Output_WebSite_DescendantChart")), file);
    }
    return html;
}

// The download holds what the pages show: the same privacy switches, and no media, whose paths
// are this computer's. GEDCOM 5.5.1 in UTF-8 is what other programs read most widely.
void WebSiteExportSiteWriter::State::writeGedcomDownload()
{
    const QString relative = QLatin1String(gedcomDownloadFile);
    const QString path = folder + QLatin1Char('/') + relative;
    // The exporter writes the file itself and does not pass through writeFile, so the folder has
    // to be made here.
    if (!QDir().mkpath(QFileInfo(path).absolutePath())) {
        fail(relative);
        return;
    }
    GedcomExporter exporter(path, context);
    exporter.setGedcomVersion(GedcomExporter::Version::Gedcom551);
    exporter.setHideLivingPersonDetails(controller->hideLivingPersonDetails());
    exporter.setHideInfoMarkedAsPrivate(controller->hideInformationsMarkedAsPrivate());
    exporter.setExportMediaPictures(false);
    exporter.setExportMediaPDFs(false);
    exporter.setExportMediaAudio(false);
    exporter.setExportMediaVideos(false);
    exporter.setExportMediaURLs(false);
    Message result;
    if (!exporter.exportFile(&result)) {
        // The exporter's own message is preferred because it can say more than that the file could
        // not be written; an earlier error still has priority.
        if (!failed)
            error = result.isEmpty()
                ? Message::make(K::TextTable, "_WebSiteExport_Error_CannotWrite", relative)
                : result;
        failed = true;
        return;
    }
    // Listed by hand, as writeFile would have done.
    written.append(relative);
    hasGedcomDownload = true;
}

// MARK: the whole site

bool WebSiteExportSiteWriter::writeTo(const QString &folder, Message *error)
{
    State &s = *d;
    s.folder = folder;
    const QString theme = s.controller->theme().isEmpty()
        ? QLatin1String(WebSiteExportThemesManager::defaultThemeName)
        : s.controller->theme();
    s.pageTemplate = WebSiteExportThemesManager::pageTemplateForTheme(theme);
    // Checked before anything is written, so an unknown theme leaves the folder untouched.
    if (s.pageTemplate.isEmpty()) {
        if (error)
            *error = Message::make(K::TextTable, "_WebSiteExport_Error_NoTheme", theme);
        return false;
    }
    s.report(-1);
    s.reportText("_WebSiteExport_Progress_Preparing");
    s.collect();

    // The theme's style sheet, its pictures, and the emblem.
    QString css = s.controller->themesManager()->cssVariablesForTheme(theme)
        + WebSiteExportThemesManager::styleSheetForTheme(theme);
    // The variables stand before the theme's own rules in one file. Each page links to it through
    // stylesheetHref, so the two paths must stay the same.
    s.writeFile(QStringLiteral("assets/style.css"), css.toUtf8());
    for (const auto &[path, name] : s.controller->themesManager()->themeImageFilesForTheme(theme))
        s.copyFile(path, QStringLiteral("assets/") + name);
    const QString themeFolder = WebSiteExportThemesManager::imageFolderURLForTheme(theme);
    for (const QFileInfo &file :
        QDir(themeFolder).entryInfoList({QStringLiteral("*.png"), QStringLiteral("*.svg")}, QDir::Files)) {
        // The thumbnail is the theme's own preview picture and is not copied to the site.
        if (file.fileName() != QLatin1String(WebSiteExportThemesManager::thumbnailFileName))
            s.copyFile(file.filePath(), QStringLiteral("assets/") + file.fileName());
    }
    const QImage emblem = s.controller->emblemPlatformImage();
    if (!emblem.isNull()) {
        QByteArray bytes;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        // The box is never larger than the emblem, so a small one is not enlarged: 1000 × 500
        // becomes 256 × 128, and 100 × 50 stays.
        emblem
            .scaled(std::min(emblem.width(), 256), std::min(emblem.height(), 256), Qt::KeepAspectRatio,
                Qt::SmoothTransformation)
            .save(&buffer, "PNG");
        s.hasEmblem = s.writeFile(QStringLiteral("assets/emblem.png"), bytes);
    }
    s.reportText("_WebSiteExport_Progress_Media");
    s.collectMedia();
    // Before the pages, because their navigation shows the download only once the file exists. A
    // preview does without it.
    if (s.controller->exportGedcomFile() && !s.controller->isPreview() && !s.failed)
        s.writeGedcomDownload();

    s.reportText("_WebSiteExport_Progress_Pages");
    const int perLanguage = int(s.persons.size() + s.families.size()) + 6;
    // The one added page is the start page at the top, which is written once however many
    // languages there are.
    s.pagesTotal = perLanguage * int(s.languages.size()) + 1;
    for (const LanguageSite &language : std::as_const(s.languages)) {
        if (s.failed)
            break;
        // The first pair is for pages directly in the language folder, the second for those in
        // persons and families. Each has to match the depth given to writePage beside it.
        const Links inside {QString(), QStringLiteral("../")};
        const Links deeper {QStringLiteral("../"), QStringLiteral("../../")};
        const QString siteTitle = s.controller->webSiteTitle();
        s.writePage(language, WebSiteExportHTMLIndexPage::defaultFileName(), 0, siteTitle,
            s.indexContent(language, inside), QStringLiteral("index"));
        s.writePage(language, QStringLiteral("persons.html"), 0, language.t("_Output_WebSite_Persons"),
            s.personsIndexContent(language, inside), QStringLiteral("persons-index"));
        s.writePage(language, QStringLiteral("surnames.html"), 0, language.t("_Output_WebSite_Surnames"),
            s.surnamesContent(language, inside), QStringLiteral("surnames"));
        if (!s.places.isEmpty())
            s.writePage(language, QStringLiteral("places.html"), 0, language.t("_Output_WebSite_Places"),
                s.placesContent(language, inside), QStringLiteral("places"));
        if (!s.sources.isEmpty())
            s.writePage(language, QStringLiteral("sources.html"), 0, language.t("_Output_WebSite_Sources"),
                s.sourcesContent(language, inside), QStringLiteral("sources"));
        if (s.hasContact())
            s.writePage(language, QStringLiteral("contact.html"), 0, language.t("_Output_WebSite_Contact"),
                s.contactContent(language), QStringLiteral("contact"));
        if (!s.statisticTypes.isEmpty()) {
            // Drawing the charts takes longer than writing text, so the display names it and goes
            // back to the pages afterwards.
            s.reportText("_WebSiteExport_Progress_Statistics");
            s.writePage(language, QStringLiteral("statistics.html"), 0,
                language.t("_Output_WebSite_Statistics"), s.statisticsContent(language),
                QStringLiteral("statistics"));
            s.reportText("_WebSiteExport_Progress_Pages");
        }
        if (s.controller->exportCharts() && s.startPerson)
            s.writePage(language, QStringLiteral("charts.html"), 0, language.t("_Output_WebSite_Charts"),
                s.chartsContent(language), QStringLiteral("charts"));
        for (const Person *person : std::as_const(s.persons)) {
            // writeFile would refuse anyway, but building thousands of pages for nothing would
            // keep the user waiting for the error.
            if (s.failed)
                break;
            s.writePage(language, QStringLiteral("persons/") + s.id(person) + QStringLiteral(".html"), 1,
                s.personName(language, person), s.personContent(language, person, deeper),
                QStringLiteral("person"));
        }
        for (const Family *family : std::as_const(s.families)) {
            if (s.failed)
                break;
            const QString title = s.familyTitle(language, family);
            s.writePage(language, QStringLiteral("families/") + s.id(family) + QStringLiteral(".html"), 1,
                title, s.familyContent(language, family, deeper), QStringLiteral("family"));
        }
    }
    // The site's own start page: the first language's, at the top.
    if (!s.failed) {
        const LanguageSite &first = s.languages.first();
        // Seen from the top, pages lie under "en/" and the shared files need no prefix:
        // persons.html becomes en/persons.html, and a thumbnail stays media/x-small.jpg.
        const Links top {first.identifier + QLatin1Char('/'), QString()};
        // Written directly, because writePage would put it into the language folder; that is also
        // why the page is counted by hand below.
        s.writeFile(WebSiteExportHTMLIndexPage::defaultFileName(),
            s.page(first, top, s.controller->webSiteTitle(), s.indexContent(first, top),
                 QStringLiteral("index"))
                .toUtf8());
        s.pageDone();
    }
    if (s.failed) {
        // The caller may pass null when it needs only the result. Files written before the failure
        // stay in the folder.
        if (error)
            *error = s.error;
        return false;
    }
    // Ends on a full bar, whatever level the last page reported.
    s.report(100);
    return true;
}
