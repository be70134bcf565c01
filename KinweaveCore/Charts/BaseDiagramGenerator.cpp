/*
 * Supplies what chart generators share: person boxes and lines set up from the current options,
 * and a header and backdrop laid around a finished chart. Options are kept as members, with stored
 * configurations merged over registered defaults; fillPersonBox and applyLineSettings read the
 * merged map while an object is being made, so options must be in place before the chart is built.
 * The header and backdrop are sized from the bounds of what the container already holds, so
 * addTitleToDiagramObjectsContainer has to run after the chart's own objects are placed.
 */
#include "KinweaveCore/Charts/BaseDiagramGenerator.h"

#include "KinweaveCore/Charts/DiagramBackdropObject.h"

#include "KinweaveCore/Charts/DiagramObjectsContainer.h"
#include "KinweaveCore/Charts/DiagramShapeLineDockingConnectionObject.h"
#include "KinweaveCore/Charts/DiagramShapeLineObject.h"
#include "KinweaveCore/Charts/DiagramTextObject.h"
#include "KinweaveCore/Controllers/BaseOptionsController.h"
#include "KinweaveCore/Dates/LocalizationManager.h"
#include "KinweaveCore/Drawing/BRDrawing_ColorsHelper.h"
#include "KinweaveCore/Drawing/BRDrawing_FontsHelper.h"
#include "KinweaveCore/Model/Entities/ConclusionType.h"
#include "KinweaveCore/Model/Entities/Event.h"
#include "KinweaveCore/Model/Entities/Note.h"
#include "KinweaveCore/Model/Entities/Person.h"
#include "KinweaveCore/Model/Entities/PersonEvent.h"
#include "KinweaveCore/Model/Entities/PersonFact.h"
#include "KinweaveCore/Model/Entities/Place.h"
#include "KinweaveCore/Model/ManagedObjectContext.h"
#include "KinweaveCore/Model/ModelConstants.h"

#include "platform/Localization.h"

#include <QDate>

#include <algorithm>
#include <cmath>

namespace {
namespace K = DiagramGeneratorKeys;

// The header sits this far above the chart and its lines this far apart.
constexpr double headerDistance = 24;
constexpr double headerLineGap = 4;
// Keeps the header readable over a narrow chart: above a chart 200 wide the header is 300 wide and
// reaches 50 beyond it on each side.
constexpr double headerMinimumWidth = 300;
} // namespace

BaseDiagramGenerator::BaseDiagramGenerator(ManagedObjectContext *context, QObject *parent)
    : QObject(parent)
    , m_context(context)
    , m_localizationManager(LocalizationManager::localizationManagerForIdentifier(
          LocalizationManager::defaultLocalizationIdentifier()))
    , m_enabledEventIdentifiers(standardEvents())
{
}

BaseDiagramGenerator::~BaseDiagramGenerator() = default;

ManagedObjectContext *BaseDiagramGenerator::managedObjectContext() const
{
    return m_context;
}

void BaseDiagramGenerator::setContext(ManagedObjectContext *context)
{
    m_context = context;
}

// The order matters as well as the choice: fillPersonBox uses the position in this list as the
// rank of an event's row, so birth (0) comes before death (2) and marriage (4) last.
QStringList BaseDiagramGenerator::standardEvents()
{
    return {QString::fromLatin1(ModelKeys::PersonEventBirthIdentifier),
        QString::fromLatin1(ModelKeys::PersonEventChristeningIdentifier),
        QString::fromLatin1(ModelKeys::PersonEventDeathIdentifier),
        QString::fromLatin1(ModelKeys::PersonEventBurialIdentifier),
        QString::fromLatin1(ModelKeys::FamilyEventMarriageIdentifier)};
}

QString BaseDiagramGenerator::localizationIdentifier() const
{
    return m_localizationManager->localizationIdentifier();
}

// Swaps the source of later lookups and touches no object that is already made. Texts are fetched
// while the chart is built, so the language has to be chosen before that.
void BaseDiagramGenerator::setLocalizationIdentifier(const QString &identifier)
{
    m_localizationManager = LocalizationManager::localizationManagerForIdentifier(identifier);
}

// Each option is applied only if the controller has a value for it; a key without one leaves the
// current setting as it is. A subclass that overrides this has to call it, or the shared options
// are not read.
void BaseDiagramGenerator::configureWithOptionsController(BaseOptionsController *controller)
{
    if (!controller)
        return;
    const QVariant events = controller->valueForKey(QString::fromLatin1(K::EnabledEventIdentifiersOption));
    // Validity is tested, not emptiness: a stored empty list is a choice too, and it makes
    // fillPersonBox set no event rows.
    if (events.isValid())
        m_enabledEventIdentifiers = events.toStringList();
    const QVariant title = controller->valueForKey(QString::fromLatin1(K::ShowHeaderTitleOption));
    if (title.isValid())
        m_showHeaderTitle = title.toBool();
    const QVariant date = controller->valueForKey(QString::fromLatin1(K::ShowHeaderDateOption));
    if (date.isValid())
        m_showHeaderDate = date.toBool();
    const QVariant configurations =
        controller->valueForKey(QString::fromLatin1(K::DiagramObjectConfigurationDictionariesOption));
    if (configurations.isValid())
        setDiagramObjectConfigurationDictionaries(configurations.toMap());
}

// The result is built from the defaults outwards, so a kind without registered defaults is
// dropped, while within a known kind each stored setting replaces or extends the default ones.
// Defaults {a: 1, b: 2} with stored {b: 3} give {a: 1, b: 3}.
void BaseDiagramGenerator::setDiagramObjectConfigurationDictionaries(const QVariantMap &configurations)
{
    QVariantMap merged;
    for (auto kind = m_defaultConfigurations.cbegin(); kind != m_defaultConfigurations.cend(); ++kind) {
        QVariantMap settings = kind.value().toMap();
        const QVariantMap stored = configurations.value(kind.key()).toMap();
        for (auto setting = stored.cbegin(); setting != stored.cend(); ++setting)
            settings.insert(setting.key(), setting.value());
        merged.insert(kind.key(), settings);
    }
    m_configurations = merged;
}

// Defaults have to be registered before stored configurations are applied, because the merge
// discards settings of kinds it has no defaults for and they are not brought back here. Empty
// settings withdraw a kind, and the merge at the end then removes it from the configurations in
// force.
void BaseDiagramGenerator::setDefaultConfigurationOfKind(const char *kind, const QVariantMap &settings)
{
    const QString name = QString::fromLatin1(kind);
    if (settings.isEmpty())
        m_defaultConfigurations.remove(name);
    else
        m_defaultConfigurations.insert(name, settings);
    setDiagramObjectConfigurationDictionaries(m_configurations);
}

QString BaseDiagramGenerator::defaultFontStringOfSize(double size)
{
    return BRDrawing_FontsHelper::stringFromPlattformFont(
        BRDrawing_FontsHelper::defaultPlattformFontOfSize(size));
}

QString BaseDiagramGenerator::localizedText(const char *key) const
{
    return m_localizationManager->localizedString(QString::fromLatin1(key));
}

void BaseDiagramGenerator::setPathToBackdropImage(const QString &path)
{
    if (path == m_backdropImagePath)
        return;
    // The image is loaded here, once per change of path, and not at each build; the same path set
    // again does not read the file again. A file that cannot be read gives a null image, for which
    // no backdrop is added.
    m_backdropImagePath = path;
    m_backdropImage = path.isEmpty() ? QImage() : QImage(path);
}

void BaseDiagramGenerator::setBackdropPadding(double padding)
{
    // NaN would pass through clamp unchanged and spoil the frame of the backdrop, so non-finite
    // values take the fallback first. 1500 becomes 1000, -5 becomes 0, and NaN or infinity becomes
    // 24.
    m_backdropPadding = std::isfinite(padding) ? std::clamp(padding, 0.0, 1000.0) : 24;
}

void BaseDiagramGenerator::setBackdropOpacity(double opacity)
{
    // Same guard as for the padding: 1.5 becomes 1, -0.2 becomes 0, NaN becomes 0.5.
    m_backdropOpacity = std::isfinite(opacity) ? std::clamp(opacity, 0.0, 1.0) : 0.5;
}

void BaseDiagramGenerator::setBackdropTintingPlatformColor(const QColor &color)
{
    m_backdropTint = color.isValid() ? color : QColor(Qt::white);
}

void BaseDiagramGenerator::addTitleToDiagramObjectsContainer(DiagramObjectsContainer *container)
{
    if (!container)
        return;
    // The header goes in first so that the bounds measured for the backdrop include it; the other
    // way round the title would stand outside the backdrop.
    addHeaderToDiagramObjectsContainer(container);
    addBackdropToDiagramObjectsContainer(container);
}

void BaseDiagramGenerator::addBackdropToDiagramObjectsContainer(DiagramObjectsContainer *container)
{
    if (!drawsBackdrop() || !m_enableBackdrop || m_backdropImage.isNull())
        return;
    // Measured before the backdrop is added. An empty container gives no area to lie behind, so
    // nothing is drawn.
    const QRectF chart = container->boundsForAllObjects();
    if (chart.isNull())
        return;
    // The padding is added on all four sides: a chart of 400 by 200 with padding 24 gets a
    // backdrop of 448 by 248.
    auto *backdrop = new DiagramBackdropObject(
        chart.adjusted(-m_backdropPadding, -m_backdropPadding, m_backdropPadding, m_backdropPadding));
    backdrop->setBackdropImageRef(m_backdropImage);
    backdrop->setOpacity(m_backdropOpacity);
    backdrop->setTintColor(m_backdropTint);
    backdrop->setBorderMode(m_backdropBorderMode);
    // Behind everything the chart holds or the editor adds.
    backdrop->setZPosition(backdropZPosition);
    container->addDiagramObject(backdrop);
}

void BaseDiagramGenerator::addHeaderToDiagramObjectsContainer(DiagramObjectsContainer *container)
{
    if (!m_showHeaderTitle && !m_showHeaderDate)
        return;
    const QRectF chart = container->boundsForAllObjects();
    // The header is centred on the chart. Without a chart it is centred on x = 0 with its lower
    // edge at y = 0.
    const double width = std::max(headerMinimumWidth, chart.width());
    const double left = chart.isNull() ? -width / 2 : chart.center().x() - width / 2;
    // y grows upwards: the header is stacked from the chart's top edge up, the title highest.
    double bottom = chart.isNull() ? 0 : chart.y() + chart.height() + headerDistance;
    container->beginChanges();
    // The date is placed first because it is the lower line, and bottom then moves up past it.
    // With the chart's top edge at 100 the date starts at 124; if it is 14 high, the title starts
    // at 124 + 14 + 4 = 142. Without a date the title takes the place at 124.
    if (m_showHeaderDate) {
        auto *date = new DiagramTextObject(
            m_localizationManager->localizedStringWithFormat(QStringLiteral("_Output_Header_CreatedOnDate"),
                m_localizationManager->stringFromDate(QDate::currentDate())));
        date->setFont(BRDrawing_FontsHelper::defaultPlattformFontOfSize(11));
        date->setColor(QColor(90, 90, 90));
        const QSizeF size = date->sizeForWidth(width);
        date->setFrame(QRectF(left, bottom, width, size.height()));
        bottom += size.height() + headerLineGap;
        container->addDiagramObject(date);
    }
    if (m_showHeaderTitle && !m_headerTitle.isEmpty()) {
        auto *title = new DiagramTextObject(m_headerTitle);
        title->setFont(BRDrawing_FontsHelper::defaultSemiBoldPlattformFontOfSize(20));
        const QSizeF size = title->sizeForWidth(width);
        title->setFrame(QRectF(left, bottom, width, size.height()));
        container->addDiagramObject(title);
    }
    container->endChanges();
}

// The event must not be null. The date stays as it was entered, apart from trimming, unless
// reformatting is switched on.
QString BaseDiagramGenerator::dateOfEvent(const Event *event) const
{
    const QString date = event->date().trimmed();
    if (m_reformatDates && !date.isEmpty())
        return m_localizationManager->reformattedDateString(date);
    return date;
}

// Joins type, date and place, leaving out the separators of missing parts: "b. 1900, Berlin", "b.
// 1900" or "b. Berlin", and "1900, Berlin" if no type text is found. An event with neither date
// nor place gives an empty string, which fillPersonBox takes as a sign to show no row.
QString BaseDiagramGenerator::textOfEvent(const Event *event) const
{
    const QString date = dateOfEvent(event);
    const Place *place = event->assignedPlace();
    QString where = place ? place->place().trimmed() : QString();
    // The place's own name wins; its location string stands in only when the name is blank.
    if (where.isEmpty() && place)
        where = place->locationString().trimmed();
    if (date.isEmpty() && where.isEmpty())
        return QString();
    QString type = m_localizationManager->abbreviationForEventTypeIdentifier(event->typeIdentifier());
    // Without an abbreviation the full type name is used, with a colon to set it off from the date
    // or place.
    if (type.isEmpty()) {
        const ConclusionType *conclusionType = event->conclusionType();
        type = conclusionType ? conclusionType->localizedTypeNameStringForDisplay() + QLatin1Char(':')
                              : QString();
    }
    QString text = type;
    if (!date.isEmpty())
        text += (text.isEmpty() ? QString() : QStringLiteral(" ")) + date;
    if (!where.isEmpty())
        text += (date.isEmpty() ? (text.isEmpty() ? QString() : QStringLiteral(" ")) : QStringLiteral(", "))
            + where;
    return text;
}

// An unknown kind gives an empty map, so callers find no setting and keep the values the object
// already has.
QVariantMap BaseDiagramGenerator::configurationOfKind(const char *kind) const
{
    return m_configurations.value(QString::fromLatin1(kind)).toMap();
}

// The box comes back without a position and in no container; the caller sets its frame and adds
// it. familyEvents are events that do not belong to the person alone, such as a marriage, and the
// caller decides whose box tells them.
DiagramPersonBoxObject *BaseDiagramGenerator::newPersonBox(
    Person *person, const QList<const Event *> &familyEvents) const
{
    auto *box = new DiagramPersonBoxObject(person);
    fillPersonBox(box, familyEvents);
    return box;
}

void BaseDiagramGenerator::fillPersonBox(
    DiagramPersonBoxObject *box, const QList<const Event *> &familyEvents) const
{
    Person *person = box->person();
    if (box->name().trimmed().isEmpty())
        box->setName(localizedText("_Output_Person_NoName"));

    const QVariantMap settings = configurationOfKind(K::PersonBoxConfigurationKind);
    // Settings are stored data, so a number is taken only if it converts and is one of the allowed
    // values. Otherwise the fallback holds, which in the calls below is the box's present value.
    auto number = [&settings](const char *key, int fallback, const QList<int> &allowed) {
        const QVariant value = settings.value(QString::fromLatin1(key));
        bool ok = false;
        const int chosen = value.toInt(&ok);
        return ok && allowed.contains(chosen) ? chosen : fallback;
    };
    box->setStyle(number(K::StyleSetting, box->style(), DiagramPersonBoxObject::allStyleEnumsAsNumbers()));
    box->setColoring(
        number(K::ColoringSetting, box->coloring(), DiagramPersonBoxObject::allColoringEnumsAsNumbers()));
    box->setShadow(
        number(K::ShadowSetting, box->shadow(), DiagramPersonBoxObject::allShadowEnumsAsNumbers()));
    if (const QString font = settings.value(QString::fromLatin1(K::BaseFontStringSetting)).toString();
        !font.isEmpty()) {
        bool ok = false;
        const QFont chosen = BRDrawing_FontsHelper::plattformFontFromString(font, &ok);
        if (ok)
            box->setBaseFont(chosen);
    }

    if (person && !m_enabledEventIdentifiers.isEmpty()) {
        // The person's events of the chosen types in the order of the chosen types, then the shared
        // ones; several events of one type by date.
        QList<const Event *> events;
        for (PersonEvent *event : person->events())
            events.append(event);
        events.append(familyEvents);
        // Shared events are ranked together with the person's own, by the position of their type
        // in the chosen list; types not in the list get -1 and are left out. With the standard
        // list a marriage follows the burial because of its rank, not because it was appended
        // later.
        QList<std::pair<int, const Event *>> ranked;
        for (const Event *event : std::as_const(events)) {
            const int rank = int(m_enabledEventIdentifiers.indexOf(event->typeIdentifier()));
            if (rank >= 0)
                ranked.append({rank, event});
        }
        // Within a type, dated events come before undated ones. Two undated events, or two with
        // the same date, compare as equal, and the stable sort then keeps them in the order they
        // were collected, the person's own before the shared.
        std::stable_sort(ranked.begin(), ranked.end(), [](const auto &a, const auto &b) {
            if (a.first != b.first)
                return a.first < b.first;
            const QDateTime first = a.second->dateAsDate();
            const QDateTime second = b.second->dateAsDate();
            return first.isValid() && (!second.isValid() || first < second);
        });
        QList<DiagramPersonBoxObject::InfoRow> rows;
        for (const auto &[rank, event] : std::as_const(ranked)) {
            const QString text = textOfEvent(event);
            if (!text.isEmpty()) {
                const ConclusionType *type = event->conclusionType();
                rows.append({type ? type->localizedTypeNameStringForDisplay() : QString(), text, true});
            }
        }
        // Set even if no row was found, so that the box holds exactly the rows gathered here.
        box->setEventInfoDictionaries(rows);
    }

    if (person) {
        // Facts and notes are offered to the chart editor switched off, so that a chart shows what
        // its options chose until the user adds a line by hand.
        QList<DiagramPersonBoxObject::InfoRow> facts;
        for (PersonFact *fact : person->facts()) {
            // simplified() also turns line breaks into single spaces, so that a value of several
            // lines fits one row, and a value of blanks alone counts as empty.
            const QString value = fact->value().simplified();
            if (value.isEmpty())
                continue;
            const ConclusionType *type = fact->conclusionType();
            facts.append({type ? type->localizedTypeNameStringForDisplay() : QString(), value, false});
        }
        box->setFactInfoDictionaries(facts);
        QList<DiagramPersonBoxObject::InfoRow> notes;
        const QString noteType = Localization::text(QString::fromLatin1(DiagramObjectKeys::TextTable),
            QStringLiteral("_DiagramPersonBoxObject_Note"));
        for (Note *note : person->notes()) {
            const QString text = note->text().simplified();
            if (!text.isEmpty())
                notes.append({noteType, text, false});
        }
        box->setNoteInfoDictionaries(notes);
    }
}

DiagramShapeLineObject *BaseDiagramGenerator::newLine() const
{
    auto *line = new DiagramShapeLineObject;
    applyLineSettings(line);
    return line;
}

// Shares its settings with newLine(), so both kinds of line look alike in a chart. The line has no
// points yet: the caller docks it to the boxes and adds it to the container.
DiagramShapeLineDockingConnectionObject *BaseDiagramGenerator::newDockingLine() const
{
    auto *line = new DiagramShapeLineDockingConnectionObject;
    applyLineSettings(line);
    return line;
}

void BaseDiagramGenerator::applyLineSettings(DiagramShapeLineObject *line) const
{
    const QVariantMap settings = configurationOfKind(K::ShapeLineConfigurationKind);
    bool ok = false;
    const int style = settings.value(QString::fromLatin1(K::StyleSetting)).toInt(&ok);
    // The range test relies on the styles being numbered without gaps from ElbowStyle to
    // CurvedStyle. ok is needed too, since a missing setting also converts to 0.
    if (ok && style >= DiagramShapeLineObject::ElbowStyle && style <= DiagramShapeLineObject::CurvedStyle)
        line->setStyle(style);
    const double width = settings.value(QString::fromLatin1(K::LineWidthSetting)).toDouble(&ok);
    // A width out of range is ignored, not clamped: 25 leaves the line at the width it has, and so
    // do 0 and NaN.
    if (ok && width > 0 && width <= 20)
        line->setLineWidth(width);
    if (const QString color = settings.value(QString::fromLatin1(K::ColorSetting)).toString();
        !color.isEmpty()) {
        const QColor chosen = BRDrawing_ColorsHelper::plattformColorFromString(color);
        // A string that yields no valid colour leaves the line's own colour in place.
        if (chosen.isValid())
            line->setColor(chosen);
    }
}
