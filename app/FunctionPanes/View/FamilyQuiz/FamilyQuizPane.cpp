/*
 * Sets up the family quiz pane: the constructor makes the question generator,
 * manuallyCreateContentView() an empty content widget, and nibDidLoad() puts the quiz view into it
 * and starts it. The generator thus exists before the view starts, and it goes in teardown().
 */
#include "app/FunctionPanes/View/FamilyQuiz/FamilyQuizPane.h"

#include "app/Controls/ApplicationTexts.h"
#include "app/FunctionPanes/View/FamilyQuiz/FamilyQuizPaneView.h"
#include "app/MainWindow/FunctionPaneClass.h"

#include "KinweaveCore/Drawing/BRDrawing_ImagesHelper.h"

#include <QVBoxLayout>

KW_REGISTER_FUNCTION_PANE(FamilyQuizPane)

FamilyQuizPane::FamilyQuizPane(const FunctionPaneDescription &description)
    : BaseFunctionPaneController(description)
{
    restartQuizGenerator();
}

FamilyQuizPane::~FamilyQuizPane()
{
    teardown();
}

QString FamilyQuizPane::displayNameWithDescription(const FunctionPaneDescription &)
{
    return ApplicationTexts::mainTableText(QStringLiteral("_FamilyQuizPaneName"));
}

QImage FamilyQuizPane::displayIconWithDescription(const FunctionPaneDescription &)
{
    return BRDrawing_ImagesHelper::imageNamed(QStringLiteral("FamilyQuizMaskIcon"));
}

void FamilyQuizPane::restartQuizGenerator()
{
    // The old generator is deleted here, so a pointer taken from quizGenerator() before must not
    // be used afterwards.
    m_quizGenerator = std::make_unique<QuizGenerator>(managedObjectContext());
}

bool FamilyQuizPane::manuallyCreateContentView()
{
    auto *content = new QWidget;
    content->setObjectName(QStringLiteral("FamilyQuizPaneContentView"));
    content->setGeometry(0, 0, 600, 500);
    auto *layout = new QVBoxLayout(content);
    layout->setContentsMargins(0, 0, 0, 0);
    setContentView(content);
    return true;
}

void FamilyQuizPane::nibDidLoad()
{
    BaseFunctionPaneController::nibDidLoad();
    // nibDidLoad() relies on the layout that manuallyCreateContentView() gave the widget; without
    // a content view there is no quiz view.
    if (QWidget *content = contentView()) {
        m_view = new FamilyQuizPaneView(this, content);
        m_view->setObjectName(QStringLiteral("FamilyQuizPaneView"));
        content->layout()->addWidget(m_view);
        m_view->start();
    }
}

void FamilyQuizPane::pathPaneContainerControllerDidFinishAddingPane()
{
    BaseFunctionPaneController::pathPaneContainerControllerDidFinishAddingPane();
    countPaneUsage();
}

void FamilyQuizPane::teardown()
{
    // May run twice, as the destructor calls teardown() too; resetting an empty pointer does
    // nothing.
    m_quizGenerator.reset();
    BaseFunctionPaneController::teardown();
}
