#pragma once

#include "app/MainWindow/BaseFunctionPaneController.h"

#include "KinweaveCore/Controllers/BaseOptionsController.h"

#include <QPointer>

class ButtonBarButton;
class ExternalViewWidget;
class OptionsPresenter;

// The base of the panes with options: an options button in the bottom bar's right group opens a
// popover with the presenter's view; the options controller keeps its values as settings of the pane.
class BaseOptionsFunctionPaneController : public BaseFunctionPaneController,
                                          public OptionsSavingDelegateProtocol
{
    Q_OBJECT
public:
    explicit BaseOptionsFunctionPaneController(const FunctionPaneDescription &description);
    ~BaseOptionsFunctionPaneController() override;

    // Hooks.
    virtual QObject *optionsObject() const { return nullptr; }
    // No name: no options button.
    virtual QString optionsNibName() const { return QString(); }
    virtual OptionsPresenter *createOptionsPresenter(BaseOptionsController *controller);
    virtual void prepareOptionPresenterForPresentation(OptionsPresenter *) { }

    // Created on first use, with the pane as its saving delegate.
    BaseOptionsController *optionsController();
    bool hasOptionsController() const { return m_optionsController != nullptr; }
    void setOptionsController(BaseOptionsController *controller);

    QVariant loadValueForKey(const QString &key) override;
    void saveValue(const QVariant &value, const QString &key) override;

    void populateBottomButtonBar(ButtonBar *bar) override;
    // Panes that must tidy up first (close what the popover would cover) do so and call this.
    virtual void openOptionsWidget(QWidget *sender);
    ExternalViewWidget *optionsWidget() const { return m_optionsWidget; }
    ButtonBarButton *optionsButton() const { return m_optionsButton; }
    void teardown() override;

private:
    BaseOptionsController *m_optionsController = nullptr;
    QPointer<ExternalViewWidget> m_optionsWidget;
    QPointer<ButtonBarButton> m_optionsButton;
};
