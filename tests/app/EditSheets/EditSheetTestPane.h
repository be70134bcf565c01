/*
 * Provides an editor pane for tests with a single edit sheet in it, plus blocks and a border bar
 * to fill that sheet. The pane is controller and delegate at once: it creates its container, gives
 * the sheet's sub view controller the whole area, and then answers the sheet's questions from
 * public fields. Tests set these fields before the sheet asks, and afterwards read the counters
 * and recorded requests. The sheet can be reached only after the pane's content view has been
 * created.
 */
#pragma once

#include "app/EditSheets/BaseEditSheetBorderBarView.h"
#include "app/EditSheets/BaseEditSheetTitledContentSubView.h"
#include "app/EditSheets/EditSheetView.h"
#include "app/EditSheets/EditSheetViewDelegate.h"
#include "app/EditSheets/SharedSubView_EditSheetView.h"
#include "app/MainWindow/BaseFunctionPaneController.h"
#include "app/MainWindow/FunctionPaneContainerView.h"

#include "KinweaveCore/Model/Entities/Person.h"
#include "KinweaveCore/Model/ManagedObjectContext.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <functional>

// Blocks of the test sheet: two titled half-width blocks (the first with a count and an add button,
// the second with an options button) and a full-width block with a text field and a placeholder
// text, which takes dropped sources.
class HalfTestBlock : public BaseEditSheetTitledContentSubView
{
    Q_OBJECT
public:
    using BaseEditSheetTitledContentSubView::BaseEditSheetTitledContentSubView;
    // Public so that a test can change what countDisplayString() answers.
    QString count = QStringLiteral("12");
    QString title() const override { return QStringLiteral("Events"); }
    QString countDisplayString() const override { return count; }
    // Half of the width, such as 300 of 600, so that this block and SecondHalfTestBlock together
    // come to exactly one full row.
    float percentageOfContentViewWidth(qint64) override { return 0.5f; }
    qint64 requiredHeightForWidth(qint64 width) override
    {
        return BaseEditSheetTitledContentSubView::requiredHeightForWidth(width) + 60;
    }
    void buildButtons() override
    {
        // The base class builds its own buttons first; the add button then joins them.
        BaseEditSheetTitledContentSubView::buildButtons();
        QPushButton *add = standardButton();
        add->setText(QStringLiteral("Add"));
        addButton(add);
    }
};

class SecondHalfTestBlock : public BaseEditSheetTitledContentSubView
{
    Q_OBJECT
public:
    using BaseEditSheetTitledContentSubView::BaseEditSheetTitledContentSubView;
    QString title() const override { return QStringLiteral("Notes"); }
    float percentageOfContentViewWidth(qint64) override { return 0.5f; }
    // Held by value, so whoever gets it from viewForOptions() must not delete it. As a member it
    // is destroyed before the QWidget base deletes its children, and it leaves its parent's child
    // list by itself.
    QLabel options {QStringLiteral("Show private notes")};
    bool showOptionsButton() const override { return true; }
    QWidget *viewForOptions() override { return &options; }
    qint64 requiredHeightForWidth(qint64 width) override
    {
        return BaseEditSheetTitledContentSubView::requiredHeightForWidth(width) + 90;
    }
};

class FullTestBlock : public BaseEditSheetContentSubView
{
    Q_OBJECT
public:
    using BaseEditSheetContentSubView::BaseEditSheetContentSubView;
    // Null until buildContentViews() has run. layoutContentViews() uses it unchecked, so building
    // has to come before the first layout.
    QLineEdit *field = nullptr;
    int placeholderClicks = 0;
    void buildContentViews() override
    {
        field = new QLineEdit(this);
        setPlaceholderText(QStringLiteral("No sources yet. Click to add one."));
    }
    void layoutContentViews() override
    {
        BaseEditSheetContentSubView::layoutContentViews();
        // Takes the top 24 of the 30 points that rectForContent() leaves free, which keeps a gap
        // of 6 above the content.
        field->setGeometry(0, 0, width(), 24);
    }
    qint64 requiredHeightForWidth(qint64 width) override
    {
        // The extra 30 pays for the strip cut off in rectForContent(); change both together.
        return BaseEditSheetContentSubView::requiredHeightForWidth(width) + 30;
    }
    // Moves only the top edge: a block 100 high keeps a content area from 30 down, 70 high.
    QRect rectForContent() const override { return rect().adjusted(0, 30, 0, 0); }
    QWidget *firstRespondsView() override { return field; }
    int drops = 0;
    static constexpr char sourceMimeType[] = "application/x-kinweave-test-source";
    QStringList draggingTypesToForwardForGlobalDragDrop() const override
    {
        return {QString::fromLatin1(sourceMimeType)};
    }
    // Accepts whatever is dragged in without looking at the data; the only restriction this block
    // states is its list of types.
    Qt::DropAction draggingEntered(const QMimeData *, Qt::DropActions) override { return Qt::CopyAction; }
    bool prepareForDragOperation(const QMimeData *) override { return true; }
    bool performDragOperation(const QMimeData *, Qt::DropAction) override
    {
        // Counted in the last step only, so a drag that merely enters or is prepared leaves the
        // number unchanged.
        ++drops;
        return true;
    }
    void placeholderTextHasBeenClicked() override { ++placeholderClicks; }
};

class TestBorderBar : public BaseEditSheetBorderBarView
{
    Q_OBJECT
public:
    explicit TestBorderBar(qint64 height)
        : m_height(height)
    {
    }
    // The same height for every width, so tests can work with a known number.
    qint64 requiredHeightForWidth(qint64) override { return m_height; }

private:
    qint64 m_height;
};

// An editor pane holding nothing but the sheet, over a small database of two persons.
class EditSheetTestPane : public BaseFunctionPaneController, public EditSheetViewDelegate
{
    Q_OBJECT
public:
    explicit EditSheetTestPane(ManagedObjectContext *context)
        : BaseFunctionPaneController(FunctionPaneDescription(QStringLiteral("EditSheetTestPane"), context))
    {
    }
    // The third name matches none of the blocks defined above, so a test that keeps the defaults
    // also confronts the sheet with such a name.
    QStringList blockNames {QStringLiteral("HalfTestBlock"), QStringLiteral("SecondHalfTestBlock"),
        QStringLiteral("BlockOfALaterRelease"), QStringLiteral("FullTestBlock")};
    int classNameAsks = 0;
    ManagedObject *lastAskedRoot = nullptr;
    qint64 bottomBarHeight = 0;
    int placeholdersMade = 0;

    bool manuallyCreateContentView() override
    {
        auto *view = new FunctionPaneContainerView;
        view->setFunctionPaneController(this);
        setContentView(view);
        return true;
    }
    QStringList subViewControllerClassNames() const override
    {
        // sheet() looks the controller up by this same string, so the two must stay equal.
        return {QStringLiteral("SharedSubView_EditSheetView")};
    }
    QRectF rectOfSubViewController(BaseFunctionPaneContainerSubViewController *, const QRectF &bounds,
        FunctionPaneContainerView *) override
    {
        return bounds;
    }
    // Null while there is no content view yet, or when the named controller is absent or of
    // another type; qobject_cast passes a null pointer through as null.
    EditSheetView *sheet() const
    {
        auto *view = qobject_cast<FunctionPaneContainerView *>(contentView());
        auto *part = view
            ? qobject_cast<SharedSubView_EditSheetView *>(
                view->functionPaneSubViewControllerWithName(QStringLiteral("SharedSubView_EditSheetView")))
            : nullptr;
        return part ? part->editSheetView() : nullptr;
    }

    QStringList contentSubViewClassNamesForEditSheetView(EditSheetView *, ManagedObject *root) override
    {
        // Counter and root together tell a test whether the sheet asked again and for which
        // object. The root is only remembered, not owned.
        ++classNameAsks;
        lastAskedRoot = root;
        return blockNames;
    }
    std::function<BaseEditSheetBorderBarView *()> makeTopBar;
    BaseEditSheetBorderBarView *topBorderViewForEditSheetView(EditSheetView *) override
    {
        // An empty std::function throws when called, so it is tested first; left unset, it means
        // no top bar.
        return makeTopBar ? makeTopBar() : nullptr;
    }
    QList<ManagedObject *> selectionRequests;
    void editSheetViewRequestsSelectionOfObjct(EditSheetView *, ManagedObject *object) override
    {
        // Recorded before the callback runs, so that the callback already finds the request in the
        // list.
        selectionRequests.append(object);
        if (selected)
            selected(object);
    }
    std::function<void(ManagedObject *)> selected;
    QList<ManagedObject *> editRequests;
    void editSheetViewRequestsEditForObject(EditSheetView *, ManagedObject *object) override
    {
        editRequests.append(object);
    }
    std::function<BaseEditSheetBorderBarView *()> makeBottomBar;
    BaseEditSheetBorderBarView *bottomBorderViewForEditSheetView(EditSheetView *) override
    {
        // The maker wins over bottomBarHeight, even if it returns null. Without a maker, a height
        // of 40 gives a TestBorderBar of 40 and the default 0 gives no bar.
        if (makeBottomBar)
            return makeBottomBar();
        return bottomBarHeight > 0 ? new TestBorderBar(bottomBarHeight) : nullptr;
    }
    bool readOnly = false;
    QString textKey;
    QString keyForTextInTextObject(EditSheetView *) override { return textKey; }
    bool isEditSheetViewInReadOnlyMode(EditSheetView *) override { return readOnly; }
    QWidget *placeholderViewForNoRootObject() override
    {
        // Each call makes a new label without a parent, and the count shows how often the sheet
        // asked for one.
        ++placeholdersMade;
        return new QLabel(QStringLiteral("No person chosen"));
    }
};
