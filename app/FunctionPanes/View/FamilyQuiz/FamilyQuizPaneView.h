#pragma once

#include "app/Controls/BaseCALayerNSView.h"
#include "app/FunctionPanes/View/FamilyQuiz/FamilyQuizPaneQuestionLayer.h"

#include <QList>
#include <QPointer>
#include <QPushButton>
#include <QTimer>

#include "app/Controls/ErrorBadgeLayer.h"
class FamilyQuizPane;
#include "KinweaveCore/Drawing/TextLayer.h"

// The quiz's stage: one card at a time swings in on its rope, is answered and flies out while the
// next comes; the score line at the top counts the right answers and pulses when it changes. The
// score is kept in the pane's description, so Back and Forward come back to it.
class FamilyQuizPaneView : public BaseCALayerNSView, public FamilyQuizPaneQuestionLayerDelegate
{
    Q_OBJECT
public:
    explicit FamilyQuizPaneView(FamilyQuizPane *pane, QWidget *parent = nullptr);
    ~FamilyQuizPaneView() override;

    // The right share as a whole percentage (halves away from zero); 0 without answers.
    static int percentage(int correctAnswers, int totalAnswers);

    void start();
    void showNextQuestion() { showNextQuestionWithDelay(3.0f); }
    void showNextQuestionWithDelay(float seconds);
    void animateNextQuestionView();
    void orderOutQuestionLayer(FamilyQuizPaneQuestionLayer *layer);
    void updateAnswersLabel();
    void restart();

    void didSelectCorrectAnswer() override;
    void didSelectWrongAnswer() override;

    FamilyQuizPaneQuestionLayer *currentQuestionLayer() const { return m_currentQuestionLayer; }
    const QList<QPointer<FamilyQuizPaneQuestionLayer>> &movingOutQuestionLayers() const
    {
        return m_movingOut;
    }
    TextLayer *correctAnswersTextLayer() const { return m_scoreLayer; }
    QPushButton *restartButton() const { return m_restartButton; }
    ErrorBadgeLayer *errorBadge() const { return m_errorBadge; }
    int totalAnswers() const { return m_totalAnswers; }
    int correctAnswers() const { return m_correctAnswers; }
    bool newQuestionIsComing() const { return m_newQuestionIsComing; }

protected:
    void resizeEvent(QResizeEvent *event) override;
    void hideEvent(QHideEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    void answered(bool correct);
    void cancelScheduled();
    void layOutCard(FamilyQuizPaneQuestionLayer *card);

    QPointer<FamilyQuizPane> m_pane;
    QPointer<FamilyQuizPaneQuestionLayer> m_currentQuestionLayer;
    DrawingLayer *m_questionsContainerLayer = nullptr;
    QList<QPointer<FamilyQuizPaneQuestionLayer>> m_movingOut;
    TextLayer *m_scoreLayer = nullptr;
    QPointer<QPushButton> m_restartButton;
    QPointer<ErrorBadgeLayer> m_errorBadge;
    QTimer m_nextQuestionTimer;
    int m_totalAnswers = 0;
    int m_correctAnswers = 0;
    bool m_newQuestionIsComing = false;
    bool m_resumeWhenShown = false;
};
