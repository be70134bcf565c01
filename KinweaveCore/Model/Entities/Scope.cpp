/*
 * Turns the stored JSON of a scope into filters, lets them be edited in memory and runs the saved
 * ones over objects. Editing goes through loadedFilters, which parses on first use and remembers
 * the bytes it read, until saveChanges writes the list back or discardUnsavedChanges drops it.
 * Evaluation takes a separate path: makeMatcher parses the stored bytes again and hands the tests
 * to a ScopeMatcher. Edits therefore affect objectsInScope only after saveChanges.
 */
#include "KinweaveCore/Model/Entities/Scope.h"

#include "KinweaveCore/Dates/DateParser.h"
#include "KinweaveCore/Model/EntityDescription.h"
#include "KinweaveCore/Model/ManagedObjectContext.h"
#include "KinweaveCore/Model/ModelLogging.h"
#include "KinweaveCore/Model/NameFormatter.h"
#include "KinweaveCore/Model/Scopes/ScopeFilters.h"
#include "KinweaveCore/Support/Parallel.h"
#include "platform/Localization.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <algorithm>
#include <vector>

KW_MANAGED_OBJECT_CLASS(Scope)

namespace {

// filtersFromData compares both the name and the version exactly, so changing either makes data
// stored before the change read as damaged.
const QString formatName = QStringLiteral("KinweaveScopeFilters");
constexpr int formatVersion = 1;

QString T(const QString &key)
{
    return L(QStringLiteral("CoreScopes"), key);
}

} // namespace

void Scope::registerDerivedKeys()
{
    const QString e = entityNameOfClass();
    ManagedObjectModel::registerDerivedKey(e, QStringLiteral("scopeNameToDisplay"),
        [](const ManagedObject *o) { return QVariant(static_cast<const Scope *>(o)->scopeNameToDisplay()); },
        {QStringLiteral("scopeName")});
    ManagedObjectModel::registerDerivedKey(e, QStringLiteral("scopeDescription"),
        [](const ManagedObject *o) { return QVariant(static_cast<const Scope *>(o)->scopeDescription()); },
        {QStringLiteral("scopeFilters")});
}

QString Scope::scopeNameToDisplayForName(const QString &name)
{
    // A name made of blanks counts as empty, and a real name is shown without its outer blanks.
    const QString trimmed = name.trimmed();
    return trimmed.isEmpty() ? T(QStringLiteral("_Scopes_Unnamed_Scope")) : trimmed;
}

QString Scope::scopeNameToDisplay() const
{
    return scopeNameToDisplayForName(scopeName());
}

QString Scope::scopeDescription() const
{
    // Describes the list in memory, so edits that are not yet saved already show in the text.
    const QList<ScopeFilterPointer> &filters = loadedFilters();
    if (filters.isEmpty())
        return T(QStringLiteral("_Scopes_Description_NoFilters"));
    QStringList lines;
    for (const ScopeFilterPointer &filter : filters)
        lines.append(filter->filterDescription());
    return lines.join(QLatin1Char('\n'));
}

// Edits are detected by serializing both lists again, because stored bytes with other spacing or
// key order would differ from m_loadedData without any edit. If there are edits, they stay even
// when the stored value has changed. The reference points into m_filters, so do not keep it across
// a reload or discardUnsavedChanges.
QList<ScopeFilterPointer> &Scope::loadedFilters() const
{
    // A stored value changed underneath (undo, another window) replaces filters nobody edited.
    if (m_filters && scopeFiltersData() != m_loadedData
        && dataForFilters(*m_filters) == dataForFilters(filtersFromData(m_loadedData, scopeEntity())))
        m_filters.reset();
    if (!m_filters) {
        bool damaged = false;
        // Remember the exact bytes before parsing; the check above needs them to notice a later
        // change of the stored value.
        m_loadedData = scopeFiltersData();
        // Damaged data still leaves m_filters set, to an empty list, so the warning is not
        // repeated on each access.
        m_filters = filtersFromData(m_loadedData, scopeEntity(), &damaged);
        if (damaged)
            qCWarning(lcModel).noquote()
                << "The filters of the scope" << uniqueID() << "could not be read; the scope has no filters";
        for (const ScopeFilterPointer &filter : *m_filters)
            filter->setScope(const_cast<Scope *>(this));
    }
    return *m_filters;
}

QList<ScopeFilterPointer> &Scope::scopeFilters()
{
    return loadedFilters();
}

QList<ScopeAvailableFilter> Scope::availableFilters() const
{
    return ScopeFilters::availableFiltersForEntity(scopeEntity());
}

// The entity is passed to makeFilter, so scopeEntity must be set before this is called. The caller
// has to add the result to scopeFilters itself.
ScopeFilterPointer Scope::filterOfClass(const QString &filterClass, const QString &type)
{
    ScopeFilterPointer filter = ScopeFilters::makeFilter(scopeEntity(), filterClass, type);
    if (filter)
        filter->setScope(this);
    return filter;
}

void Scope::saveChanges()
{
    // loadedFilters runs first, so a list without edits is reloaded if the stored value changed
    // underneath, and saving does not put the old filters back.
    const QByteArray data = dataForFilters(loadedFilters());
    // Writing equal bytes is avoided, so saving without edits does not touch the attribute.
    if (data != scopeFiltersData())
        setScopeFiltersData(data);
    // From here on the list counts as unedited, and a later change of the stored value may replace
    // it.
    m_loadedData = data;
}

void Scope::discardUnsavedChanges()
{
    // Nothing is parsed here; the next access reads the stored value again.
    m_filters.reset();
}

ScopeMatcher Scope::makeMatcher()
{
    ScopeMatcher matcher;
    matcher.m_entity = ManagedObjectModel::shared().entity(scopeEntity());
    // The saved filters decide, not edits still open in an editor; reading them once through
    // loadedFilters reports a damaged value a single time.
    loadedFilters();
    // A separate list is parsed so that the edited one stays out of the result. It goes out of
    // scope on return, so a test must not point into it.
    const QList<ScopeFilterPointer> saved = filtersFromData(scopeFiltersData(), scopeEntity());
    // A filter whose makeTest gives an empty function adds no test and so does not narrow the
    // scope.
    for (const ScopeFilterPointer &filter : saved)
        if (ScopeObjectTest test = filter->makeTest(managedObjectContext()))
            matcher.m_tests.push_back(std::move(test));
    return matcher;
}

bool ScopeMatcher::matches(const ManagedObject *object) const
{
    // An entity the model does not know leaves m_entity null, and then nothing matches. With a
    // known entity and no tests, each object of that entity passes.
    if (!object || !m_entity || !object->entity()->isKindOfEntity(m_entity))
        return false;
    for (const ScopeObjectTest &test : m_tests)
        if (!test(object))
            return false;
    return true;
}

QList<ManagedObject *> ScopeMatcher::matchingObjects(const QList<ManagedObject *> &objects) const
{
    // One char per object rather than vector<bool>, whose packed bits would make threads writing
    // neighbouring results touch the same byte.
    std::vector<char> passes(size_t(objects.size()), 0);
    constexpr int piece = 4096;
    // Dates and names are read on the worker threads.
    if (objects.size() > piece) {
        // Both calls must come before forEach starts the workers. Lists of up to 4096 objects form
        // a single piece and skip them.
        DateParser::prepareForConcurrentUse();
        NameFormatter::prepareForConcurrentUse();
    }
    // Rounds up: 4096 objects give 1 piece, 4097 give 2, and an empty list gives 0.
    const int pieces = int((objects.size() + piece - 1) / piece);
    Parallel::forEach(pieces, [this, &objects, &passes](int p) {
        // The last piece is cut at the end of the list: with 10000 objects, piece 2 covers 8192 to
        // 9999 instead of running to 12287. No index belongs to two pieces, so the writes need no
        // lock.
        const qsizetype end = std::min<qsizetype>(objects.size(), qsizetype(p + 1) * piece);
        for (qsizetype i = qsizetype(p) * piece; i < end; ++i)
            passes[size_t(i)] = matches(objects[i]) ? 1 : 0;
    });
    // Results are gathered in one pass after the pieces, which keeps the input order however the
    // threads were scheduled. It relies on forEach returning only when the pieces are done.
    QList<ManagedObject *> result;
    for (qsizetype i = 0; i < objects.size(); ++i)
        if (passes[size_t(i)])
            result.append(objects[i]);
    return result;
}

QList<ManagedObject *> Scope::objectsInScope()
{
    ManagedObjectContext *context = managedObjectContext();
    // A scope outside a context, without an entity or with one the model lacks gives an empty
    // list.
    if (!context || scopeEntity().isEmpty() || !context->model().entity(scopeEntity()))
        return {};
    return makeMatcher().matchingObjects(context->objectsOfEntity(scopeEntity()));
}

// Equal filters must give equal bytes, since loadedFilters and saveChanges compare the results. A
// component without a selection is still written, as 0 for a number and as an empty string
// otherwise.
QByteArray Scope::dataForFilters(const QList<ScopeFilterPointer> &filters)
{
    QJsonArray list;
    for (const ScopeFilterPointer &filter : filters) {
        QJsonObject values;
        for (const QString &key : filter->filterComponentKeys()) {
            const QVariant value = filter->selectionDictionary().value(key);
            const ScopeFilterComponent *component = filter->filterComponentForComponentKey(key);
            if (component && component->kind() == ScopeFilterComponent::Kind::Number)
                values.insert(key, value.toLongLong());
            else
                values.insert(key, value.toString());
        }
        list.append(QJsonObject {{QStringLiteral("class"), filter->filterClass()},
            {QStringLiteral("type"), filter->type()}, {QStringLiteral("values"), values}});
    }
    const QJsonObject root {{QStringLiteral("format"), formatName},
        {QStringLiteral("version"), formatVersion}, {QStringLiteral("filters"), list}};
    return QJsonDocument(root).toJson(QJsonDocument::Compact);
}

QList<ScopeFilterPointer> Scope::filtersFromData(
    const QByteArray &data, const QString &entityName, bool *damaged)
{
    // Cleared first, so the flag tells the outcome of this call even if the caller reuses the
    // variable.
    if (damaged)
        *damaged = false;
    // No data is the normal state of a scope without saved filters, not damage.
    if (data.isEmpty())
        return {};
    // One bad entry rejects the whole value; filters already parsed are dropped with it.
    const auto fail = [damaged]() -> QList<ScopeFilterPointer> {
        if (damaged)
            *damaged = true;
        return {};
    };
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(data, &error);
    if (error.error != QJsonParseError::NoError || !document.isObject())
        return fail();
    const QJsonObject root = document.object();
    // toInt(-1) turns a missing or non-integer version into -1, which cannot equal formatVersion.
    if (root.value(QStringLiteral("format")).toString() != formatName
        || root.value(QStringLiteral("version")).toInt(-1) != formatVersion
        || !root.value(QStringLiteral("filters")).isArray())
        return fail();
    QList<ScopeFilterPointer> filters;
    for (const QJsonValue &entry : root.value(QStringLiteral("filters")).toArray()) {
        // An entry that is not an object becomes an empty one here and fails below, because it has
        // no "values" object.
        const QJsonObject object = entry.toObject();
        // A filter this program does not know would widen the scope if skipped, so it counts as damage.
        ScopeFilterPointer filter =
            ScopeFilters::makeFilter(entityName, object.value(QStringLiteral("class")).toString(),
                object.value(QStringLiteral("type")).toString());
        const QJsonValue valuesValue = object.value(QStringLiteral("values"));
        if (!filter || !valuesValue.isObject())
            return fail();
        const QJsonObject values = valuesValue.toObject();
        // Unknown keys are damage, but a key that is absent is accepted and leaves the filter as
        // makeFilter built it.
        for (auto it = values.begin(); it != values.end(); ++it) {
            const ScopeFilterComponent *component = filter->filterComponentForComponentKey(it.key());
            if (!component)
                return fail();
            if (component->kind() == ScopeFilterComponent::Kind::Number) {
                // The fallback 0.5 can never pass as an integer. A stored 3 equals its truncated
                // value and is kept, while 3.5 truncates to 3 and is rejected.
                const double number = it.value().toDouble(0.5);
                if (!it.value().isDouble() || number != double(qint64(number)))
                    return fail();
                filter->selectionDictionary().insert(it.key(), qint64(number));
                continue;
            }
            if (!it.value().isString())
                return fail();
            // A selection component accepts only one of its own keys; other text components take
            // whatever string is stored.
            const auto *selection = dynamic_cast<const ScopeFilterSelectionComponent *>(component);
            if (selection && !selection->keys().contains(it.value().toString()))
                return fail();
            filter->selectionDictionary().insert(it.key(), it.value().toString());
        }
        filters.append(filter);
    }
    return filters;
}

void Scope::removeAllScopesInManagedObjectContext(ManagedObjectContext *context)
{
    if (!context)
        return;
    for (ManagedObject *scope : context->objectsOfEntity(entityNameOfClass()))
        context->deleteObject(scope);
}

// Existing scopes are not looked at, so a second call adds the set again; call
// removeAllScopesInManagedObjectContext first to replace them. The names are stored as translated
// at that moment and do not follow a later change of language.
void Scope::addDefaultScopesInManagedObjectContext(ManagedObjectContext *context)
{
    if (!context)
        return;
    struct Default
    {
        const char *entity;
        const char *nameKey;
        const char *filterClass;
        const char *type;
        const char *componentKey;
        const char *value;
    };
    namespace C = ScopeFilterClass;
    static const Default defaults[] = {
        {"Person", "_Scopes_Default_BookmarkedPersons", C::Flag, "bookmarked", nullptr, nullptr},
        {"Person", "_Scopes_Default_Women", C::Gender, "gender", ScopeFilterKey::Gender, "female"},
        {"Person", "_Scopes_Default_Men", C::Gender, "gender", ScopeFilterKey::Gender, "male"},
        {"Person", "_Scopes_Default_PrivatePersons", C::Flag, "private", nullptr, nullptr},
        {"Family", "_Scopes_Default_BookmarkedFamilies", C::Flag, "bookmarked", nullptr, nullptr},
        {"Place", "_Scopes_Default_BookmarkedPlaces", C::Flag, "bookmarked", nullptr, nullptr},
        {"Source", "_Scopes_Default_BookmarkedSources", C::Flag, "bookmarked", nullptr, nullptr},
    };
    for (const Default &d : defaults) {
        auto *scope = context->insertNew<Scope>();
        if (!scope)
            return;
        // The entity has to be set before filterOfClass, which uses it to choose the filter.
        scope->setScopeEntity(QString::fromLatin1(d.entity));
        scope->setScopeName(T(QString::fromLatin1(d.nameKey)));
        ScopeFilterPointer filter =
            scope->filterOfClass(QString::fromLatin1(d.filterClass), QString::fromLatin1(d.type));
        if (!filter)
            continue;
        // Flag rows have no component and need no selection. The "Women" row, for example, stores
        // "female" under ScopeFilterKey::Gender.
        if (d.componentKey)
            filter->selectionDictionary().insert(
                QString::fromLatin1(d.componentKey), QString::fromLatin1(d.value));
        scope->scopeFilters().append(filter);
        // The appended filter exists only in memory until this writes it to the scope.
        scope->saveChanges();
    }
}
