/*
 * Holds what report generators share: the database context, the style, the language and the event
 * filter, and the fixed sequence that turns them into elements. generateReportElementsWithError
 * asks the virtual canGenerate first and calls the subclass's buildReportElements only when it
 * agrees. Options come in through configureWithOptionsController before that, and a missing value
 * leaves the member as it was. The text helpers read the current localization manager, so a change
 * of language reaches only texts made afterwards.
 */
#include "KinweaveCore/Reports/BaseReportGenerator.h"

#include "KinweaveCore/Controllers/BaseOptionsController.h"
#include "KinweaveCore/Dates/LocalizationManager.h"
#include "KinweaveCore/Model/Entities/ConclusionType.h"
#include "KinweaveCore/Model/Entities/Person.h"
#include "KinweaveCore/Model/Entities/PersonEvent.h"
#include "KinweaveCore/Model/ManagedObjectContext.h"
#include "KinweaveCore/Reports/BaseReportGeneratorLightStyle.h"

#include "KinweaveCore/Reports/ReportsLogging.h"

namespace {
namespace K = ReportGeneratorKeys;
} // namespace

BaseReportGenerator::BaseReportGenerator(ManagedObjectContext *context, QObject *parent)
    : QObject(parent)
    , m_context(context)
    , m_style(std::make_shared<BaseReportGeneratorLightStyle>())
    , m_localizationManager(LocalizationManager::localizationManagerForIdentifier(
          LocalizationManager::defaultLocalizationIdentifier()))
{
}

BaseReportGenerator::~BaseReportGenerator() = default;

ManagedObjectContext *BaseReportGenerator::context() const
{
    return m_context;
}

void BaseReportGenerator::configureWithOptionsController(BaseOptionsController *controller)
{
    if (!controller)
        return;
    // An invalid QVariant means there is no value and the filter stays untouched. A valid but
    // empty list is a choice too: it hides every event type.
    const QVariant events = controller->valueForKey(QString::fromLatin1(K::EnabledEventIdentifiersOption));
    if (events.isValid())
        setEnabledEventIdentifiers(events.toStringList());
    const QVariant textual = controller->valueForKey(QString::fromLatin1(K::UseTextualStyleOption));
    if (textual.isValid())
        m_useTextualStyle = textual.toBool();
}

void BaseReportGenerator::setStyle(std::shared_ptr<BaseReportGeneratorBaseStyle> style)
{
    // A null style gives a new light style, so m_style is never null and generators can use
    // style() without a check.
    m_style = style ? std::move(style) : std::make_shared<BaseReportGeneratorLightStyle>();
}

QString BaseReportGenerator::localizationIdentifier() const
{
    return m_localizationManager->localizationIdentifier();
}

void BaseReportGenerator::setLocalizationIdentifier(const QString &identifier)
{
    m_localizationManager = LocalizationManager::localizationManagerForIdentifier(identifier);
}

void BaseReportGenerator::setEnabledEventIdentifiers(const QStringList &identifiers)
{
    m_enabledEventIdentifiers = identifiers;
    // Tells an empty choice from no choice yet. Before the first call isEventTypeEnabled accepts
    // every identifier; after a call with an empty list it accepts none.
    m_hasEnabledEventIdentifiers = true;
}

bool BaseReportGenerator::isEventTypeEnabled(const QString &identifier) const
{
    return !m_hasEnabledEventIdentifiers || m_enabledEventIdentifiers.contains(identifier);
}

bool BaseReportGenerator::canGenerate(Message *error) const
{
    // The QPointer turns null when the context is destroyed, so this also fails for a generator
    // that outlives its database.
    if (m_context)
        return true;
    if (error)
        *error = Message::make(K::TextTable, "_Report_Error_NoDatabase");
    return false;
}

ReportElementList BaseReportGenerator::generateReportElementsWithError(Message *error)
{
    Message reason;
    // The reason is collected locally so that the log has it even when the caller passes no error.
    if (!canGenerate(&reason)) {
        qCInfo(lcReports).noquote() << metaObject()->className() << "cannot generate:" << reason.logLine();
        if (error)
            *error = reason;
        return {};
    }
    ReportElementList elements = buildReportElements(&reason);
    // Written after a successful build as well, so a message left from an earlier run does not
    // stay with the caller.
    if (error)
        *error = reason;
    return elements;
}

QString BaseReportGenerator::localizedText(const char *key) const
{
    return m_localizationManager->localizedString(QString::fromLatin1(key));
}

QString BaseReportGenerator::dateString(const QString &date) const
{
    return m_reformatDates ? m_localizationManager->reformattedDateString(date) : date;
}

QString BaseReportGenerator::dateAndPlaceOfEvent(const Event *event, bool withPlace) const
{
    if (!event)
        return QString();
    // Collecting the parts before joining avoids stray commas: with no date the result is "Leeds",
    // not ", Leeds".
    QStringList parts;
    if (!event->date().trimmed().isEmpty())
        parts << dateString(event->date().trimmed());
    if (withPlace && !event->locationString().trimmed().isEmpty())
        parts << event->locationString().trimmed();
    return parts.join(QStringLiteral(", "));
}

bool BaseReportGenerator::canGenerateAboutPerson(const Person *person, Message *error) const
{
    // The qualified call is needed: subclasses call this method from their own canGenerate, and a
    // virtual call would come back here without end.
    if (!BaseReportGenerator::canGenerate(error))
        return false;
    if (person && person->isAlive())
        return true;
    if (error)
        *error = Message::make(K::TextTable, "_Report_Error_NoPersonSelected");
    return false;
}

QString BaseReportGenerator::nameOf(const Person *person) const
{
    const QString name = person ? person->fullName().trimmed() : QString();
    return name.isEmpty() ? localizedText("_Output_Person_NoName") : name;
}

QString BaseReportGenerator::typeNameOfEvent(const Event *event) const
{
    const QString identifier = event ? event->typeIdentifier() : QString();
    if (!identifier.isEmpty()) {
        const QString key = QStringLiteral("_Output_EventType") + identifier;
        const QString name = localizationManager()->localizedString(key);
        // A result equal to the key is taken as no translation; the event's own conclusion type
        // then gives the name.
        if (name != key)
            return name;
    }
    const ConclusionType *type = event ? event->conclusionType() : nullptr;
    return type ? type->localizedTypeNameStringForDisplay() : QString();
}

void BaseReportGenerator::readOptionProperties(
    BaseOptionsController *controller, const QList<const char *> &names)
{
    if (!controller)
        return;
    for (const char *name : names) {
        const QVariant value = controller->valueForKey(QString::fromLatin1(name));
        // The names must be those of declared properties, because QObject turns an unknown name
        // into a dynamic property that no member sees.
        if (value.isValid())
            setProperty(name, value);
    }
}
