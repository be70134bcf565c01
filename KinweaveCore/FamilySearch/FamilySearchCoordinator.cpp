#include "KinweaveCore/FamilySearch/FamilySearchCoordinator.h"

FamilySearchCoordinator::FamilySearchCoordinator(ManagedObjectContext *context, QObject *parent)
    : QObject(parent)
    , m_context(context)
{
}

FamilySearchCoordinator::~FamilySearchCoordinator() = default;

ManagedObjectContext *FamilySearchCoordinator::managedObjectContext() const
{
    return m_context;
}
