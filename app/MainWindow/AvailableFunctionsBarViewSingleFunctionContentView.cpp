/*
 * Shows one function pane's title centred in the bar, with a back button to its left when the path
 * holds more than one description. The constructor copies the description and creates the widgets;
 * later updates refresh the title text and positions as long as the path still ends in that same
 * description. A click on the back button shortens the path itself and leaves this view unchanged.
 */
#include "app/MainWindow/AvailableFunctionsBarViewSingleFunctionContentView.h"

#include "app/MainWindow/AvailableFunctionsBarView.h"
#include "app/MainWindow/FunctionPaneClass.h"
#include "app/MainWindow/FunctionPaneDescriptionsContainer.h"

#include "KinweaveCore/Drawing/BRDrawing_ImagesHelper.h"

#include <QLabel>
#include <QPixmap>
#include <QToolButton>

AvailableFunctionsBarViewSingleFunctionContentView::AvailableFunctionsBarViewSingleFunctionContentView(
    const QRect &frame, AvailableFunctionsBarView *bar, const FunctionPaneDescription &description)
    : AvailableFunctionsBarViewBaseContentView(frame, bar)
    , m_description(description)
{
    m_titleTextField = new QLabel(this);
    m_titleTextField->setObjectName(QStringLiteral("titleTextField"));
    QFont font = m_titleTextField->font();
    font.setBold(true);
    m_titleTextField->setFont(font);
    FunctionPaneDescriptionsContainer *path = bar ? bar->currentFunctionPaneDescriptionsContainer() : nullptr;
    // A path with a single description has nothing to go back to, so no button is made. This is
    // decided once, here, so the other methods must allow for a null button.
    if (path && path->functionPaneDescriptions().size() > 1) {
        m_backOneLevelButton = new QToolButton(this);
        m_backOneLevelButton->setObjectName(QStringLiteral("backOneLevelButton"));
        m_backOneLevelButton->setAutoRaise(true);
        m_backOneLevelButton->setIcon(QPixmap::fromImage(BRDrawing_ImagesHelper::imageNamed(
            QStringLiteral("AvailableFunctionsBarViewSingleFunctionContentViewBackArrow"))));
        m_backOneLevelButton->setIconSize(QSize(20, 20));
        connect(m_backOneLevelButton, &QToolButton::clicked, this,
            &AvailableFunctionsBarViewSingleFunctionContentView::oneLevelBack);
    }
    updateTitle();
}

void AvailableFunctionsBarViewSingleFunctionContentView::updateTitle()
{
    const QString title = FunctionPaneClass::displayTitle(m_description);
    // The placeholder for a pane without a name is shown as an empty title instead of its literal
    // text.
    m_titleTextField->setText(
        title == QLatin1String(MainWindowKeys::NoDisplayNameHasBeenSetText) ? QString() : title);
}

void AvailableFunctionsBarViewSingleFunctionContentView::oneLevelBack()
{
    AvailableFunctionsBarView *bar = availableFunctionsBarView();
    // The path is looked up at the time of the click, so the entry removed is whatever is last by
    // then.
    if (FunctionPaneDescriptionsContainer *path =
            bar ? bar->currentFunctionPaneDescriptionsContainer() : nullptr)
        path->removeLastFunctionPaneDescriptionAndTakeHistorySnapshot(true);
}

bool AvailableFunctionsBarViewSingleFunctionContentView::updateWithFunctionPaneDescriptionsContainer(
    FunctionPaneDescriptionsContainer *container, PaneCategory *, bool *)
{
    // The very description shown, not an equal one.
    if (!container || container->functionPaneDescriptions().isEmpty()
        || container->functionPaneDescriptions().last().uniqueIdentifier()
            != m_description.uniqueIdentifier())
        return false;
    updateTitle();
    layoutViews();
    return true;
}

void AvailableFunctionsBarViewSingleFunctionContentView::layoutViews()
{
    const int w = width();
    const int h = height();
    QSize title = m_titleTextField->sizeHint();
    // The 64 points kept free are 32 on each side, room for the back button. At a width of 300 a
    // title of 400 is cut to 236 and starts at 150 - 118 = 32, which puts the button at 0. Below
    // 64 the title's width becomes 0, not negative.
    title.setWidth(qMin(title.width(), qMax(0, w - 64)));
    const int x = w / 2 - title.width() / 2;
    m_titleTextField->setGeometry(x, h / 2 - title.height() / 2, title.width(), title.height());
    if (m_backOneLevelButton)
        m_backOneLevelButton->setGeometry(x - 32, h / 2 - 14, 28, 28);
}
