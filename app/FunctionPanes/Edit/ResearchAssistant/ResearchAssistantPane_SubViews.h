/*
 * Declares the parts of the research assistant's pane: the current question, the list of
 * questions, and the interactive tree with the question's record. The parts are sub view
 * controllers that override the same hooks for building their content and for being added to or
 * removed from the container. The list also acts as the data source and menu delegate of its
 * table, and the context part as the delegate of its tree. In these two the controller base is
 * named first, because Qt's moc needs the QObject side to lead. Widgets are held in QPointer
 * members, so the accessors return null once a widget is destroyed.
 */
#pragma once

#include "app/Controls/AquaSelectionContextualMenuDelegate.h"
#include "app/Controls/TableViewDataSource.h"
#include "app/MainWindow/BaseFunctionPaneContainerSubViewController.h"

#include "KinweaveCore/InteractiveTree/InteractiveTreeViewDelegate.h"
#include "KinweaveCore/Research/ResearchAssistant.h"

#include <QPointer>
#include <QPushButton>
#include <QWidget>

class AquaSelectionContextualTableView;
class InteractiveTreeView;
class ResearchAssistantPane;
class ResearchAssistantQuestionView;
// Declared ahead because ResearchAssistantNoMoreQuestionsView refers to the question part before
// that class is defined.
class ResearchAssistantPane_Question;

// The white ground under the question.
class ResearchAssistantPane_Question_BackgroundView : public QWidget
{
    Q_OBJECT
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent *event) override;
};

// Shown in place of the question when the batch is empty; restricted to a person it offers to ask
// about everybody again.
class ResearchAssistantNoMoreQuestionsView : public QWidget
{
    Q_OBJECT
public:
    ResearchAssistantNoMoreQuestionsView(
        const QRect &frame, ResearchAssistantPane_Question *questionSubView, QWidget *parent = nullptr);
    QString message() const;
    QPushButton *useAllObjectsButton() const { return m_useAllObjectsButton; }
    void useAllObjects();

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    ResearchAssistantPane *pane() const;
    // A guarded back reference: it turns null when the question part is destroyed first, so it has
    // to be tested before each use.
    QPointer<ResearchAssistantPane_Question> m_questionSubView;
    QPointer<QPushButton> m_useAllObjectsButton;
};

// The part with the current question.
class ResearchAssistantPane_Question : public BaseFunctionPaneContainerSubViewController
{
    Q_OBJECT
public:
    explicit ResearchAssistantPane_Question(FunctionPaneContainerView *functionPaneContainerView);
    ~ResearchAssistantPane_Question() override;

    ResearchAssistantPane *pane() const;
    // Null until a question view has been stored, and null again after that widget is destroyed.
    ResearchAssistantQuestionView *questionView() const { return m_questionView; }
    ResearchAssistantNoMoreQuestionsView *noMoreQuestionsView() const { return m_noMoreQuestionsView; }
    // ResearchAssistantQuestionView calls this after an answer is recorded or a record is ignored.
    // The calling view can be replaced during the call, so a caller must not touch its own members
    // afterwards.
    void nextQuestion();
    void makeSuitableControlFirstResponder();
    void updateQuestionView();

    QString nibName() const override { return QStringLiteral("ResearchAssistantPane_Question"); }
    bool manuallyCreateContentView() override;
    QString subViewDisplayName() const override;
    bool showHeaderTab() const override { return false; }
    int backgroundMode() const override { return 0; }
    void subViewDidAddToContainerView() override;
    void subViewWillBeRemoved() override;

private:
    QPointer<ResearchAssistantPane_Question_BackgroundView> m_backgroundView;
    QPointer<ResearchAssistantQuestionView> m_questionView;
    QPointer<ResearchAssistantNoMoreQuestionsView> m_noMoreQuestionsView;
    // The handle identifies one single connection, so it can be cut without touching other
    // connections between the same objects.
    QMetaObject::Connection m_observation;
};

// The list of the answered questions (grey, first) and the current batch.
class ResearchAssistantPane_QuestionList : public BaseFunctionPaneContainerSubViewController,
                                           public TableViewDataSource,
                                           public AquaSelectionContextualMenuDelegate
{
    Q_OBJECT
public:
    explicit ResearchAssistantPane_QuestionList(FunctionPaneContainerView *functionPaneContainerView);
    ~ResearchAssistantPane_QuestionList() override;

    ResearchAssistantPane *pane() const;
    AquaSelectionContextualTableView *tableView() const { return m_tableView; }
    ResearchAssistantQuestionPointer questionForRow(int row) const;
    // The result is a qint64 while questionForRow() takes an int, so a row found here has to be
    // narrowed before it is passed back.
    qint64 rowForQuestion(const ResearchAssistantQuestionPointer &question) const;
    void reload();
    // This and ignoreThisQuestion() take the question itself and not a row, so a list that has
    // changed since the menu was opened cannot shift the action to a neighbouring row.
    void ignoreObjectForAllQuestion(const ResearchAssistantQuestionPointer &question);
    void ignoreThisQuestion(const ResearchAssistantQuestionPointer &question);

    QString nibName() const override { return QStringLiteral("ResearchAssistantPane_QuestionList"); }
    bool manuallyCreateContentView() override;
    QString subViewDisplayName() const override;
    int backgroundMode() const override { return 0; }
    void subViewDidAddToContainerView() override;
    void subViewWillBeRemoved() override;

    int numberOfRowsInTableView() const override;
    // A cell is addressed by the column's string and the row index, so the column strings must
    // match those the table was set up with.
    QVariant tableViewObjectValue(const QString &column, int row) const override;
    bool tableViewIsCellTextActive(const QString &column, int row) const override;
    // The optional keeps two cases apart: no value at all, and a list that happens to be empty.
    std::optional<QVariantList> selectedObjectsForContextualMenu() override;
    QMenu *menuForSelectedObjects(const QVariantList &objects) override;

private:
    void selectCurrentQuestion();
    void selectionDidChange();

    QPointer<AquaSelectionContextualTableView> m_tableView;
    QPointer<TableViewDataSourceModel> m_model;
    // A list here, where the other two parts keep one handle; each entry has to be disconnected
    // separately.
    QList<QMetaObject::Connection> m_observations;
    bool m_selecting = false;
};

// Draws the assistant's picture while the tree has nothing to show.
class ResearchAssistantPane_ContextPlaceholder : public QWidget
{
    Q_OBJECT
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent *event) override;
};

// The record of the current question in the interactive tree; a click on a person there restricts
// the questions to that person.
class ResearchAssistantPane_Context : public BaseFunctionPaneContainerSubViewController,
                                      public InteractiveTreeViewDelegate
{
    Q_OBJECT
public:
    explicit ResearchAssistantPane_Context(FunctionPaneContainerView *functionPaneContainerView);
    ~ResearchAssistantPane_Context() override;

    ResearchAssistantPane *pane() const;
    InteractiveTreeView *interactiveTreeView() const { return m_interactiveTreeView; }
    ResearchAssistantPane_ContextPlaceholder *placeholderView() const { return m_placeholderView; }
    void updateContextView();

    QString nibName() const override { return QStringLiteral("ResearchAssistantPane_Context"); }
    bool manuallyCreateContentView() override;
    QString subViewDisplayName() const override;
    bool showHeaderTab() const override { return false; }
    int backgroundMode() const override { return 10; }
    void subViewDidAddToContainerView() override;
    void subViewWillBeRemoved() override;
    // Of the three parts this is the one that overrides teardown() in addition to the removal
    // hook.
    void teardown() override;

    void interactiveTreeViewDidClickOnInfo(InteractiveTreeView *view, InteractiveTreeViewBaseInfo *info,
        int clickCount, const QPointF &pointInView) override;
    void interactiveTreeViewDidRebuild(InteractiveTreeView *view, bool rootObjectHasChanged) override;

private:
    void releaseTree();

    // The tree and the placeholder are tracked separately, so either can be null while the other
    // still exists.
    QPointer<InteractiveTreeView> m_interactiveTreeView;
    QPointer<ResearchAssistantPane_ContextPlaceholder> m_placeholderView;
    QMetaObject::Connection m_observation;
};
