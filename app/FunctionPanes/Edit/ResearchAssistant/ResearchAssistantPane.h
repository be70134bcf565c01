/*
 * Declares the controller that holds the question state its sub-views share: the current batch,
 * the question being asked and the restriction to certain objects. The sub-views keep no copy of
 * the lists; they read them through the getters and listen to the three signals. User input comes
 * back through setCurrentQuestion(), or through setObjectsToAskQuestions() followed by
 * nextQuestion(). The remaining overrides fit the pane into its container: layout with two
 * splitters, button bar, Touch Bar and options.
 */
#pragma once

#include "app/MainWindow/BaseOptionsFunctionPaneController.h"

#include "KinweaveCore/Research/ResearchAssistant.h"

#include <QPointer>

class BaseFloatingWidget;
class BaseObject;
class ButtonBarButton;
class PersonSelectionWidget;
class ResearchAssistantPane_Question;
class TouchBar;

namespace ResearchAssistantPaneKeys {
// The table in which the sub-views' text() helper looks up its keys, so a key used there has to
// exist in this table.
inline constexpr char TextTable[] = "ResearchAssistantPane";
inline constexpr char QuestionSubViewName[] = "ResearchAssistantPane_Question";
inline constexpr char QuestionListSubViewName[] = "ResearchAssistantPane_QuestionList";
inline constexpr char ContextSubViewName[] = "ResearchAssistantPane_Context";
inline constexpr char QuestionListSplitter[] = "questionListSplitter";
inline constexpr char ContextSplitter[] = "contextSplitter";
inline constexpr char DisabledQuestionKindsKey[] = "disabledQuestionClassNames";
inline constexpr char TouchBarAnswerButtonPrefix[] = "answerButton";
inline constexpr int batchSize = 50;
} // namespace ResearchAssistantPaneKeys

// The research assistant: one open question about the database at a time, with the batch and the
// questions answered before in a list beside it and the record in a family tree below it. The
// user may restrict the questions to one person, ignore records or questions, and switch kinds of
// questions off in the options.
class ResearchAssistantPane : public BaseOptionsFunctionPaneController
{
    Q_OBJECT
public:
    explicit ResearchAssistantPane(const FunctionPaneDescription &description);
    ~ResearchAssistantPane() override;

    static QString displayNameWithDescription(const FunctionPaneDescription &description);
    static QImage displayIconWithDescription(const FunctionPaneDescription &description);
    static bool displayLoadingScreenPriorToOpen() { return true; }

    ResearchAssistant *researchAssistant() const { return m_researchAssistant; }
    // Hands out the live list by reference, while previouslyAnsweredQuestions() returns a list by
    // value. Don't hold on to the reference across a call that may replace the batch, such as
    // nextQuestion().
    const ResearchAssistantQuestionList &currentQuestions() const { return m_currentQuestions; }
    ResearchAssistantQuestionPointer currentQuestion() const { return m_currentQuestion; }
    void setCurrentQuestion(const ResearchAssistantQuestionPointer &question);
    ResearchAssistantQuestionList previouslyAnsweredQuestions() const;
    QList<BaseObject *> objectsToAskQuestions() const { return m_objectsToAskQuestions; }
    // Only stores the list: no signal is sent and the current batch stays as it is. Callers
    // therefore follow it with nextQuestion(), and an empty list lifts the restriction.
    void setObjectsToAskQuestions(const QList<BaseObject *> &objects) { m_objectsToAskQuestions = objects; }

    // A new batch from its first question.
    void nextQuestion();
    void resetAllQuestions();
    void resetAllLaterQuestions();
    void setEnabledQuestionClassesInResearchAssistant();
    QStringList disabledQuestionClassNames();

    ButtonBarButton *selectPersonButton() const { return m_selectPersonButton; }
    PersonSelectionWidget *personSelectionWidget() const { return m_personSelectionWidget; }
    void selectPerson(QWidget *sender);
    void selectPersonDidEnd(BaseFloatingWidget *widget);
    ResearchAssistantPane_Question *questionSubView() const;

    // Touch Bar: one button per answer button of the current question.
    QObject *touchBar() const override;
    bool touchBarMakeItemForIdentifier(TouchBar *bar, const QString &identifier);
    void updateTouchBar();
    void answerButtonInTouchBarClicked(int tag);

    // BaseFunctionPaneController.
    bool manuallyCreateContentView() override;
    QString nibName() const override;
    int pathPaneBackgroundMode() const override { return 0; }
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
    QString subViewControllerNameToAttachBottomButtonBarTo() const override;
    void populateBottomButtonBar(ButtonBar *bar) override;
    void pathPaneContainerControllerDidFinishAddingPane() override;
    void didEndOrderInPaneAnimation() override;
    void teardown() override;

    // Options.
    QString optionsNibName() const override;
    OptionsPresenter *createOptionsPresenter(BaseOptionsController *controller) override;
    void optionsDidChangeForOptionsController(BaseOptionsController *controller) override;

    // The splitters' positions for a bounds (also what the layout uses).
    qint64 questionListSplitterPosition(const QRectF &bounds) const;
    qint64 contextSplitterPosition(const QRectF &bounds) const;

signals:
    // Makes the question view rebuild, the list move its selection and the context tree change its
    // root.
    void currentQuestionChanged();
    // The list shows answered questions and the batch in one table, so this signal and
    // previouslyAnsweredQuestionsChanged() both make it reload completely.
    void currentQuestionsChanged();
    void previouslyAnsweredQuestionsChanged();

private:
    qint64 splitterOffset(const char *identifier) const;

    // Reads as null once the assistant has been deleted, so researchAssistant() can return null.
    QPointer<ResearchAssistant> m_researchAssistant;
    ResearchAssistantQuestionList m_currentQuestions;
    // Null when there is nothing to ask; the sub-views then show the no-more-questions message and
    // the context placeholder.
    ResearchAssistantQuestionPointer m_currentQuestion;
    // Empty means no restriction. When it isn't empty, the no-more-questions view adds a button
    // that clears it.
    QList<BaseObject *> m_objectsToAskQuestions;
    QPointer<ButtonBarButton> m_selectPersonButton;
    QPointer<PersonSelectionWidget> m_personSelectionWidget;
    // Mutable so that const methods such as touchBar() can set it.
    mutable QPointer<TouchBar> m_touchBar;
};
