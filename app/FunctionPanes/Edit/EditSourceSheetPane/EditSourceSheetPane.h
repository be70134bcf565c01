/*
 * Declares the pane that edits a source, its placeholder for an empty database and the names both
 * rely on. The static methods serve callers that have only a description or hand-off data. The
 * overrides fill in what BaseObjectEditSheetPane leaves open: the entity, its list, its buttons
 * and the blocks of the sheet. The one piece of state kept here is the FamilySearch button, which
 * comes and goes with the account.
 */
#pragma once

#include "app/EditSheets/BaseEditSheetViewPlaceholderView.h"
#include "app/FunctionPanes/Edit/BaseObjectEditSheetPane.h"

class WindowDocument;
class Source;

namespace EditSourceKeys {
inline constexpr char TextTable[] = "EditSourceSheetPane";
inline constexpr char HandoffIdentifier[] = "EditSourcePane";
// Written and read under the same name: handoffObjectIDKey() returns it and
// canUpdateWithHandoffUserInformation() looks the ID up with it.
inline constexpr char HandoffSourceIDKey[] = "sourceID";
inline constexpr char SourceListSplitter[] = "sourceListSplitter";
inline constexpr char LargeSourceListWidgetClassName[] = "LargeSectionedMultiColumnSourceListWidget";
// Resolved through the class registry at the time of the click, so a wrong name shows up as a
// button without effect, not as a build error.
inline constexpr char FamilySearchManageSourcesSheetClassName[] = "FamilySearchManageSourcesViewSheet";
} // namespace EditSourceKeys

// Shown in the sheet while the database holds no source, with a button creating the first.
class EditSourceSheetPaneNoSourcePlaceholderView : public BaseEditSheetViewPlaceholderView
{
    Q_OBJECT
public:
    using BaseEditSheetViewPlaceholderView::BaseEditSheetViewPlaceholderView;
    QString placeholderText() const override;
};

// Edit ▸ Sources: the sheet of one source beside the list of all sources.
class EditSourceSheetPane : public BaseObjectEditSheetPane
{
    Q_OBJECT
public:
    explicit EditSourceSheetPane(const FunctionPaneDescription &description);

    Source *currentSource() const;
    // Returns the button as it stands, possibly null, and creates nothing. Use
    // familySearchButton() to have the account checked and the button made or removed.
    ButtonBarButton *familySearchButtonBarButton() const { return m_familySearchButton; }

    static QString displayNameWithDescription(const FunctionPaneDescription &description);
    static QImage displayIconWithDescription(const FunctionPaneDescription &description);
    // True for a description without a source, and for one whose source can still be found.
    static bool isPaneValidForFunctionPaneDescription(const FunctionPaneDescription &description);
    static bool supportsHandoff() { return true; }
    static QString handoffFunctionPaneIdentifier();
    static bool canUpdateWithHandoffUserInformation(const QVariantMap &userInfo, WindowDocument *inDocument);

    // Actions.
    // A new source; in a read-only database the read-only alert instead.
    void addSource();
    // The FamilySearch button, only while the document's account is signed in, may upload and has a
    // current user; none otherwise.
    ButtonBarButton *familySearchButton();
    // Does nothing without a coordinator, a window to attach the sheet to, or a registered sheet
    // class.
    void familySearchButtonClicked();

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
    QString largeListWidgetClassName() const override;
    bool largeListAllowsMultiselect() const override { return true; }

    void populateBottomButtonBar(ButtonBar *bar) override;
    QList<ManagedObject *> objectsToAddToToDo() const override;
    bool shouldShowAddToDoButtonInBottomBar() const override { return true; }
    void teardown() override;

    QStringList contentSubViewClassNamesForEditSheetView(
        EditSheetView *sheet, ManagedObject *rootObject) override;
    // Null as long as the database holds a source; the caller gets a new widget otherwise.
    QWidget *placeholderViewForNoRootObject() override;
    float overridePercentageWithOfContentSubViewClass(const QString &className, qint64 width) override;
    void editSheetViewRequestsSelectionOfObjct(EditSheetView *sheet, ManagedObject *object) override;

private:
    // A QPointer, because the button can be destroyed from elsewhere, for instance by its parent
    // widget; it then reads as null and is built anew when needed.
    QPointer<ButtonBarButton> m_familySearchButton;
};
