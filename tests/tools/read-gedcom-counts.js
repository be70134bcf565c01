// Reads a GEDCOM file with read-gedcom and prints what the export tests compare with our own counts:
// {"version": "5.5.1", "persons": N, "families": N, "sources": N}. A file it cannot read exits 1.
'use strict';
const fs = require('fs');
const { readGedcom } = require('read-gedcom');

try {
  const buffer = fs.readFileSync(process.argv[2]);
  const gedcom = readGedcom(buffer.buffer.slice(buffer.byteOffset, buffer.byteOffset + buffer.byteLength));
  const version = gedcom.getHeader().getGedcomFile().getVersion().value()[0];
  console.log(JSON.stringify({
    version: version,
    persons: gedcom.getIndividualRecord().length,
    families: gedcom.getFamilyRecord().length,
    sources: gedcom.getSourceRecord().length,
  }));
} catch (error) {
  console.error(String(error && error.message ? error.message : error));
  process.exit(1);
}
