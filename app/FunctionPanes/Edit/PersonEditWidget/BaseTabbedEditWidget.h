#pragma once

#include "app/Controls/BaseFloatingWidget.h"

#include <QList>
#include <QPointer>
#include <QSizeF>
#include <QTabWidget>

class BaseTabbedEditWidget;
class BaseObject;
class ManagedObject;
class ManagedObjectContext;
class QPushButton;

// What the opener of a tabbed edit popover is told and asked; a delegate answers what it cares for.
class BaseTabbedEditWidgetDelegateProtocol
{
public:
    virtual ~BaseTabbedEditWidgetDelegateProtocol() = default;
    // Open the full editor of the object (a person, an event or a medium); false: not answered.
    virtual bool baseTabbedEditWidgetRequestsEditForObject(BaseTabbedEditWidget *, ManagedObject *)
    {
        return false;
    }
    virtual void baseTabbedEditWidgetDidDeleteObject(BaseTabbedEditWidget *, ManagedObject *) { }
    // The window on which the popover's sheets open; none: they open on their own.
    virtual QWidget *baseTabbedEditWidgetRequestsWindowForSheet(BaseTabbedEditWidget *) { return nullptr; }
};

// A popover that edits one object in tabs. The content is the interface file "BaseTabbedEditWidget"
// (a tab view, outlet "tabView"); the tabs are the views of a second file the subclass names, each
// added with the size it has there. Choosing a tab fits the popover to that tab's own size (16
// points more each way, for the tab view's frame).
class BaseTabbedEditWidget : public BaseFloatingWidget
{
    Q_OBJECT
    Q_PROPERTY(QTabWidget *tabView MEMBER m_tabView)
    Q_PROPERTY(QWidget *viewToMakeFirstResponder MEMBER m_viewToMakeFirstResponder)
public:
    explicit BaseTabbedEditWidget(ManagedObjectContext *context, QObject *parent = nullptr);
    ~BaseTabbedEditWidget() override;

    ManagedObjectContext *managedObjectContext() const { return m_context; }
    QTabWidget *tabView() const { return m_tabView; }
    const QList<QSizeF> &tabViewItemOriginalSizes() const { return m_tabViewItemOriginalSizes; }

    BaseTabbedEditWidgetDelegateProtocol *baseTabbedEditWidgetDelegate() const { return m_delegate; }
    // Not owned; the delegate clears itself before it goes away.
    void setBaseTabbedEditWidgetDelegate(BaseTabbedEditWidgetDelegateProtocol *delegate)
    {
        m_delegate = delegate;
    }

    // Hooks, in the order they are used.
    virtual QString nibNameForTabViews() const { return QString(); }
    virtual void nibForTabViewsDidLoad() { }
    virtual void willDisplayView(QWidget *) { }
    virtual QList<BaseObject *> objectsToAddToToDo() const { return {}; }

    void addViewToTabView(QWidget *view, const QString &displayName);
    // Fits the popover to the tab at index (runs for the first tab when the tabs are made).
    void tabViewWillSelectTabViewItem(int index);
    QWidget *windowForSheet() const;
    // Opens the popover that attaches a to-do to objectsToAddToToDo, next to sender.
    void addToDo(QWidget *sender);

    QString nibName() const override { return QStringLiteral("BaseTabbedEditWidget"); }
    void nibDidLoad() override;

protected:
    // A bottom button of the popovers' look: bordered, small, the title from the tabbed widgets'
    // texts.
    QPushButton *makeBottomButton(
        const char *titleKey, const char *objectName, std::function<void(QWidget *)> action);

private:
    QPointer<ManagedObjectContext> m_context;
    QPointer<QTabWidget> m_tabView;
    QPointer<QWidget> m_viewToMakeFirstResponder;
    QList<QSizeF> m_tabViewItemOriginalSizes;
    QPointer<QWidget> m_tabViewsRoot;
    BaseTabbedEditWidgetDelegateProtocol *m_delegate = nullptr;
};

namespace TabbedEditWidgetKeys {
inline constexpr char TextTable[] = "BaseTabbedEditWidgets";
} // namespace TabbedEditWidgetKeys
