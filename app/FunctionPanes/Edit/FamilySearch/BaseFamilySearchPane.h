#pragma once

#include "app/MainWindow/BaseFunctionPaneController.h"

#include <QImage>

class FamilySearchCoordinator;

namespace FamilySearchPaneKeys {
// The texts of the FamilySearch panes and sheets.
inline constexpr char TextTable[] = "FamilySearch";
inline constexpr char LoginPaneName[] = "FamilySearchLoginPane";
inline constexpr char StartPaneName[] = "FamilySearchStartPane";
} // namespace FamilySearchPaneKeys

// The base of every FamilySearch pane: the coordinator of its document, asked each time (the pane
// keeps none), and the FamilySearch icon.
class BaseFamilySearchPane : public BaseFunctionPaneController
{
    Q_OBJECT
public:
    explicit BaseFamilySearchPane(const FunctionPaneDescription &description);
    ~BaseFamilySearchPane() override;

    FamilySearchCoordinator *coordinator() const;
    // The document's tree name: its file name without the extension.
    QString treeName() const;

    static QImage displayIconWithDescription(const FunctionPaneDescription &description);
};
