/*
 * Offers three alignments in a pop-up and passes the selection's font in both directions under one
 * key.
 */
#include "app/FunctionPanes/Charts/DiagramEditViewInspectorTextObjectView.h"

#include "KinweaveCore/Charts/DiagramTextObject.h"

#include "platform/ClassRegistry.h"
#include "platform/Localization.h"

#include <QComboBox>

KW_REGISTER_CLASS(DiagramEditViewInspectorTextObjectView, BaseDiagramEditViewInspectorView)

DiagramEditViewInspectorTextObjectView::DiagramEditViewInspectorTextObjectView(QWidget *parent)
    : BaseDiagramEditViewInspectorView(parent)
{
}

void DiagramEditViewInspectorTextObjectView::nibDidLoad()
{
    // The value of each entry doubles as its index into keys, so list and array must stay in step:
    // 0 gives left, 1 centre, 2 right.
    fillPopUp(outlet<QComboBox>("alignmentPopUpButton"), {0, 1, 2}, [](int alignment) {
        static const char *const keys[] = {"_DiagramEditViewInspector_AlignLeft",
            "_DiagramEditViewInspector_AlignCenter", "_DiagramEditViewInspector_AlignRight"};
        return L(TextTable, keys[alignment]);
    });
    connectFontRow();
    BaseDiagramEditViewInspectorView::nibDidLoad();
}

QVariant DiagramEditViewInspectorTextObjectView::initialFont() const
{
    return selectionValue(QStringLiteral("font"));
}

bool DiagramEditViewInspectorTextObjectView::fontDidChange()
{
    // The key must match the one initialFont() reads.
    return takePanelFont(QStringLiteral("font"));
}
