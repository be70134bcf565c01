/*
 * Builds the content of the chart part: a container widget with one chart view inside, of the
 * class the owning pane names, or a plain DiagramView if that cannot be made.
 */
#include "app/FunctionPanes/Charts/PersonSelectDiagramFunctionPaneControllerDiagram.h"

#include "app/FunctionPanes/Charts/BaseDiagramFunctionPaneController.h"
#include "app/FunctionPanes/Charts/DiagramView.h"

#include "platform/SoftCheck.h"

KW_REGISTER_SUBVIEW_CONTROLLER(PersonSelectDiagramFunctionPaneControllerDiagram)

PersonSelectDiagramFunctionPaneControllerDiagram::PersonSelectDiagramFunctionPaneControllerDiagram(
    FunctionPaneContainerView *functionPaneContainerView)
    : BaseFunctionPaneContainerSubViewController(functionPaneContainerView)
{
}

PersonSelectDiagramFunctionPaneControllerDiagram::~PersonSelectDiagramFunctionPaneControllerDiagram() =
    default;

DiagramView *PersonSelectDiagramFunctionPaneControllerDiagram::newDiagramViewOfClass(
    const QMetaObject *viewClass, QWidget *parent)
{
    // Qt can create the view this way only if its class has an invokable constructor taking a
    // QWidget pointer; otherwise the result is null.
    QObject *made = viewClass ? viewClass->newInstance(Q_ARG(QWidget *, parent)) : nullptr;
    auto *view = qobject_cast<DiagramView *>(made);
    // An object that is no DiagramView is deleted before a plain view replaces it, so callers get
    // a view in every case.
    KW_CHECK(view, delete made; view = new DiagramView(parent));
    view->setFillsSuperview(true);
    return view;
}

bool PersonSelectDiagramFunctionPaneControllerDiagram::manuallyCreateContentView()
{
    auto *content = new QWidget;
    content->resize(100, 100);
    // Another kind of pane gives null here and gets the plain view class.
    auto *pane = qobject_cast<BaseDiagramFunctionPaneController *>(functionPane());
    m_diagramView =
        newDiagramViewOfClass(pane ? pane->diagramViewClass() : &DiagramView::staticMetaObject, content);
    setContentView(content);
    return true;
}
