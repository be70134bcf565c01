#pragma once

#include "KinweaveCore/Gedcom/GedcomData.h"
#include "KinweaveCore/Gedcom/GedcomDocument.h"

// Turns the line tree of a GEDCOM file into GedcomData: records into persons, families, sources,
// repositories, notes, media and submitters; events, facts, names, places, citations, associates
// and LDS ordinances into their structures. Every line it does not take becomes an issue (with its
// line number); links that point nowhere are left out and reported; a family link named on one
// side only is added to the other side and reported as repaired.
class GedcomInterpreter
{
public:
    GedcomData interpret(const GedcomDocument &document);

    // Documents of at least minimumRecords records are interpreted in ranges on several threads,
    // one for every recordsPerWorker records up to the worker count of Parallel (tests lower both
    // to compare the two ways on small files; Parallel::setWorkerLimit(1) keeps one range).
    static void setParallelism(int minimumRecords = 2000, int recordsPerWorker = 1000);
};
