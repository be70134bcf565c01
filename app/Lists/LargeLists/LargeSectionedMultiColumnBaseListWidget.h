#pragma once

#include "app/Controls/BaseFloatingWidget.h"
#include "app/Controls/ExternalViewWidget.h"
#include "app/Controls/RecentsSearchField.h"
#include "app/Lists/LargeLists/LargeSectionedMultiColumnBaseListWidgetDelegate.h"
#include "app/Lists/LargeLists/SectionedMultiColumnListView.h"
#include "app/Lists/LargeLists/SectionedMultiColumnListViewDelegateProtocol.h"
#include "app/Lists/Scopes/ScopeSelectionPopupButton.h"

#include "KinweaveCore/Controllers/BaseOptionsController.h"
#include "KinweaveCore/Lists/SectionedMultiColumnListInformation.h"
#include "KinweaveCore/Model/ManagedObjectContext.h"

#include <QCheckBox>
#include <QHash>
#include <QPointer>
#include <QPushButton>
#include <QSizeF>
#include <QToolButton>

class ManagedObject;
class SectionedListBaseSearchOptions;

namespace ListsKeys {
// The widget's own option: whether the list is in sections (kept through the owner).
inline constexpr char useSections[] = "useSections";
} // namespace ListsKeys

// What fixes a large list popover to one entity: its columns (a column model made for the table's
// autosave name), size, optional columns (each flag's property name with its column identifier, in
// order) and how it adds and removes objects (none: the popover neither adds nor removes).
struct LargeSectionedMultiColumnListDescription
{
    QString entityName;
    SectionedMultiColumnListInformationPointer (*columns)(const QString &autosaveName) = nullptr;
    QSizeF defaultWidgetSize {1024, 768};
    QList<std::pair<QString, QString>> optionalColumns;
    std::function<ManagedObject *(ManagedObjectContext *)> create;
    std::function<void(ManagedObjectContext *, ManagedObject *)> remove;
};

// A large popover with every object of one entity in a multi-column list: a search field (with
// recent searches and the search options), the scope choice, a popover of column and section
// options, and buttons to choose, add and delete objects. The object chosen (Select, a double click
// or Return on a row) or added is reported to the delegate and the popover closes; Delete removes
// the selected objects at once, in one undo step, and the popover stays open.
//
// The list's options, search options and scope are kept through the owner given at creation (the
// editor that opened it), so each editor keeps its own; the column layout is kept under the list's
// autosave name. The subclasses fix the entity, the columns, adding and removing.
class LargeSectionedMultiColumnBaseListWidget : public BaseFloatingWidget,
                                                public LargeSectionedMultiColumnListWidgetSettings,
                                                public SectionedMultiColumnListViewDelegateProtocol,
                                                public ScopeSelectionPopupButtonDelegateProtocol,
                                                public OptionsSavingDelegateProtocol
{
    Q_OBJECT
    Q_PROPERTY(bool useSections READ useSections WRITE setUseSections)
public:
    LargeSectionedMultiColumnBaseListWidget(ManagedObjectContext *context, ManagedObject *objectToSelectFirst,
        KeyValueCoding *objectForHandlingPreferences, QObject *parent = nullptr);
    ~LargeSectionedMultiColumnBaseListWidget() override;

    // What the subclasses fix, by their description or by replacing these (without either the popover
    // shows no list).
    virtual QString entityName() const { return m_description.entityName; }
    // A new column model, with the autosave name "<widget class>TableView".
    virtual SectionedMultiColumnListInformationPointer multiColumnListInformation() const;
    // Inserts a new object, reports it and closes.
    Q_INVOKABLE virtual void addObject(QObject *sender = nullptr);
    // Removes the selected objects at once, in one undo step.
    Q_INVOKABLE virtual void removeObject(QObject *sender = nullptr);
    virtual QString searchOptionsNibName() const;
    virtual QSizeF defaultWidgetSize() const { return m_description.defaultWidgetSize; }
    // Whether the popover offers adding and deleting at all (the place popover does not).
    virtual bool offersAddingAndRemoving() const { return bool(m_description.create); }
    virtual QList<std::pair<QString, QString>> optionalColumns() const
    {
        return m_description.optionalColumns;
    }
    // Every flag to whether its column is shown now.
    virtual void updateColumnVisibility();

    // Settings, before the first show.
    void setAllowsMultiselect(bool allows) override { m_allowsMultiselect = allows; }
    bool allowsMultiselect() const { return m_allowsMultiselect; }
    void setRunInReadOnlyMode(bool readOnly) override;
    bool runInReadOnlyMode() const { return m_runInReadOnlyMode; }
    void setLargeSectionedMultiColumnBaseListWidgetDelegate(
        LargeSectionedMultiColumnBaseListWidgetDelegate *delegate) override
    {
        m_delegate = delegate;
    }
    LargeSectionedMultiColumnBaseListWidgetDelegate *largeSectionedMultiColumnBaseListWidgetDelegate() const
    {
        return m_delegate;
    }

    // The size for a screen and a window: the class's default width within the screen, the height of
    // the window (within the screen) less 100.
    QSizeF preferredSizeForScreenSize(const QSizeF &screenSize, const QSizeF &windowSize) const;

    ManagedObjectContext *managedObjectContext() const { return m_context; }
    ManagedObject *objectToSelectFirst() const { return m_objectToSelectFirst; }
    KeyValueCoding *objectForHandlingPreferences() const { return m_preferencesOwner; }
    SectionedMultiColumnListView *sectionedMultiColumnListView() const { return m_listView; }
    bool useSections() const;
    void setUseSections(bool use);
    SectionedListBaseSearchOptions *searchOptions() const;
    BaseOptionsController *optionsController();
    BaseOptionsController *searchOptionsController();

    // Parts, for tests and the scope pop-up.
    RecentsSearchField *searchField() const { return m_searchField; }
    QPushButton *selectObjectButton() const { return m_selectObjectButton; }
    QPushButton *addObjectButton() const { return m_addObjectButton; }
    QPushButton *deleteObjectButton() const { return m_deleteObjectButton; }
    QToolButton *optionsButton() const { return m_optionsButton; }
    QWidget *listContentView() const { return m_listContentView; }
    ScopeSelectionPopupButton *scopeSelectionPopupButton() const { return m_scopeSelectionPopupButton; }
    QWidget *optionsView();
    ExternalViewWidget *optionsWidget() const { return m_optionsWidget; }
    ExternalViewWidget *searchOptionsWidget() const { return m_searchOptionsWidget; }

    // The column flags by property name (the subclasses' showColumnFor… properties use these).
    bool showColumnFor(const QString &flag) const { return m_columnFlags.value(flag, true); }
    void setShowColumnFor(const QString &flag, bool show);
    QVariant valueForKey(const QString &key) const override;
    void setValueForKey(const QVariant &value, const QString &key) override;

    // Actions.
    Q_INVOKABLE void selectObject(QObject *sender = nullptr);
    Q_INVOKABLE void showOptionsWidget(QObject *sender = nullptr);
    Q_INVOKABLE void searchStringChanged(QObject *sender = nullptr);
    Q_INVOKABLE void openSearchOptionsWidget(QObject *sender = nullptr);
    void updateButtonsForSelectedObjects(const QVariantList &objects = {});

    // Popover hooks.
    void showWithRect(const QRectF &rect, QWidget *ofView, int andPreferredEdge) override;
    void nibDidLoad() override;
    void widgetDidOpen() override;
    void widgetWillClose() override;

    // List delegate.
    void sectionedMultiColumnListViewDidSelectObjects(
        SectionedMultiColumnListView *, const QVariantList &objects) override;
    void sectionedMultiColumnListViewDidDoubleClickObject(
        SectionedMultiColumnListView *, KeyValueCoding *object) override;

    // Scope pop-up delegate: editing scopes is offered unless read-only, on the editor's window.
    bool scopeSelectionPopupButtonShouldShowEditScopesMenuEntry(ScopeSelectionPopupButton *) override;
    void scopeSelectionPopupButtonOpenScopesEditSheetWithSectionedListController(
        ScopeSelectionPopupButton *, SectionedListController *controller) override;

    // Option saving through the owner.
    QVariant loadValueForKey(const QString &key) override;
    void saveValue(const QVariant &value, const QString &key) override;
    void optionsDidChangeForOptionsController(BaseOptionsController *controller) override;

protected:
    LargeSectionedMultiColumnBaseListWidget(const LargeSectionedMultiColumnListDescription &description,
        ManagedObjectContext *context, ManagedObject *objectToSelectFirst,
        KeyValueCoding *objectForHandlingPreferences, QObject *parent = nullptr);
    // Reports the object to the delegate and closes.
    void reportAndClose(KeyValueCoding *object);
    // The selected objects of the entity (sections left out), for removal.
    QList<ManagedObject *> selectedObjectsToRemove() const;
    // Removes each object with remove, all in one undo step.
    void removeSelectedObjects(const std::function<void(ManagedObject *)> &remove);

private:
    void buildContentView();
    void teardownWidget();

    LargeSectionedMultiColumnListDescription m_description;
    QPointer<ManagedObjectContext> m_context;
    ManagedObject *m_objectToSelectFirst = nullptr;
    KeyValueCoding *m_preferencesOwner = nullptr;
    LargeSectionedMultiColumnBaseListWidgetDelegate *m_delegate = nullptr;
    QPointer<SectionedMultiColumnListView> m_listView;
    QPointer<QWidget> m_listContentView;
    QPointer<RecentsSearchField> m_searchField;
    QPointer<ScopeSelectionPopupButton> m_scopeSelectionPopupButton;
    QPointer<QPushButton> m_selectObjectButton;
    QPointer<QPushButton> m_addObjectButton;
    QPointer<QPushButton> m_deleteObjectButton;
    QPointer<QToolButton> m_optionsButton;
    QPointer<QWidget> m_optionsView;
    QPointer<QCheckBox> m_useSectionsBox;
    QHash<QString, QPointer<QCheckBox>> m_columnBoxes;
    QPointer<ExternalViewWidget> m_optionsWidget;
    QPointer<ExternalViewWidget> m_searchOptionsWidget;
    BaseOptionsController *m_optionsController = nullptr;
    BaseOptionsController *m_searchOptionsController = nullptr;
    QHash<QString, bool> m_columnFlags;
    bool m_allowsMultiselect = false;
    bool m_runInReadOnlyMode = false;
    bool m_listBuilt = false;
    bool m_tornDown = false;
};

// The showColumnFor… property of an optional column.
#define KW_LARGE_LIST_COLUMN_FLAG(Name)                                                                      \
    bool showColumnFor##Name() const                                                                         \
    {                                                                                                        \
        return showColumnFor(QStringLiteral("showColumnFor" #Name));                                         \
    }                                                                                                        \
    void setShowColumnFor##Name(bool show)                                                                   \
    {                                                                                                        \
        setShowColumnFor(QStringLiteral("showColumnFor" #Name), show);                                       \
    }
