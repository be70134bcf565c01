#pragma once

#include "app/MainWindow/PreferenceSavingPaneController.h"

#include <QList>
#include <QPointer>
#include <QScrollArea>
#include <QString>

// A pane controller whose content view comes from an interface file (read once per process through
// NibCache, instantiated once per controller) or is built in code by manuallyCreateContentView.
//
// The file's widget named "contentView" is the content view; a file without one gives its root. The
// owner's outlets (Qt properties named like widgets of the file: contentView, topBar, and those of
// subclasses) are filled when the file is instantiated, then the file's controls are bound to the
// controller's bindings controller. The content view is placed into a container view (filling it and
// following its size) or becomes the document view of a scroll host.
//
// teardown() undoes everything and can run again; destruction runs it.
class NibLoadingPaneController : public PreferenceSavingPaneController
{
    Q_OBJECT
    Q_PROPERTY(QWidget *contentView READ contentView WRITE setContentView)
    Q_PROPERTY(QWidget *containerView READ containerView WRITE setContainerView)
    Q_PROPERTY(QScrollArea *scrollContainerView READ scrollContainerView WRITE setScrollContainerView)
    Q_PROPERTY(QWidget *topBar READ topBar WRITE setTopBar)
public:
    explicit NibLoadingPaneController(QObject *parent = nullptr);
    ~NibLoadingPaneController() override;

    virtual void teardown();
    // The interface file's name; none here.
    virtual QString nibName() const;
    virtual void nibDidLoad();
    // A class that builds its content view in code does it here (setContentView) and answers yes.
    virtual bool manuallyCreateContentView();
    virtual void contentViewDidAddToSuperView();
    // Forwards to the content view when it has an invokable contentViewWillBeRemovedFromSuperView().
    virtual void contentViewWillBeRemovedFromSuperView();

    // Loads the content view once (log lines for a missing file and for a missing built content view).
    void loadNib();
    // Remember the host, load, place the content view, switch the bindings on; answer whether the
    // content view was placed.
    bool addAsSubViewToContainerView(QWidget *view);
    bool addAsSubViewToScrollView(QScrollArea *scrollView);
    // Takes the content view out of its superview, drops the top bar and switches the bindings off.
    void removeFromSuperView();

    void awakeFromNib() override;

    QWidget *contentView() const { return m_contentView; }
    void setContentView(QWidget *view) { m_contentView = view; }
    QWidget *containerView() const { return m_containerView; }
    void setContainerView(QWidget *view) { m_containerView = view; }
    QScrollArea *scrollContainerView() const { return m_scrollContainerView; }
    void setScrollContainerView(QScrollArea *view) { m_scrollContainerView = view; }
    QWidget *topBar() const { return m_topBar; }
    void setTopBar(QWidget *view) { m_topBar = view; }

    bool nibHasBeenLoaded() const { return m_nibHasBeenLoaded; }
    bool didManuallyCreateContentView() const { return m_didManuallyCreateContentView; }
    QList<QObject *> topLevelObjectsFromNib() const;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    bool placeContentViewIntoContainerView();
    bool placeContentViewIntoScrollView();
    void stopFollowingContainer();

    QPointer<QWidget> m_containerView;
    QPointer<QScrollArea> m_scrollContainerView;
    QPointer<QWidget> m_contentView;
    QPointer<QWidget> m_topBar;
    QPointer<QWidget> m_followedContainer;
    QList<QPointer<QObject>> m_topLevelObjectsFromNib;
    bool m_nibHasBeenLoaded = false;
    bool m_awakeFromNibCalled = false;
    bool m_didManuallyCreateContentView = false;
    bool m_ownsContentView = false;
};
