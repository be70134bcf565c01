/*
 * Declares the quiz pane, which owns the question generator and refers to a quiz view owned by the
 * pane's content widget.
 */
#pragma once

#include "app/MainWindow/BaseFunctionPaneController.h"

#include "KinweaveCore/Research/QuizGenerator.h"

#include <QPointer>

#include <memory>

#include "app/FunctionPanes/View/FamilyQuiz/FamilyQuizPaneView.h"

// View ▸ Family Quiz: a multiple-choice quiz about the persons of the open family tree.
class FamilyQuizPane : public BaseFunctionPaneController
{
    Q_OBJECT
public:
    explicit FamilyQuizPane(const FunctionPaneDescription &description);
    ~FamilyQuizPane() override;

    static QString displayNameWithDescription(const FunctionPaneDescription &description);
    static QImage displayIconWithDescription(const FunctionPaneDescription &description);
    static bool supportsBackForwardPathNavigation() { return false; }

    // Lent, not handed over: null after teardown(), and replaced by restartQuizGenerator().
    QuizGenerator *quizGenerator() const { return m_quizGenerator.get(); }
    void restartQuizGenerator();
    // Null until nibDidLoad() has made the view.
    FamilyQuizPaneView *quizView() const { return m_view; }

    bool manuallyCreateContentView() override;
    void nibDidLoad() override;
    int pathPaneBackgroundMode() const override { return 601; }
    void pathPaneContainerControllerDidFinishAddingPane() override;
    void teardown() override;

private:
    std::unique_ptr<QuizGenerator> m_quizGenerator;
    // The content widget is the view's parent and can delete it before the pane goes; the QPointer
    // then turns null.
    QPointer<FamilyQuizPaneView> m_view;
};
