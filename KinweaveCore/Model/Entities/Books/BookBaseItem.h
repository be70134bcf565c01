#pragma once

#include "KinweaveCore/Books/BookItemTypes.h"
#include "KinweaveCore/Model/ManagedObject.h"
#include "KinweaveCore/Reports/ReportBaseElement.h"

#include <QHash>
#include <QImage>
#include <QList>
#include <QSize>
#include <QVariantMap>

#include <memory>

class BaseReportGenerator;
class Book;
class ManagedObjectContext;
class Message;

// Every item of a book's tree: chapters, sections, the reports of a person or family section and
// the persons or families a report section covers.
//
// What an item keeps beside its name:
// - "reportGeneratorClassName": the class of its generator, a name of the class registry (for a
//   chart section the chart generator's class);
// - "generatorOptionsData": its generator's options, the key-value form of BookItemOptions;
// - "propertiesData": what the item itself remembers (a chart's subjects), the same form;
// - "editedReportElementsData": hand-edited report elements in the report archive of
//   ReportController; while present they are the item's report instead of a generation.
//
// A generator is configured from the options by its configureWithOptionsController, and every
// readable, writable, stored Q_PROPERTY it declares beyond QObject's is an option of the same name
// too: set from the options when the generator is made, and stored from the generator by
// reportGeneratorOptionsChanged (a chart's orientation, a page's texts).
class BookBaseItem : public ManagedObject
{
public:
    KW_ENTITY(BookBaseItem)
    BookBaseItem();
    ~BookBaseItem() override;

    QString name() const { return attributeValue(KW_ATTRIBUTE_INDEX("name")).toString(); }
    void setName(const QString &value) { setAttributeValue(KW_ATTRIBUTE_INDEX("name"), value); }
    QString reportGeneratorClassName() const
    {
        return attributeValue(KW_ATTRIBUTE_INDEX("reportGeneratorClassName")).toString();
    }
    void setReportGeneratorClassName(const QString &value);
    QByteArray generatorOptionsData() const
    {
        return attributeValue(KW_ATTRIBUTE_INDEX("generatorOptionsData")).toByteArray();
    }
    void setGeneratorOptionsData(const QByteArray &value)
    {
        setAttributeValue(KW_ATTRIBUTE_INDEX("generatorOptionsData"), value);
    }
    QByteArray editedReportElementsData() const
    {
        return attributeValue(KW_ATTRIBUTE_INDEX("editedReportElementsData")).toByteArray();
    }
    void setEditedReportElementsData(const QByteArray &value)
    {
        setAttributeValue(KW_ATTRIBUTE_INDEX("editedReportElementsData"), value);
    }
    QByteArray propertiesData() const
    {
        return attributeValue(KW_ATTRIBUTE_INDEX("propertiesData")).toByteArray();
    }
    void setPropertiesData(const QByteArray &value)
    {
        setAttributeValue(KW_ATTRIBUTE_INDEX("propertiesData"), value);
    }
    bool alwaysWantsNewPageForItems() const
    {
        return attributeValue(KW_ATTRIBUTE_INDEX("alwaysWantsNewPageForItems")).toBool();
    }
    void setAlwaysWantsNewPageForItems(bool value)
    {
        setAttributeValue(KW_ATTRIBUTE_INDEX("alwaysWantsNewPageForItems"), value);
    }
    Book *parentBook() const;
    void setParentBook(Book *value);
    BookBaseItem *parentItem() const;
    void setParentItem(BookBaseItem *value);
    QList<BookBaseItem *> orderedChildren() const;

    // The tree.
    // One of the sixteen BookItemType identifiers.
    virtual QString type() const = 0;
    // The parent item, or the book for a top-level item.
    ManagedObject *parent() const;
    Book *containingBook() const;
    // Has no children by its kind (as opposed to having none yet).
    virtual bool isLeafNode() const { return true; }
    // Whether the items may be dropped among this item's children at the index (-1: onto the item,
    // at the end of its children).
    virtual bool isValidDropTargetForItems(const QList<BookBaseItem *> &items, int childIndex) const;

    // What the contents outline shows.
    virtual QString bookContentsListTitle() const;
    virtual QString bookContentsListSubTitle() const { return QString(); }
    virtual QImage bookContentsListIconForSize(const QSize &size) const;
    // The title printed above the item's pages: its name, else its default title.
    QString localizedSectionTitle() const;
    virtual QString defaultTitle() const = 0;

    // Problems that stop the item from being made, the most basic first.
    virtual QList<BookItemWarning> warnings() const { return {}; }
    // The generator that makes this item's report, configured from the item (its options, subjects,
    // the book's style and language); none when the item has no report of its own or its class is
    // not available. It stays the item's until its options change.
    virtual BaseReportGenerator *configuredReportGenerator() const;
    // The generator whose options are this item's own; none for items without own options.
    virtual BaseReportGenerator *ownReportGenerator() const { return nullptr; }
    // Whether the configured generator can make the report; else its reason, with what mends it.
    bool canGenerate(Message *error, int *resolveAction = nullptr) const;
    // The item whose report the preview shows for this one: itself when it has a generator, else the
    // first item below it that has one.
    virtual BookBaseItem *firstBookItemWithValidReportGenerator() const;

    // The row's state.
    virtual bool showCounter() const { return false; }
    virtual bool showConfiguration() const { return false; }
    virtual bool showOptions() const { return false; }
    virtual bool isEditable() const { return false; }
    bool isEdited() const { return !editedReportElementsData().isEmpty(); }

    // The generator's options: the stored ones.
    QVariantMap generatorOptions() const;
    void setGeneratorOptions(const QVariantMap &options);
    QVariant generatorOptionValue(const QString &key) const;
    void setGeneratorOptionValue(const QVariant &value, const QString &key);
    // The own generator was changed directly: its options are stored from it.
    void reportGeneratorOptionsChanged();

    // Hand-edited elements (copies, owned by the caller); none when not edited or unreadable.
    ReportElementList editedReportElements() const;
    void setEditedReportElements(const ReportElementList &elements);

    // A copy of the item and everything below it in the target context, not yet in any parent: names,
    // options, hand edits and what the item remembers. The persons and families it is about are
    // shared within one context; into another the mapping gives each its counterpart, and one it
    // lacks is left out.
    BookBaseItem *createCopyInTargetContext(
        ManagedObjectContext *target, const QHash<ManagedObject *, ManagedObject *> &mappingDictionary) const;
    // The same with the mapping's object IDs worked out once (a whole book's copy).
    BookBaseItem *createCopyInTargetContext(ManagedObjectContext *target,
        const QHash<ManagedObject *, ManagedObject *> &mappingDictionary,
        const QHash<QString, QString> &ids) const;
    static QHash<QString, QString> mappedObjectIDs(const QHash<ManagedObject *, ManagedObject *> &mapping);

    static void registerDerivedKeys();

protected:
    // What the item remembers of its own (the properties data).
    QVariantMap itemProperties() const;
    void setItemProperty(const QString &key, const QVariant &value);
    // Makes the generator of the class named, configured from options and the book.
    BaseReportGenerator *makeConfiguredGenerator(const QString &className, const QVariantMap &options) const;
    // Configures the generator from the options: its own reading of them, then its properties.
    void applyOptions(BaseReportGenerator *generator, const QVariantMap &options) const;
    // The cached generator: made again when the class or the book's settings changed or an option was
    // taken away, given the options anew when they changed.
    BaseReportGenerator *cachedGenerator(
        const QString &className, const QVariantMap &options, const QByteArray &optionsData) const;
    // Gives the generator what it reports on.
    virtual void configureSubjects(BaseReportGenerator *) const { }
    void dropCachedGenerator() const;

private:
    mutable std::unique_ptr<BaseReportGenerator> m_generator;
    mutable QString m_generatorClass;
    mutable QByteArray m_generatorOptionsData;
    mutable QByteArray m_generatorBookState;
    mutable QStringList m_generatorOptionKeys;
};
