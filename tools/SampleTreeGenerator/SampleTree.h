#pragma once

#include <QString>

class ManagedObjectContext;

// The family of the sample tree lives in a GEDCOM file written for the program
// (resources/sample-tree/SampleTree.ged): five generations of weavers from Galloway and ropemakers
// from Zeeland who met again in Michigan. It is read with the program's own importer, so the sample
// shows exactly what an import gives a user.
namespace SampleTree {
// The file compiled into the generator.
inline constexpr char GedcomResourcePath[] = ":/sample-tree/SampleTree.ged";
// The record of the person the tree opens with: the first person of the file.
inline constexpr char StartPersonGedcomID[] = "I1";

// Imports the file at path into an empty database that already has the standard event types and
// labels, and makes its first person the start person. False with a message when the file cannot
// be imported, when a line of it was left out or repaired, or when a date is not understood: the
// tree that ships must be whole.
bool importGedcom(ManagedObjectContext *context, const QString &path, QString *error);
} // namespace SampleTree
