#pragma once

#include "app/FunctionPanes/Charts/DiagramEditViewInspectorProxy.h"
#include "app/MainWindow/NibLoadingView.h"

#include <QFont>
#include <QPointer>
#include <QVariant>

#include <functional>

class DiagramEditViewInspectorProxy;
class QComboBox;
class ObjectController;

// An inspector view of the chart editor: the controls of one kind of chart object, from the
// interface file of the view's class name, bound through the view's object controller to a proxy
// of the objects it edits ("selection.<key>").
//
// A view with a font takes the shared font panel while it is on screen: the panel shows the
// view's font, and a font picked there reaches every edited object. A view without one beeps.
class BaseDiagramEditViewInspectorView : public NibLoadingView
{
    Q_OBJECT
public:
    explicit BaseDiagramEditViewInspectorView(QWidget *parent = nullptr);
    ~BaseDiagramEditViewInspectorView() override;

    QString nibName() const override;
    void nibDidLoad() override;

    ObjectController *proxyObjectController() const { return m_proxyObjectController; }
    DiagramEditViewInspectorProxy *proxy() const { return m_proxy; }
    // Edits the proxy's objects (the view owns it); null ends every binding.
    void setProxy(DiagramEditViewInspectorProxy *proxy);

    // The font the panel shows for this view, if it has one (a QFont, else invalid).
    virtual QVariant initialFont() const;
    // The font panel's font reached the view: answers whether the view took it.
    virtual bool fontDidChange();
    // Whether the shared colour panel shows an opacity control for this view.
    virtual bool colorPanelShowsAlpha() const { return true; }

    void openFontPanel();
    // Sent by the font panel while the view is its target.
    Q_INVOKABLE void changeFont(const QFont &font);
    void delayedSetFontPanelTarget();
    // Stops following the objects and lets the panels go; runs again harmlessly.
    void teardown();

    // The text table of every inspector view.
    static constexpr char TextTable[] = "DiagramEditor";

protected:
    // The widget of the interface file of that name.
    template<class T>
    T *outlet(const char *name) const
    {
        return contentView() ? contentView()->findChild<T *>(QString::fromLatin1(name)) : nullptr;
    }
    // Fills a menu with one item per value, tagged with it.
    static void fillPopUp(
        QComboBox *popUp, const QList<int> &values, const std::function<QString(int)> &title);
    // Shows the font of initialFont in the label "fontNameLabel" and opens the panel from the button
    // "openFontPanelButton".
    void connectFontRow();
    void updateFontName();

    // The panel's font written under key to every edited object.
    bool takePanelFont(const QString &key);
    // The key's value in the first edited object.
    QVariant selectionValue(const QString &key) const;

private:
    ObjectController *m_proxyObjectController = nullptr;
    QPointer<DiagramEditViewInspectorProxy> m_proxy;
    bool m_tornDown = false;
};
