/*
 * Fills the bottom bar of the document and web link editors with buttons and gives typed access to
 * the viewer beside each sheet. A button holds no viewer: a click runs the lambda made in
 * barButton, which has subViewOf look the viewer up by the pane's viewerSubViewName and calls one
 * member function on it, or does nothing when no such viewer is found. The buttons are kept in the
 * pane's own QPointer fields, so filling a bar again reuses them. Both panes let the base class
 * place its items first.
 */
#include "app/FunctionPanes/Edit/EditMediaSheetPanes/EditMediaSheetPanes.h"

#include "app/Controls/ButtonBar.h"
#include "app/Controls/ButtonBarButton.h"
#include "app/FunctionPanes/Edit/EditMediaSheetPanes/EditPDFMediaSheetPane_PDFSubView.h"
#include "app/FunctionPanes/Edit/EditMediaSheetPanes/EditURLMediaSheetPane_URLSubView.h"
#include "app/MainWindow/FunctionPaneContainerView.h"

#include "KinweaveCore/Drawing/BRDrawing_ImagesHelper.h"

#include "platform/Localization.h"

namespace {
template<class SubView>
SubView *subViewOf(const BaseEditMediaSheetPane *pane)
{
    // Both casts give null on a mismatch, so callers get null when the pane's content is not such
    // a container or when the subview found by name is of another class.
    auto *container = qobject_cast<FunctionPaneContainerView *>(pane->contentView());
    return container
        ? qobject_cast<SubView *>(container->functionPaneSubViewControllerWithName(pane->viewerSubViewName()))
        : nullptr;
}

// A bar button of the media panes; its action reaches the viewer the pane has at the time.
template<class Pane, class SubView>
ButtonBarButton *barButton(QPointer<ButtonBarButton> &kept, Pane *pane, const char *name, const char *image,
    const char *label, void (SubView::*action)())
{
    // A QPointer turns null when its button is destroyed, so a bar filled later gets a new button
    // instead of a dangling pointer. While the button lives, its image, label and action stay
    // those of the first call.
    if (!kept) {
        kept = new ButtonBarButton(BRDrawing_ImagesHelper::imageNamed(QString::fromLatin1(image)),
            L(EditMediaPaneKeys::TextTable, label), QString(), pane, [pane, action](QWidget *) {
                if (SubView *viewer = subViewOf<SubView>(pane))
                    (viewer->*action)();
            });
        kept->setObjectName(QString::fromLatin1(name));
    }
    return kept;
}
} // namespace

EditPDFMediaSheetPane_PDFSubView *EditPDFMediaSheetPane::pdfSubView() const
{
    return subViewOf<EditPDFMediaSheetPane_PDFSubView>(this);
}

void EditPDFMediaSheetPane::populateBottomButtonBar(ButtonBar *bar)
{
    // The base class gets the call even for a null bar; the check below guards just the items
    // added here.
    BaseEditMediaSheetPane::populateBottomButtonBar(bar);
    if (!bar)
        return;
    using V = EditPDFMediaSheetPane_PDFSubView;
    bar->addView(barButton(magnifyPlusButton, this, "magnifyPlusButton", "LoupePlus", "_MagnifyPlusButton",
                     &V::magnifyPlus),
        true, ButtonBar::PositionCenter);
    bar->addView(barButton(magnifyMinusButton, this, "magnifyMinusButton", "LoupeMinus",
                     "_MagnifyMinusButton", &V::magnifyMinus),
        true, ButtonBar::PositionCenter);
    // Right items go in front of the right group: next first, so previous stands before it.
    bar->addView(
        barButton(nextPageButton, this, "nextPageButton", "NextPageButton", "_NextPageButton", &V::nextPage),
        true, ButtonBar::PositionRight);
    bar->addView(barButton(previousPageButton, this, "previousPageButton", "PreviousPageButton",
                     "_PreviousPageButton", &V::previousPage),
        true, ButtonBar::PositionRight);
    bar->addView(barButton(openInPreviewButton, this, "openInPreviewButton", "OpenInPreview",
                     "_OpenInPreviewButton", &V::openInPreview),
        true, ButtonBar::PositionLeft);
    bar->addView(barButton(saveAsFileButton, this, "saveAsFileButton", "SaveAsFileButton",
                     "_SaveAsFileButton", &V::saveAsFile),
        true, ButtonBar::PositionLeft);
}

EditURLMediaSheetPane_URLSubView *EditURLMediaSheetPane::urlSubView() const
{
    return subViewOf<EditURLMediaSheetPane_URLSubView>(this);
}

void EditURLMediaSheetPane::populateBottomButtonBar(ButtonBar *bar)
{
    BaseEditMediaSheetPane::populateBottomButtonBar(bar);
    if (!bar)
        return;
    bar->addView(barButton(safariButton, this, "safariButton", "OpenInSafariButton", "_OpenInSafariButton",
                     &EditURLMediaSheetPane_URLSubView::openInSafari),
        true, ButtonBar::PositionCenter);
}
