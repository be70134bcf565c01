#pragma once

#include "app/MainWindow/PreferenceSavingPaneController.h"

#include "KinweaveCore/Registry/FunctionPaneDescription.h"

#include <QList>
#include <QPointer>
#include <QRectF>

class BaseFunctionPaneController;
class ButtonBar;
class FunctionPaneContainerView;
class FunctionPaneSubViewContainerView;
class ManagedObjectContext;
class PathPaneContainerController;
class QPainter;

// One named part of a pane composed of parts (a list beside an editor, a map above it). The pane's
// container view creates it by its class name, which it is registered under with
// KW_REGISTER_SUBVIEW_CONTROLLER; it shows its content view inside its frame view and keeps its
// settings under "<pane's name for saving>_<own class>_<key>", with the pane's class default for
// "<own class>_<key>" when nothing is stored.
//
// The content comes from the interface file nibName() (its "contentView" outlet, or its root), or
// is made in manuallyCreateContentView.
class BaseFunctionPaneContainerSubViewController : public PreferenceSavingPaneController
{
    Q_OBJECT
    Q_PROPERTY(QWidget *contentView READ contentView WRITE setContentView)
public:
    explicit BaseFunctionPaneContainerSubViewController(FunctionPaneContainerView *functionPaneContainerView);
    ~BaseFunctionPaneContainerSubViewController() override;

    // Called by the container right after creating the part: loads the content and builds the frame.
    void initializeSubView();

    // Not meant to be replaced.
    void loadContentViewNib();
    void buildContainerViewsAndAddContentView();
    QRectF contentRect() const;
    FunctionPaneSubViewContainerView *view() const;
    QWidget *contentView() const;
    void setContentView(QWidget *view);
    QWidget *containerView() const;
    FunctionPaneContainerView *functionPaneContainerView() const;
    BaseFunctionPaneController *functionPane() const;
    FunctionPaneDescription functionPaneDescription() const;
    ManagedObjectContext *managedObjectContext() const;
    PathPaneContainerController *pathPaneContainerController() const;
    QVariant defaultValueForKeyFromFunctionPane(const QString &key) const;
    QVariant classDefaultValueForKey(const QString &key) const override;
    // The pane's bottom bar placed along the bottom of the part; none takes it away.
    void attachBottomButtonBar(ButtonBar *bar);
    ButtonBar *attachedBottomButtonBar() const;
    QList<QObject *> contentTopLevelObjects() const;

    // Overridable, with the base's answers.
    virtual void teardown();
    virtual QString nibName() const;
    virtual QString subViewDisplayName() const;
    static QString classSubViewDisplayName();
    virtual void populatePaneBottomButtonBar(ButtonBar *bar);
    // A part that makes its content view itself does it here (setContentView) and answers yes.
    virtual bool manuallyCreateContentView();
    virtual void pathPaneContainerControllerDidFinishAddingPane();
    virtual void subViewDidAddToContainerView();
    virtual void subViewWillBeRemoved();
    QString globalKeyForKey(const QString &key) const override;
    // 0 paints nothing, 10 white, 11 white with a light tinted gradient.
    virtual int backgroundMode() const;
    virtual bool showHeaderTab() const;
    virtual int marginsForContent() const;
    // Called after the frame is painted, with the header tab's rectangle.
    virtual void customDrawingForFunctionPaneSubViewContainerViewInRect(
        QPainter *painter, const QRectF &rect);
    virtual void didBeginOrderInPaneAnimation();
    virtual void didEndOrderInPaneAnimation();
    virtual void didBeginOrderOutPaneAnimation();
    virtual void didEndOrderOutPaneAnimation();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QPointer<FunctionPaneContainerView> m_functionPaneContainerView;
    QPointer<FunctionPaneSubViewContainerView> m_subView;
    QPointer<QWidget> m_contentView;
    QList<QPointer<QObject>> m_contentTopLevelObjects;
    QPointer<ButtonBar> m_attachedBottomButtonBar;
    bool m_didTearDown = false;
};

// Registers a part class under its own name (use once, in its .cpp file).
#define KW_REGISTER_SUBVIEW_CONTROLLER(SubViewClass)                                                         \
    KW_REGISTER_CLASS(SubViewClass, BaseFunctionPaneContainerSubViewController, FunctionPaneContainerView *)
