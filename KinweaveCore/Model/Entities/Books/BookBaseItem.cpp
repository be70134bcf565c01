/*
 * Implements what the nodes of a book's contents tree share: their place in it, titles, stored
 * options, hand-edited reports, the report generator and copying. A generator is built by class
 * name, takes the book's defaults, then the item's options, and stays cached while class, book
 * settings and options allow; the subjects are given to it on each request.
 * reportGeneratorOptionsChanged goes the other way, from generator to stored options. Options and
 * properties are serialized maps that are read, altered and written back whole. Copying goes down
 * the tree and redirects subjects and stored IDs to their counterparts.
 */
#include "KinweaveCore/Model/Entities/Books/BookBaseItem.h"

KW_MANAGED_OBJECT_ABSTRACT_CLASS(BookBaseItem)

#include "KinweaveCore/Books/BookItemOptions.h"
#include "KinweaveCore/Books/BooksLogging.h"
#include "KinweaveCore/Controllers/BaseOptionsController.h"
#include "KinweaveCore/Model/Entities/Books/Book.h"
#include "KinweaveCore/Model/ManagedObjectContext.h"
#include "KinweaveCore/Reports/BaseReportGenerator.h"
#include "KinweaveCore/Reports/BaseReportGeneratorBaseStyle.h"
#include "KinweaveCore/Reports/ReportController.h"
#include "KinweaveCore/Reports/ReportGeneratorClass.h"
#include "KinweaveCore/Support/Message.h"

#include <QDataStream>
#include <QIODevice>
#include <QMetaProperty>

#include <algorithm>

namespace {

const BookBaseItem *bookItem(const ManagedObject *object)
{
    return static_cast<const BookBaseItem *>(object);
}

// The properties a generator declares beyond QObject's: they are options too, kept and given back
// by name.
QList<QMetaProperty> generatorOptionProperties(const QObject *generator)
{
    QList<QMetaProperty> properties;
    const QMetaObject *meta = generator->metaObject();
    // propertyCount includes inherited properties and these come first, so starting at QObject's
    // own count skips exactly those. QObject declares one, objectName, so the loop starts at 1.
    for (int i = QObject::staticMetaObject.propertyCount(); i < meta->propertyCount(); ++i) {
        const QMetaProperty property = meta->property(i);
        // A value must be readable to be stored and writable to be given back; properties declared
        // with STORED false opt out.
        if (property.isReadable() && property.isWritable() && property.isStored())
            properties.append(property);
    }
    return properties;
}
} // namespace

BookBaseItem::BookBaseItem() = default;
BookBaseItem::~BookBaseItem() = default;

void BookBaseItem::setReportGeneratorClassName(const QString &value)
{
    setAttributeValue(KW_ATTRIBUTE_INDEX("reportGeneratorClassName"), value);
}

Book *BookBaseItem::parentBook() const
{
    return static_cast<Book *>(toOne(KW_RELATIONSHIP_INDEX("parentBook")));
}

void BookBaseItem::setParentBook(Book *value)
{
    setToOneAt(KW_RELATIONSHIP_INDEX("parentBook"), value);
}

BookBaseItem *BookBaseItem::parentItem() const
{
    return static_cast<BookBaseItem *>(toOne(KW_RELATIONSHIP_INDEX("parentItem")));
}

void BookBaseItem::setParentItem(BookBaseItem *value)
{
    setToOneAt(KW_RELATIONSHIP_INDEX("parentItem"), value);
}

QList<BookBaseItem *> BookBaseItem::orderedChildren() const
{
    return toManyAs<BookBaseItem>(KW_RELATIONSHIP_INDEX("orderedChildren"));
}

// The parent item comes first; an item without one answers with its book.
ManagedObject *BookBaseItem::parent() const
{
    if (BookBaseItem *item = parentItem())
        return item;
    return parentBook();
}

// A section below a chapter finds the book in two steps: the section has no parentBook, its
// chapter has. An item not yet put in a book gets null, and so does one with no book among the
// first 64 items of its chain.
Book *BookBaseItem::containingBook() const
{
    const BookBaseItem *item = this;
    // Bounded: a cycle cannot be made through the controller, but stored data is not trusted.
    for (int depth = 0; item && depth < 64; ++depth) {
        if (Book *book = item->parentBook())
            return book;
        item = item->parentItem();
    }
    return nullptr;
}

bool BookBaseItem::isValidDropTargetForItems(const QList<BookBaseItem *> &, int) const
{
    return false;
}

QString BookBaseItem::bookContentsListTitle() const
{
    return localizedSectionTitle();
}

QImage BookBaseItem::bookContentsListIconForSize(const QSize &) const
{
    return QImage();
}

QString BookBaseItem::localizedSectionTitle() const
{
    const QString own = name();
    return own.isEmpty() ? defaultTitle() : own;
}

// Items without a report of their own keep this; canGenerate then answers false without giving a
// reason.
BaseReportGenerator *BookBaseItem::configuredReportGenerator() const
{
    return nullptr;
}

// Asks the item's generator and passes on its reason. Both out parameters may be null. error is
// written just when a generator refuses, while resolveAction is reset first, so a caller does not
// see a value from an earlier call.
bool BookBaseItem::canGenerate(Message *error, int *resolveAction) const
{
    if (resolveAction)
        *resolveAction = BookItemResolveAction::None;
    BaseReportGenerator *generator = configuredReportGenerator();
    if (!generator)
        return false;
    Message reason;
    if (generator->canGenerate(&reason))
        return true;
    if (error)
        *error = reason;
    // What a generator misses is what the item's configuration chooses.
    if (resolveAction && showConfiguration())
        *resolveAction = BookItemResolveAction::OpenConfiguration;
    return false;
}

// Searches depth first: the item itself, then each child with all below it, before the next child.
// For a chapter with sections S1 and S2, a generator under S1 is found before S2's own.
BookBaseItem *BookBaseItem::firstBookItemWithValidReportGenerator() const
{
    if (configuredReportGenerator())
        return const_cast<BookBaseItem *>(this);
    for (BookBaseItem *child : orderedChildren()) {
        if (BookBaseItem *found = child->firstBookItemWithValidReportGenerator())
            return found;
    }
    return nullptr;
}

// Data that cannot be decoded counts as an empty map, not as an error.
QVariantMap BookBaseItem::generatorOptions() const
{
    return BookItemOptions::optionsFromData(generatorOptionsData()).value_or(QVariantMap());
}

// Compares the encoded form, so setting options that encode the same causes no write to the
// record.
void BookBaseItem::setGeneratorOptions(const QVariantMap &options)
{
    const QByteArray data = BookItemOptions::dataFromOptions(options);
    if (data != generatorOptionsData())
        setGeneratorOptionsData(data);
}

QVariant BookBaseItem::generatorOptionValue(const QString &key) const
{
    return generatorOptions().value(key);
}

// An invalid variant removes the key, which hands the option back to its default; a valid value
// that is false or empty is stored like any other.
void BookBaseItem::setGeneratorOptionValue(const QVariant &value, const QString &key)
{
    QVariantMap options = generatorOptions();
    if (value.isValid())
        options.insert(key, value);
    else
        options.remove(key);
    setGeneratorOptions(options);
}

// Saves what the cached generator now says into the item's options, and does nothing when none is
// cached or it is not the item's own. It starts from the stored map, so options not read from the
// generator here survive.
void BookBaseItem::reportGeneratorOptionsChanged()
{
    BaseReportGenerator *generator = m_generator.get();
    if (!generator || generator != ownReportGenerator())
        return;
    QVariantMap options = generatorOptions();
    options.insert(
        QString::fromLatin1(ReportGeneratorKeys::UseTextualStyleOption), generator->useTextualStyle());
    options.insert(
        QString::fromLatin1(BookItemOptions::IncludeCitationsOption), generator->includeCitations());
    for (const QMetaProperty &property : generatorOptionProperties(generator)) {
        // A value that the stored form cannot hold is passed over; an older entry under that name
        // stays.
        const QVariant value = property.read(generator);
        if (BookItemOptions::isStorableValue(value))
            options.insert(QString::fromLatin1(property.name()), value);
    }
    setGeneratorOptions(options);
    // The generator already is what the options say: it stays.
    m_generatorOptionsData = generatorOptionsData();
}

// An empty list stands for both no hand edit and unreadable data; the latter is logged as well.
ReportElementList BookBaseItem::editedReportElements() const
{
    const QByteArray data = editedReportElementsData();
    if (data.isEmpty())
        return {};
    std::unique_ptr<ReportController> controller = ReportController::reportControllerFromData(data);
    if (!controller) {
        qCWarning(lcBooks) << "The hand-edited report of a book item cannot be read:" << objectIDString();
        return {};
    }
    ReportElementList elements;
    for (const std::shared_ptr<ReportBaseElement> &element : controller->reportElementList())
        elements.append(element->deepCopyElementAndSetOriginalElement(false));
    return elements;
}

// Having no elements clears the attribute instead of storing an empty report, so
// editedReportElements returns early on it.
void BookBaseItem::setEditedReportElements(const ReportElementList &elements)
{
    if (elements.isEmpty()) {
        setEditedReportElementsData(QByteArray());
        return;
    }
    ReportElementList copies;
    for (const std::shared_ptr<ReportBaseElement> &element : elements) {
        if (element)
            copies.append(element->deepCopyElementAndSetOriginalElement(false));
    }
    ReportController controller;
    controller.setReportElements(copies);
    setEditedReportElementsData(controller.dataFromReportController());
}

QVariantMap BookBaseItem::itemProperties() const
{
    return BookItemOptions::optionsFromData(propertiesData()).value_or(QVariantMap());
}

// Works like setGeneratorOptionValue on a separate map: an invalid value removes the key, and an
// unchanged result is not written.
void BookBaseItem::setItemProperty(const QString &key, const QVariant &value)
{
    QVariantMap properties = itemProperties();
    if (value.isValid())
        properties.insert(key, value);
    else
        properties.remove(key);
    const QByteArray data = BookItemOptions::dataFromOptions(properties);
    if (data != propertiesData())
        setPropertiesData(data);
}

// Returns a new generator that the caller must take over, or null when the class name is unknown
// or creation fails. Order counts: the book's settings go in first and the item's options last, so
// an option overrides the default.
BaseReportGenerator *BookBaseItem::makeConfiguredGenerator(
    const QString &className, const QVariantMap &options) const
{
    const std::unique_ptr<ReportGeneratorClass> generatorClass =
        ReportGeneratorClass::generatorClassNamed(className);
    if (!generatorClass)
        return nullptr;
    ManagedObjectContext *context = managedObjectContext();
    BaseReportGenerator *generator = generatorClass->createGenerator(context);
    if (!generator)
        return nullptr;
    if (const Book *book = containingBook()) {
        if (!book->localizationIdentifier().isEmpty())
            generator->setLocalizationIdentifier(book->localizationIdentifier());
        generator->setShouldReformatAllDatesToLocalized(book->languageShouldReformatDates());
        if (!book->style().isEmpty()) {
            if (auto style = BaseReportGeneratorBaseStyle::newStyleWithIdentifier(book->style())) {
                style->setFontScaling(book->styleFontScaling());
                generator->setStyle(style);
            }
        }
        // The book's defaults, until the item's options say otherwise.
        generator->setUseTextualStyle(generatorClass->supportsTextualStyle()
            && (!generatorClass->supportsGraphicalStyle() || book->useTextualStyleAsDefault()));
        generator->setIncludeCitations(book->includeCitationsAsDefault());
    }
    applyOptions(generator, options);
    return generator;
}

// Feeds the options in by three routes: the options controller, the citations switch and the
// declared properties. For the last two, an option missing from the map leaves the generator's
// value as it is, so a removed option takes a new generator to get its default back.
void BookBaseItem::applyOptions(BaseReportGenerator *generator, const QVariantMap &options) const
{
    BaseOptionsController controller(generator, managedObjectContext());
    OptionsMapSaving saving(options);
    controller.setOptionsSavingDelegate(&saving);
    generator->configureWithOptionsController(&controller);
    // saving is declared after controller and so destroyed before it; teardown runs while both
    // still exist.
    controller.teardown();
    const auto citations = options.constFind(QString::fromLatin1(BookItemOptions::IncludeCitationsOption));
    if (citations != options.cend())
        generator->setIncludeCitations(citations->toBool());
    for (const QMetaProperty &property : generatorOptionProperties(generator)) {
        // Properties are matched by name, and write converts the stored value to the property's
        // type where it can.
        const auto value = options.constFind(QString::fromLatin1(property.name()));
        if (value != options.cend())
            property.write(generator, *value);
    }
}

// Picks between three outcomes: nothing relevant changed and the generator is used as it is;
// options were added or altered and it takes them in place; or another class, changed book
// settings or a lost option call for a new one.
BaseReportGenerator *BookBaseItem::cachedGenerator(
    const QString &className, const QVariantMap &options, const QByteArray &optionsData) const
{
    QByteArray bookState;
    if (const Book *book = containingBook()) {
        // The settings are packed into bytes just to compare them with the last ones. Every book
        // setting that makeConfiguredGenerator uses must be in here, or a change to it would leave
        // the old generator in use.
        QDataStream out(&bookState, QIODevice::WriteOnly);
        out << book->localizationIdentifier() << book->languageShouldReformatDates() << book->style()
            << book->styleFontScaling() << book->useTextualStyleAsDefault()
            << book->includeCitationsAsDefault();
    }
    const bool sameGenerator =
        m_generator && m_generatorClass == className && m_generatorBookState == bookState;
    const QStringList keys = options.keys();
    // With remembered keys a and b, new options a, b and c pass; options with a alone do not,
    // since b has to fall back to its default.
    const bool keysKept = std::all_of(m_generatorOptionKeys.cbegin(), m_generatorOptionKeys.cend(),
        [&](const QString &key) { return options.contains(key); });
    if (sameGenerator && m_generatorOptionsData != optionsData && keysKept) {
        // Options set or changed: the same generator takes them, so whoever holds it (an options
        // popover) goes on working with it. An option taken away needs the generator's default back,
        // and so a new generator.
        applyOptions(m_generator.get(), options);
        m_generatorOptionsData = optionsData;
        m_generatorOptionKeys = keys;
    } else if (!sameGenerator || m_generatorOptionsData != optionsData) {
        // reset deletes the previous generator, so pointers returned earlier are invalid from
        // here. If creation fails, m_generator is null and the next call tries again.
        m_generator.reset(makeConfiguredGenerator(className, options));
        m_generatorClass = className;
        m_generatorOptionsData = optionsData;
        m_generatorBookState = bookState;
        m_generatorOptionKeys = keys;
    }
    // What the item reports on may have changed since: given anew each time.
    if (m_generator)
        configureSubjects(m_generator.get());
    return m_generator.get();
}

// The other remembered values may stay: without a generator the next call cannot count as the same
// one, and it overwrites them all.
void BookBaseItem::dropCachedGenerator() const
{
    m_generator.reset();
    m_generatorClass.clear();
}

void BookBaseItem::registerDerivedKeys()
{
    // What the contents outline reads by key.
    const QString e = entityNameOfClass();
    using M = ManagedObjectModel;
    M::registerDerivedKey(
        e, QStringLiteral("type"), [](const ManagedObject *o) { return QVariant(bookItem(o)->type()); });
    M::registerDerivedKey(e, QStringLiteral("isLeafNode"),
        [](const ManagedObject *o) { return QVariant(bookItem(o)->isLeafNode()); });
    // The list after the getter names the stored attribute that the value follows; for the two
    // titles below that is the name.
    M::registerDerivedKey(e, QStringLiteral("isEdited"),
        [](const ManagedObject *o) { return QVariant(bookItem(o)->isEdited()); },
        {QStringLiteral("editedReportElementsData")});
    M::registerDerivedKey(e, QStringLiteral("defaultTitle"),
        [](const ManagedObject *o) { return QVariant(bookItem(o)->defaultTitle()); });
    M::registerDerivedKey(e, QStringLiteral("localizedSectionTitle"),
        [](const ManagedObject *o) { return QVariant(bookItem(o)->localizedSectionTitle()); },
        {QStringLiteral("name")});
    M::registerDerivedKey(e, QStringLiteral("bookContentsListTitle"),
        [](const ManagedObject *o) { return QVariant(bookItem(o)->bookContentsListTitle()); },
        {QStringLiteral("name")});
    M::registerDerivedKey(e, QStringLiteral("bookContentsListSubTitle"),
        [](const ManagedObject *o) { return QVariant(bookItem(o)->bookContentsListSubTitle()); });
}

namespace {
// Object IDs kept in an item's properties, given their counterparts in another database.
QVariant mappedIDs(const QVariant &value, const QHash<QString, QString> &ids)
{
    // A string found in the table is replaced; any other, including an ID without a counterpart,
    // stays as it was. With x mapped to y, the list x, z becomes y, z.
    if (value.typeId() == QMetaType::QString) {
        const QString id = value.toString();
        return ids.contains(id) ? QVariant(ids.value(id)) : value;
    }
    if (value.typeId() == QMetaType::QStringList || value.typeId() == QMetaType::QVariantList) {
        QVariantList mapped;
        for (const QVariant &entry : value.toList())
            mapped.append(mappedIDs(entry, ids));
        return value.typeId() == QMetaType::QStringList ? QVariant(QVariant(mapped).toStringList())
                                                        : QVariant(mapped);
    }
    return value;
}

// Copies the item with its children, level by level. The topmost copy comes back without a parent,
// so whoever asked for it must attach it, as Book does through orderedChildren.
BookBaseItem *copyItem(const BookBaseItem *item, ManagedObjectContext *target,
    const QHash<ManagedObject *, ManagedObject *> &mapping, const QHash<QString, QString> &ids)
{
    // Created by entity name, so the copy is of the item's actual kind and the attribute indexes
    // mean the same in both.
    auto *copy = dynamic_cast<BookBaseItem *>(target->insertNewObject(item->entityName()));
    if (!copy)
        return nullptr;
    for (const AttributeDescription &attribute : item->entity()->attributes())
        copy->setAttributeValue(attribute.index, item->attributeValue(attribute.index));
    const bool sameContext = item->managedObjectContext() == target;
    if (!sameContext && !ids.isEmpty()) {
        const std::optional<QVariantMap> properties =
            BookItemOptions::optionsFromData(item->propertiesData());
        if (properties) {
            QVariantMap mapped;
            for (auto it = properties->cbegin(); it != properties->cend(); ++it)
                mapped.insert(it.key(), mappedIDs(it.value(), ids));
            copy->setPropertiesData(BookItemOptions::dataFromOptions(mapped));
        }
    }
    for (const RelationshipDescription &relationship : item->entity()->relationships()) {
        // Parents are left to the step that attaches the copies; taking over the original's would
        // hang the copy in the original tree.
        if (relationship.toMany || relationship.name == QLatin1String("parentBook")
            || relationship.name == QLatin1String("parentItem"))
            continue;
        ManagedObject *subject = item->toOne(relationship.index);
        // In another context a subject without a counterpart becomes null, because value returns
        // null for a missing key; the original object belongs to its own context. In the same
        // context an unmapped subject is shared and a mapped one is exchanged.
        if (subject && (!sameContext || mapping.contains(subject)))
            subject = mapping.value(subject);
        copy->setToOneAt(relationship.index, subject);
    }
    QList<ManagedObject *> children;
    for (const BookBaseItem *child : item->orderedChildren()) {
        if (BookBaseItem *childCopy = copyItem(child, target, mapping, ids))
            children.append(childCopy);
    }
    if (!children.isEmpty())
        copy->setToMany(QStringLiteral("orderedChildren"), children);
    return copy;
}
} // namespace

// Holds the same pairs as the mapping but by ID string, for references kept as text in properties.
// Pairs with a null on either side are skipped.
QHash<QString, QString> BookBaseItem::mappedObjectIDs(const QHash<ManagedObject *, ManagedObject *> &mapping)
{
    QHash<QString, QString> ids;
    for (auto it = mapping.cbegin(); it != mapping.cend(); ++it) {
        if (it.key() && it.value())
            ids.insert(it.key()->objectIDString(), it.value()->objectIDString());
    }
    return ids;
}

// For copying a single item; a book builds the ID table once and calls the other overload for each
// child.
BookBaseItem *BookBaseItem::createCopyInTargetContext(
    ManagedObjectContext *target, const QHash<ManagedObject *, ManagedObject *> &mappingDictionary) const
{
    return createCopyInTargetContext(target, mappingDictionary, mappedObjectIDs(mappingDictionary));
}

BookBaseItem *BookBaseItem::createCopyInTargetContext(ManagedObjectContext *target,
    const QHash<ManagedObject *, ManagedObject *> &mappingDictionary,
    const QHash<QString, QString> &ids) const
{
    if (!target || target->isReadOnly())
        return nullptr;
    return copyItem(this, target, mappingDictionary, ids);
}
