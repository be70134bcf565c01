#pragma once

#include <QVariantList>

#include <optional>

class QMenu;

// Builds the contextual menu of a contextual table or outline for the objects it acts on. The table
// asks for the selected objects; the outline passes the objects of its selected rows.
class AquaSelectionContextualMenuDelegate
{
public:
    virtual ~AquaSelectionContextualMenuDelegate() = default;

    // The menu to show (kept by the delegate), or none.
    virtual QMenu *menuForSelectedObjects(const QVariantList &) { return nullptr; }
    // The objects of the table's selection; none (no menu) by default.
    virtual std::optional<QVariantList> selectedObjectsForContextualMenu() { return std::nullopt; }
};
