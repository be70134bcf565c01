#pragma once

#include <QPointer>

class ManagedObjectContext;

// The ancestor (Kekule) numbers of the persons of a database.
class KekuleNumberGenerator
{
public:
    explicit KekuleNumberGenerator(ManagedObjectContext *context);

    // Takes the number from every person that has one; answers how many lost theirs.
    int resetKekuleNumbers();

private:
    QPointer<ManagedObjectContext> m_context;
};
