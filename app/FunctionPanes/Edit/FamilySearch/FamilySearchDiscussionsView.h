/*
 * Puts the FamilySearch discussions of one person on screen, lets the user answer, start or delete
 * them, and wraps this in two sheets. Requests go down by direct call, from sheet to view to
 * FamilySearchDiscussionsController. Outcomes come back up through delegate interfaces: the
 * controller calls the view, and the view calls the sheet that implements its delegate. Starting a
 * discussion has its own view and sheet, which work on a controller handed to them. The child
 * widgets are held in QPointers, which turn null once the widget is deleted, so code running late
 * has to test them first.
 */
#pragma once

#include "app/Controls/AquaSelectionInfoTableView.h"
#include "app/FunctionPanes/Edit/FamilySearch/BaseFamilySearchSheet.h"
#include "app/FunctionPanes/Edit/FamilySearch/FamilySearchSourceCells.h"

#include "KinweaveCore/FamilySearch/FamilySearchCollaboration.h"

#include <QLineEdit>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QStandardItemModel>
#include <QTextEdit>
#include <QWidget>

#include <optional>

class FamilySearchCoordinator;
class FamilySearchDiscussionsView;

// One discussion: its title with the number of comments, the details, who started it and when.
class FamilySearchDiscussionsViewDiscussionCell : public FamilySearchSourceCellView
{
    Q_OBJECT
public:
    // The entry is kept in a member object, not by reference, so the discussion passed in has to
    // live only for the duration of the call.
    FamilySearchDiscussionsViewDiscussionCell(
        const DiscussionFamilySearchEntry &discussion, FamilySearchDiscussionsView *view);

    // The fonts and the spacing are static so that a row can be measured without a cell. A cell
    // that draws with other values than the measurement used would no longer fit its row.
    static QFont titleFont();
    static QFont detailFont();
    static QFont contributorFont();
    static QFont timeFont();
    static constexpr int spacing = 8;
    static QString titleText(const DiscussionFamilySearchEntry &discussion);
    // The result holds only for the width passed in, so a height kept by a caller has to be worked
    // out again when the width changes.
    static int requiredHeightForDiscission(const DiscussionFamilySearchEntry &discussion, int forWidth,
        FamilySearchDiscussionsView *andDiscussionsView);
    // Refers into the cell itself: copy the entry if it is needed after the cell may be gone.
    const DiscussionFamilySearchEntry &discussion() const { return m_discussion; }

protected:
    QList<Block> blocks() const override;

private:
    DiscussionFamilySearchEntry m_discussion;
    // Doesn't keep the view alive; it reads as null once the view is destroyed.
    QPointer<FamilySearchDiscussionsView> m_discussionsView;
};

// One comment: its text, who wrote it and when.
class FamilySearchDiscussionsViewCommentsCell : public FamilySearchSourceCellView
{
    Q_OBJECT
public:
    FamilySearchDiscussionsViewCommentsCell(
        const DiscussionCommentFamilySearchEntry &comment, FamilySearchDiscussionsView *view);

    static QFont commentFont();
    static QFont contributorFont();
    static QFont timeFont();
    static constexpr int spacing = 8;
    // The counterpart of the discussion cell's height function: static too, so it needs an entry,
    // a width and the view, but no comment cell.
    static int requiredHeightForDiscissionComment(const DiscussionCommentFamilySearchEntry &comment,
        int forWidth, FamilySearchDiscussionsView *andDiscussionsView);
    const DiscussionCommentFamilySearchEntry &comment() const { return m_comment; }

protected:
    QList<Block> blocks() const override;

private:
    DiscussionCommentFamilySearchEntry m_comment;
    QPointer<FamilySearchDiscussionsView> m_discussionsView;
};

// Implemented by whoever hosts the view. It is a plain interface and no QObject, so a QPointer
// can't track an implementer.
class FamilySearchDiscussionsViewDelegate
{
public:
    virtual ~FamilySearchDiscussionsViewDelegate() = default;
    virtual void familySearchDiscussionsViewFailedAndNeedsToBeHidden(FamilySearchDiscussionsView *view) = 0;
};

// The discussions of one person of the tree beside the comments of the chosen one, a field to answer
// it, and buttons to start a discussion and to delete what the user wrote.
class FamilySearchDiscussionsView : public QWidget, public FamilySearchDiscussionsControllerDelegate
{
    Q_OBJECT
public:
    FamilySearchDiscussionsView(
        QWidget *superview, const QString &personFamilySearchID, FamilySearchCoordinator *coordinator);
    ~FamilySearchDiscussionsView() override;

    // The delegate is not owned, and the raw pointer isn't cleared when the delegate dies. It must
    // outlive its use by the view or be replaced with nullptr first.
    void setDiscussionsViewDelegate(FamilySearchDiscussionsViewDelegate *delegate)
    {
        m_discussionsViewDelegate = delegate;
    }
    FamilySearchDiscussionsController *discussionsController() const { return m_discussionsController; }
    // Empty while no discussion is chosen, so test it before dereferencing. The reference is to
    // the member itself and therefore shows later changes of the selection; copy the entry to hold
    // on to one.
    const std::optional<DiscussionFamilySearchEntry> &selectedDiscussion() const
    {
        return m_selectedDiscussion;
    }
    const std::optional<DiscussionCommentFamilySearchEntry> &selectedComment() const
    {
        return m_selectedComment;
    }

    // The widget accessors down to progressIndicator() read QPointers and return null before the
    // widget is assigned and after it is deleted.
    QWidget *tablesContainerView() const { return m_tablesContainerView; }
    AquaSelectionInfoTableView *discussionsTableView() const { return m_discussionsTableView; }
    AquaSelectionInfoTableView *commentsTableView() const { return m_commentsTableView; }
    QTextEdit *commentResponseTextView() const { return m_commentResponseTextView; }
    QPushButton *commentResponseButton() const { return m_commentResponseButton; }
    QPushButton *deleteDiscussionButton() const { return m_deleteDiscussionButton; }
    QPushButton *deleteCommentButton() const { return m_deleteCommentButton; }
    QPushButton *newDiscussionButton() const { return m_newDiscussionButton; }
    QProgressBar *progressIndicator() const { return m_progressIndicator; }
    int handledStateChanges() const { return m_handledStateChanges; }

    void postCommentResponse();
    void deleteDiscussion();
    void deleteComment();
    void newDiscussion();

    // The controller reports through these three overrides, which separate a change of state, a
    // posted comment and a failed change. Their signatures have to match the delegate interface,
    // which override makes the compiler check.
    void familySearchDiscussionsControllerDidChangeState(
        FamilySearchDiscussionsController *controller) override;
    void familySearchDiscussionsControllerDidPostComment(
        FamilySearchDiscussionsController *controller, const QString &discussionID) override;
    void familySearchDiscussionsControllerChangeFailed(
        FamilySearchDiscussionsController *controller, const Message &error) override;

private:
    // Takes a pointer where the member is an optional, so null can stand for "nothing chosen"
    // without a made-up entry.
    void setSelectedDiscussion(const DiscussionFamilySearchEntry *discussion);
    void setSelectedComment(const DiscussionCommentFamilySearchEntry *comment);
    void reloadComments();
    // The deletion arrives as a closure, so one function can serve discussions and comments alike.
    // Whatever the closure captures must still be valid when it runs, which may be after the
    // caller has returned.
    void askToDelete(QPushButton *sender, const char *name, const char *headline, const char *text,
        std::function<void()> deletion);
    void updatePostButton();

    QPointer<FamilySearchCoordinator> m_familySearchCoordinator;
    QString m_personFamilySearchID;
    FamilySearchDiscussionsController *m_discussionsController = nullptr;
    // An int rather than the controller's own type, so it can start at -1 before any state has
    // been recorded.
    int m_lastKnownDiscussionsControllerState = -1;
    int m_handledStateChanges = 0;
    std::optional<DiscussionFamilySearchEntry> m_selectedDiscussion;
    std::optional<DiscussionCommentFamilySearchEntry> m_selectedComment;
    FamilySearchDiscussionsViewDelegate *m_discussionsViewDelegate = nullptr;
    bool m_reloading = false;
    // The text sent with the post under way; cleared once the service took it.
    QString m_postedText;

    QPointer<QWidget> m_tablesContainerView;
    QPointer<AquaSelectionInfoTableView> m_discussionsTableView;
    QPointer<AquaSelectionInfoTableView> m_commentsTableView;
    // Both models are direct members, so they are destroyed before the QWidget base deletes the
    // child widgets. Nothing a child does in its own destructor may rely on them.
    QStandardItemModel m_discussionsModel;
    QStandardItemModel m_commentsModel;
    FamilySearchSourceTables::LazyCells *m_discussionCells = nullptr;
    FamilySearchSourceTables::LazyCells *m_commentCells = nullptr;
    QPointer<QPushButton> m_deleteDiscussionButton;
    QPointer<QTextEdit> m_commentResponseTextView;
    QPointer<QPushButton> m_commentResponseButton;
    QPointer<QPushButton> m_deleteCommentButton;
    QPointer<QPushButton> m_newDiscussionButton;
    QPointer<QProgressBar> m_progressIndicator;
};

// Sheet and view delegate in one object, so a failure of the view reaches the sheet without a
// go-between. The QObject base has to stay first in the list, because moc expects it there.
class FamilySearchDiscussionsViewSheet : public BaseFamilySearchSheet,
                                         public FamilySearchDiscussionsViewDelegate
{
    Q_OBJECT
public:
    FamilySearchDiscussionsViewSheet(
        const QString &personFamilySearchID, FamilySearchCoordinator *coordinator);
    ~FamilySearchDiscussionsViewSheet() override;

    using BaseFamilySearchSheet::openAsSheetModalForWindow;
    // This overload would hide the base class's functions of the same name; the using declaration
    // above keeps them callable. Q_INVOKABLE also allows a call by name through the meta-object
    // system.
    Q_INVOKABLE void openAsSheetModalForWindow(QWidget *window);
    FamilySearchDiscussionsView *discussionView() const { return m_discussionView; }

    QString titleForHeader() const override;
    bool isResizable() const override { return true; }
    QSize minSheetSize() const override { return QSize(650, 500); }
    void sheetDidAppear() override;
    void familySearchDiscussionsViewFailedAndNeedsToBeHidden(FamilySearchDiscussionsView *view) override;

protected:
    QWidget *manuallyCreateContentView() override;

private:
    QString m_personFamilySearchID;
    QPointer<FamilySearchCoordinator> m_familySearchCoordinator;
    QPointer<FamilySearchDiscussionsView> m_discussionView;
};

class FamilySearchDiscussionCreateView;

// Tells the host how a post ended: discussionView() carries the ID of the new discussion,
// discussionViewFailed() the error.
class FamilySearchDiscussionCreateViewDelegate
{
public:
    virtual ~FamilySearchDiscussionCreateViewDelegate() = default;
    virtual void discussionView(
        FamilySearchDiscussionCreateView *view, const QString &didCreateDiscussionWithID) = 0;
    virtual void discussionViewFailed(FamilySearchDiscussionCreateView *view, const Message &error) = 0;
};

// The title and details of a new discussion.
class FamilySearchDiscussionCreateView : public QWidget,
                                         public FamilySearchDiscussionsControllerDiscussionCreateDelegate
{
    Q_OBJECT
public:
    // The controller comes from outside and is held in a QPointer, so this view neither owns it
    // nor keeps it alive.
    FamilySearchDiscussionCreateView(QWidget *superview, FamilySearchDiscussionsController *controller);
    void setDelegate(FamilySearchDiscussionCreateViewDelegate *delegate) { m_delegate = delegate; }
    // Whether a post started (both texts given).
    bool postDiscussion();

    QLineEdit *titleTextField() const { return m_titleTextField; }
    QTextEdit *detailsTextView() const { return m_detailsTextView; }
    QWidget *containerView() const { return m_containerView; }
    QProgressBar *progressIndicator() const { return m_progressIndicator; }

    // The controller's two answers to a creation, success with the new ID or failure with a
    // message. They mirror the two calls of the view's own delegate.
    void familySearchDiscussionController(
        FamilySearchDiscussionsController *controller, const QString &didCreateDiscussion) override;
    void familySearchDiscussionControllerFailedToCreateDiscussion(
        FamilySearchDiscussionsController *controller, const Message &error) override;

private:
    FamilySearchDiscussionCreateViewDelegate *m_delegate = nullptr;
    QPointer<FamilySearchDiscussionsController> m_discussionsController;
    QPointer<QLineEdit> m_titleTextField;
    QPointer<QTextEdit> m_detailsTextView;
    QPointer<QWidget> m_containerView;
    QPointer<QProgressBar> m_progressIndicator;
};

// Hosts the creation view and is its delegate, so the result of a post comes back here. The post
// button belongs to the sheet, while the text fields belong to the view.
class FamilySearchDiscussionCreateViewSheet : public BaseFamilySearchSheet,
                                              public FamilySearchDiscussionCreateViewDelegate
{
    Q_OBJECT
public:
    explicit FamilySearchDiscussionCreateViewSheet(FamilySearchDiscussionsController *controller);

    using BaseFamilySearchSheet::openAsSheetModalForWindow;
    // As in the other sheet, the using declaration keeps the base overloads visible beside this
    // one.
    Q_INVOKABLE void openAsSheetModalForWindow(QWidget *window);
    FamilySearchDiscussionCreateView *discussionCreateView() const { return m_discussionCreateView; }
    QPushButton *postButton() const { return m_postButton; }
    void postDiscussion();

    QString titleForHeader() const override;
    bool isResizable() const override { return true; }
    QSize minSheetSize() const override { return QSize(300, 300); }
    void sheetDidAppear() override;
    void discussionView(
        FamilySearchDiscussionCreateView *view, const QString &didCreateDiscussionWithID) override;
    void discussionViewFailed(FamilySearchDiscussionCreateView *view, const Message &error) override;

protected:
    QWidget *manuallyCreateContentView() override;

private:
    QPointer<FamilySearchDiscussionsController> m_discussionsController;
    QPointer<FamilySearchDiscussionCreateView> m_discussionCreateView;
    QPointer<QPushButton> m_postButton;
};
