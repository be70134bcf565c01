#pragma once

#include "app/FunctionPanes/Charts/DiagramEditViewSidebar.h"

#include <QObject>
#include <QPointer>

class BaseDiagramEditViewInspectorView;
class DiagramEditView;
class QScrollArea;

// The sidebar pane of the chart editor that shows the selected chart objects and changes them. Each
// kind of object has a view of its own, which edits every selected object of that kind at once; with
// nothing selected the view of the whole chart shows, and a selection of mixed kinds shows nothing.
// Every change of the selection makes a new view.
class DiagramEditViewInspector : public DiagramEditViewSidebarBaseContentView
{
    Q_OBJECT
public:
    static constexpr char ObjectsContainerViewClassName[] = "DiagramEditViewInspectorObjectsContainerView";

    explicit DiagramEditViewInspector(DiagramEditView *editView, QWidget *parent = nullptr);
    ~DiagramEditViewInspector() override;

    QString displayName() const override;

    DiagramEditView *editView() const { return m_editView; }
    BaseDiagramEditViewInspectorView *currentView() const { return m_currentView; }
    QScrollArea *scrollViewForCurrentView() const { return m_scrollViewForCurrentView; }

    void selectedObjectsChanged();
    // Replaces the view on screen by a new one of the class (none for an empty name) editing objects.
    void instantiateViewForClass(const QString &className, const QList<QObject *> &objects);
    // The font panel's font reached the edit view: the view on screen takes it.
    void fontDidChange();
    void teardown();

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void dropCurrentView();
    void layOutCurrentView();

    QPointer<DiagramEditView> m_editView;
    QScrollArea *m_scrollViewForCurrentView = nullptr;
    QWidget *m_scrollViewContentView = nullptr;
    QPointer<BaseDiagramEditViewInspectorView> m_currentView;
    bool m_tornDown = false;
};
