#pragma once

#include "app/MainWindow/BaseFunctionPaneController.h"
#include "app/MainWindow/PlaceholderPaneContentView.h"
#include "app/MainWindow/TouchBarButtonScrubber.h"

#include <memory>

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

    // The touch strip: one scrubber of the category's functions in registry order, switched-off ones
    // included, under the identifier "functionsScrubber##" and the category's identifier.
    QStringList touchBarDefaultItemIdentifiers() const;
    // None unless the identifier names the functions scrubber.
    std::unique_ptr<TouchBarButtonScrubber> touchBarMakeItemForIdentifier(const QString &identifier);
    void scrubberDidSelectFunction(const QVariant &contextInfo);

protected:
    virtual void configurePlaceholderPaneContentView(PlaceholderPaneContentView *) { }
    // The main window's category at that place in its list, or none.
    PaneCategory *paneCategoryAtIndex(int index) const;
    // The category on the page.
    PaneCategory *shownPaneCategory() const;

private:
    QPointer<PlaceholderPaneContentView> m_placeholderPaneContentView;
};
