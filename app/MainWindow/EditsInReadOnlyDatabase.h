#pragma once

#include <QString>

#include <functional>

class ManagedObject;
class QMessageBox;
class QWidget;

// What an editor window does with edits its database cannot keep: it asks whether to discard them
// rather than dropping them without a word.
namespace EditsInReadOnlyDatabase {
// The object's database is open read-only (an object no longer in a database is in none).
bool objectIsInReadOnlyDatabase(const ManagedObject *object);
// The question, as a sheet on the window: Discard (answered true) or Cancel (false, also when the
// question goes away unanswered).
QMessageBox *askToDiscard(QWidget *window, const QString &message, const QString &informative,
    std::function<void(bool discard)> answered);
} // namespace EditsInReadOnlyDatabase
