#pragma once

#include <QStringList>

class ManagedObjectContext;

// Everything a database holds that a GEDCOM file can carry, as sorted text lines: persons, families,
// events, facts, places, citations, notes, media, sources, labels, to-dos and bookmarks, objects
// named by their unique identifiers. Two databases with the same content give the same lines.
QStringList modelContent(const ManagedObjectContext &context);
