#pragma once

#include <QString>

class AquaSelectionKeyboardDelegate;
class QKeyEvent;

// The key handling shared by the contextual tables and outlines.
namespace AquaSelectionContextualSupport {
// Offers the key to the delegate: the deletion keys first to the delete operation (Forward Delete
// only where forwardDeleteDeletes), then any key not consumed to keyPressed. True when consumed.
bool offerKeyToDelegate(AquaSelectionKeyboardDelegate *delegate, QKeyEvent *event, bool forwardDeleteDeletes);
// The characters of a key as the delegate sees them: Delete is U+007F, Forward Delete U+F728.
QString charactersOfKey(const QKeyEvent *event);
// The Delete command: asks the delegate to delete (its answer is not used).
void performDeleteCommand(AquaSelectionKeyboardDelegate *delegate);
// Menu validation: the Delete command only while the delegate deletes; everything else always.
bool validateMenuItem(AquaSelectionKeyboardDelegate *delegate, const QString &actionName);
inline constexpr char deleteActionName[] = "delete:";
} // namespace AquaSelectionContextualSupport
