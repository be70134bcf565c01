/*
 * Adds an options popover to a pane, opened from a button in the bottom bar. The controller, the
 * button and the popover are each made on first use and kept for later openings. The options
 * controller owns the presenter, which supplies the view shown in the popover, and the pane serves
 * as the delegate that loads and saves option values. teardown() takes these down from the popover
 * inwards.
 */
#include "app/MainWindow/BaseOptionsFunctionPaneController.h"

#include "app/Controls/ApplicationTexts.h"
#include "app/Controls/ButtonBar.h"
#include "app/Controls/ButtonBarButton.h"
#include "app/Controls/ExternalViewWidget.h"
#include "app/MainWindow/OptionsPresenter.h"

#include "KinweaveCore/Drawing/BRDrawing_ImagesHelper.h"

BaseOptionsFunctionPaneController::BaseOptionsFunctionPaneController(
    const FunctionPaneDescription &description)
    : BaseFunctionPaneController(description)
{
}

BaseOptionsFunctionPaneController::~BaseOptionsFunctionPaneController()
{
    teardown();
}

OptionsPresenter *BaseOptionsFunctionPaneController::createOptionsPresenter(BaseOptionsController *controller)
{
    // The caller takes ownership; openOptionsWidget() passes the presenter on to the options
    // controller.
    return new OptionsPresenter(controller, optionsNibName());
}

BaseOptionsController *BaseOptionsFunctionPaneController::optionsController()
{
    // Built late because it needs the options object and the context. The saving delegate is set
    // only on a controller made here; one passed to setOptionsController() keeps the delegate it
    // has.
    if (!m_optionsController) {
        m_optionsController = new BaseOptionsController(optionsObject(), managedObjectContext(), this);
        m_optionsController->setOptionsSavingDelegate(this);
    }
    return m_optionsController;
}

void BaseOptionsFunctionPaneController::setOptionsController(BaseOptionsController *controller)
{
    // Without this test, setting the current controller again would delete the very object being
    // kept.
    if (controller == m_optionsController)
        return;
    // The member is switched before the old controller is deleted, so it does not point to a dying
    // object during the deletion.
    BaseOptionsController *old = m_optionsController;
    m_optionsController = controller;
    if (controller)
        controller->setParent(this);
    delete old;
}

QVariant BaseOptionsFunctionPaneController::loadValueForKey(const QString &key)
{
    // Options the pane has no property for land in its settings under the pane's name and the key.
    return valueForKey(key);
}

void BaseOptionsFunctionPaneController::saveValue(const QVariant &value, const QString &key)
{
    // Writes through the same key lookup that loadValueForKey() reads from, so a saved value is
    // found again under its key.
    setValueForKey(value, key);
}

void BaseOptionsFunctionPaneController::populateBottomButtonBar(ButtonBar *bar)
{
    BaseFunctionPaneController::populateBottomButtonBar(bar);
    // An empty nib name means the pane has no options, so it gets no button.
    if (optionsNibName().isEmpty() || !bar)
        return;
    if (!m_optionsButton) {
        m_optionsButton =
            new ButtonBarButton(BRDrawing_ImagesHelper::imageNamed(QStringLiteral("PaneOptionsButton")),
                ApplicationTexts::mainTableText(
                    QStringLiteral("_BaseOptionsFunctionPaneController_OptionsButton")),
                ApplicationTexts::mainTableText(
                    QStringLiteral("_BaseOptionsFunctionPaneController_OptionsButtonToolTip")),
                this, [this](QWidget *sender) { openOptionsWidget(sender); });
        m_optionsButton->setObjectName(QStringLiteral("optionsButton"));
    }
    bar->addView(m_optionsButton, true, ButtonBar::PositionRight);
}

void BaseOptionsFunctionPaneController::openOptionsWidget(QWidget *sender)
{
    BaseOptionsController *controller = optionsController();
    // The cast gives null both when there is no presenter yet and when it is of another type; in
    // either case a new one is made. It is prepared before the controller takes ownership.
    auto *presenter = qobject_cast<OptionsPresenter *>(controller->optionsPresenter());
    if (!presenter) {
        presenter = createOptionsPresenter(controller);
        prepareOptionPresenterForPresentation(presenter);
        controller->setOptionsPresenter(std::unique_ptr<BaseOptionsPresenter>(presenter));
    }
    // Without a view there is nothing to show, and no popover is created.
    QWidget *view = presenter->optionsView();
    if (!view)
        return;
    if (!m_optionsWidget) {
        // Parented to the pane, so the popover is reused on every opening.
        m_optionsWidget = new ExternalViewWidget(view, this, this);
    }
    // The button is the anchor if it stands in a parent and is not hidden. Otherwise the sender is
    // used, for example when the options are opened from elsewhere while the button is in no bar.
    // The button is the last resort when there is no sender.
    QWidget *anchor = m_optionsButton;
    if (!anchor || !anchor->parentWidget() || anchor->isHidden())
        anchor = sender ? sender : m_optionsButton.data();
    if (!anchor)
        return;
    m_optionsWidget->showAttachedToView(anchor, QSizeF(-1, -1), 1);
}

void BaseOptionsFunctionPaneController::teardown()
{
    // An open popover is closed before it is deleted, and both happen before the controller that
    // owns the presenter of its view goes away.
    if (m_optionsWidget && m_optionsWidget->isOpen())
        m_optionsWidget->close();
    delete m_optionsWidget;
    delete m_optionsButton;
    if (m_optionsController)
        m_optionsController->teardown();
    // Deletes the controller, which has just been torn down.
    setOptionsController(nullptr);
    // Comes last because the base resets the description, and the context is reached through it.
    BaseFunctionPaneController::teardown();
}
