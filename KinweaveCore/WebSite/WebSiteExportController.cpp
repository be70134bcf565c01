/*
 * Holds the options of a web site export, builds the default rows of its ordered tables and runs
 * the export. startExportTo() checks the target folder, lets a WebSiteExportSiteWriter write the
 * pages, removes leftovers and saves a list of the written files. That list links one export to
 * the next: listedFiles() reads it at the following run, to recognise the folder and to learn
 * which files may be deleted.
 */
#include "KinweaveCore/WebSite/WebSiteExportController.h"

#include "KinweaveCore/Charts/StatisticsDiagramGenerator.h"
#include "KinweaveCore/Dates/LocalizationManager.h"
#include "KinweaveCore/Model/Entities/Person.h"
#include "KinweaveCore/Model/ManagedObjectContext.h"
#include "KinweaveCore/WebSite/WebSiteExportSiteWriter.h"
#include "KinweaveCore/WebSite/WebSiteExportThemesManager.h"

#include "platform/Localization.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QSet>

namespace K = WebSiteExportKeys;

namespace {
QString latin(const char *text)
{
    return QString::fromLatin1(text);
}

QVariantMap row(bool active, const QString &nameKey)
{
    return {{latin(K::PropertyActive), active}, {latin(K::LocalizedPropertyNameKey), nameKey}};
}

QList<QVariantMap> subsectionRows(const QStringList &kinds)
{
    QList<QVariantMap> rows;
    for (const QString &kind : kinds) {
        QVariantMap entry = row(true, QStringLiteral("_WebSiteExport_Subsection_") + kind);
        entry.insert(latin(K::SubsectionIdentifier), kind);
        rows.append(entry);
    }
    return rows;
}

// The files listed by the site written in folder before (none when there is no list).
QStringList listedFiles(const QString &folder, bool *hasList)
{
    // An empty list still counts as a list: hasList says whether the file could be opened, while
    // the returned names can be none in both cases.
    QFile file(folder + QLatin1Char('/') + latin(K::WrittenFilesListName));
    *hasList = file.open(QIODevice::ReadOnly);
    if (!*hasList)
        return {};
    return QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

// A path of the list that stays inside the folder.
bool isInside(const QString &relative)
{
    // These lines decide what startExportTo() deletes. pages/a.html passes, while /a.html,
    // pages/../../a.html and pages//a.html (an empty part after the split) are refused.
    if (relative.isEmpty() || relative.startsWith(QLatin1Char('/')) || relative.contains(QLatin1Char('\\')))
        return false;
    for (const QString &part : relative.split(QLatin1Char('/'))) {
        if (part.isEmpty() || part == QLatin1String(".") || part == QLatin1String(".."))
            return false;
    }
    return true;
}
} // namespace

WebSiteExportController::WebSiteExportController(ManagedObjectContext *context, QObject *parent)
    : QObject(parent)
    , m_context(context)
    , m_themesManager(new WebSiteExportThemesManager(this, this))
    , m_theme(QLatin1String(WebSiteExportThemesManager::defaultThemeName))
{
    m_languages = defaultLanguagesToExportDictionaries();
    m_personSubsections = defaultPersonPageSubsectionDictionaries();
    m_familySubsections = defaultFamilyPageSubsectionDictionaries();
    m_statistics = defaultStatisticsPageContentsDictionaries();
}

WebSiteExportController::~WebSiteExportController() = default;

QStringList WebSiteExportController::languagesWithSiteTexts()
{
    QStringList languages;
    for (const QString &identifier : LocalizationManager::allAvailableLocalizationsIdentifiers()) {
        if (Localization::hasText(
                QStringLiteral("CoreLocalizedOutput_") + identifier, QStringLiteral("_Output_WebSite_Home")))
            languages.append(identifier);
    }
    return languages;
}

QList<QVariantMap> WebSiteExportController::defaultLanguagesToExportDictionaries()
{
    QList<QVariantMap> rows;
    const QString chosen = LocalizationManager::defaultLocalizationIdentifier();
    const QStringList languages = languagesWithSiteTexts();
    const bool chosenHasTexts = languages.contains(chosen);
    for (const QString &identifier : languages) {
        // When the program's language has no site texts, the English row is the active one
        // instead. If English is missing from the list as well, no row is active.
        const bool active = chosenHasTexts
            ? identifier == chosen
            : identifier == QLatin1String(LocalizationManager::englishIdentifier);
        QVariantMap entry = row(active, QStringLiteral("_LocalizationName_") + identifier);
        entry.insert(latin(K::LanguageIdentifier), identifier);
        // The program's language comes first.
        if (active)
            rows.prepend(entry);
        else
            rows.append(entry);
    }
    return rows;
}

QList<QVariantMap> WebSiteExportController::defaultPersonPageSubsectionDictionaries()
{
    return subsectionRows({QStringLiteral("Events"), QStringLiteral("Facts"), QStringLiteral("Parents"),
        QStringLiteral("Families"), QStringLiteral("Siblings"), QStringLiteral("Media"),
        QStringLiteral("Notes"), QStringLiteral("Sources")});
}

QList<QVariantMap> WebSiteExportController::defaultFamilyPageSubsectionDictionaries()
{
    return subsectionRows({QStringLiteral("Partners"), QStringLiteral("Events"), QStringLiteral("Children"),
        QStringLiteral("Media"), QStringLiteral("Notes"), QStringLiteral("Sources")});
}

QList<QVariantMap> WebSiteExportController::defaultStatisticsPageContentsDictionaries()
{
    QList<QVariantMap> rows;
    for (const int type : StatisticsDiagramGenerator::allAvailableTypes()) {
        QVariantMap entry = row(true, StatisticsDiagramGenerator::nameOfStatisticType(type));
        entry.insert(latin(K::StatisticType), type);
        rows.append(entry);
    }
    return rows;
}

Person *WebSiteExportController::startPerson() const
{
    if (!m_context || m_startPersonID.isEmpty())
        return nullptr;
    // The cast gives null for a null object and also for an object that is not a Person.
    return dynamic_cast<Person *>(m_context->objectForID(m_startPersonID));
}

void WebSiteExportController::setStartPerson(Person *person)
{
    // Held by identifier: a person deleted meanwhile is simply no start person.
    m_startPersonID = person ? person->objectIDString() : QString();
}

QList<Person *> WebSiteExportController::personsToExport() const
{
    QList<Person *> persons;
    if (!m_context)
        return persons;
    for (Person *person : m_context->allPersonsInContext()) {
        // Each rule leaves a person out only while its own switch is on. hideLivingPersonDetails
        // is not asked here: with that switch alone a living person stays in the list.
        if (!(m_hidePrivate && person->isPrivate()) && !(m_leaveOutLiving && person->isLiving()))
            persons.append(person);
    }
    return persons;
}

bool WebSiteExportController::startExportTo(const QString &folder, Message *error)
{
    if (!m_context || folder.isEmpty()) {
        if (error)
            *error = Message::make(K::TextTable, "_WebSiteExport_Error_CannotCreateFolder", folder);
        return false;
    }
    // Made absolute, so that exportURL() still names the same folder if the working directory
    // changes.
    const QString target = QDir::cleanPath(QFileInfo(folder).absoluteFilePath());
    // Only a folder that is empty, or that holds a site written here, is written into.
    bool hasList = false;
    // Read before the writer starts, because the list is replaced further down and the names of
    // the earlier site would be lost.
    const QStringList before = listedFiles(target, &hasList);
    const QDir dir(target);
    // A folder that does not exist yet passes. Hidden entries count as content, so even a single
    // dot file makes the folder count as foreign, unless that file is the list.
    if (dir.exists() && !hasList && !dir.isEmpty(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden)) {
        if (error)
            *error = Message::make(K::TextTable, "_WebSiteExport_Error_FolderNotOurs", target);
        return false;
    }
    if (!QDir().mkpath(target)) {
        if (error)
            *error = Message::make(K::TextTable, "_WebSiteExport_Error_CannotCreateFolder", target);
        return false;
    }
    WebSiteExportSiteWriter writer(this);
    Message failure;
    // A failure is kept and not returned at once, because the clean-up and the list are still due.
    // Without a list, a half-written site would make the next export refuse the folder.
    const bool ok = writer.writeTo(target, &failure);
    QStringList written = writer.writtenFiles();
    written.sort();
    // What the earlier site had and this one lacks goes; anything not listed stays.
    const QSet<QString> now(written.cbegin(), written.cend());
    for (const QString &relative : before) {
        // With a.html and b.html listed before and only a.html written now, b.html is removed.
        if (isInside(relative) && !now.contains(relative))
            QFile::remove(target + QLatin1Char('/') + relative);
    }
    // QSaveFile replaces the old list only at commit(), so a write that fails halfway leaves the
    // earlier list in place.
    QSaveFile list(target + QLatin1Char('/') + latin(K::WrittenFilesListName));
    const QByteArray listed = written.join(QLatin1Char('\n')).toUtf8();
    const bool listWritten =
        list.open(QIODevice::WriteOnly) && list.write(listed) == listed.size() && list.commit();
    // Set before the checks below, so exportURL() and writtenFiles() also describe a site that was
    // written only in part.
    m_exportURL = target;
    m_writtenFiles = written;
    if (!ok) {
        if (error)
            *error = failure;
        return false;
    }
    if (!listWritten) {
        if (error)
            *error = Message::make(
                K::TextTable, "_WebSiteExport_Error_CannotWrite", latin(K::WrittenFilesListName));
        return false;
    }
    // Cleared only after both the site and its list were written; the earlier returns leave the
    // flag as it was.
    m_needsUpdate = false;
    return true;
}
