#pragma once

#include "KinweaveCore/Controllers/BaseOptionsController.h"
#include "platform/ClassRegistry.h"

#include <QPointer>
#include <QString>
#include <QWidget>

class ObjectController;
class QComboBox;
class QMenu;

// The base of every options view controller: loads the interface file of its options view and binds
// its controls, through an object controller, to "selection.<option key>" of the options controller.
class OptionsPresenter : public BaseOptionsPresenter
{
    Q_OBJECT
public:
    OptionsPresenter(BaseOptionsController *optionsController, const QString &nibName);
    ~OptionsPresenter() override;

    // A presenter of the class registered under className (as an OptionsPresenter made with an options
    // controller and an interface file's name), or a plain one when none is; the caller owns it.
    // Register a subclass with KW_REGISTER_OPTIONS_PRESENTER(Class) in its .cpp file.
    static OptionsPresenter *presenterOfClassNamed(
        const QString &className, BaseOptionsController *optionsController, const QString &nibName);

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

    // Menus of the chart person-box settings, one item per value: the value is the item's data (its
    // tag), the framework's title its text. The caller owns the menu.
    static QMenu *diagramPersonBoxStyleMenu();
    static QMenu *diagramPersonBoxColoringMenu();
    static QMenu *diagramPersonBoxShadowMenu();
    static QMenu *fanDiagramPersonObjectColoringMenu();
    // Makes a pop-up offer the items of menu, each item's tag as its item data, so a "selectedTag"
    // binding chooses by value; a separator of the menu stays one.
    static void setMenuOfPopUpButton(QComboBox *popUpButton, const QMenu *menu);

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

#define KW_REGISTER_OPTIONS_PRESENTER(PresenterClass)                                                        \
    KW_REGISTER_CLASS(PresenterClass, OptionsPresenter, BaseOptionsController *, QString)
