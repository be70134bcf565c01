#pragma once

#include "app/Application/Preferences/BRPreferencePane.h"
#include "app/Controls/TableViewDataSource.h"

#include "KinweaveCore/Registry/PaneCategory.h"

#include <QPointer>

#include "app/Controls/AquaSelectionInfoTableView.h"

#include <QComboBox>
class PaneCategoryFunction;

namespace CategoryPreferenceKeys {
// Drags inside the functions table carry the function's identifier.
inline constexpr char FunctionIdentifierPasteboardType[] = "FunctionIdentifier";
} // namespace CategoryPreferenceKeys

// The category preferences: per function category, which functions are switched on and in which
// order the function bar offers them. Changes go to the registry's settings at once, so every open
// window follows; the functions that cannot be moved (the overview page) stay where they are.
class PreferencePaneCategoryConfigurations : public BRPreferencePane, public TableViewDataSource
{
    Q_OBJECT
    Q_PROPERTY(QComboBox *categoriesSelectionPopupButton READ categoriesSelectionPopupButton WRITE
            setCategoriesSelectionPopupButton)
    Q_PROPERTY(
        AquaSelectionInfoTableView *functionsTableView READ functionsTableView WRITE setFunctionsTableView)
public:
    static constexpr char iconColumn[] = "icon";
    static constexpr char nameColumn[] = "name";
    static constexpr char enabledColumn[] = "enabled";

    PreferencePaneCategoryConfigurations();
    ~PreferencePaneCategoryConfigurations() override;

    // The first showing loads the categories; later ones keep the chosen category.
    void update() override;
    void categoriesSelectionPopupDidChange(QComboBox *sender);
    // Every category back to its standard order with every function switched on.
    void reset(QObject *sender);

    PaneCategory *selectedPaneCategory() const { return m_selectedPaneCategory.get(); }
    void setSelectedPaneCategory(const std::shared_ptr<PaneCategory> &category);
    const PaneCategoryList &paneCategories() const { return m_paneCategories; }

    // The table: "icon", "name" (grey for a function that cannot be moved) and "enabled" (a box that
    // can be clicked only where the function can be switched off). Rows of functions that cannot be
    // moved cannot be selected, dragged or dropped before.
    int numberOfRowsInTableView() const override;
    QVariant tableViewObjectValue(const QString &column, int row) const override;
    void tableViewSetObjectValue(const QVariant &value, const QString &column, int row) override;
    bool tableViewIsCellEditable(const QString &column, int row) const override;
    bool tableViewShouldSelectRow(int row) const override;
    bool tableViewIsCellTextActive(const QString &column, int row) const override;
    QStringList tableViewPasteboardTypes() const override;
    QMimeData *tableViewWriteRows(const QList<int> &rows) const override;
    bool tableViewValidateDrop(const QMimeData *data, int row, bool onRow) const override;
    bool tableViewAcceptDrop(const QMimeData *data, int row, bool onRow) override;

    QComboBox *categoriesSelectionPopupButton() const { return m_categoriesSelectionPopupButton; }
    void setCategoriesSelectionPopupButton(QComboBox *popup) { m_categoriesSelectionPopupButton = popup; }
    AquaSelectionInfoTableView *functionsTableView() const { return m_functionsTableView; }
    void setFunctionsTableView(AquaSelectionInfoTableView *view) { m_functionsTableView = view; }

protected:
    QWidget *manuallyCreateContentView() override;

private:
    PaneCategoryFunction *functionAtRow(int row) const;
    void reloadData();

    PaneCategoryList m_paneCategories;
    std::shared_ptr<PaneCategory> m_selectedPaneCategory;
    QPointer<QComboBox> m_categoriesSelectionPopupButton;
    QPointer<AquaSelectionInfoTableView> m_functionsTableView;
    TableViewDataSourceModel *m_model = nullptr;
    QMetaObject::Connection m_categoryChangeConnection;
};
