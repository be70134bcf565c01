#pragma once

#include <QString>

// What a contextual table or outline asks about keys. A delegate that does not delete leaves
// respondsToPerformDeleteAction false: Delete then goes on to keyPressed and the Delete command is
// disabled.
class AquaSelectionKeyboardDelegate
{
public:
    virtual ~AquaSelectionKeyboardDelegate() = default;

    virtual bool respondsToPerformDeleteAction() const { return false; }
    // True when the deletion was handled.
    virtual bool aquaSelectionContextualTableViewPerformDeleteAction() { return false; }
    // A key the deletion did not consume, as its characters; true when the delegate consumed it.
    virtual bool keyPressed(const QString &) { return false; }
};
