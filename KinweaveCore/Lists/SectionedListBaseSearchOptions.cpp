/*
 * Turns the typed search text and an entity's search switches into what a list filter needs:
 * folded words, the key paths to look in, and the folded text of an object. setSearchString
 * prepares the words once and tells the delegate, which then asks for activeSearchKeyPaths and
 * foldedSearchTerms. Switch values are looked up on demand through valueForKey, from the options
 * controller or else the field's default. The entity classes at the end contribute their tables of
 * fields. The static text functions use no member state, which lets SectionedListController call
 * them from several threads.
 */
#include "KinweaveCore/Lists/SectionedListBaseSearchOptions.h"

#include "KinweaveCore/Controllers/BaseOptionsController.h"
#include "KinweaveCore/Lists/SectionedListEntitySearchOptions.h"
#include "KinweaveCore/Lists/SectionedListKeyReader.h"
#include "KinweaveCore/Model/ManagedObject.h"
#include "KinweaveCore/Model/StringFolding.h"

namespace {
// Search words and object texts must be folded with the same options, because foldedTextMatches is
// a plain substring test that would miss differently folded text.
constexpr StringFolding::Options kFolding =
    StringFolding::CaseInsensitive | StringFolding::DiacriticInsensitive;

// Walks lists recursively, so a key path that yields several values adds each of them as a text of
// its own. A value whose string form is empty adds nothing, not even a separator.
void appendFolded(QString &out, const QVariant &value)
{
    if (value.typeId() == QMetaType::QVariantList) {
        for (const QVariant &v : value.toList())
            appendFolded(out, v);
        return;
    }
    const QString text = value.toString();
    if (text.isEmpty())
        return;
    // The line feed keeps neighbouring texts apart: with "ann" and "ada" on separate lines, the
    // word "nnad" is not found across their border.
    if (!out.isEmpty())
        out += QLatin1Char('\n');
    out += StringFolding::fold(text, kFolding);
}
} // namespace

SectionedListBaseSearchOptions::SectionedListBaseSearchOptions(const QString &entityName, QObject *parent)
    : QObject(parent)
    , m_entityName(entityName)
{
}

SectionedListBaseSearchOptions::~SectionedListBaseSearchOptions()
{
    teardown();
}

SectionedListBaseSearchOptions::Factory
SectionedListBaseSearchOptions::sectionedListSearchOptionsClassForEntityName(const QString &entityName)
{
    if (entityName == QLatin1String("Person"))
        return [](QObject *parent) {
            return new SectionedListPersonSearchOptions(parent);
        };
    if (entityName == QLatin1String("Family"))
        return [](QObject *parent) {
            return new SectionedListFamilySearchOptions(parent);
        };
    if (entityName == QLatin1String("Place"))
        return [](QObject *parent) {
            return new SectionedListPlaceSearchOptions(parent);
        };
    if (entityName == QLatin1String("Source"))
        return [](QObject *parent) {
            return new SectionedListSourceSearchOptions(parent);
        };
    if (entityName == QLatin1String("ToDo"))
        return [](QObject *parent) {
            return new SectionedListToDoSearchOptions(parent);
        };
    if (entityName == QLatin1String("BaseMedia"))
        return [](QObject *parent) {
            return new SectionedListBaseMediaSearchOptions(parent);
        };
    // One class serves these three entities, so the lambda captures the name by value and can
    // still be called after the argument is gone.
    if (entityName == QLatin1String("BaseObject") || entityName == QLatin1String("MediaContainer")
        || entityName == QLatin1String("SourceContainer"))
        return [entityName](QObject *parent) {
            return new SectionedListBaseObjectSearchOptions(entityName, parent);
        };
    // An empty function tests as false, which createSearchOptionsForEntityName turns into a null
    // result.
    return {};
}

SectionedListBaseSearchOptions *SectionedListBaseSearchOptions::createSearchOptionsForEntityName(
    const QString &entityName, QObject *parent)
{
    const Factory factory = sectionedListSearchOptionsClassForEntityName(entityName);
    return factory ? factory(parent) : nullptr;
}

void SectionedListBaseSearchOptions::setSearchString(const QString &string)
{
    // Compares the raw text, so a change of blanks alone still reaches the delegate;
    // SectionedListController then notices for itself that the words are the same.
    if (string == m_searchString)
        return;
    m_searchString = string;
    // Skipping empty parts makes two blanks between two words count as one separator.
    m_foldedTerms = StringFolding::fold(string, kFolding).split(QLatin1Char(' '), Qt::SkipEmptyParts);
    for (QString &term : m_foldedTerms)
        term = term.trimmed();
    // Trimming can leave an empty term, for example from a lone tab. Every text contains the empty
    // string, so such a term would exclude nothing and yet make hasSearchTerms true.
    m_foldedTerms.removeAll(QString());
    if (m_delegate)
        m_delegate->searchOptionsDidChange();
}

void SectionedListBaseSearchOptions::configureWithOptionsController(BaseOptionsController *controller)
{
    // Only stores the pointer and does not tell the delegate; the values are read from the
    // controller at each later valueForKey.
    m_optionsController = controller;
}

void SectionedListBaseSearchOptions::teardown()
{
    m_delegate = nullptr;
    m_optionsController = nullptr;
}

QStringList SectionedListBaseSearchOptions::activeSearchKeyPaths() const
{
    QStringList paths;
    // Asks valueForKey for each switch instead of keeping a list, so the result follows the
    // options controller's present values. The order of the fields is also the order of the texts
    // in foldedSearchText.
    for (const SearchField &field : searchFields()) {
        if (kvcBoolValue(valueForKey(field.optionKey)))
            paths.append(field.keyPath);
    }
    return paths;
}

QStringList SectionedListBaseSearchOptions::foldedSearchTerms() const
{
    return m_foldedTerms;
}

QString SectionedListBaseSearchOptions::foldedSearchText(
    const ManagedObject *object, const QStringList &keyPaths)
{
    // Parses the key paths anew for each call, which suits a single object. For many objects, make
    // the readers once and use the other overload.
    QList<SectionedListKeyReader> readers;
    for (const QString &path : keyPaths)
        readers.append(SectionedListKeyReader(path));
    return foldedSearchText(object, readers);
}

QString SectionedListBaseSearchOptions::foldedSearchText(
    const ManagedObject *object, const QList<SectionedListKeyReader> &readers)
{
    QString text;
    for (const SectionedListKeyReader &reader : readers)
        appendFolded(text, reader.read(object));
    return text;
}

bool SectionedListBaseSearchOptions::foldedTextMatches(
    const QString &foldedText, const QStringList &foldedTerms)
{
    // The words may be spread over different texts of the object and come in any order. With no
    // words at all the result is true.
    for (const QString &term : foldedTerms) {
        if (!foldedText.contains(term))
            return false;
    }
    return true;
}

// Resolves a field's switch in two steps, the options controller first and the class default
// second; keys that are no field go to the base class.
QVariant SectionedListBaseSearchOptions::valueForKey(const QString &key) const
{
    if (key == QLatin1String("searchString"))
        return m_searchString;
    for (const SearchField &field : searchFields()) {
        if (field.optionKey != key)
            continue;
        const QVariant stored = m_optionsController
            ? static_cast<KeyValueCoding *>(m_optionsController.data())->valueForKey(key)
            : QVariant();
        // Only a missing value falls back to the default. For searchInFullName, whose default is
        // true, a stored false gives false and nothing stored gives true.
        return kvcIsNil(stored) ? QVariant(field.enabledByDefault) : QVariant(kvcBoolValue(stored));
    }
    return KeyValueCoding::valueForKey(key);
}

namespace K = SectionedListSearchOptionKeys;

QList<SectionedListBaseSearchOptions::SearchField> SectionedListPersonSearchOptions::searchFields() const
{
    // Key paths listed here are also what SectionedListController watches while their switch is
    // on, so a changed text is searched again in its new form.
    return {{QLatin1String(K::searchInFullName), QStringLiteral("cached_fullName"), true},
        {QLatin1String(K::searchInAdditionalNames), QStringLiteral("additionalNames.lastName"), false},
        {QLatin1String(K::searchInBirthDate), QStringLiteral("cached_birthDate"), false},
        {QLatin1String(K::searchInBirthPlace), QStringLiteral("birthPlace"), false},
        {QLatin1String(K::searchInGedcomID), QStringLiteral("gedcomID"), false}};
}

QList<SectionedListBaseSearchOptions::SearchField> SectionedListFamilySearchOptions::searchFields() const
{
    return {{QLatin1String(K::searchInPartnerNames), QStringLiteral("familyName"), true},
        {QLatin1String(K::searchInChildNames), QStringLiteral("stringWithAllChildNames"), false},
        {QLatin1String(K::searchInMarriageDate), QStringLiteral("cached_marriageDate"), false}};
}

QList<SectionedListBaseSearchOptions::SearchField> SectionedListPlaceSearchOptions::searchFields() const
{
    // Two fields are on by default, so the words "ulm germany" find a place whose place text holds
    // the first and whose country text holds the second.
    return {{QLatin1String(K::searchInPlaceName), QStringLiteral("place"), true},
        {QLatin1String(K::searchInCounty), QStringLiteral("county"), false},
        {QLatin1String(K::searchInState), QStringLiteral("state"), false},
        {QLatin1String(K::searchInCountry), QStringLiteral("country"), true}};
}

QList<SectionedListBaseSearchOptions::SearchField> SectionedListSourceSearchOptions::searchFields() const
{
    return {{QLatin1String(K::searchInTitle), QStringLiteral("title"), true},
        {QLatin1String(K::searchInAuthor), QStringLiteral("author"), true},
        {QLatin1String(K::searchInAbbreviation), QStringLiteral("abbreviation"), false},
        {QLatin1String(K::searchInReferenceNumber), QStringLiteral("referenceNumber"), false}};
}

QList<SectionedListBaseSearchOptions::SearchField> SectionedListToDoSearchOptions::searchFields() const
{
    return {{QLatin1String(K::searchInTitle), QStringLiteral("title"), true},
        {QLatin1String(K::searchInNote), QStringLiteral("note"), false},
        {QLatin1String(K::searchInDueDate), QStringLiteral("dueDate"), false}};
}

QList<SectionedListBaseSearchOptions::SearchField> SectionedListBaseMediaSearchOptions::searchFields() const
{
    return {{QLatin1String(K::searchInTitle), QStringLiteral("title"), true}};
}

QList<SectionedListBaseSearchOptions::SearchField> SectionedListBaseObjectSearchOptions::searchFields() const
{
    return {{QLatin1String(K::searchInDescription), QStringLiteral("objectDescription"), true},
        {QLatin1String(K::searchInDate), QStringLiteral("objectDescriptionDate"), false}};
}
