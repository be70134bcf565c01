#pragma once

#include "KinweaveCore/Support/BaseOptionsController.h"

#include <QPointer>
#include <QString>
#include <QWidget>

class ObjectController;

// The base of every options view controller: loads the interface file of its options view and binds
// its controls, through an object controller, to "selection.<option key>" of the options controller.
class OptionsPresenter : public BaseOptionsPresenter
{
    Q_OBJECT
public:
    OptionsPresenter(BaseOptionsController *optionsController, const QString &nibName);
    ~OptionsPresenter() override;

    // The options view, loading the interface file on the first call; none when it cannot be loaded.
    QWidget *optionsView();
    // Tests and subclasses without a file may hand the view in.
    void setOptionsView(QWidget *view);
    bool loadNib();
    virtual void nibDidLoad();
    void enableUIBindings();
    void disableUIBindings();
    // Adds view below the existing content; the options view grows by its height.
    void addViewToOptionsView(QWidget *view);

    ObjectController *UIBindingsController() const { return m_bindingsController; }
    BaseOptionsController *optionsController() const { return m_optionsController; }
    QString nibName() const { return m_nibName; }

private:
    QString m_nibName;
    QPointer<BaseOptionsController> m_optionsController;
    QPointer<QWidget> m_optionsView;
    ObjectController *m_bindingsController = nullptr;
    bool m_triedLoading = false;
};
