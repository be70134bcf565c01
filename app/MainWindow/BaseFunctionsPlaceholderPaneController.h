#pragma once

#include "app/MainWindow/BaseFunctionPaneController.h"
#include "app/MainWindow/PlaceholderPaneContentView.h"

class PaneCategory;

// The overview page that opens a category: the first function of every category. Subclasses name
// their category (its place in the main window's list) and may add a subtitle and a focus.
class BaseFunctionsPlaceholderPaneController : public BaseFunctionPaneController,
                                               public PlaceholderPaneContentViewDelegateProtocol
{
    Q_OBJECT
public:
    explicit BaseFunctionsPlaceholderPaneController(const FunctionPaneDescription &description);
    ~BaseFunctionsPlaceholderPaneController() override;

    PlaceholderPaneContentView *placeholderPaneContentView() const { return m_placeholderPaneContentView; }

    bool manuallyCreateContentView() override;
    int pathPaneBackgroundMode() const override { return 601; }
    int orderInAnimation() const override { return 11; }
    int orderOutAnimation() const override { return 10; }
    void teardown() override;

    void placeholderPaneContentViewWantsToSelectPaneCategoryFunction(
        PlaceholderPaneContentView *view, PaneCategoryFunction *function) override;

    static QImage displayIconWithDescription(const FunctionPaneDescription &description);

protected:
    virtual void configurePlaceholderPaneContentView(PlaceholderPaneContentView *) { }
    // The main window's category at that place in its list, or none.
    PaneCategory *paneCategoryAtIndex(int index) const;

private:
    QPointer<PlaceholderPaneContentView> m_placeholderPaneContentView;
};
