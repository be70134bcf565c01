#pragma once

#include "app/Controls/ButtonBarButton.h"
#include "app/Lists/SegmentedInspectorView.h"
#include "app/MainWindow/BaseFunctionPaneContainerSubViewController.h"
#include "platform/ClassRegistry.h"

#include <QPointer>
#include <QVariantList>

class ButtonBarButton;
class SegmentedInspectorContentView;
class SegmentedInspectorView;

namespace ListsKeys {
// The invokable a pane answers when the person list should show FamilySearch information.
inline constexpr char showFamilySearchInformationMethod[] = "showFamilySearchInformation()";
} // namespace ListsKeys

// The object list beside a pane's content: a segmented inspector with the whole list of an entity and
// the list narrowed by a scope. The pane (when it is a SegmentedInspectorViewSelectionDelegateProtocol)
// decides selection, read-only state and deletion; the controller keeps the inspector's choices under
// "<pane>_<controller class>_<key>". A button in the pane's bottom bar hides and shows the list.
class SectionedListSubViewController : public BaseFunctionPaneContainerSubViewController
{
    Q_OBJECT
public:
    explicit SectionedListSubViewController(FunctionPaneContainerView *functionPaneContainerView);
    ~SectionedListSubViewController() override;

    SegmentedInspectorView *segmentedInspectorView() const { return m_inspector; }
    ButtonBarButton *listToggleButton() const { return m_listToggleButton; }
    QVariantList selectedObjects() const;
    void setSelectedObjects(const QVariantList &objects);

    bool manuallyCreateContentView() override;
    bool showHeaderTab() const override { return false; }
    void populatePaneBottomButtonBar(ButtonBar *bar) override;
    void pathPaneContainerControllerDidFinishAddingPane() override;
    void subViewWillBeRemoved() override;
    void teardown() override;

    void toggleListVisibility();
    void updateToggleButton();

protected:
    // The two tabs of the entity, without and with a scope bar.
    virtual QList<SegmentedInspectorContentView *> makeTabs(
        const QRect &frame, bool showFamilySearchInformation) = 0;
    // Person lists ask the pane; the others show no FamilySearch information.
    virtual bool wantsFamilySearchInformation() const { return false; }

private:
    QPointer<SegmentedInspectorView> m_inspector;
    QPointer<ButtonBarButton> m_listToggleButton;
};

class SectionedPersonListSubViewController : public SectionedListSubViewController
{
    Q_OBJECT
public:
    using SectionedListSubViewController::SectionedListSubViewController;

protected:
    QList<SegmentedInspectorContentView *> makeTabs(
        const QRect &frame, bool showFamilySearchInformation) override;
    bool wantsFamilySearchInformation() const override { return true; }
};

class SectionedFamilyListSubViewController : public SectionedListSubViewController
{
    Q_OBJECT
public:
    using SectionedListSubViewController::SectionedListSubViewController;

protected:
    QList<SegmentedInspectorContentView *> makeTabs(
        const QRect &frame, bool showFamilySearchInformation) override;
};

class SectionedPlaceListSubViewController : public SectionedListSubViewController
{
    Q_OBJECT
public:
    using SectionedListSubViewController::SectionedListSubViewController;

protected:
    QList<SegmentedInspectorContentView *> makeTabs(
        const QRect &frame, bool showFamilySearchInformation) override;
};

class SectionedSourceListSubViewController : public SectionedListSubViewController
{
    Q_OBJECT
public:
    using SectionedListSubViewController::SectionedListSubViewController;

protected:
    QList<SegmentedInspectorContentView *> makeTabs(
        const QRect &frame, bool showFamilySearchInformation) override;
};

class SectionedToDoListSubViewController : public SectionedListSubViewController
{
    Q_OBJECT
public:
    using SectionedListSubViewController::SectionedListSubViewController;

protected:
    QList<SegmentedInspectorContentView *> makeTabs(
        const QRect &frame, bool showFamilySearchInformation) override;
};
