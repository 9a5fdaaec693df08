// The fingerprint of a drawing's saved state, stored in its draft file: a draft made from another
// saved state than the current one is stale. It only detects change; nothing relies on it being
// secret. Annotation order, key order and a halo stored as absent instead of true do not matter.

import { isHaloOn } from '../annotations';

const INDEX_KEY = /^(?:0|[1-9][0-9]*)$/;

class IndexKeyFound extends Error {}

/**
 * A copy whose objects have their keys inserted in code-unit order and whose values without a JSON
 * form are null, so that one JSON.stringify writes the canonical text (it is much faster than
 * writing thousands of coordinates one by one). Arrays without objects inside are kept as they
 * are. Objects order integer-like keys numerically whatever the insertion order, so such a key
 * sends the value down the slow writer instead.
 */
function canonicalCopy(value: unknown): unknown {
  if (Array.isArray(value)) {
    let copy: unknown[] | null = null;
    for (let i = 0; i < value.length; i += 1) {
      const item: unknown = value[i];
      const next = canonicalCopy(item);
      if (copy === null && next !== item) copy = value.slice(0, i);
      if (copy !== null) copy.push(next);
    }
    return copy ?? value;
  }
  if (typeof value === 'object' && value !== null) {
    const fields = value as Record<string, unknown>;
    const out: Record<string, unknown> = {};
    for (const key of Object.keys(fields).sort()) {
      if (INDEX_KEY.test(key)) throw new IndexKeyFound();
      const item = fields[key];
      if (item !== undefined) out[key] = canonicalCopy(item);
    }
    return out;
  }
  if (typeof value === 'function' || typeof value === 'symbol' || typeof value === 'bigint') return null;
  return value;
}

function writeCanonical(value: unknown, out: string[]): void {
  if (Array.isArray(value)) {
    out.push('[');
    for (let i = 0; i < value.length; i += 1) {
      if (i > 0) out.push(',');
      const item: unknown = value[i];
      if (item === undefined || item === null) out.push('null');
      else writeCanonical(item, out);
    }
    out.push(']');
    return;
  }
  if (typeof value === 'object' && value !== null) {
    const fields = value as Record<string, unknown>;
    out.push('{');
    let first = true;
    for (const key of Object.keys(fields).sort()) {
      const item = fields[key];
      if (item === undefined) continue;
      if (!first) out.push(',');
      first = false;
      out.push(JSON.stringify(key), ':');
      writeCanonical(item, out);
    }
    out.push('}');
    return;
  }
  // Numbers as JSON writes them: the shortest form that reads back to the same double.
  if (typeof value === 'number') out.push(Number.isFinite(value) ? String(value) : 'null');
  else if (typeof value === 'boolean') out.push(value ? 'true' : 'false');
  else if (typeof value === 'string') out.push(JSON.stringify(value));
  else out.push('null');
}

/** JSON without whitespace, object keys in code-unit order; absent values left out, absent array slots null. */
export function canonicalJson(value: unknown): string {
  try {
    return JSON.stringify(canonicalCopy(value)) ?? 'null';
  } catch (err) {
    if (!(err instanceof IndexKeyFound)) throw err;
  }
  const out: string[] = [];
  writeCanonical(value, out);
  return out.join('');
}

const hex8 = (n: number): string => (n >>> 0).toString(16).padStart(8, '0');

/** A 64-bit string hash (both 32-bit lanes of the cyrb53 construction, seed 0) as 16 hex digits. */
export function hash64Hex(text: string): string {
  let h1 = 0xdeadbeef;
  let h2 = 0x41c6ce57;
  for (let i = 0; i < text.length; i += 1) {
    const c = text.charCodeAt(i);
    h1 = Math.imul(h1 ^ c, 0x9e3779b1);
    h2 = Math.imul(h2 ^ c, 0x5f356495);
  }
  h1 = Math.imul(h1 ^ (h1 >>> 16), 0x85ebca6b);
  h1 ^= Math.imul(h2 ^ (h2 >>> 13), 0xc2b2ae35);
  h2 = Math.imul(h2 ^ (h2 >>> 16), 0x85ebca6b);
  h2 ^= Math.imul(h1 ^ (h1 >>> 13), 0xc2b2ae35);
  return hex8(h2) + hex8(h1);
}

export interface FingerprintRow {
  readonly hasBackdrop: boolean;
  readonly background: string;
}

export interface FingerprintAnnotation {
  readonly id: string;
  readonly geometry: unknown;
  readonly style: unknown;
  readonly text?: string | null;
  readonly z: number;
  readonly isDeleted: boolean;
}

function reducedStyle(style: unknown): unknown {
  if (typeof style !== 'object' || style === null || Array.isArray(style)) return style;
  const fields = style as Record<string, unknown>;
  return { ...fields, halo: isHaloOn(fields) };
}

/** "c1:" and 16 hex digits over the row's backdrop flag and fill and the live annotations. */
export function drawingFingerprint(row: FingerprintRow, annotations: readonly FingerprintAnnotation[]): string {
  const live = annotations
    .filter((a) => !a.isDeleted)
    .map((a) => ({ id: a.id, geometry: a.geometry, style: reducedStyle(a.style), text: a.text, z: a.z }))
    .sort((a, b) => (a.id < b.id ? -1 : a.id > b.id ? 1 : 0));
  const payload = { row: { hasBackdrop: row.hasBackdrop, background: row.background }, annotations: live };
  return `c1:${hash64Hex(canonicalJson(payload))}`;
}
