/*
 * Declares the widget tree that shows one FamilySearchPersonCompareController as two columns. The
 * compare view holds section views, a section view holds row views, and a row view holds a local
 * cell, a FamilySearch cell and a center button. Sections, rows and cells share ownership of the
 * controller object they show and point back to their container with a plain pointer. The compare
 * view also implements the controller's delegate and callback interfaces, so what the controller
 * asks of the screen arrives there. Content and geometry are kept apart: rebuild() is for the
 * first and layoutViews() for the second. Child widgets sit in QPointers, so an accessor gives
 * null once its widget is deleted.
 */
#pragma once

#include "app/Controls/AlertBoxWidget.h"
#include "app/Controls/ProgressSpinner.h"

#include "KinweaveCore/FamilySearch/FamilySearchPersonCompareController.h"

#include <QLabel>
#include <QList>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QWidget>

#include <functional>
#include <memory>

// Declared ahead because the tree refers upwards: a cell names its row view, a row its section
// view and a section the compare view, each before that class is defined. Pointers need no more
// than the name.
class FamilySearchPersonCompareView;
class FamilySearchPersonCompareViewSectionView;
class FamilySearchPersonCompareViewSectionRowView;

// The column titles above the two sides.
class FamilySearchPersonCompareViewHeaderView : public QWidget
{
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent *event) override;
};

// The tints of the two columns behind the rows: local green, the service's blue.
class FamilySearchCompareViewBackgroundView : public QWidget
{
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent *event) override;
};

// The bar above everything that offers the step the pair needs.
class FamilySearchCompareViewMessageBackgroundView : public QWidget
{
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent *event) override;
};

// Like the three painting widgets above, this class has no Q_OBJECT. Its meta object is that of
// QWidget, so qobject_cast cannot pick it out by type; reach it through the typed pointer its
// owner keeps.
class FamilySearchPersonCompareViewSectionHeaderView : public QWidget
{
public:
    FamilySearchPersonCompareViewSectionHeaderView(
        std::shared_ptr<FamilySearchPersonCompareControllerSection> section, QWidget *parent);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    // Shared ownership keeps the section alive for a late paint event even if the controller has
    // already dropped it from its list.
    std::shared_ptr<FamilySearchPersonCompareControllerSection> m_section;
};

// One value of one side: its text and the buttons the controller gives it.
class FamilySearchPersonCompareViewSectionRowCellView : public QWidget
{
    Q_OBJECT
public:
    // The cell learns its side and whether it closes the section here, and there is no setter for
    // either. A cell whose place changes in that respect has to be made again.
    FamilySearchPersonCompareViewSectionRowCellView(const QRect &frame,
        std::shared_ptr<FamilySearchPersonCompareControllerSectionRowCell> cell,
        FamilySearchPersonCompareViewSectionRowView *rowView, bool isOnRightSide, bool isLastCellInSection);

    // A plain pointer for looking at the cell. Ownership stays with this view, so a caller must
    // not keep the pointer longer than the view lives.
    const FamilySearchPersonCompareControllerSectionRowCell *cell() const { return m_cell.get(); }
    bool isOnRightSide() const { return m_isOnRightSide; }
    // This getter and the next two return null when the cell has no such button, so test the
    // result before use.
    QPushButton *innerButton() const { return m_innerButton; }
    QPushButton *outerButton() const { return m_outerButton; }
    QPushButton *secondOuterButton() const { return m_secondOuterButton; }
    // Where the title is drawn (for a cell of that width and height).
    QRectF titleRect() const;

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    // The action is a pointer to a const method of the cell that takes a QObject. That lets one
    // factory serve buttons that differ in image, opacity, object name and the method behind them.
    QPushButton *makeButton(const QImage &image, qreal opacity, const char *name,
        void (FamilySearchPersonCompareControllerSectionRowCell::*action)(QObject *) const);
    void placeButtons();

    std::shared_ptr<FamilySearchPersonCompareControllerSectionRowCell> m_cell;
    // A plain back pointer that does not clear itself when the row view is destroyed, so the cell
    // must not outlive its row.
    FamilySearchPersonCompareViewSectionRowView *m_rowView;
    bool m_isOnRightSide;
    bool m_isLastCellInSection;
    QPointer<QPushButton> m_innerButton;
    QPointer<QPushButton> m_outerButton;
    QPointer<QPushButton> m_secondOuterButton;
};

class FamilySearchPersonCompareViewSectionRowView : public QWidget
{
    Q_OBJECT
public:
    // The frame is given at construction, and the isLastRow flag has no setter. Adding a row below
    // the last one therefore calls for new row views, not just a new layout.
    FamilySearchPersonCompareViewSectionRowView(const QRect &frame,
        std::shared_ptr<FamilySearchPersonCompareControllerSectionRow> row,
        FamilySearchPersonCompareViewSectionView *sectionView, bool isLastRow);

    const FamilySearchPersonCompareControllerSectionRow *row() const { return m_row.get(); }
    FamilySearchPersonCompareViewSectionRowCellView *localCellView() const { return m_localCellView; }
    // Either cell view can be null, since both sit in QPointers that start empty and clear
    // themselves when the widget is deleted.
    FamilySearchPersonCompareViewSectionRowCellView *familySearchCellView() const
    {
        return m_familySearchCellView;
    }
    QPushButton *centerButton() const { return m_centerButton; }
    // The height is fixed and the width is ignored; the parameter keeps the same form as the
    // section's method of this name. Being static, it can be asked before a row view exists: five
    // rows take 5 * 32 = 160 pixels, without the section header.
    static int requiredHeightForWidth(int) { return 32; }
    void rebuild();
    void layoutViews();

private:
    std::shared_ptr<FamilySearchPersonCompareControllerSectionRow> m_row;
    // Not cleared on deletion, so it is valid only while the section view lives. It is also the
    // way from a row up to the compare view, through controllerView().
    FamilySearchPersonCompareViewSectionView *m_sectionView;
    bool m_isLastRow;
    QPointer<FamilySearchPersonCompareViewSectionRowCellView> m_localCellView;
    QPointer<FamilySearchPersonCompareViewSectionRowCellView> m_familySearchCellView;
    QPointer<QPushButton> m_centerButton;
};

// One section: a header with its name on both sides and a row per pair of values. It keeps the
// section object it was made with and reads its rows again at each rebuild.
class FamilySearchPersonCompareViewSectionView : public QWidget
{
    Q_OBJECT
public:
    // The compare view and the parent are separate arguments because they are different widgets:
    // sections can sit in the scrolled content while their requests still go to the compare view.
    FamilySearchPersonCompareViewSectionView(const QRect &frame,
        std::shared_ptr<FamilySearchPersonCompareControllerSection> section,
        FamilySearchPersonCompareView *controllerView, QWidget *parent);

    const FamilySearchPersonCompareControllerSection *section() const { return m_section.get(); }
    FamilySearchPersonCompareView *controllerView() const { return m_controllerView; }
    // Entries can be null after a row view was deleted, so check each one. The list is returned by
    // reference: a loop that could set off a rebuild should walk a copy.
    const QList<QPointer<FamilySearchPersonCompareViewSectionRowView>> &rowViews() const
    {
        return m_rowViews;
    }
    int requiredHeightForWidth(int width) const;
    void rebuild();
    void layoutViews();

private:
    std::shared_ptr<FamilySearchPersonCompareControllerSection> m_section;
    FamilySearchPersonCompareView *m_controllerView;
    QList<QPointer<FamilySearchPersonCompareViewSectionRowView>> m_rowViews;
    QPointer<FamilySearchPersonCompareViewSectionHeaderView> m_headerView;
};

// A veil over one column while its side is being read, or with the offer to create the missing
// person there.
class BaseFamilySearchPersonCompareViewStateOverlayView : public QWidget
{
    Q_OBJECT
public:
    // There is no parent argument: the overlay gets the compare view and the frame of the column
    // it has to cover.
    BaseFamilySearchPersonCompareViewStateOverlayView(
        const QRect &frame, FamilySearchPersonCompareView *compareView);
    // Empty by default, so an overlay can be laid out through a base pointer whatever its kind.
    // While the base constructor runs, a call ends here and not in a subclass, so a subclass has
    // to place its own children once it has made them.
    virtual void layoutViews() { }

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

    // Protected so that subclasses can reach the compare view, and through it the controller, when
    // their buttons are pressed.
    FamilySearchPersonCompareView *m_compareView;
};

class FamilySearchPersonCompareViewProcessingStateOverlayView
    : public BaseFamilySearchPersonCompareViewStateOverlayView
{
    Q_OBJECT
public:
    FamilySearchPersonCompareViewProcessingStateOverlayView(
        const QRect &frame, FamilySearchPersonCompareView *compareView);
    ProgressSpinner *progressIndicator() const { return m_progressIndicator; }
    void layoutViews() override;

private:
    QPointer<ProgressSpinner> m_progressIndicator;
};

// The offer to create a person on the empty side: a message above an add button (and, on the local
// side, a small button to compare with a local person instead).
class FamilySearchPersonCompareViewCreateStateOverlayView
    : public BaseFamilySearchPersonCompareViewStateOverlayView
{
    Q_OBJECT
public:
    // The texts come from the subclass, so the message and the add button can be built once here
    // for both sides.
    FamilySearchPersonCompareViewCreateStateOverlayView(const QRect &frame,
        FamilySearchPersonCompareView *compareView, const QString &message, const QString &addTitle);
    QLabel *messageTextField() const { return m_messageTextField; }
    QPushButton *addButton() const { return m_addButton; }
    void layoutViews() override;

protected:
    // What creating means depends on the side, so each concrete overlay supplies it. No
    // implementation exists yet while this class is being constructed: the constructor may connect
    // a button to it but must not call it.
    virtual void add() = 0;
    // Protected, not private, since a subclass with an extra button has to place that button in
    // relation to these two.
    QPointer<QLabel> m_messageTextField;
    QPointer<QPushButton> m_addButton;
};

// Overrides layoutViews() as well as add(), because it has a third control to place.
class FamilySearchPersonCompareViewCreateLocalPersonStateOverlayView
    : public FamilySearchPersonCompareViewCreateStateOverlayView
{
    Q_OBJECT
public:
    FamilySearchPersonCompareViewCreateLocalPersonStateOverlayView(
        const QRect &frame, FamilySearchPersonCompareView *compareView);
    QPushButton *compareToLocalPersonButton() const { return m_compareToLocalPersonButton; }
    void layoutViews() override;
    void selectPersonToCompare();

protected:
    void add() override;

private:
    QPointer<QPushButton> m_compareToLocalPersonButton;
};

// Adds no controls of its own, so it keeps the inherited layout and supplies just add().
class FamilySearchPersonCompareViewCreateFamilySearchPersonStateOverlayView
    : public FamilySearchPersonCompareViewCreateStateOverlayView
{
    Q_OBJECT
public:
    FamilySearchPersonCompareViewCreateFamilySearchPersonStateOverlayView(
        const QRect &frame, FamilySearchPersonCompareView *compareView);

protected:
    void add() override;
};

// The local person (left) and the person of the FamilySearch tree (right) section by section, with
// the buttons of each value and the step the pair needs as a whole in the bar on top: Pin while the
// two are not linked, Merge while each is linked to another person (and Reject for a possible match).
// It draws what the compare controller lists and carries out what the controller asks of the
// screen: rebuilding, options, a reason, sources, a place, the merge sheet, an editor.
class FamilySearchPersonCompareView : public QWidget,
                                      public FamilySearchPersonCompareControllerDelegateProtocol,
                                      public FamilySearchPersonMergeControllerGUIDelegate,
                                      public FamilySearchAlertCallback,
                                      public FamilySearchPlaceCallback
{
    Q_OBJECT
public:
    // The same number as the fixed row height, yet the two are not tied together: changing one
    // leaves the other at 32.
    static constexpr int headerHeight = 32;

    FamilySearchPersonCompareView(QWidget *container, FamilySearchPersonCompareController *controller);
    ~FamilySearchPersonCompareView() override;

    // Null once the controller is destroyed, because the view watches it through a QPointer and
    // does not own it.
    FamilySearchPersonCompareController *controller() const { return m_controller; }
    const QList<QPointer<FamilySearchPersonCompareViewSectionView>> &sectionViews() const
    {
        return m_sectionViews;
    }
    QScrollArea *scrollView() const { return m_scrollView; }
    QWidget *scrollViewContentView() const { return m_scrollViewContentView; }
    QWidget *headerView() const { return m_headerView; }
    QWidget *backgroundView() const { return m_backgroundView; }
    QWidget *messageBackgroundView() const { return m_messageBackgroundView; }
    QLabel *messageBelowScrollViewTextField() const { return m_messageTextField; }
    QPushButton *buttonBelowScrollView() const { return m_button; }
    QPushButton *secondButtonBelowScrollView() const { return m_secondButton; }
    // There is one slot per side, so a column has at most one overlay at a time. Null means that
    // the column is uncovered.
    BaseFamilySearchPersonCompareViewStateOverlayView *localOverlayView() const { return m_localOverlayView; }
    BaseFamilySearchPersonCompareViewStateOverlayView *familySearchOverlayView() const
    {
        return m_familySearchOverlayView;
    }
    AlertBoxWidget *currentAlertBoxWidget() const { return m_currentAlertBoxWidget; }
    // Told when the controller wants to close.
    void setFailedTarget(std::function<void(FamilySearchPersonCompareView *)> target)
    {
        // One target is held: a second call replaces the first, and an empty function removes it.
        m_failedTarget = std::move(target);
    }

    void rebuild();
    void layoutViews();
    // Takes the shared pointer and not a plain one, because a newly made section view has to share
    // ownership of its section.
    FamilySearchPersonCompareViewSectionView *getOrCreateSectionViewForSection(
        const std::shared_ptr<FamilySearchPersonCompareControllerSection> &section);
    // The second label and action default to empty, so a caller with a single step passes three
    // arguments and a caller with two choices passes five.
    void showMessageBelowScrollView(const QString &message, const QString &buttonLabel,
        std::function<void()> buttonAction, const QString &secondButtonLabel = QString(),
        std::function<void()> secondButtonAction = {});
    void doNotAssignLocalPersonToFamilySearch();

    // The controller's requests.
    void familySearchPersonCompareControllerDidUpdate(FamilySearchPersonCompareController *) override;
    void familySearchPersonCompareControllerRequestsEditForObject(
        FamilySearchPersonCompareController *, ManagedObject *object) override;
    void familySearchPersonCompareControllerWantsToClose(FamilySearchPersonCompareController *) override;
    // Returns nothing: the user's choice goes back through the callback object. The caller can go
    // on while the alert is open, but the callback has to stay alive until the choice is made. The
    // requests for a reason and for a place work the same way.
    void familySearchPersonCompareControllerWantsAlert(FamilySearchPersonCompareController *,
        const QString &title, const QStringList &optionTitles, const QList<QImage> &optionIcons,
        const QVariantList &optionUserDatas, QObject *originalSender, FamilySearchAlertCallback *callback,
        const QVariant &userData) override;
    void familySearchPersonCompareControllerWantsUserReason(FamilySearchPersonCompareController *,
        const QString &title, const QVariant &userData, FamilySearchUserReasonCallback *callback,
        const QString &personFamilySearchID, const QStringList &changeObjectTypes,
        const QStringList &changeObjectIDs) override;
    // A question without side effects, so the controller can find out whether source references
    // can be shown before it asks for them with the next method.
    bool familySearchPersonCompareControllerCanDisplaySourceReferences(
        FamilySearchPersonCompareController *) override;
    void familySearchPersonCompareControllerWantsToDisplaySourceReferences(
        FamilySearchPersonCompareController *, int tagTypesToGrayOut, const QString &personFamilySearchID,
        Person *localPerson) override;
    void familySearchPersonCompareControllerWantsUserToSelectPlace(FamilySearchPersonCompareController *,
        const QList<PlaceFamilySearchEntry> &places, const QString &question, const QVariant &userData,
        FamilySearchPlaceCallback *callback) override;
    void presentMergeGUIForMergeController(FamilySearchPersonMergeController *controller,
        const QList<FamilySearchPersonMergeControllerConflict> &conflicts,
        const PersonFamilySearchEntry &survivor, const PersonFamilySearchEntry &duplicate) override;

    // The view stands as a callback object that does nothing.
    void alertDidSelectOptionAtIndex(int, const QVariant &, const QVariant &) override { }
    void placeHasBeenSelected(const PlaceFamilySearchEntry *, const QVariant &) override { }

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    // Overlay appears in no parameter, so it must be named at the call, as in
    // placeOverlay<SomeOverlay>(slot, state). The slot is taken by reference so that the overlay
    // stored in it can be replaced. A template has to be defined in the source file that uses it.
    template<class Overlay>
    void placeOverlay(QPointer<BaseFamilySearchPersonCompareViewStateOverlayView> &slot, int state);
    void scrollViewDidChange();
    QWidget *windowForSheets() const;

    QPointer<FamilySearchPersonCompareController> m_controller;
    QPointer<QScrollArea> m_scrollView;
    int m_lastCompletelyUpdatedScrollPosition = 0;
    QPointer<QWidget> m_scrollViewContentView;
    QPointer<FamilySearchCompareViewBackgroundView> m_backgroundView;
    QPointer<FamilySearchPersonCompareViewHeaderView> m_headerView;
    QPointer<QLabel> m_messageTextField;
    QPointer<QPushButton> m_button;
    QPointer<QPushButton> m_secondButton;
    // Stored as functions and not as fixed slots, since the step the bar offers changes with the
    // state of the pair while the two buttons stay the same.
    std::function<void()> m_buttonAction;
    std::function<void()> m_secondButtonAction;
    QPointer<FamilySearchCompareViewMessageBackgroundView> m_messageBackgroundView;
    QList<QPointer<FamilySearchPersonCompareViewSectionView>> m_sectionViews;
    QPointer<BaseFamilySearchPersonCompareViewStateOverlayView> m_localOverlayView;
    QPointer<BaseFamilySearchPersonCompareViewStateOverlayView> m_familySearchOverlayView;
    QPointer<AlertBoxWidget> m_currentAlertBoxWidget;
    // Empty until setFailedTarget() is called. Calling an empty std::function throws, so test it
    // first.
    std::function<void(FamilySearchPersonCompareView *)> m_failedTarget;
    // Marks a layout pass that is under way. Resizing children can deliver resize events at once,
    // and without such a mark one pass could start another inside itself.
    bool m_layingOut = false;
};
