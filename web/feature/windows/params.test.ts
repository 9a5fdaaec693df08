import { describe, expect, it, vi } from 'vitest';
import { readMainWindowOpenNotes, readWindowPresence, readActivateMainTab, readEntityReturn, readWindowFocus } from './events';
import { refFromWindowLabel, windowLabelOf } from './labels';
import { readWindowParams, satelliteWindowUrl, parseSatelliteParams } from './params';
import { satelliteWindowTitle } from './windowOptions';
import { planWindowBatch } from './planWindowBatch';
import { pickEvictionCandidate } from './eviction';

vi.spyOn(console, 'error').mockImplementation(() => {});
vi.spyOn(console, 'warn').mockImplementation(() => {});

const note = (id: string) => ({ kind: 'note' as const, id });
const drawing = (id: string) => ({ kind: 'drawing' as const, id });

describe('window parameters', () => {
  it.each([
    ['', { kind: 'main' }],
    ['?note=', { kind: 'main' }],
    ['?lang=en', { kind: 'main' }],
    ['?note=abc', { kind: 'satellite', ref: note('abc'), drawingHandoff: null }],
    ['?note=n-2&drawing=d-1', { kind: 'satellite', ref: note('n-2'), drawingHandoff: null }],
    ['?note=&drawing=d-1', { kind: 'satellite', ref: drawing('d-1'), drawingHandoff: null }],
    ['?drawing=abc&handoff=1&mode=draw', { kind: 'satellite', ref: drawing('abc'), drawingHandoff: { mode: 'view', undoLost: false } }],
    [
      '?drawing=abc&handoff=1&mode=edit&undoLost=1',
      { kind: 'satellite', ref: drawing('abc'), drawingHandoff: { mode: 'edit', undoLost: true } },
    ],
    ['?drawing=abc&mode=edit', { kind: 'satellite', ref: drawing('abc'), drawingHandoff: null }],
  ])('%j reads as %j', (search, expected) => {
    expect(readWindowParams(search)).toEqual(expected);
  });

  it.each(['?note=..%2Fnotes.db', '?note=%3Cscript%3E', '?drawing=a%20b', '?note=javascript:alert(1)'])(
    '%j is refused: neither a satellite nor a second main window',
    (search) => {
      const params = readWindowParams(search);
      expect(params.kind).toBe('refused');
      expect(parseSatelliteParams(search)).toBeNull();
    },
  );

  it('builds the URLs the pages read back', () => {
    const cases = [
      { ref: note('n1'), handoff: null },
      { ref: drawing('d1'), handoff: null },
      { ref: drawing('d1'), handoff: { mode: 'edit' as const, undoLost: true } },
      { ref: drawing('d1'), handoff: { mode: 'view' as const, undoLost: false } },
    ];
    for (const { ref, handoff } of cases) {
      const url = satelliteWindowUrl(ref, handoff);
      expect(url.startsWith('index.html?')).toBe(true);
      expect(parseSatelliteParams(url.slice('index.html'.length))).toEqual({ ref, drawingHandoff: handoff });
    }
    expect(satelliteWindowUrl(drawing('d1'), { mode: 'edit', undoLost: true })).toBe(
      'index.html?drawing=d1&handoff=1&mode=edit&undoLost=1',
    );
  });
});

describe('labels', () => {
  it.each([
    ['note-abc', note('abc')],
    ['drawing-d_1', drawing('d_1')],
    ['note-', null],
    ['main', null],
    ['capture', null],
    ['note-a/b', null],
  ])('%s gives %j', (label, ref) => {
    expect(refFromWindowLabel(label)).toEqual(ref);
  });

  it('makes labels only of safe ids', () => {
    expect(windowLabelOf(note('0f8c7a52-1d1e-4b6b-9a1c-3c6a7f0e2b11'))).toBe('note-0f8c7a52-1d1e-4b6b-9a1c-3c6a7f0e2b11');
    expect(() => windowLabelOf(note('../../x'))).toThrow('refusing the entity id "../../x"');
  });
});

describe('window titles', () => {
  it.each([
    [undefined, 'Kelpa'],
    [null, 'Kelpa'],
    ['', 'Kelpa'],
    ['Заметка', 'Kelpa — Заметка'],
    ['two\nlines\u0007', 'Kelpa — two lines'],
    ['x'.repeat(300), `Kelpa — ${'x'.repeat(200)}`],
    ['evil\u202Etxt.exe\u202C', 'Kelpa — eviltxt.exe'],
    ['\u2066a\u2069\u200Eb\u200F\u061Cc', 'Kelpa — abc'],
    ['zero\u200Bwidth\u200C\u200D\u2060\uFEFF', 'Kelpa — zerowidth'],
    ['\u202A\u202B\u202D', 'Kelpa'],
  ])('%j gives %j', (title, expected) => {
    expect(satelliteWindowTitle(title)).toBe(expected);
  });
});

describe('event payloads from other windows', () => {
  it('reads well-formed payloads', () => {
    expect(readWindowPresence({ ref: note('a'), stage: 'open' })).toEqual({ ref: note('a'), stage: 'open' });
    expect(readWindowFocus({ ref: drawing('d') })).toEqual({ ref: drawing('d') });
    expect(readMainWindowOpenNotes({ openNoteIds: ['a', 'b', 'a'] })).toEqual({ openNoteIds: ['a', 'b'] });
    expect(readActivateMainTab({ noteId: 'a' })).toEqual({ noteId: 'a' });
    expect(readEntityReturn({ ref: note('a'), drawing: null })).toEqual({ ref: note('a'), drawing: null });
  });

  it.each([
    ['no payload', () => readWindowPresence(null)],
    ['an unknown stage', () => readWindowPresence({ ref: note('a'), stage: 'gone' })],
    ['an unknown kind', () => readWindowPresence({ ref: { kind: 'task', id: 'a' }, stage: 'open' })],
    ['a path for an id', () => readWindowFocus({ ref: note('../a') })],
    ['SQL for an id', () => readActivateMainTab({ noteId: "x') OR 1=1 --" })],
    ['a number for an id', () => readEntityReturn({ ref: { kind: 'note', id: 7 } })],
    ['no list', () => readMainWindowOpenNotes({ openNoteIds: 'a,b' })],
  ])('refuses %s', (_name, read) => {
    expect(read()).toBeNull();
  });

  it('drops the unsafe ids of a list and keeps the others', () => {
    expect(readMainWindowOpenNotes({ openNoteIds: ['a', '1; DROP TABLE entities', 5, 'b'] })).toEqual({ openNoteIds: ['a', 'b'] });
  });
});

describe('planWindowBatch', () => {
  it('opens what fits under the limit and reports every new id', () => {
    expect(planWindowBatch(['a', 'b', 'c', 'd', 'e'], [], { openWindowCount: 8, limit: 10 })).toEqual({
      toOpen: ['a', 'b'],
      alreadyOpen: [],
      totalNew: 5,
    });
  });

  it('sets apart the notes that have windows and defaults the limit to 10', () => {
    expect(planWindowBatch(['a', 'b', 'c'], ['b'], { openWindowCount: 12 })).toEqual({ toOpen: [], alreadyOpen: ['b'], totalNew: 2 });
    expect(planWindowBatch(['a', 'b'], [], { openWindowCount: 0 })).toEqual({ toOpen: ['a', 'b'], alreadyOpen: [], totalNew: 2 });
  });
});

describe('pickEvictionCandidate', () => {
  it.each([
    { candidates: [], mru: [note('a')], expected: undefined },
    { candidates: [note('b'), drawing('a')], mru: [], expected: drawing('a') },
    { candidates: [note('a'), note('b'), note('c')], mru: [note('c'), note('a'), note('b')], expected: note('b') },
    { candidates: [note('a'), note('c')], mru: [note('c'), note('a'), note('b')], expected: note('a') },
  ])('$candidates with MRU $mru picks $expected', ({ candidates, mru, expected }) => {
    expect(pickEvictionCandidate(candidates, mru)).toEqual(expected);
  });
});
