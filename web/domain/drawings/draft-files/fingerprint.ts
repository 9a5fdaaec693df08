// The fingerprint of a drawing's saved state, stored in its draft file: a draft made from another
// saved state than the current one is stale. It only detects change; nothing relies on it being
// secret. Annotation order, key order and a halo stored as absent instead of true do not matter.

import { isHaloOn } from '../annotations';

/** JSON without whitespace, object keys in code-unit order; absent values left out, absent array slots null. */
export function canonicalJson(value: unknown): string {
  if (Array.isArray(value)) {
    return `[${value.map((item: unknown) => (item === undefined || item === null ? 'null' : canonicalJson(item))).join(',')}]`;
  }
  if (typeof value === 'object' && value !== null) {
    const fields = value as Record<string, unknown>;
    const parts: string[] = [];
    for (const key of Object.keys(fields).sort()) {
      const item = fields[key];
      if (item === undefined) continue;
      parts.push(`${JSON.stringify(key)}:${canonicalJson(item)}`);
    }
    return `{${parts.join(',')}}`;
  }
  let text: string | undefined;
  try {
    text = JSON.stringify(value);
  } catch {
    text = undefined;
  }
  return text ?? 'null';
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
