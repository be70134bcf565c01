#include "app/FunctionPanes/Charts/DiagramEditViewPageConfiguration.h"

#include "app/FunctionPanes/Charts/DiagramEditView.h"

#include "platform/ClassRegistry.h"
#include "platform/Localization.h"

KW_REGISTER_CLASS(DiagramEditViewPageConfiguration, DiagramEditViewSidebarBaseContentView, DiagramEditView *)

DiagramEditViewPageConfiguration::DiagramEditViewPageConfiguration(DiagramEditView *editView)
    : m_editView(editView)
{
    setObjectName(QStringLiteral("DiagramEditViewPageConfiguration"));
}

void DiagramEditViewPageConfiguration::hasBeenAddedAsContentView()
{
    DiagramEditViewSidebarBaseContentView::hasBeenAddedAsContentView();
}

QString DiagramEditViewPageConfiguration::displayName() const
{
    return L("DiagramEditor", "_DiagramEditViewPageConfiguration_Title");
}

void DiagramEditViewPageConfiguration::pagesHaveBeenUpdated() { }
void DiagramEditViewPageConfiguration::pagesCountDidChange() { }
void DiagramEditViewPageConfiguration::sizeToFitAndCenterOnPages() { }
void DiagramEditViewPageConfiguration::pageSetup() { }
void DiagramEditViewPageConfiguration::omitEmptyPagesCheckBoxDidChange() { }
void DiagramEditViewPageConfiguration::printPageNumbersCheckBoxDidChange() { }
void DiagramEditViewPageConfiguration::printCutMarksCheckBoxDidChange() { }
void DiagramEditViewPageConfiguration::printPageOverlapSliderDidChange() { }
void DiagramEditViewPageConfiguration::fillPageCountMenu(QComboBox *) { }
void DiagramEditViewPageConfiguration::zoomToFit() { }
WindowDocument *DiagramEditViewPageConfiguration::document() const
{
    return nullptr;
}
