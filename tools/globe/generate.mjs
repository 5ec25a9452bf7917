// Builds the globe widget's world geometry from Natural Earth land data (public domain,
// 1:110m, as packaged by world-atlas) and writes it zstd-compressed for the build to embed.
//
// Regenerate (needs Node and the zstd command; the program's build needs neither):
//   cd tools/globe && npm ci && node generate.mjs
// which rewrites platform/globe/world.bin.zst. Commit that file; node_modules stays out.
//
// Output before compression, little-endian:
//   "OGLB", u32 version (1), u32 vertex count V, u32 triangle count T, u32 contour count C,
//   V x (i16 longitude, i16 latitude) in hundredths of a degree, longitude in
//   [-18000, 18000], latitude in [-9000, 9000];
//   T x 3 x u32 vertex index, each triangle counter-clockwise seen from outside the globe;
//   C x (u32 n >= 2, n x u32 vertex index): coastline polylines.
//
// The rings of world-atlas may cross the antimeridian and Antarctica's runs round the
// pole; rings are unwrapped to continuous longitudes (and the polar ring closed through
// the pole) before triangulation, and the cut edges along the antimeridian and the pole
// are left out of the coastlines.

import { execFileSync } from 'node:child_process';
import { readFileSync, writeFileSync, mkdtempSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { dirname, join, resolve } from 'node:path';
import { fileURLToPath } from 'node:url';
import earcut from 'earcut';
import { feature } from 'topojson-client';

const here = dirname(fileURLToPath(import.meta.url));
const output = resolve(process.argv[2] ?? join(here, '../../platform/globe/world.bin.zst'));
const topology = JSON.parse(
  readFileSync(join(here, 'node_modules/world-atlas/land-110m.json'), 'utf8'));

// An edge is split in two while it is longer than MAX_ARC_DEG on the sphere or spans
// more than MAX_LON_DEG of longitude, so flat triangles stay close to the sphere.
const MAX_ARC_DEG = 8;
const MAX_LON_DEG = 15;
const RAD = Math.PI / 180;

function arc_deg(a, b) {
  const [l1, p1] = [a[0] * RAD, a[1] * RAD];
  const [l2, p2] = [b[0] * RAD, b[1] * RAD];
  const s = Math.sin((p2 - p1) / 2) ** 2 +
            Math.cos(p1) * Math.cos(p2) * Math.sin((l2 - l1) / 2) ** 2;
  return 2 * Math.asin(Math.min(1, Math.sqrt(s))) / RAD;
}

function edge_measure(a, b) {
  return Math.max(arc_deg(a, b) / MAX_ARC_DEG, Math.abs(b[0] - a[0]) / MAX_LON_DEG);
}

const midpoint = (a, b) => [(a[0] + b[0]) / 2, (a[1] + b[1]) / 2];

const on_cut = (p) => Math.abs(Math.abs(p[0]) - 180) < 1e-6 || Math.abs(p[1]) > 90 - 1e-6;

// Makes consecutive longitudes differ by at most 180 degrees.
function unwrap(ring) {
  const out = [ring[0].slice()];
  for (let i = 1; i < ring.length; ++i) {
    const prev = out[i - 1][0];
    let lon = ring[i][0];
    while (lon - prev > 180) lon -= 360;
    while (lon - prev < -180) lon += 360;
    out.push([lon, ring[i][1]]);
  }
  return out;
}

// Points of a closed ring (last point equal to the first, not repeated), each flagged
// whether the edge leaving it is real coastline. A ring that winds round a pole is closed
// through that pole.
function prepare_ring(raw) {
  const ring = unwrap(raw);
  const first = ring[0];
  const last = ring[ring.length - 1];
  const points = ring.slice(0, -1).map((p, i) => ({
    p, coast: !(on_cut(raw[i]) && on_cut(raw[i + 1]) && Math.abs(p[0] - ring[i + 1][0]) < 1e-6),
  }));
  const wrap = last[0] - first[0];
  if (Math.abs(wrap) > 1e-6) {
    // Round the pole: down the meridian, along the pole, back up to the start.
    const pole = ring.reduce((s, p) => s + p[1], 0) < 0 ? -90 : 90;
    points.push({ p: last, coast: false });
    points.push({ p: [last[0], pole], coast: false });
    points.push({ p: [first[0], pole], coast: false });
  }
  // Split long edges; the pieces of an edge keep its coastline flag.
  const split = [];
  for (let i = 0; i < points.length; ++i) {
    const a = points[i];
    const b = points[(i + 1) % points.length];
    const pieces = [a.p];
    const walk = (x, y) => {
      if (edge_measure(x, y) > 1) {
        const m = midpoint(x, y);
        walk(x, m);
        pieces.push(m);
        walk(m, y);
      }
    };
    walk(a.p, b.p);
    for (const p of pieces) split.push({ p, coast: a.coast });
  }
  return split;
}

// Shifts a hole by whole turns so that it lies within its outer ring's longitudes.
function align_hole(hole, outer) {
  const centre = (pts) => pts.reduce((s, q) => s + q.p[0], 0) / pts.length;
  const shift = Math.round((centre(outer) - centre(hole)) / 360) * 360;
  return hole.map((q) => ({ p: [q.p[0] + shift, q.p[1]], coast: q.coast }));
}

const vertices = [];
const vertex_ids = new Map();

function quantize(p) {
  let lon = ((p[0] + 180) % 360 + 360) % 360 - 180;
  let lat = Math.max(-90, Math.min(90, p[1]));
  let qlon = Math.round(lon * 100);
  const qlat = Math.round(lat * 100);
  if (qlon === -18000) qlon = 18000;
  if (Math.abs(qlat) === 9000) qlon = 0;  // every longitude meets at a pole
  return [qlon, qlat];
}

function vertex_id(p) {
  const q = quantize(p);
  const key = `${q[0]},${q[1]}`;
  let id = vertex_ids.get(key);
  if (id === undefined) {
    id = vertices.length;
    vertices.push(q);
    vertex_ids.set(key, id);
  }
  return id;
}

const triangles = [];
const contours = [];

function emit_triangle(a, b, c) {
  const depth_limit = 40;
  const stack = [[a, b, c, 0]];
  while (stack.length) {
    const [x, y, z, depth] = stack.pop();
    const edges = [[x, y, z], [y, z, x], [z, x, y]];
    let worst = null;
    let worst_measure = 1;
    for (const e of edges) {
      const m = edge_measure(e[0], e[1]);
      if (m > worst_measure) { worst = e; worst_measure = m; }
    }
    if (worst && depth < depth_limit) {
      const [p, q, r] = worst;
      const m = midpoint(p, q);
      stack.push([m, q, r, depth + 1]);
      stack.push([p, m, r, depth + 1]);
      continue;
    }
    const ids = [vertex_id(x), vertex_id(y), vertex_id(z)];
    if (ids[0] === ids[1] || ids[1] === ids[2] || ids[0] === ids[2]) continue;
    // Counter-clockwise in (longitude east, latitude north) faces outwards on the globe.
    const area = (y[0] - x[0]) * (z[1] - x[1]) - (z[0] - x[0]) * (y[1] - x[1]);
    triangles.push(area >= 0 ? ids : [ids[0], ids[2], ids[1]]);
  }
}

function emit_contours(ring) {
  let line = [];
  const flush = () => {
    const ids = line.map(vertex_id).filter((id, i, all) => i === 0 || id !== all[i - 1]);
    if (ids.length >= 2) contours.push(ids);
    line = [];
  };
  for (let i = 0; i < ring.length; ++i) {
    if (!ring[i].coast) { flush(); continue; }
    if (line.length === 0) line.push(ring[i].p);
    line.push(ring[(i + 1) % ring.length].p);
  }
  flush();
}

const land = feature(topology, topology.objects.land);
for (const f of land.features) {
  const polygons = f.geometry.type === 'Polygon' ? [f.geometry.coordinates]
                                                  : f.geometry.coordinates;
  for (const polygon of polygons) {
    const outer = prepare_ring(polygon[0]);
    const rings = [outer, ...polygon.slice(1).map((h) => align_hole(prepare_ring(h), outer))];
    const flat = [];
    const holes = [];
    for (const ring of rings) {
      if (ring !== outer) holes.push(flat.length / 2);
      for (const q of ring) flat.push(q.p[0], q.p[1]);
    }
    const points = (i) => [flat[2 * i], flat[2 * i + 1]];
    const index = earcut(flat, holes, 2);
    for (let i = 0; i < index.length; i += 3) {
      emit_triangle(points(index[i]), points(index[i + 1]), points(index[i + 2]));
    }
    for (const ring of rings) emit_contours(ring);
  }
}

const size = 20 + vertices.length * 4 + triangles.length * 12 +
             contours.reduce((s, c) => s + 4 + c.length * 4, 0);
const out = Buffer.alloc(size);
let at = 0;
at = out.write('OGLB', at, 'latin1');
for (const n of [1, vertices.length, triangles.length, contours.length]) at = out.writeUInt32LE(n, at);
for (const [lon, lat] of vertices) { at = out.writeInt16LE(lon, at); at = out.writeInt16LE(lat, at); }
for (const t of triangles) for (const id of t) at = out.writeUInt32LE(id, at);
for (const c of contours) {
  at = out.writeUInt32LE(c.length, at);
  for (const id of c) at = out.writeUInt32LE(id, at);
}

const scratch = mkdtempSync(join(tmpdir(), 'globe-'));
try {
  const raw = join(scratch, 'world.bin');
  writeFileSync(raw, out);
  execFileSync('zstd', ['-q', '-f', '-19', raw, '-o', output]);
} finally {
  rmSync(scratch, { recursive: true, force: true });
}
console.log(`${vertices.length} vertices, ${triangles.length} triangles, ` +
            `${contours.length} coastlines, ${size} bytes -> ${output}`);
