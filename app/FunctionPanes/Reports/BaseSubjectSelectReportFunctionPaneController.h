/*
 * Declares the common base of report panes whose subject is chosen in a list, together with string
 * constants for persons and families. The pane answers two sides: the container view through the
 * overridden pane hooks, and the list through the selection delegate. Its own state sits in two
 * members, one for the arrangement and one for the subject, and the small accessors read straight
 * from them. Concrete panes derive from it and hand the kind of list, the splitter identifier and
 * the fallbacks to the protected constructor.
 */
#pragma once

#include "app/Controls/ExternalViewWidget.h"
#include "app/FunctionPanes/Reports/BaseReportFunctionPaneController.h"
#include "app/FunctionPanes/Reports/ReportPaneTable.h"
#include "app/Lists/ListSubjectSelection.h"
#include "app/Lists/SegmentedInspectorViewSelectionDelegateProtocol.h"
#include "app/MainWindow/ListBesideContentLayout.h"

class ManagedObject;
class PersonSelectReportFunctionPaneControllerDiagram;
class SectionedListSubViewController;
class WindowDocument;

namespace ReportPaneKeys {
// These constants come in pairs, one for a person and one for a family. The strings of a pair
// differ, so a value stored under one is not read back under the other.
inline constexpr char PersonObjectKey[] = "personObject";
inline constexpr char FamilyObjectKey[] = "familyObject";
inline constexpr char HandoffPersonIDKey[] = "personID";
inline constexpr char HandoffFamilyIDKey[] = "familyID";
inline constexpr char PersonListSplitter[] = "personListSplitter";
inline constexpr char FamilyListSplitter[] = "familyListSplitter";
// Used for the layout, the list of sub views, the place of the button bar and the lookup of the
// report. It is spelled like the class that reportSubViewController casts to, and a rename has to
// change both.
inline constexpr char ReportSubViewControllerName[] = "PersonSelectReportFunctionPaneControllerDiagram";
inline constexpr char PersonListSubViewControllerName[] = "SectionedPersonListSubViewController";
inline constexpr char FamilyListSubViewControllerName[] = "SectionedFamilyListSubViewController";
} // namespace ReportPaneKeys

// What the reports of a person and of a family share: the report on the left, the object list on the
// right with the splitter between them; the object chosen in the list is the report's subject, kept
// in the description (see ListSubjectSelection). A new subject regenerates the report and scrolls it
// to the top; the same one again changes nothing.
class BaseSubjectSelectReportFunctionPaneController : public BaseReportFunctionPaneController,
                                                      public SegmentedInspectorViewSelectionDelegateProtocol
{
    Q_OBJECT
public:
    ~BaseSubjectSelectReportFunctionPaneController() override;

    // The title of a pane's row with the name of the description's subject, when it has one.
    static QString displayNameOfRow(const ReportPaneRow *row, const QString &subjectName);

    // Comes from m_selection, whereas the report's sub view is looked up in the content view on
    // each call.
    SectionedListSubViewController *sectionedListSubViewController() const;
    PersonSelectReportFunctionPaneControllerDiagram *reportSubViewController() const;
    // The subject is held by m_selection alone; the pane keeps no second copy that could differ
    // from it.
    ManagedObject *selectedSubject() const { return m_selection.selectedSubject(); }
    void setSelectedSubject(ManagedObject *object) { m_selection.setSelectedSubject(object); }
    // teardown() clears this through forgetLastSubject().
    ManagedObject *lastSubjectUsedForRebuild() const { return m_selection.lastSubjectUsedForRebuild(); }
    bool isCurrentlyUpdatingFunctionPaneDescription() const
    {
        return m_selection.isCurrentlyUpdatingFunctionPaneDescription();
    }
    // Returns the member itself, not a copy: changes act on this pane's layout, and the reference
    // is valid only as long as the pane lives.
    ListBesideContentLayout &listLayout() { return m_layout; }

    // Pane hooks.
    ReportView *reportView() const override;
    bool manuallyCreateContentView() override;
    QStringList subViewControllerClassNames() const override;
    QString subViewControllerNameToAttachBottomButtonBarTo() const override;
    QRectF rectOfSubViewController(BaseFunctionPaneContainerSubViewController *controller,
        const QRectF &forBounds, FunctionPaneContainerView *inFunctionPaneContainerView) override;
    QList<FunctionPaneContainerViewSplitterView *> subViewControllerSplittersForBounds(
        const QRectF &bounds) override;
    // The implementation leaves minimumRay and maximumRay untouched and returns only the position.
    qint64 positionOfSplitter(FunctionPaneContainerViewSplitterView *splitter, qint64 *minimumRay,
        qint64 *maximumRay, const QRectF &inBounds,
        FunctionPaneContainerView *inFunctionPaneContainerView) override;
    void splitterHasBeenDraggedByDelta(
        FunctionPaneContainerViewSplitterView *splitter, qint64 delta, const QRectF &inBounds) override;
    bool canUpdateWithFunctionPaneDescription(const FunctionPaneDescription &description) override;
    void updateWithFunctionPaneDescription(const FunctionPaneDescription &description) override;
    QVariantMap handoffUserInformation() const override { return m_selection.handoffUserInformation(); }
    void updateWithHandoffUserInformation(const QVariantMap &userInfo) override;
    void teardown() override;

    // SegmentedInspectorViewSelectionDelegateProtocol.
    bool segmentedInspectorViewShouldAllowMultiSelection(SegmentedInspectorView *) override { return false; }
    // With the answer above, this asks the list for exactly one chosen object: neither several nor
    // none.
    bool segmentedInspectorViewShouldAllowEmptySelection(SegmentedInspectorView *) override { return false; }
    // The list follows the pane's mode, so it is not editable beside a read-only report.
    bool segmentedInspectorViewShouldRunInReadOnlyMode(SegmentedInspectorView *) override
    {
        return isInReadOnlyMode();
    }
    void segmentedInspectorViewDidSelectObjects(
        SegmentedInspectorView *inspector, const QVariantList &objects) override;
    // Deliberately does nothing: a request to delete from the list removes no object through this
    // pane.
    void segmentedInspectorViewDeleteSelectedObjects(SegmentedInspectorView *, const QVariantList &) override
    {
    }
    // The optional keeps "no answer" apart from an empty list of objects.
    std::optional<QVariantList> objectsToSelectInitiallyForSegmentedInspectorView(
        SegmentedInspectorView *) override;

protected:
    // Protected, so only derived panes can be constructed. fallbacks is taken by value and moved
    // into m_selection.
    BaseSubjectSelectReportFunctionPaneController(const FunctionPaneDescription &description,
        const ListSubjectSelection::Kind &kind, const QString &splitterIdentifier,
        QList<ListSubjectSelection::Fallback> fallbacks);

private:
    // Both members receive the pane's pointer while the pane is still being constructed, so their
    // constructors cannot rely on derived overrides. They are destroyed after the destructor's
    // body, which still needs m_selection for teardown.
    ListBesideContentLayout m_layout;
    ListSubjectSelection m_selection;
};
