/*
 * Shows the discussions about one person in two tables side by side, the discussions at the left
 * and the comments of the chosen one at the right, and lets the user add and delete both. The view
 * makes a controller, which reads and changes the data and reports back through delegate calls;
 * the view answers these by refilling its tables. It works on copies of the chosen discussion and
 * comment, and the m_reloading flag keeps its own table changes from being taken for clicks of the
 * user. One sheet hosts this view, and a second one holds the form for a new discussion, which
 * posts through the same controller and closes once the discussion exists.
 */
#include "app/FunctionPanes/Edit/FamilySearch/FamilySearchDiscussionsView.h"

#include "app/Controls/AlertBoxWidget.h"
#include "app/Controls/AquaSelectionInfoTableView.h"
#include "app/Controls/GUIAnimations.h"
#include "app/Controls/InlineHelpWidgetButton.h"

#include "KinweaveCore/FamilySearch/FamilySearchCoordinator.h"
#include "KinweaveCore/Stats/BrelinStats.h"

#include "platform/ClassRegistry.h"
#include "platform/Localization.h"

#include <QApplication>
#include <QGraphicsOpacityEffect>
#include <QHBoxLayout>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPropertyAnimation>
#include <QPushButton>
#include <QSplitter>
#include <QTextEdit>
#include <QTimer>
#include <QVBoxLayout>

// The argument types listed after the base repeat those of the sheet's constructor, the person's
// identifier and the coordinator, so a change to one has to be made in the other as well.
KW_REGISTER_CLASS(FamilySearchDiscussionsViewSheet, QObject, QString, FamilySearchCoordinator *)

namespace {

QString text(const char *key)
{
    return L("FamilySearch", key);
}

// Row heights and the rectangles in blocks() both come from this one measurement with the same
// last argument. If the two measured differently, text would be cut off or leave gaps in its row.
int measured(const QString &string, const QFont &font, int width)
{
    return FamilySearchSourceCellView::measuredHeight(string, font, width, 1000);
}

FamilySearchDiscussionsController *controllerOf(FamilySearchDiscussionsView *view)
{
    return view ? view->discussionsController() : nullptr;
}

// The name is looked up anew at each call and not kept in the cell. Without a view or its
// controller, the bare identifier stands in for the name.
QString contributorName(FamilySearchDiscussionsView *view, const QString &contributorID)
{
    FamilySearchDiscussionsController *controller = controllerOf(view);
    return controller ? controller->displayNameOfContributorToDiscussionOrComment(contributorID)
                      : contributorID;
}

} // namespace

// MARK: Cells

FamilySearchDiscussionsViewDiscussionCell::FamilySearchDiscussionsViewDiscussionCell(
    const DiscussionFamilySearchEntry &discussion, FamilySearchDiscussionsView *view)
    : m_discussion(discussion)
    , m_discussionsView(view)
{
    setObjectName(QStringLiteral("FamilySearchDiscussionsViewDiscussionCell"));
    resize(100, 100);
}

QFont FamilySearchDiscussionsViewDiscussionCell::titleFont()
{
    return systemFont(14, true);
}

QFont FamilySearchDiscussionsViewDiscussionCell::detailFont()
{
    return systemFont(11);
}

QFont FamilySearchDiscussionsViewDiscussionCell::contributorFont()
{
    return systemFont(9);
}

QFont FamilySearchDiscussionsViewDiscussionCell::timeFont()
{
    return systemFont(9);
}

// The count comes from numberOfComments, not from the length of commentEntries: "Birth place" with
// 2 comments gives "Birth place (2)". arg() works on the suffix alone, so a "%1" inside a title
// the user wrote stays as it is.
QString FamilySearchDiscussionsViewDiscussionCell::titleText(const DiscussionFamilySearchEntry &discussion)
{
    return discussion.title + QStringLiteral(" (%1)").arg(discussion.numberOfComments);
}

// Adds up the four stacked texts and five gaps: one above, three between and one below. Heights of
// 17, 14, 11 and 11 need 53 plus five times the spacing. The sum has to follow the layout in
// blocks(), so a text added there needs its height and a gap here.
int FamilySearchDiscussionsViewDiscussionCell::requiredHeightForDiscission(
    const DiscussionFamilySearchEntry &discussion, int width, FamilySearchDiscussionsView *view)
{
    const int inner = width - 2 * spacing;
    return measured(titleText(discussion), titleFont(), inner)
        + measured(discussion.details, detailFont(), inner)
        + measured(contributorName(view, discussion.contributorID), contributorFont(), inner)
        + measured(discussion.userReadableUpdatedTime(), timeFont(), inner) + 5 * spacing;
}

// Stacks the texts from the top, each starting one gap below the end of the one before. With
// heights 17, 14, 11 and 11 the last starts at 42 plus four gaps and ends at 53 plus four gaps,
// which leaves the fifth gap of requiredHeightForDiscission() below it.
QList<FamilySearchSourceCellView::Block> FamilySearchDiscussionsViewDiscussionCell::blocks() const
{
    const int s = spacing;
    const int inner = width() - 2 * s;
    const QString title = titleText(m_discussion);
    const QString contributor = contributorName(m_discussionsView, m_discussion.contributorID);
    const QString time = m_discussion.userReadableUpdatedTime();
    const int h1 = measured(title, titleFont(), inner);
    const int h2 = measured(m_discussion.details, detailFont(), inner);
    const int h3 = measured(contributor, contributorFont(), inner);
    const int h4 = measured(time, timeFont(), inner);
    return {
        {title, titleFont(), false, QRectF(s, s, inner, h1)},
        {m_discussion.details, detailFont(), true, QRectF(s, h1 + 2 * s, inner, h2)},
        {contributor, contributorFont(), true, QRectF(s, h1 + h2 + 3 * s, inner, h3)},
        {time, timeFont(), true, QRectF(s, h1 + h2 + h3 + 4 * s, inner, h4)},
    };
}

FamilySearchDiscussionsViewCommentsCell::FamilySearchDiscussionsViewCommentsCell(
    const DiscussionCommentFamilySearchEntry &comment, FamilySearchDiscussionsView *view)
    : m_comment(comment)
    , m_discussionsView(view)
{
    setObjectName(QStringLiteral("FamilySearchDiscussionsViewCommentsCell"));
    resize(100, 100);
}

QFont FamilySearchDiscussionsViewCommentsCell::commentFont()
{
    return systemFont(11);
}

QFont FamilySearchDiscussionsViewCommentsCell::contributorFont()
{
    return systemFont(9);
}

QFont FamilySearchDiscussionsViewCommentsCell::timeFont()
{
    return systemFont(9);
}

// The counterpart for comments: three texts, hence four gaps. It must stay in step with blocks()
// of this cell, as for the discussions.
int FamilySearchDiscussionsViewCommentsCell::requiredHeightForDiscissionComment(
    const DiscussionCommentFamilySearchEntry &comment, int width, FamilySearchDiscussionsView *view)
{
    const int inner = width - 2 * spacing;
    return measured(comment.text, commentFont(), inner)
        + measured(contributorName(view, comment.contributorID), contributorFont(), inner)
        + measured(comment.userReadableCreatedTime(), timeFont(), inner) + 4 * spacing;
}

// Uses the cell's present width, while the row height was measured for the table's column width.
// The two agree on line breaks only when the cell is as wide as the column.
QList<FamilySearchSourceCellView::Block> FamilySearchDiscussionsViewCommentsCell::blocks() const
{
    const int s = spacing;
    const int inner = width() - 2 * s;
    const QString contributor = contributorName(m_discussionsView, m_comment.contributorID);
    const QString time = m_comment.userReadableCreatedTime();
    const int h1 = measured(m_comment.text, commentFont(), inner);
    const int h2 = measured(contributor, contributorFont(), inner);
    const int h3 = measured(time, timeFont(), inner);
    return {
        {m_comment.text, commentFont(), false, QRectF(s, s, inner, h1)},
        {contributor, contributorFont(), true, QRectF(s, h1 + 2 * s, inner, h2)},
        {time, timeFont(), true, QRectF(s, h1 + h2 + 3 * s, inner, h3)},
    };
}

// MARK: The view

FamilySearchDiscussionsView::FamilySearchDiscussionsView(
    QWidget *superview, const QString &personFamilySearchID, FamilySearchCoordinator *coordinator)
    : QWidget(superview)
    , m_familySearchCoordinator(coordinator)
    , m_personFamilySearchID(personFamilySearchID)
{
    setObjectName(QStringLiteral("FamilySearchDiscussionsView"));
    // Both lists have a single column; the row heights are measured against columnWidth(0).
    m_discussionsModel.setColumnCount(1);
    m_commentsModel.setColumnCount(1);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    m_progressIndicator = new QProgressBar(this);
    m_progressIndicator->setObjectName(QStringLiteral("progressIndicator"));
    // An empty range makes QProgressBar show a busy animation instead of a percentage, as the
    // length of the loading is not known.
    m_progressIndicator->setRange(0, 0);
    layout->addWidget(m_progressIndicator);
    m_tablesContainerView = new QWidget(this);
    m_tablesContainerView->setObjectName(QStringLiteral("tablesContainerView"));
    layout->addWidget(m_tablesContainerView, 1);

    auto *tables = new QHBoxLayout(m_tablesContainerView);
    tables->setContentsMargins(0, 0, 0, 0);
    auto *splitter = new QSplitter(Qt::Horizontal, m_tablesContainerView);
    tables->addWidget(splitter);

    auto *left = new QWidget(splitter);
    auto *leftLayout = new QVBoxLayout(left);
    leftLayout->setContentsMargins(0, 0, 0, 0);
    m_discussionsTableView =
        FamilySearchSourceTables::makeTable(&m_discussionsModel, "discussionsTableView", left);
    m_discussionCells = new FamilySearchSourceTables::LazyCells(m_discussionsTableView, &m_discussionsModel);
    leftLayout->addWidget(m_discussionsTableView, 1);
    auto *leftButtons = new QHBoxLayout;
    m_newDiscussionButton = FamilySearchSourceTables::button(
        "_FamilySearchDiscussionsView_NewDiscussionButton", "newDiscussionButton", left);
    m_deleteDiscussionButton = FamilySearchSourceTables::button(
        "_FamilySearchDiscussionsView_DeleteDiscussionButton", "deleteDiscussionButton", left);
    leftButtons->addWidget(m_newDiscussionButton);
    leftButtons->addStretch(1);
    leftButtons->addWidget(m_deleteDiscussionButton);
    leftLayout->addLayout(leftButtons);

    auto *right = new QWidget(splitter);
    auto *rightLayout = new QVBoxLayout(right);
    rightLayout->setContentsMargins(0, 0, 0, 0);
    m_commentsTableView = FamilySearchSourceTables::makeTable(&m_commentsModel, "commentsTableView", right);
    m_commentCells = new FamilySearchSourceTables::LazyCells(m_commentsTableView, &m_commentsModel);
    rightLayout->addWidget(m_commentsTableView, 1);
    m_commentResponseTextView = new QTextEdit(right);
    m_commentResponseTextView->setObjectName(QStringLiteral("commentResponseTextView"));
    // Pasted formatting is dropped on entry, so what the user sees is what toPlainText() later
    // hands to the controller.
    m_commentResponseTextView->setAcceptRichText(false);
    m_commentResponseTextView->setMaximumHeight(80);
    rightLayout->addWidget(m_commentResponseTextView);
    auto *rightButtons = new QHBoxLayout;
    m_deleteCommentButton = FamilySearchSourceTables::button(
        "_FamilySearchDiscussionsView_DeleteCommentButton", "deleteCommentButton", right);
    m_commentResponseButton = FamilySearchSourceTables::button(
        "_FamilySearchDiscussionsView_PostCommentButton", "commentResponseButton", right);
    rightButtons->addWidget(m_deleteCommentButton);
    rightButtons->addStretch(1);
    rightButtons->addWidget(m_commentResponseButton);
    rightLayout->addLayout(rightButtons);
    // QSplitter shares out its real width in the proportion of these numbers, so the comments get
    // about four sevenths of it.
    splitter->setSizes({300, 400});

    connect(m_newDiscussionButton, &QPushButton::clicked, this, &FamilySearchDiscussionsView::newDiscussion);
    connect(m_deleteDiscussionButton, &QPushButton::clicked, this,
        &FamilySearchDiscussionsView::deleteDiscussion);
    connect(m_deleteCommentButton, &QPushButton::clicked, this, &FamilySearchDiscussionsView::deleteComment);
    connect(m_commentResponseButton, &QPushButton::clicked, this,
        &FamilySearchDiscussionsView::postCommentResponse);
    // Turns the selected row into a discussion; no selection gives row -1 and, like a row beyond
    // the list, clears the choice. The pointer into the controller's list is needed only during
    // the call, because setSelectedDiscussion() copies the entry. Changes made while m_reloading
    // is set are skipped, since the code that set the flag takes care of the choice itself.
    connect(m_discussionsTableView->selectionModel(), &QItemSelectionModel::selectionChanged, this, [this] {
        if (m_reloading || !m_discussionsController)
            return;
        const QModelIndexList rows = m_discussionsTableView->selectionModel()->selectedRows();
        const int row = rows.isEmpty() ? -1 : rows.first().row();
        const QList<DiscussionFamilySearchEntry> &discussions = m_discussionsController->discussions();
        setSelectedDiscussion(row >= 0 && row < discussions.size() ? &discussions.at(row) : nullptr);
    });
    // Rows are looked up in the copy held in m_selectedDiscussion, the same list reloadComments()
    // filled the table from, and not in the controller's list, which may have moved on since.
    connect(m_commentsTableView->selectionModel(), &QItemSelectionModel::selectionChanged, this, [this] {
        if (m_reloading)
            return;
        const QModelIndexList rows = m_commentsTableView->selectionModel()->selectedRows();
        const int row = rows.isEmpty() ? -1 : rows.first().row();
        const bool inside =
            m_selectedDiscussion && row >= 0 && row < m_selectedDiscussion->commentEntries.size();
        setSelectedComment(inside ? &m_selectedDiscussion->commentEntries.at(row) : nullptr);
    });

    // The controller comes after all widgets, because its reports show, hide and fill them.
    // Clearing the choice puts the buttons and the reply field into their starting state, and
    // start() is last so that this cannot undo a choice made by a report.
    m_discussionsController =
        new FamilySearchDiscussionsController(personFamilySearchID, coordinator, this, this);
    setSelectedDiscussion(nullptr);
    m_discussionsController->start();
}

// The delegate is taken away before stop(), so that nothing stop() sets off can call back into a
// view that is being destroyed.
FamilySearchDiscussionsView::~FamilySearchDiscussionsView()
{
    if (m_discussionsController) {
        m_discussionsController->setDelegate(nullptr);
        m_discussionsController->stop();
    }
}

// Acts only when the state differs from the last one handled. Two reports of Loaded in a row
// therefore fill the tables once; a second filling needs another state, such as Loading, in
// between. m_handledStateChanges counts the changes acted on, not the reports.
void FamilySearchDiscussionsView::familySearchDiscussionsControllerDidChangeState(
    FamilySearchDiscussionsController *controller)
{
    const int state = controller->state();
    if (state == m_lastKnownDiscussionsControllerState)
        return;
    m_lastKnownDiscussionsControllerState = state;
    ++m_handledStateChanges;
    switch (state) {
    case FamilySearchDiscussionsController::Loading:
        m_tablesContainerView->hide();
        m_progressIndicator->show();
        break;
    case FamilySearchDiscussionsController::Loaded: {
        // The identifier has to be saved before the choice is reset below; it is what finds the
        // same discussion again in the newly read list, where the row may be another.
        const QString rememberedID = m_selectedDiscussion ? m_selectedDiscussion->familySearchID : QString();
        // Without the flag, clearing and refilling the table would run the selection handlers in
        // the middle of the change, with rows that no longer match the lists.
        m_reloading = true;
        m_selectedDiscussion.reset();
        m_selectedComment.reset();
        m_discussionsTableView->clearSelection();
        m_commentsTableView->clearSelection();
        // A copy, which the two functions below capture too. Heights and cells asked for later
        // thus still come from the list whose size was given to reload(), even if the controller
        // has replaced its own.
        const QList<DiscussionFamilySearchEntry> discussions = controller->discussions();
        m_discussionCells->reload(
            int(discussions.size()),
            [this, discussions](int row) {
                return FamilySearchDiscussionsViewDiscussionCell::requiredHeightForDiscission(
                    discussions.at(row), m_discussionsTableView->columnWidth(0), this);
            },
            [this, discussions](int row) -> QWidget * {
                return new FamilySearchDiscussionsViewDiscussionCell(discussions.at(row), this);
            });
        m_reloading = false;
        // With the choice already reset, this empties the comments table. It stands after the flag
        // is lowered because reloadComments() raises and lowers the same flag itself.
        reloadComments();
        m_tablesContainerView->show();
        // The lists fade in over what the spinner showed, where the user wants animations.
        if (GUIAnimations::animateGUIElements()) {
            auto *fade = new QGraphicsOpacityEffect(m_tablesContainerView);
            fade->setOpacity(0);
            m_tablesContainerView->setGraphicsEffect(fade);
            // No start value is set, so the animation begins at the effect's current opacity, the
            // 0 set above. It is a child of the effect, and setGraphicsEffect() deletes the effect
            // it replaces, so a new load during a fade ends the old animation as well.
            auto *animation = new QPropertyAnimation(fade, "opacity", fade);
            animation->setDuration(200);
            animation->setEndValue(1.0);
            // Once the fade is over the effect is removed, so the tables are no longer painted
            // through it.
            connect(animation, &QPropertyAnimation::finished, m_tablesContainerView,
                [container = m_tablesContainerView] {
                    if (container)
                        container->setGraphicsEffect(nullptr);
                });
            animation->start();
        }
        m_progressIndicator->hide();
        m_discussionsTableView->setEmptyListInformativeString(
            discussions.isEmpty() ? text("_FamilySearchDiscussionsView_NoDiscussionsMessage") : QString());
        m_discussionsTableView->reloadData();
        const DiscussionFamilySearchEntry *reselected = nullptr;
        // Picks the discussion to show after a reload. If "D2" was chosen and is still there, it
        // stays chosen; if it is gone, the first discussion takes its place, or none if the list
        // is empty. On the first load nothing was chosen, and nothing gets chosen here.
        if (!rememberedID.isEmpty()) {
            reselected = controller->discussionWithFamilySearchID(rememberedID);
            if (!reselected && !discussions.isEmpty())
                reselected = &controller->discussions().first();
        }
        setSelectedDiscussion(reselected);
        if (reselected) {
            // The row is the distance from the start of the controller's list, so the pointer must
            // lead into that very list: its third element gives row 2, while a pointer to a copied
            // entry would give a meaningless number.
            const int row = int(std::distance(controller->discussions().data(), reselected));
            // setSelectedDiscussion() has already run for this entry; the flag keeps selectRow()
            // from running it a second time through the selection handler.
            m_reloading = true;
            m_discussionsTableView->selectRow(row);
            m_reloading = false;
            m_discussionCells->updateSelectionStyles();
        }
        break;
    }
    case FamilySearchDiscussionsController::Failed: {
        // Copied before the delegate is told, since the delegate may react by closing whatever
        // holds this view. The error is presented without a window for the same reason: in the
        // sheet, this view's window is about to close.
        const Message error = controller->error();
        if (m_discussionsViewDelegate)
            m_discussionsViewDelegate->familySearchDiscussionsViewFailedAndNeedsToBeHidden(this);
        if (m_familySearchCoordinator)
            m_familySearchCoordinator->presentErrorSheetForError(error, nullptr, nullptr);
        break;
    }
    default:
        break;
    }
}

void FamilySearchDiscussionsView::familySearchDiscussionsControllerDidPostComment(
    FamilySearchDiscussionsController *, const QString &)
{
    // The service took the comment: only now does it leave the field, unless the user typed on.
    if (m_commentResponseTextView && m_commentResponseTextView->toPlainText() == m_postedText)
        m_commentResponseTextView->clear();
    // Has to follow the comparison above, which needs the posted text. An empty m_postedText also
    // means that no comment is on its way, so the button comes back with the next call.
    m_postedText.clear();
    updatePostButton();
}

// The reply field is left alone, so the user's text is still there for another try. Clearing
// m_postedText is what allows that try, as updatePostButton() keeps the button off while it holds
// text.
void FamilySearchDiscussionsView::familySearchDiscussionsControllerChangeFailed(
    FamilySearchDiscussionsController *, const Message &error)
{
    m_postedText.clear();
    updatePostButton();
    if (m_familySearchCoordinator)
        m_familySearchCoordinator->presentErrorSheetForError(error, nullptr, window());
}

// Fills the right table from the comments of m_selectedDiscussion, or empties it if none is
// chosen. It ends with m_reloading lowered whatever its value was before, so calling it between
// raising and lowering the flag elsewhere would end that protection too early.
void FamilySearchDiscussionsView::reloadComments()
{
    m_reloading = true;
    m_commentsTableView->clearSelection();
    const QList<DiscussionCommentFamilySearchEntry> comments = m_selectedDiscussion
        ? m_selectedDiscussion->commentEntries
        : QList<DiscussionCommentFamilySearchEntry>();
    m_commentCells->reload(
        int(comments.size()),
        [this, comments](int row) {
            return FamilySearchDiscussionsViewCommentsCell::requiredHeightForDiscissionComment(
                comments.at(row), m_commentsTableView->columnWidth(0), this);
        },
        [this, comments](int row) -> QWidget * {
            return new FamilySearchDiscussionsViewCommentsCell(comments.at(row), this);
        });
    m_reloading = false;
}

// The single place where a new choice takes effect; null means none. The entry is copied, so the
// choice outlives a change of the controller's list. m_selectedDiscussion must be set first, as
// the comments, the buttons and the texts for an empty table below all derive from it.
void FamilySearchDiscussionsView::setSelectedDiscussion(const DiscussionFamilySearchEntry *discussion)
{
    if (discussion)
        m_selectedDiscussion = *discussion;
    else
        m_selectedDiscussion.reset();
    reloadComments();
    // The chosen comment belonged to the discussion shown before, so it is dropped here. The
    // comments table's own handler does not do it, being silenced during reloadComments().
    setSelectedComment(nullptr);
    const bool chosen = m_selectedDiscussion.has_value();
    // Only typing is switched on or off. A draft stays in the field when another discussion is
    // chosen, and posting sends it to the one chosen at that moment.
    m_commentResponseTextView->setReadOnly(!chosen);
    m_deleteDiscussionButton->setEnabled(chosen && m_discussionsController
        && m_discussionsController->canDeleteDiscussion(*m_selectedDiscussion));
    // The message about missing comments appears only for a chosen discussion without any; with
    // nothing chosen the table stays blank.
    m_commentsTableView->setEmptyListInformativeString(
        chosen ? text("_FamilySearchDiscussionsView_NoCommentsMessage") : QString());
    m_commentsTableView->reloadData();
    updatePostButton();
}

// Keeps a copy of the comment, or none for null. Whether it may be deleted depends on the
// discussion too, so m_selectedDiscussion has to be up to date before this is called.
void FamilySearchDiscussionsView::setSelectedComment(const DiscussionCommentFamilySearchEntry *comment)
{
    if (comment)
        m_selectedComment = *comment;
    else
        m_selectedComment.reset();
    m_deleteCommentButton->setEnabled(m_selectedComment && m_selectedDiscussion && m_discussionsController
        && m_discussionsController->canDeleteComment(*m_selectedComment, *m_selectedDiscussion));
}

// Posting needs a chosen discussion and no comment on its way. While m_postedText holds "Thanks",
// the button is off until the controller reports success or failure. An empty reply field does not
// switch it off; postCommentResponse() answers that with a beep.
void FamilySearchDiscussionsView::updatePostButton()
{
    m_commentResponseButton->setEnabled(m_selectedDiscussion.has_value() && m_postedText.isEmpty());
}

void FamilySearchDiscussionsView::postCommentResponse()
{
    const QString comment = m_commentResponseTextView->toPlainText();
    // Trimming serves only this test: "  Hello " is sent with its spaces, whereas a text of
    // nothing but spaces is refused.
    if (comment.trimmed().isEmpty() || !m_selectedDiscussion || !m_discussionsController
        || m_discussionsController->isPostingComment()) {
        QApplication::beep();
        return;
    }
    // Remembered before the controller is called, so that its report finds it. It must be the
    // field's exact text, because the field is cleared on success only if it still equals this:
    // "Hello" posted and then extended to "Hello again" stays.
    m_postedText = comment;
    updatePostButton();
    m_discussionsController->postComment(comment, m_selectedDiscussion->familySearchID);
}

// Asks in an alert attached to the button and runs the deletion only for the button with tag 0.
// Cancel has tag 1 and leaves everything as it was. The function returns before the user has
// answered, so the deletion must carry all it needs by value.
void FamilySearchDiscussionsView::askToDelete(QPushButton *sender, const char *name, const char *headline,
    const char *body, std::function<void()> deletion)
{
    auto *alert = new AlertBoxWidget(300);
    alert->setObjectName(QLatin1String(name));
    alert->setAlertTextHeadline(text(headline));
    alert->setAlertTextString(text(body));
    alert->addButtonWithTitle(L("CoreCommon", "_Common_DeleteButton"), 0);
    alert->addButtonWithTitle(L("CoreCommon", "_Common_CancelButton"), 1);
    alert->setCommitTargetAndAction(this, [deletion](BaseFloatingWidget *widget) {
        if (static_cast<AlertBoxWidget *>(widget)->lastButtonClickedTag() == 0)
            deletion();
    });
    alert->showAttachedToView(sender, QSizeF(), BaseFloatingWidget::MinYEdge);
}

void FamilySearchDiscussionsView::deleteDiscussion()
{
    if (!m_selectedDiscussion)
        return;
    // The copy fixes which discussion the question is about. A reload while the alert is open may
    // change m_selectedDiscussion, and the answer would then hit another one. The controller is
    // checked at the time of the answer, as it may be gone by then.
    const DiscussionFamilySearchEntry discussion = *m_selectedDiscussion;
    askToDelete(m_deleteDiscussionButton, "FamilySearchDeleteDiscussionQuestion",
        "_FamilySearchDiscussionsView_DeleteDiscussionsHeadline",
        "_FamilySearchDiscussionsView_DeleteDiscussionsText", [this, discussion] {
            if (m_discussionsController)
                m_discussionsController->deleteDiscussion(discussion);
        });
}

void FamilySearchDiscussionsView::deleteComment()
{
    if (!m_selectedDiscussion || !m_selectedComment)
        return;
    // Both are copied for the same reason as in deleteDiscussion(); the controller takes the
    // comment together with the discussion it belongs to.
    const DiscussionFamilySearchEntry discussion = *m_selectedDiscussion;
    const DiscussionCommentFamilySearchEntry comment = *m_selectedComment;
    askToDelete(m_deleteCommentButton, "FamilySearchDeleteCommentQuestion",
        "_FamilySearchDiscussionsView_DeleteCommentHeadline",
        "_FamilySearchDiscussionsView_DeleteCommentText", [this, discussion, comment] {
            if (m_discussionsController)
                m_discussionsController->deleteComment(comment, discussion);
        });
}

void FamilySearchDiscussionsView::newDiscussion()
{
    if (!m_discussionsController)
        return;
    auto *sheet = new FamilySearchDiscussionCreateViewSheet(m_discussionsController);
    sheet->openAsSheetModalForWindow(window());
}

// MARK: The sheet

FamilySearchDiscussionsViewSheet::FamilySearchDiscussionsViewSheet(
    const QString &personFamilySearchID, FamilySearchCoordinator *coordinator)
    : m_personFamilySearchID(personFamilySearchID)
    , m_familySearchCoordinator(coordinator)
{
    setObjectName(QStringLiteral("FamilySearchDiscussionsViewSheet"));
    // Called from this constructor, with the person and the coordinator already stored, because
    // the content view needs both. During a base class constructor, virtual calls would not yet
    // reach the overrides below.
    init();
}

// The view can still exist at this point; without this it would keep a pointer to a destroyed
// sheet as its delegate.
FamilySearchDiscussionsViewSheet::~FamilySearchDiscussionsViewSheet()
{
    if (m_discussionView)
        m_discussionView->setDiscussionsViewDelegate(nullptr);
}

void FamilySearchDiscussionsViewSheet::openAsSheetModalForWindow(QWidget *window)
{
    // The base call still works with this object, so release() may only follow it. Whoever opens
    // the sheet keeps no hold on it afterwards.
    BaseFamilySearchSheet::openAsSheetModalForWindow(window);
    release();
}

QString FamilySearchDiscussionsViewSheet::titleForHeader() const
{
    return text("_FamilySearchDiscussionsViewSheet_Title");
}

QWidget *FamilySearchDiscussionsViewSheet::manuallyCreateContentView()
{
    return FamilySearchSourceSheets::makeContent(
        "FamilySearchDiscussionsViewSheetContent", QSize(760, 520), "discussionViewContainerView",
        L("InlineHelp", "_FamilySearchDiscussionsViewSheet_HelpString"),
        [this](QWidget *container) {
            // Creating the view already starts the reading of the discussions; there is no
            // separate call for it.
            m_discussionView =
                new FamilySearchDiscussionsView(container, m_personFamilySearchID, m_familySearchCoordinator);
            m_discussionView->setDiscussionsViewDelegate(this);
            return m_discussionView.data();
        },
        this, [this] { close(this); });
}

void FamilySearchDiscussionsViewSheet::sheetDidAppear()
{
    BrelinStats::sharedStats()->incrementCounterForStatsKey(
        QStringLiteral("FamilySearchDiscussionsViewSheet"));
}

// The timer is bound to the sheet, so nothing runs if the sheet is destroyed before the event loop
// gets to it.
void FamilySearchDiscussionsViewSheet::familySearchDiscussionsViewFailedAndNeedsToBeHidden(
    FamilySearchDiscussionsView *)
{
    // After the report has returned: closing may take the view with it.
    QTimer::singleShot(0, this, [this] { close(this); });
}

// MARK: A new discussion

FamilySearchDiscussionCreateView::FamilySearchDiscussionCreateView(
    QWidget *superview, FamilySearchDiscussionsController *controller)
    : QWidget(superview)
    , m_discussionsController(controller)
{
    setObjectName(QStringLiteral("FamilySearchDiscussionCreateView"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    m_progressIndicator = new QProgressBar(this);
    m_progressIndicator->setObjectName(QStringLiteral("progressIndicator"));
    m_progressIndicator->setRange(0, 0);
    m_progressIndicator->hide();
    layout->addWidget(m_progressIndicator);
    m_containerView = new QWidget(this);
    m_containerView->setObjectName(QStringLiteral("containerView"));
    auto *form = new QVBoxLayout(m_containerView);
    form->setContentsMargins(0, 0, 0, 0);
    form->addWidget(new QLabel(text("_FamilySearchDiscussionCreateView_TitleLabel"), m_containerView));
    m_titleTextField = new QLineEdit(m_containerView);
    m_titleTextField->setObjectName(QStringLiteral("titleTextField"));
    form->addWidget(m_titleTextField);
    form->addWidget(new QLabel(text("_FamilySearchDiscussionCreateView_DetailsLabel"), m_containerView));
    m_detailsTextView = new QTextEdit(m_containerView);
    m_detailsTextView->setObjectName(QStringLiteral("detailsTextView"));
    m_detailsTextView->setAcceptRichText(false);
    form->addWidget(m_detailsTextView, 1);
    layout->addWidget(m_containerView, 1);
}

// Returns whether the form was handed to the controller, which the sheet uses to block its button.
// Unlike a reply, title and details are sent trimmed: "  Parents " becomes "Parents". If either is
// blank, or the controller is gone, it beeps, returns false and leaves the form open.
bool FamilySearchDiscussionCreateView::postDiscussion()
{
    const QString title = m_titleTextField->text().trimmed();
    const QString details = m_detailsTextView->toPlainText().trimmed();
    if (title.isEmpty() || details.isEmpty() || !m_discussionsController) {
        QApplication::beep();
        return false;
    }
    // This view passes itself as the receiver of the result. The form stays hidden behind the busy
    // indicator until one of the two calls below arrives.
    m_discussionsController->createDiscussionWithTitle(title, details, this);
    m_progressIndicator->show();
    m_containerView->hide();
    return true;
}

void FamilySearchDiscussionCreateView::familySearchDiscussionController(
    FamilySearchDiscussionsController *, const QString &didCreateDiscussion)
{
    // The form is not shown again after a success, so the same text cannot be posted twice; what
    // follows is up to the delegate, here the sheet, which closes.
    m_progressIndicator->hide();
    if (m_delegate)
        m_delegate->discussionView(this, didCreateDiscussion);
}

void FamilySearchDiscussionCreateView::familySearchDiscussionControllerFailedToCreateDiscussion(
    FamilySearchDiscussionsController *, const Message &error)
{
    // The form comes back with what the user wrote, for another try or a change.
    m_progressIndicator->hide();
    m_containerView->show();
    if (m_delegate)
        m_delegate->discussionViewFailed(this, error);
}

FamilySearchDiscussionCreateViewSheet::FamilySearchDiscussionCreateViewSheet(
    FamilySearchDiscussionsController *controller)
    : m_discussionsController(controller)
{
    setObjectName(QStringLiteral("FamilySearchDiscussionCreateViewSheet"));
    // Comes after the controller is stored, since the content view hands it on to the form.
    init();
}

void FamilySearchDiscussionCreateViewSheet::openAsSheetModalForWindow(QWidget *window)
{
    BaseFamilySearchSheet::openAsSheetModalForWindow(window);
    release();
}

QString FamilySearchDiscussionCreateViewSheet::titleForHeader() const
{
    return text("_FamilySearchDiscussionCreateViewSheet_Title");
}

QWidget *FamilySearchDiscussionCreateViewSheet::manuallyCreateContentView()
{
    auto *content = new QWidget;
    content->setObjectName(QStringLiteral("FamilySearchDiscussionCreateViewSheetContent"));
    content->resize(420, 340);
    auto *layout = new QVBoxLayout(content);
    auto *container = new QWidget(content);
    container->setObjectName(QStringLiteral("containerView"));
    auto *inner = new QVBoxLayout(container);
    inner->setContentsMargins(0, 0, 0, 0);
    m_discussionCreateView = new FamilySearchDiscussionCreateView(container, m_discussionsController);
    // Set before the user can post, so that the result of a post finds its way to this sheet.
    m_discussionCreateView->setDelegate(this);
    inner->addWidget(m_discussionCreateView);
    layout->addWidget(container, 1);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    auto *cancel = new QPushButton(L("CoreCommon", "_Common_CancelButton"), content);
    cancel->setObjectName(QStringLiteral("cancelButton"));
    buttons->addWidget(cancel);
    m_postButton = FamilySearchSourceTables::button(
        "_FamilySearchDiscussionCreateViewSheet_PostButton", "postButton", content);
    m_postButton->setDefault(true);
    buttons->addWidget(m_postButton);
    layout->addLayout(buttons);
    connect(cancel, &QPushButton::clicked, this, [this] { close(this); });
    connect(
        m_postButton, &QPushButton::clicked, this, &FamilySearchDiscussionCreateViewSheet::postDiscussion);
    return content;
}

// The button goes off only when the form was really sent, which prevents a second post during the
// first. A refused form leaves it on, and discussionViewFailed() switches it on again after an
// error.
void FamilySearchDiscussionCreateViewSheet::postDiscussion()
{
    if (m_discussionCreateView && m_discussionCreateView->postDiscussion())
        m_postButton->setEnabled(false);
}

void FamilySearchDiscussionCreateViewSheet::sheetDidAppear()
{
    BrelinStats::sharedStats()->incrementCounterForStatsKey(
        QStringLiteral("FamilySearchDiscussionCreateViewSheet"));
}

void FamilySearchDiscussionCreateViewSheet::discussionView(
    FamilySearchDiscussionCreateView *, const QString &)
{
    // Delayed because the form is still in the middle of the call that reports here, and closing
    // the sheet may destroy it.
    QTimer::singleShot(0, this, [this] { close(this); });
}

void FamilySearchDiscussionCreateViewSheet::discussionViewFailed(
    FamilySearchDiscussionCreateView *, const Message &error)
{
    // The sheet stays open with the error presented over its content. The controller is checked
    // again, as it may have gone while the request was under way; the button comes back either
    // way.
    if (m_discussionsController && m_discussionsController->familySearchCoordinator())
        m_discussionsController->familySearchCoordinator()->presentErrorSheetForError(
            error, nullptr, contentView());
    if (m_postButton)
        m_postButton->setEnabled(true);
}
