#!/usr/bin/env node
// Turns the world-atlas TopoJSON files (countries and land at 1:110m, 1:50m and 1:10m) into the compact
// world map the program draws its offline tiles from (KinweaveCore/Geo/WorldVectorMap reads it).
//
//   node make-world-map.js [world-atlas-2.0.2.tgz | package folder] [output]
//
// Without arguments it reads node_modules/world-atlas (scripts/setup installs it at the version of
// package-lock.json) and writes resources/data/WorldMap.kwmap. A tarball made by `npm pack
// world-atlas@2.0.2` is unpacked into a temporary folder first.
//
// The file, every number an unsigned LEB128 varint unless said otherwise (signed ones zigzag-coded):
//   "KWWM", version (1), number of scales
//   per scale: the scale's denominator in millions (110, 50, 10),
//     the quantisation as four float64 (x scale, y scale, x translate, y translate, degrees),
//     arcs: count, then per arc its point count and its points as signed deltas of the quantised
//       x and y (the TopoJSON delta coding, kept),
//     land: polygon count, per polygon its ring count, per ring its arc count and signed arc
//       references (a negative reference -1 - i is arc i reversed),
//     borders: count, then the indices of the arcs that two different countries share.
// The coastline is the outline of the land rings; lakes are not in these files.
'use strict';

const fs = require('fs');
const os = require('os');
const path = require('path');
const { execFileSync } = require('child_process');

const repo = path.resolve(__dirname, '..', '..');
const source = process.argv[2] || path.join(__dirname, 'node_modules', 'world-atlas');
const output = process.argv[3] || path.join(repo, 'resources', 'data', 'WorldMap.kwmap');

function packageFolder(from) {
    if (fs.statSync(from).isDirectory())
        return from;
    const scratch = fs.mkdtempSync(path.join(os.tmpdir(), 'world-atlas-'));
    execFileSync('tar', ['-xzf', from, '-C', scratch]);
    return path.join(scratch, 'package');
}

class Writer {
    constructor() { this.bytes = []; }
    varint(value) {
        if (!Number.isInteger(value) || value < 0)
            throw new Error(`not an unsigned integer: ${value}`);
        do {
            let byte = value % 128;
            value = Math.floor(value / 128);
            if (value > 0)
                byte |= 128;
            this.bytes.push(byte);
        } while (value > 0);
    }
    signed(value) { this.varint(value < 0 ? -2 * value - 1 : 2 * value); }
    float64(value) {
        const buffer = Buffer.alloc(8);
        buffer.writeDoubleLE(value);
        this.bytes.push(...buffer);
    }
    ascii(text) { this.bytes.push(...Buffer.from(text, 'ascii')); }
    buffer() { return Buffer.from(this.bytes); }
}

function polygonsOf(geometry) {
    if (geometry.type === 'Polygon')
        return [geometry.arcs];
    if (geometry.type === 'MultiPolygon')
        return geometry.arcs;
    return [];
}

function writeScale(writer, folder, denominator) {
    const topology = JSON.parse(fs.readFileSync(path.join(folder, `countries-${denominator}m.json`), 'utf8'));
    const { scale, translate } = topology.transform;
    writer.varint(denominator);
    writer.float64(scale[0]);
    writer.float64(scale[1]);
    writer.float64(translate[0]);
    writer.float64(translate[1]);

    writer.varint(topology.arcs.length);
    for (const arc of topology.arcs) {
        writer.varint(arc.length);
        for (const [dx, dy] of arc) {
            writer.signed(dx);
            writer.signed(dy);
        }
    }

    const land = topology.objects.land.geometries.flatMap(polygonsOf);
    writer.varint(land.length);
    for (const polygon of land) {
        writer.varint(polygon.length);
        for (const ring of polygon) {
            writer.varint(ring.length);
            for (const reference of ring)
                writer.signed(reference);
        }
    }

    // An arc between two countries is a border; one used by a single country is coast.
    const users = new Map();
    topology.objects.countries.geometries.forEach((country, index) => {
        for (const polygon of polygonsOf(country))
            for (const ring of polygon)
                for (const reference of ring) {
                    const arc = reference < 0 ? ~reference : reference;
                    if (!users.has(arc))
                        users.set(arc, new Set());
                    users.get(arc).add(index);
                }
    });
    const borders = [...users].filter(([, countries]) => countries.size > 1).map(([arc]) => arc).sort((a, b) => a - b);
    writer.varint(borders.length);
    for (const arc of borders)
        writer.varint(arc);
    return { arcs: topology.arcs.length, landPolygons: land.length, borders: borders.length };
}

const folder = packageFolder(source);
const version = JSON.parse(fs.readFileSync(path.join(folder, 'package.json'), 'utf8')).version;
if (version !== '2.0.2')
    console.warn(`world-atlas ${version}: the map was made from 2.0.2`);
const writer = new Writer();
writer.ascii('KWWM');
writer.varint(1);
const denominators = [110, 50, 10];
writer.varint(denominators.length);
for (const denominator of denominators) {
    const counts = writeScale(writer, folder, denominator);
    console.log(`1:${denominator}m: ${counts.arcs} arcs, ${counts.landPolygons} land polygons, ${counts.borders} border arcs`);
}
fs.writeFileSync(output, writer.buffer());
console.log(`${output}: ${writer.bytes.length} bytes`);
