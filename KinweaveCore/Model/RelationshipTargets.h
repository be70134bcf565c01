#pragma once

#include "KinweaveCore/Model/ManagedObject.h"

// What a to-one link asks of its target, for the setter and for an object made already linked.
namespace RelationshipTargets {

// The inverse of r as the target's entity has it (by index where the model resolved one).
inline const RelationshipDescription *inverseIn(const ManagedObject *target, const RelationshipDescription &r)
{
    return r.inverseIndex >= 0 ? &target->entity()->relationships()[size_t(r.inverseIndex)]
                               : target->entity()->relationship(r.inverseName);
}

enum class Refusal { None, Entity, Context, Deleted };

// Why target cannot stand at r of an object: an entity r does not take, another context (the
// caller, who sees both objects' contexts, tells), or a deleted object.
inline Refusal refusal(const RelationshipDescription &r, const ManagedObject *target, bool sameContext)
{
    if (!(r.destinationMask & (quint64(1) << target->entity()->concreteIndex())))
        return Refusal::Entity;
    if (!sameContext)
        return Refusal::Context;
    if (target->isDeleted())
        return Refusal::Deleted;
    return Refusal::None;
}

} // namespace RelationshipTargets
