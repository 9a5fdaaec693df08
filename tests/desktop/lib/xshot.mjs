// Screenshots of native windows (a dialog of the toolkit, not a page): the pixels the X screen
// shows there, frame included, read by a small X client (window_image.c, compiled on first use)
// and kept as `<name>.png` in KELPA_SHOTS when it is set.
import { execFileSync } from 'node:child_process';
import { mkdirSync, writeFileSync } from 'node:fs';
import path from 'node:path';
import { crc32, deflateSync } from 'node:zlib';
import { xClient } from './x_client.mjs';

function chunk(type, data) {
  const head = Buffer.alloc(8);
  head.writeUInt32BE(data.length, 0);
  head.write(type, 4, 'latin1');
  const sum = Buffer.alloc(4);
  sum.writeUInt32BE(crc32(Buffer.concat([Buffer.from(type, 'latin1'), data])) >>> 0, 0);
  return Buffer.concat([head, data, sum]);
}

/** The X window `xid` with its frame as a PNG (8-bit RGB). */
export function windowPng(xid) {
  const out = execFileSync(xClient('window_image'), [String(xid)], { maxBuffer: 64 << 20 });
  const newline = out.indexOf(0x0a);
  const [width, height] = out.subarray(0, newline).toString('latin1').split(' ').map(Number);
  const pixels = out.subarray(newline + 1);
  const rows = [];
  for (let j = 0; j < height; j++) rows.push(Buffer.from([0]), pixels.subarray(j * width * 3, (j + 1) * width * 3));
  const header = Buffer.alloc(13);
  header.writeUInt32BE(width, 0);
  header.writeUInt32BE(height, 4);
  header.set([8, 2, 0, 0, 0], 8);
  return Buffer.concat([
    Buffer.from([0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a]),
    chunk('IHDR', header),
    chunk('IDAT', deflateSync(Buffer.concat(rows))),
    chunk('IEND', Buffer.alloc(0)),
  ]);
}

/** Keeps a screenshot of the X window `xid` as `<name>.png` in KELPA_SHOTS, when it is set. */
export function shootWindow(xid, name) {
  const folder = process.env.KELPA_SHOTS;
  if (!folder) return;
  mkdirSync(folder, { recursive: true });
  writeFileSync(path.join(folder, `${name}.png`), windowPng(xid));
}
