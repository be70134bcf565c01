#pragma once

#include "app/EditSheets/EditSheetViewDelegate.h"
#include "app/FunctionPanes/Edit/InteractiveTreePane/InteractiveTreePane.h"
#include "app/Lists/SectionedListSubViewController.h"
#include "app/Lists/SegmentedInspectorContentView.h"

#include "KinweaveCore/Model/ObjectsChange.h"

#include <QMetaObject>
#include <QPointer>
#include <QVariantList>

class EditSheetView;
class InteractiveTreePane;
class InteractiveTreeView;
class QLabel;

// The side inspector of the interactive tree: first an inline editor of what the tree selects, then
// the list of all persons and the list narrowed by a scope. Choosing a person in a list re-roots the
// tree through the pane; the inspector keeps its choices under the pane's and this class's name.
class InteractiveTreePane_SectionedPersonListView : public SectionedListSubViewController
{
    Q_OBJECT
public:
    explicit InteractiveTreePane_SectionedPersonListView(
        FunctionPaneContainerView *functionPaneContainerView);

    void pathPaneContainerControllerDidFinishAddingPane() override;
    // The editor tab (the first one); null before the pane has been added.
    class InteractiveTreePane_SectionedPersonListView_EditContentView *editContentView() const;

protected:
    QList<SegmentedInspectorContentView *> makeTabs(
        const QRect &frame, bool showFamilySearchInformation) override;
    bool wantsFamilySearchInformation() const override { return true; }
};

// The editor tab: an edit sheet of the single object selected in the tree, in a narrow column (base
// font 10, every block at full width, no bars of relatives). With none or several selected it shows
// a placeholder. While it is visible, the first person inserted into an empty database roots the tree.
class InteractiveTreePane_SectionedPersonListView_EditContentView : public SegmentedInspectorContentView,
                                                                    public EditSheetViewDelegate
{
    Q_OBJECT
public:
    InteractiveTreePane_SectionedPersonListView_EditContentView(const QRect &frame,
        SegmentedInspectorView *inspector, InteractiveTreeView *interactiveTreeView,
        InteractiveTreePane *interactiveTreePane);
    ~InteractiveTreePane_SectionedPersonListView_EditContentView() override;

    static QString staticIdentifier();
    // The blocks of the inline editor for a root of that kind (none for anything else).
    static QStringList contentSubViewClassNamesForRootObject(ManagedObject *rootObject);
    // The ID of the one selected card when it is a person known only on FamilySearch.
    QString selectedFamilySearchIdentifier() const;

    InteractiveTreeView *interactiveTreeView() const { return m_interactiveTreeView; }
    InteractiveTreePane *interactiveTreePane() const { return m_interactiveTreePane; }
    EditSheetView *editSheetView() const { return m_editSheetView; }

    void startContextObserving();
    void stopContextObserving();
    bool isObservingContext() const { return bool(m_contextConnection); }
    void contextDidChange(const ObjectsChange &change);
    void updateSheetView();

    // SegmentedInspectorContentView.
    void addSubviews() override;
    void layoutSubViewsInRect(const QRect &rect) override;
    void teardown() override;
    void selectObjects(const QVariantList &objects) override;
    QVariantList selectedObjects() const override;
    QString title() const override;
    QString identifier() const override { return staticIdentifier(); }
    void didAddToSegmentedInspectorView(SegmentedInspectorView *inspector) override;
    void willAppear() override;
    void willDisappear() override;

    // EditSheetViewDelegate.
    QStringList contentSubViewClassNamesForEditSheetView(
        EditSheetView *sheet, ManagedObject *rootObject) override;
    BaseEditSheetBorderBarView *topBorderViewForEditSheetView(EditSheetView *) override { return nullptr; }
    BaseEditSheetBorderBarView *bottomBorderViewForEditSheetView(EditSheetView *) override { return nullptr; }
    bool isEditSheetViewInReadOnlyMode(EditSheetView *sheet) override;
    float overridePercentageWithOfContentSubViewClass(const QString &, qint64) override { return 1.0f; }
    float baseFontSizeForEditSheetView(EditSheetView *) override { return 10.0f; }
    qint64 sheetViewMargingsForEditSheetView(EditSheetView *) override { return 0; }
    bool editSheetViewShouldDrawStandardBackground(EditSheetView *) override { return true; }
    bool editSheetViewShouldDisplayMarksOnLeftSide(EditSheetView *) override { return false; }
    QWidget *placeholderViewForNoRootObject() override;
    bool shouldMakeSelfFirstResponderIfPlaceholderIsShown() override { return false; }
    void editSheetViewRequestsEditForObject(EditSheetView *sheet, ManagedObject *object) override;
    void editSheetViewRequestsSelectionOfObjct(EditSheetView *sheet, ManagedObject *object) override;

private:
    void treeSelectionDidChange();

    QPointer<InteractiveTreeView> m_interactiveTreeView;
    QPointer<InteractiveTreePane> m_interactiveTreePane;
    QPointer<EditSheetView> m_editSheetView;
    int m_selectionObservation = 0;
    QMetaObject::Connection m_contextConnection;
    bool m_tornDownTab = false;
};

// What the inline editor shows without a root: in state 1 (nothing selected in a tree of persons)
// a request to select a person, in state 0 (several selected, or an empty database) nothing. The
// state is decided once, when the view is made.
class InteractiveTreePane_SectionedPersonListView_EditContentView_NoRootObjectPlaceholderView : public QWidget
{
    Q_OBJECT
public:
    InteractiveTreePane_SectionedPersonListView_EditContentView_NoRootObjectPlaceholderView(
        const QRect &frame, InteractiveTreePane_SectionedPersonListView_EditContentView *editContentView);

    int state() const { return m_state; }
    QLabel *stateMessageTextField() const { return m_stateMessageTextField; }
    void updateViewsForState();
    void frameDidChange();

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    QPointer<InteractiveTreePane_SectionedPersonListView_EditContentView> m_editContentView;
    int m_state = 0;
    QPointer<QLabel> m_stateMessageTextField;
};
