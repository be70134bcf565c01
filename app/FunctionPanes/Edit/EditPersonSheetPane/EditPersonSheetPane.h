#pragma once

#include "app/EditSheets/BaseEditSheetViewPlaceholderView.h"
#include "app/FunctionPanes/Edit/BaseObjectEditSheetPane.h"
#include "app/FunctionPanes/Edit/BasePersonAwareEditPane.h"
#include "app/FunctionPanes/Edit/PersonContext/SharedSubView_PersonContextProtocol.h"

class Family;
class WindowDocument;
class Person;

namespace EditPersonKeys {
inline constexpr char TextTable[] = "EditPersonSheetPane";
inline constexpr char HandoffIdentifier[] = "EditPersonPane";
inline constexpr char HandoffPersonIDKey[] = "personID";
inline constexpr char PersonListSplitter[] = "personListSplitter";
inline constexpr char ContextSplitter[] = "contextSplitter";
inline constexpr char PersonListSubView[] = "SectionedPersonListSubViewController";
// The small interactive tree around the person above the list, while the setting asks for it.
inline constexpr char PersonContextSubView[] = "SharedSubView_PersonContext";
inline constexpr char ShowPersonContextInEditSheetViewsKey[] = "showPersonContextInEditSheetViews";
// The bars of relatives above and below the sheet, made by name with the sheet, the pane and the
// person.
inline constexpr char ParentsBorderBarView[] = "EditPersonSheetPane_ParentsBorderBarView";
inline constexpr char PartnersAndChildsBorderBarView[] = "EditPersonSheetPane_PartnersAndChildsBorderBarView";
} // namespace EditPersonKeys

// What the person editor tells the person context above its list.
class EditPersonSheetPanePersonContext
{
public:
    virtual ~EditPersonSheetPanePersonContext() = default;
    virtual void setPerson(Person *person) = 0;
};

// Shown in the sheet while the database holds no person, with a button that makes the first.
class EditPersonSheetPaneNoPersonsPlaceholderView : public BaseEditSheetViewPlaceholderView
{
    Q_OBJECT
public:
    using BaseEditSheetViewPlaceholderView::BaseEditSheetViewPlaceholderView;
    QString placeholderText() const override;
};

// Edit ▸ Persons: the sheet of one person (title, names, additional names, events, facts, labels,
// media, notes, citations, associates, to-dos, dates) between the bars of the person's relatives,
// beside the list of all persons and, when the setting asks, the person's context above the list.
class EditPersonSheetPane : public BaseObjectEditSheetPane,
                            public BasePersonAwareEditPane,
                            public SharedSubView_PersonContextProtocol
{
    Q_OBJECT
public:
    explicit EditPersonSheetPane(const FunctionPaneDescription &description);
    ~EditPersonSheetPane() override;

    Person *currentPerson() const;
    SectionedListSubViewController *sectionedPersonListSubViewController() const
    {
        return listSubViewController();
    }
    BaseFunctionPaneContainerSubViewController *personContext() const;
    // The setting asks for the context and the program has it.
    static bool isPersonContextShown();

    static QString displayNameWithDescription(const FunctionPaneDescription &description);
    static QImage displayIconWithDescription(const FunctionPaneDescription &description);
    using BasePersonAwareEditPane::isPaneValidForFunctionPaneDescription;
    static bool supportsHandoff() { return true; }
    static QString handoffFunctionPaneIdentifier();
    static bool canUpdateWithHandoffUserInformation(const QVariantMap &userInfo, WindowDocument *inDocument);

    // BasePersonAwareEditPane.
    Person *personToUseForBottomBarButtons() const override;
    Family *familyToUseForBottomBarButtons() const override;
    bool validateFurtherViewsMenuItem(QAction *item) const override;

    // The bars of relatives and the Touch Bar move to a person they made or chose; the new sheet
    // flies in from rect (in the sheet's coordinates).
    void selectPersonAndAnimateFromRect(Person *person, const QRectF &rect);
    // Asked by the person list.
    Q_INVOKABLE bool showFamilySearchInformation() const;
    // A click on a person in the context above the list selects that person in the list.
    void sharedSubViewPersonContextViewDidSelectPerson(Person *person) override;
    // A sign-in or sign-out changes the bar's buttons: the pane is built anew.
    void familySearchLoginChanged();
    // The placeholder's create button.
    void addPerson();

    // BaseObjectEditSheetPane.
    QString objectParameterKey() const override;
    QString listSubViewControllerName() const override;
    QString listSplitterIdentifier() const override;
    QString entityName() const override;
    QString handoffObjectIDKey() const override;
    int objectCountInContext() const override;
    ManagedObject *anyObjectInContext() const override;
    ManagedObject *createNewObject() override;
    void removeObject(ManagedObject *object) override;
    QString suppressDeleteAlertKey() const override;
    QString deleteAlertMessageForObject(ManagedObject *object) const override;
    void currentObjectDidChange() override;
    QString touchBarAddItemTitle() const override;

    // BaseFunctionPaneController.
    QStringList subViewControllerClassNames() const override;
    QRectF rectOfSubViewController(BaseFunctionPaneContainerSubViewController *controller,
        const QRectF &forBounds, FunctionPaneContainerView *inFunctionPaneContainerView) override;
    QList<FunctionPaneContainerViewSplitterView *> subViewControllerSplittersForBounds(
        const QRectF &bounds) override;
    qint64 positionOfSplitter(FunctionPaneContainerViewSplitterView *splitter, qint64 *minimumRay,
        qint64 *maximumRay, const QRectF &inBounds,
        FunctionPaneContainerView *inFunctionPaneContainerView) override;
    void splitterHasBeenDraggedByDelta(
        FunctionPaneContainerViewSplitterView *splitter, qint64 delta, const QRectF &inBounds) override;
    int pathPaneBackgroundMode() const override { return 600; }
    void populateBottomButtonBar(ButtonBar *bar) override;
    QList<ManagedObject *> objectsToAddToToDo() const override;
    bool shouldShowAddToDoButtonInBottomBar() const override { return true; }
    ManagedObject *objectForChangeLog() const override;
    bool shouldShowChangeLogButtonInBottomBar() const override { return true; }
    QVariantMap handoffUserInformation() const override;
    void teardown() override;

    // EditSheetViewDelegate.
    QStringList contentSubViewClassNamesForEditSheetView(
        EditSheetView *sheet, ManagedObject *rootObject) override;
    BaseEditSheetBorderBarView *topBorderViewForEditSheetView(EditSheetView *sheet) override;
    BaseEditSheetBorderBarView *bottomBorderViewForEditSheetView(EditSheetView *sheet) override;
    QWidget *placeholderViewForNoRootObject() override;
    void editSheetViewRequestsSelectionOfObjct(EditSheetView *sheet, ManagedObject *object) override;
    // Another record's editor replaces the path when it is a function of its own (another person's
    // editor shows here, a step Back returns to), and is appended otherwise (an event's).
    void editSheetViewRequestsEditForObject(EditSheetView *sheet, ManagedObject *object) override;

protected:
    BaseFunctionPaneController *personAwarePane() const override
    {
        return const_cast<EditPersonSheetPane *>(this);
    }

private:
    BaseEditSheetBorderBarView *borderBarView(EditSheetView *sheet, const char *className);
    // The pane's structure changed: the path builds it anew, unless panes are sliding.
    void rebuildPaneUnlessAnimating();
    qint64 contextSplitterPosition() const;

    QMetaObject::Connection m_defaultsConnection;
    bool m_userDefaultsObserversAdded = false;
};
