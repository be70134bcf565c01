#pragma once

class ManagedObjectContext;

// The family of the sample tree: four generations of a family that left Bremen for Milwaukee and
// married into a family from Cork, with dated events at places with coordinates, sources with
// citations, and notes.
namespace SampleTree {
// Fills an empty database that already has the standard event types.
void fill(ManagedObjectContext *context);
} // namespace SampleTree
