import { describe, expect, it } from 'vitest';
import type { Drawing } from '../records';
import { annotation, rect, STYLE } from '../drafts/testDrafts';
import {
  canonicalJson,
  decideDraftPickup,
  draftFromFile,
  draftPickupForRestore,
  drawingFingerprint,
  hash64Hex,
  parseDrawingDraftText,
  serializeDrawingDraft,
  type ParsedDraftFile,
} from './index';

describe('the hash and the canonical JSON', () => {
  it('hashes the published test text', () => {
    expect(hash64Hex('abc')).toBe('7a91f9f91ac18c8d');
    expect(hash64Hex('abd')).not.toBe(hash64Hex('abc'));
    expect(hash64Hex('')).toMatch(/^[0-9a-f]{16}$/);
  });

  it.each([
    ['keys in code-unit order, nested', { b: 1, a: { y: [1, 2], B: 'x' } }, '{"a":{"B":"x","y":[1,2]},"b":1}'],
    ['absent values left out', { a: undefined, b: null }, '{"b":null}'],
    ['absent array slots as null', [1, undefined, null, 'é'], '[1,null,null,"é"]'],
    ['numbers in their shortest form', [0.1 + 0.2, 1e21, -0, 5e-7], '[0.30000000000000004,1e+21,0,5e-7]'],
    ['values without JSON form as null', [Number.NaN, Infinity, () => 1], '[null,null,null]'],
    ['non-ASCII keys after ASCII ones', { é: 1, z: 2, Z: 3 }, '{"Z":3,"z":2,"é":1}'],
    [
      'integer-like keys in code-unit order too',
      { 9: 'a', 10: 'b', x: { 2: true, 11: false } },
      '{"10":"b","9":"a","x":{"11":false,"2":true}}',
    ],
    ['a function or a big integer held by a key as null', { f: () => 1, n: 1n, u: undefined }, '{"f":null,"n":null}'],
    ['nothing at all as null', undefined, 'null'],
  ])('writes %s', (_label, value, text) => {
    expect(canonicalJson(value)).toBe(text);
  });
});

describe('the fingerprint of a saved state', () => {
  const row = { hasBackdrop: true, background: 'default' };
  const a = annotation('a', rect(1, 2, 3, 4), { z: 0 });
  const b = annotation('b', { kind: 'text', x: 5, y: 6 }, { z: 1, style: { colorToken: 'coral', strokeWidth: 2, fontSize: 20 } });

  it('is "c1:" and 16 hex digits, the same for any order, key order or an absent halo', () => {
    const first = drawingFingerprint(row, [a, b]);
    expect(first).toMatch(/^c1:[0-9a-f]{16}$/);
    const reordered = {
      ...b,
      geometry: { y: 6, x: 5, kind: 'text' as const },
      style: { fontSize: 20, strokeWidth: 2, colorToken: 'coral', halo: true },
    };
    expect(drawingFingerprint({ background: 'default', hasBackdrop: true }, [reordered, a])).toBe(first);
    expect(drawingFingerprint(row, [b, a, annotation('gone', rect(0, 0, 1, 1), { isDeleted: true })])).toBe(first);
  });

  it.each([
    ['the backdrop flag', { ...row, hasBackdrop: false }, [a, b]],
    ['the fill', { ...row, background: 'sky' }, [a, b]],
    ['a geometry', row, [{ ...a, geometry: rect(1, 2, 3, 5) }, b]],
    ['the halo switched off', row, [{ ...a, style: { ...STYLE, halo: false } }, b]],
    ['a text', row, [a, { ...b, text: 'other' }]],
    ['a z', row, [{ ...a, z: 9 }, b]],
    ['an annotation fewer', row, [a]],
  ])('changes with %s', (_label, changedRow, annotations) => {
    expect(drawingFingerprint(changedRow, annotations)).not.toBe(drawingFingerprint(row, [a, b]));
  });
});

describe('the draft file text', () => {
  const draft = { id: 'd-1', annotations: [annotation('a', rect(1, 2, 3, 4))], hasBackdrop: false };

  it('writes version 2 with its keys in order and reads it back', () => {
    const text = serializeDrawingDraft(draft, 1234, 'c1:00000000000000ff');
    expect(text.startsWith('{"version":2,"drawingId":"d-1","annotations":[{"id":"a",')).toBe(true);
    expect(text.endsWith('"hasBackdrop":false,"savedAt":1234,"baseFingerprint":"c1:00000000000000ff"}')).toBe(true);
    expect(parseDrawingDraftText(text)).toEqual({
      drawingId: 'd-1',
      annotations: draft.annotations,
      hasBackdrop: false,
      savedAt: 1234,
      base: { rule: 'content', fingerprint: 'c1:00000000000000ff' },
    });
  });

  const good = JSON.parse(serializeDrawingDraft(draft, 5, 'c1:1')) as Record<string, unknown>;
  const record = (good['annotations'] as Record<string, unknown>[])[0]!;
  const without = (key: string) => Object.fromEntries(Object.entries(record).filter(([k]) => k !== key));

  it('reads a version 1 file under the time rule', () => {
    const v1 = { ...good, version: 1, baseFingerprint: undefined };
    expect(parseDrawingDraftText(JSON.stringify(v1))?.base).toEqual({ rule: 'time' });
  });

  it.each([
    ['not JSON', '{"version":2,'],
    ['not an object', '[1,2]'],
    ['version 3', JSON.stringify({ ...good, version: 3 })],
    ['version 2 without a fingerprint', JSON.stringify({ ...good, baseFingerprint: '' })],
    ['an empty drawing id', JSON.stringify({ ...good, drawingId: '' })],
    ['a text backdrop flag', JSON.stringify({ ...good, hasBackdrop: 'false' })],
    ['an infinite time', JSON.stringify({ ...good, savedAt: '5' })],
    ['a record lacking isDeleted', JSON.stringify({ ...good, annotations: [without('isDeleted')] })],
    ['a record of an unknown type', JSON.stringify({ ...good, annotations: [{ ...record, type: 'star' }] })],
    [
      'a record whose geometry cannot be drawn',
      JSON.stringify({ ...good, annotations: [{ ...record, geometry: { kind: 'rect', x: 1 } }] }),
    ],
    ['a record without style', JSON.stringify({ ...good, annotations: [without('style')] })],
  ])('refuses %s', (_label, text) => {
    expect(parseDrawingDraftText(text)).toBeNull();
  });
});

describe('picking up a draft', () => {
  const row = { id: 'd-1', width: 100, height: 50, background: 'default', hasBackdrop: true, createdAt: 1, isDeleted: false } as Drawing;
  const saved = [annotation('a', rect(1, 2, 3, 4))];
  const edited = [annotation('a', rect(9, 2, 3, 4)), annotation('b', rect(1, 1, 1, 1), { z: 1 })];
  const fresh: ParsedDraftFile = {
    annotations: edited,
    hasBackdrop: false,
    savedAt: 50,
    base: { rule: 'content', fingerprint: drawingFingerprint(row, saved) },
  };
  const v1: ParsedDraftFile = { ...fresh, base: { rule: 'time' } };
  const current = { row, annotations: saved };

  it.each([
    [
      'a fresh draft on open, with a notice',
      { draft: fresh, lastContentSaveAt: null },
      current,
      'open',
      { kind: 'pickup', draft: fresh, notify: true },
    ],
    [
      'a fresh draft on hand-off, quietly',
      { draft: fresh, lastContentSaveAt: null },
      current,
      'handoff',
      { kind: 'pickup', draft: fresh, notify: false },
    ],
    ['no draft', null, current, 'open', { kind: 'none' }],
    ['a draft of another saved state', { draft: fresh, lastContentSaveAt: null }, { row, annotations: edited }, 'open', { kind: 'none' }],
    [
      'a draft of a drawing in the trash',
      { draft: fresh, lastContentSaveAt: null },
      { row: { ...row, isDeleted: true }, annotations: saved },
      'open',
      { kind: 'none' },
    ],
    ['a first-version draft written before the last save', { draft: v1, lastContentSaveAt: 50 }, current, 'open', { kind: 'none' }],
    [
      'a first-version draft written after it',
      { draft: v1, lastContentSaveAt: 49 },
      current,
      'open',
      { kind: 'pickup', draft: v1, notify: true },
    ],
    [
      'a first-version draft of a drawing without annotation rows',
      { draft: v1, lastContentSaveAt: null },
      current,
      'open',
      { kind: 'pickup', draft: v1, notify: true },
    ],
  ] as const)('%s', (_label, onDisk, state, intent, expected) => {
    expect(decideDraftPickup({ onDisk, current: state, intent })).toEqual(expected);
  });

  it('picks up at a restore when the draft was made from the state being restored', () => {
    const trashed = { ...row, isDeleted: true };
    const restoreSet = saved.map((a) => ({ ...a, isDeleted: true }));
    expect(draftPickupForRestore({ onDisk: { draft: fresh, lastContentSaveAt: null }, row: trashed, restoreSet })).toBe(fresh);
    expect(draftPickupForRestore({ onDisk: { draft: fresh, lastContentSaveAt: null }, row: trashed, restoreSet: [] })).toBeNull();
  });

  it('turns a picked-up file into an editor draft with the file’s backdrop flag and the row’s fill', () => {
    const draft = draftFromFile({ ...row, background: 'mint' }, fresh, 'dev');
    expect(draft).toMatchObject({ id: 'd-1', hasBackdrop: false, background: 'mint', region: { x: 0, y: 0, width: 100, height: 50 } });
    expect(draft.annotations.map((a) => a.id)).toEqual(['a', 'b']);
  });
});
