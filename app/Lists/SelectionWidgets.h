/*
 * Puts the shared work of a picker popover into one abstract base and leaves the differences to
 * five thin subclasses for persons, places, sources, media and objects of a chosen entity. The
 * base asks them through protected virtuals which button commits, what its title is, which list
 * tabs to build, how to narrow the lists and whether several objects may be picked. A caller
 * constructs a widget, configures it with the setters, opens it and reads the selection back. The
 * setters with inline bodies just store a value for later use, so calling one does not by itself
 * change an inspector that is already built.
 */
#pragma once

#include "KinweaveCore/Model/ManagedObjectContext.h"
#include "app/Controls/BaseFloatingWidget.h"
#include "app/Lists/SegmentedInspectorView.h"
#include "app/Lists/SegmentedInspectorViewSelectionDelegateProtocol.h"

#include "KinweaveCore/Model/Predicates/Predicate.h"

#include <QPointer>
#include <QPushButton>
#include <QSet>

// BaseObject and Person appear below as pointers alone, so a source file that calls into them has
// to include their own headers.
class BaseObject;
class ManagedObjectContext;
class Person;
class QPushButton;
class SegmentedInspectorContentView;
class SegmentedInspectorSectionedBaseListContentView;
class SegmentedInspectorView;

// The popovers that pick existing objects from a list. Each builds a segmented inspector with list
// tabs anew every time it opens and tears it down on closing; it is the inspector's selection
// delegate (no deleting; read-only databases still let the user pick) and its preferences owner, so
// the visible tab and the lists' choices are kept under "<widget class>_<key>". A double click or the
// commit button commits; the commit target reads the result.
class BaseObjectSelectionWidget : public BaseFloatingWidget,
                                  public SegmentedInspectorViewSelectionDelegateProtocol
{
    Q_OBJECT
    Q_PROPERTY(QWidget *segmentedInspectorContentView MEMBER m_segmentedInspectorContentView)
public:
    explicit BaseObjectSelectionWidget(ManagedObjectContext *context, QObject *parent = nullptr);
    ~BaseObjectSelectionWidget() override;

    // Null once the context has been destroyed: the widget holds it through a QPointer and does
    // not keep it alive.
    ManagedObjectContext *managedObjectContext() const { return m_context; }
    // Null until an inspector has been built and again once it is destroyed. Because a new one is
    // built on each opening, do not keep this pointer from one opening to the next.
    SegmentedInspectorView *segmentedInspectorView() const { return m_inspector; }
    QList<SegmentedInspectorSectionedBaseListContentView *> tabs() const;
    // The inspector's selection.
    QVariantList selectedObjects() const;

    bool segmentedInspectorViewShouldAllowMultiSelection(SegmentedInspectorView *) override;
    // No subclass here overrides this, so the inspector may have nothing selected and callers must
    // be ready for an empty selectedObjects().
    bool segmentedInspectorViewShouldAllowEmptySelection(SegmentedInspectorView *) override { return true; }
    bool segmentedInspectorViewShouldRunInReadOnlyMode(SegmentedInspectorView *) override;
    void segmentedInspectorViewDidSelectObjects(SegmentedInspectorView *, const QVariantList &) override;
    void segmentedInspectorViewDidDoubleClickObject(SegmentedInspectorView *, KeyValueCoding *) override;

    void updateButtons();
    void nibDidLoad() override;
    void widgetDidOpen() override;
    void widgetDidClose() override;

protected:
    // The subclasses return a QPointer member that starts out null and is set by property name, so
    // the result can be null before the nib has supplied the button.
    virtual QPushButton *commitButton() const = 0;
    // Media selection is the one subclass here that keeps this default; the others return a title
    // stored by a setter.
    virtual QString commitButtonTitle() const { return QString(); }
    // Person and source selection keep this single choice. Place selection starts single and can
    // be switched to multiple, while media and object selection start with multiple.
    virtual bool allowsMultipleSelection() const { return false; }
    // Called afresh for each opening, so an implementation must build new content views and not
    // hand back ones from an earlier inspector.
    virtual QList<SegmentedInspectorSectionedBaseListContentView *> makeTabs(const QRect &frame) = 0;
    // Whether to select the initial objects once more after the tabs are installed.
    virtual bool reselectInitialObjectsOnOpen() const { return true; }
    // Whether the list's search field takes the keyboard when the popover opens.
    virtual bool searchFieldTakesKeyboardOnOpen() const { return true; }
    // Fetch predicates, or with usesFilterPredicates filter predicates, for every tab.
    virtual QList<Predicate> narrowingPredicates() const { return {}; }
    // Object selection is the one subclass here that answers true; the others narrow with fetch
    // predicates.
    virtual bool usesFilterPredicates() const { return false; }
    void updateAdditionalPredicates();
    void applyCommitButtonTitle();
    void teardownInspector();

    QPointer<ManagedObjectContext> m_context;

private:
    // A MEMBER property without READ or WRITE can still be set through setProperty(), so the
    // property name is part of the contract with whatever fills it. Renaming it here alone would
    // leave this pointer null.
    QPointer<QWidget> m_segmentedInspectorContentView;
    QPointer<SegmentedInspectorView> m_inspector;
};

// Picks a single person. Two separate lists shape what it offers, the persons to display and the
// filtered persons, besides an optional person to select first.
class PersonSelectionWidget : public BaseObjectSelectionWidget
{
    Q_OBJECT
    Q_PROPERTY(QPushButton *selectButton MEMBER m_selectButton)
public:
    explicit PersonSelectionWidget(ManagedObjectContext *context, QObject *parent = nullptr);
    // None when the persons give no context (an empty list).
    static PersonSelectionWidget *createWithPersonsToDisplay(
        const QList<Person *> &persons, QObject *parent = nullptr);

    QString nibName() const override { return QStringLiteral("PersonSelectionWidget"); }
    void setFilteredPersons(const QList<Person *> &persons);
    QList<Person *> filteredPersons() const { return m_filteredPersons; }
    QList<Person *> personsToDisplay() const { return m_personsToDisplay; }
    // Kept as a plain pointer, which is not cleared when the person is destroyed. The caller must
    // keep the person alive for as long as the widget may use it, or pass null.
    void setPersonToSelectFirst(Person *person) { m_personToSelectFirst = person; }
    void setInitiallySelectAnyPerson(bool select) { m_initiallySelectAnyPerson = select; }
    void setSelectButtonTitle(const QString &title);
    Person *selectedPerson() const;
    QPushButton *selectButton() const { return m_selectButton; }

    // With std::optional, having no value stays distinct from an empty list, so an implementation
    // must choose deliberately between the two.
    std::optional<QVariantList> objectsToSelectInitiallyForSegmentedInspectorView(
        SegmentedInspectorView *) override;

protected:
    QPushButton *commitButton() const override { return m_selectButton; }
    QString commitButtonTitle() const override { return m_selectButtonTitle; }
    QList<SegmentedInspectorSectionedBaseListContentView *> makeTabs(const QRect &frame) override;
    // Turns the base's default around: unless setInitiallySelectAnyPerson(true) was called, there
    // is no second selection pass after the tabs are installed.
    bool reselectInitialObjectsOnOpen() const override { return m_initiallySelectAnyPerson; }
    QList<Predicate> narrowingPredicates() const override;

private:
    QPointer<QPushButton> m_selectButton;
    QString m_selectButtonTitle;
    // Both lists hold plain pointers and own nothing, so the persons in them have to outlive their
    // use here.
    QList<Person *> m_personsToDisplay;
    QList<Person *> m_filteredPersons;
    Person *m_personToSelectFirst = nullptr;
    bool m_initiallySelectAnyPerson = false;
};

// Picks one place or, after setSupportsMultiselection(true), several. The second constructor takes
// places to exclude as well, and no setter changes that list later.
class PlaceSelectionWidget : public BaseObjectSelectionWidget
{
    Q_OBJECT
    Q_PROPERTY(QPushButton *commitButton MEMBER m_commitButton)
public:
    explicit PlaceSelectionWidget(ManagedObjectContext *context, QObject *parent = nullptr);
    PlaceSelectionWidget(ManagedObjectContext *context, const QList<ManagedObject *> &placesToExclude,
        QObject *parent = nullptr);

    QString nibName() const override { return QStringLiteral("PlaceSelectionWidget"); }
    void setSupportsMultiselection(bool supports) { m_supportsMultiselection = supports; }
    void setInitiallySelectAnyPlace(bool select) { m_initiallySelectAnyPlace = select; }
    void setCommitButtonTitle(const QString &title);
    // Selects in the open widget; nothing before it opens.
    void setSelectedPlaces(const QVariantList &places);
    // Forwards to the base on each call; this class stores no copy of the selection.
    QVariantList selectedPlaces() const { return selectedObjects(); }

    std::optional<QVariantList> objectsToSelectInitiallyForSegmentedInspectorView(
        SegmentedInspectorView *) override;

protected:
    QPushButton *commitButton() const override { return m_commitButton; }
    QString commitButtonTitle() const override { return m_commitButtonTitle; }
    bool allowsMultipleSelection() const override { return m_supportsMultiselection; }
    QList<SegmentedInspectorSectionedBaseListContentView *> makeTabs(const QRect &frame) override;
    bool reselectInitialObjectsOnOpen() const override { return m_initiallySelectAnyPlace; }
    QList<Predicate> narrowingPredicates() const override;

private:
    QPointer<QPushButton> m_commitButton;
    QString m_commitButtonTitle;
    QList<ManagedObject *> m_placesToExclude;
    bool m_supportsMultiselection = false;
    bool m_initiallySelectAnyPlace = false;
};

// Picks a single source. Unlike the other widgets it also publishes its result as a property, so
// an editor can read it by name without knowing this class.
class SourceSelectionWidget : public BaseObjectSelectionWidget
{
    Q_OBJECT
    Q_PROPERTY(QPushButton *OKButton MEMBER m_OKButton)
    // What the editors read once the user committed.
    Q_PROPERTY(QVariantList selectedSources READ selectedSources)
public:
    explicit SourceSelectionWidget(ManagedObjectContext *context, QObject *parent = nullptr);

    QString nibName() const override { return QStringLiteral("SourceSelectionWidget"); }
    void setInitiallySelectAnySource(bool select) { m_initiallySelectAnySource = select; }
    void setFilteredSources(const QList<ManagedObject *> &sources);
    void setOKButtonTitle(const QString &title);
    // Serves as the READ function of the selectedSources property, which has no WRITE and so
    // cannot be assigned through setProperty(). Renaming this method means changing the property
    // declaration too.
    QVariantList selectedSources() const { return selectedObjects(); }

    std::optional<QVariantList> objectsToSelectInitiallyForSegmentedInspectorView(
        SegmentedInspectorView *) override;

protected:
    QPushButton *commitButton() const override { return m_OKButton; }
    QString commitButtonTitle() const override { return m_OKButtonTitle; }
    QList<SegmentedInspectorSectionedBaseListContentView *> makeTabs(const QRect &frame) override;
    bool reselectInitialObjectsOnOpen() const override { return m_initiallySelectAnySource; }
    QList<Predicate> narrowingPredicates() const override;

private:
    QPointer<QPushButton> m_OKButton;
    QString m_OKButtonTitle;
    QList<ManagedObject *> m_filteredSources;
    bool m_initiallySelectAnySource = false;
};

// Picks media, several at once unless setAllowsMultiselect(false) is called. It is the plainest of
// the widgets: it adds no predicates, no initial selection and no button title of its own.
class MediaSelectionWidget : public BaseObjectSelectionWidget
{
    Q_OBJECT
    Q_PROPERTY(QPushButton *addButton MEMBER m_addButton)
public:
    explicit MediaSelectionWidget(ManagedObjectContext *context, QObject *parent = nullptr);

    QString nibName() const override { return QStringLiteral("MediaSelectionWidget"); }
    void setAllowsMultiselect(bool allows) { m_allowsMultiselect = allows; }
    QVariantList selectedMedia() const { return selectedObjects(); }

protected:
    QPushButton *commitButton() const override { return m_addButton; }
    bool allowsMultipleSelection() const override { return m_allowsMultiselect; }
    QList<SegmentedInspectorSectionedBaseListContentView *> makeTabs(const QRect &frame) override;

private:
    QPointer<QPushButton> m_addButton;
    bool m_allowsMultiselect = true;
};

// Picks objects of an entity named at run time, so one class serves many kinds of object. The
// entity name and the excluded names are plain strings, and a misspelt one is not caught at
// compile time.
class ObjectSelectionWidget : public BaseObjectSelectionWidget
{
    Q_OBJECT
    Q_PROPERTY(QPushButton *selectButton MEMBER m_selectButton)
public:
    explicit ObjectSelectionWidget(ManagedObjectContext *context, QObject *parent = nullptr);

    QString nibName() const override { return QStringLiteral("ObjectSelectionWidget"); }
    // Before opening; one of the entities a base-object tab lists.
    void setEntityNameToFetch(const QString &entityName) { m_entityName = entityName; }
    QString entityName() const { return m_entityName; }
    // Concrete entities left out of an abstract one ("MediaContainer" without the media kinds).
    void setEntityNamesToExclude(const QStringList &names);
    void setObjectToSelectFirst(BaseObject *object) { m_objectToSelectFirst = object; }
    // Just stores the text and does not touch a button already on screen, so set it before the
    // widget applies its title.
    void setSelectButtonTitle(const QString &title) { m_selectButtonTitle = title; }
    void setAllowsMultiselect(bool allows) { m_allowsMultiselect = allows; }

    std::optional<QVariantList> objectsToSelectInitiallyForSegmentedInspectorView(
        SegmentedInspectorView *) override;

protected:
    QPushButton *commitButton() const override { return m_selectButton; }
    QString commitButtonTitle() const override { return m_selectButtonTitle; }
    bool allowsMultipleSelection() const override { return m_allowsMultiselect; }
    QList<SegmentedInspectorSectionedBaseListContentView *> makeTabs(const QRect &frame) override;
    QList<Predicate> narrowingPredicates() const override;
    // Sends narrowingPredicates() to the tabs as filter predicates instead of fetch predicates;
    // both overrides have to be read together.
    bool usesFilterPredicates() const override { return true; }

private:
    QPointer<QPushButton> m_selectButton;
    QString m_selectButtonTitle;
    // Used when setEntityNameToFetch() was never called.
    QString m_entityName = QStringLiteral("BaseObject");
    QStringList m_entityNamesToExclude;
    // A plain pointer that is not cleared when the object is destroyed, so the caller has to keep
    // the object alive while the widget may use it.
    BaseObject *m_objectToSelectFirst = nullptr;
    bool m_allowsMultiselect = true;
};
