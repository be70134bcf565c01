#include "app/FunctionPanes/Edit/WebSearch/WebPageView.h"

#include "app/FunctionPanes/Edit/EditMediaSheetPanes/EditURLMediaSheetPane_URLSubView.h"

#include "platform/OnDemandLibrary.h"

WebPageView *WebPageView::create(QWidget *parent)
{
    if (!unavailableReason().isEmpty())
        return nullptr;
    using Make = WebPageView *(*)(QWidget *);
    const auto make = reinterpret_cast<Make>(OnDemandLibrary::resolve("kinweave_web", "kwMakeWebPageView"));
    return make ? make(parent) : nullptr;
}

QString WebPageView::unavailableReason()
{
    return EditURLMediaSheetPane_URLSubView::webViewUnavailableReason();
}
