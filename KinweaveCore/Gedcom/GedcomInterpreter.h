#pragma once

#include "KinweaveCore/Gedcom/GedcomData.h"
#include "KinweaveCore/Gedcom/GedcomDocument.h"

#include <vector>

class GedcomRecordStream;

// What a file read record by record hands out as it goes (GedcomInterpreter::interpretStream).
class GedcomStreamReceiver
{
public:
    virtual ~GedcomStreamReceiver() = default;
    // Once, before any person: every record of the file but the persons and families is in data.
    virtual void recordsRead(GedcomData &data) = 0;
    // The next persons in file order, the first of them number `first` of the file; data holds
    // what they name (sources, media and repositories written in place are appended to its lists,
    // places too). The persons are not kept after. False stops the reading (a cancelled import).
    virtual bool personsRead(GedcomData &data, std::vector<GedcomPerson> &persons, size_t first) = 0;
};

// Turns the line tree of a GEDCOM file into GedcomData: records into persons, families, sources,
// repositories, notes, media and submitters; events, facts, names, places, citations, associates
// and LDS ordinances into their structures. Every line it does not take becomes an issue (with its
// line number); links that point nowhere are left out and reported; a family link named on one
// side only is added to the other side and reported as repaired.
class GedcomInterpreter
{
public:
    GedcomData interpret(const GedcomDocument &document);
    // The same for a file read record by record, so a large file never exists whole, neither as
    // lines nor interpreted: its persons go to the receiver as they are read, with their own
    // family links as the file writes them. Answers the data without persons, the families with
    // their links made whole (what a repair adds to a person is reported), and every issue. Only a stream
    // that starts with its header can be read so (the header's place form applies to the records
    // after it); others are read whole.
    static bool canInterpretStream(const GedcomRecordStream &stream);
    GedcomData interpretStream(GedcomRecordStream &stream, GedcomStreamReceiver &receiver);

    // Documents of at least minimumRecords records are interpreted in ranges on several threads,
    // one for every recordsPerWorker records up to the worker count of Parallel (tests lower both
    // to compare the two ways on small files; Parallel::setWorkerLimit(1) keeps one range).
    static void setParallelism(int minimumRecords = 2000, int recordsPerWorker = 1000);
};
