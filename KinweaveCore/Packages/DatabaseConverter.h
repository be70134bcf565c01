#pragma once

#include <QString>

class Message;

// Brings a database written with an older data model to the current one. The old database is only
// read: the conversion writes a new package at a path of its own, which the caller moves into place
// once it succeeded.
class DatabaseConverter
{
public:
    // The model version of the database at path when it needs converting (also when it is newer than
    // this program: the caller refuses those), or -1 when it can be opened as it is, or cannot be
    // read at all (opening it then tells why).
    static int checkIfDatabaseAtPathNeedsMigration(const QString &path);
    // What changes for the user when a database of version is converted; empty when nothing worth
    // telling does.
    static QString changesStringForConversionFromVersion(int version);
    // A new, hidden path in the databases folder: the result can then be renamed into place
    // without copying.
    static QString randomIntermediateTargetPathForMigration();

    // Converts the database at path, of the given version, into a new package at target. On failure
    // nothing is left at target.
    bool convertDatabaseAtPath(
        const QString &path, int version, const QString &target, Message *error = nullptr);
};
