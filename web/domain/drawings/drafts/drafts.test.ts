import { describe, expect, it } from 'vitest';
import type { Annotation } from '../annotations';
import type { Drawing } from '../records';
import {
  addDraftAnnotation,
  annotationVisibility,
  clippedNewAnnotations,
  diffDrawingDraft,
  draftRowPreview,
  dropClippedNewAnnotations,
  editorDraftFromSaved,
  hasDraftChanges,
  moveDraftRegion,
  newCaptureDraft,
  newCommitGuard,
  removeDraftAnnotation,
  runCommit,
  setDraftBackdrop,
  updateDraftAnnotation,
  type DrawingDraft,
} from './index';
import { STYLE, annotation, rect } from './testDrafts';

const W = 100;
const H = 50;

describe('visibility against a 100 × 50 drawing', () => {
  it.each([
    ['inside', rect(10, 10, 20, 20), 'full'],
    ['crossing the right edge', rect(90, 10, 20, 20), 'partial'],
    ['its stroke ending exactly at x = 0', rect(-22, 10, 20, 20), 'none'],
    ['its stroke starting exactly at x = w', rect(102, 10, 20, 20), 'none'],
    ['a box drawn backwards, still inside', rect(40, 40, -20, -20), 'full'],
    ['an arrow wholly left of the drawing', { kind: 'arrow', x1: -60, y1: 5, x2: -10, y2: 20 }, 'none'],
    [
      'a freehand stroke touching the bottom',
      {
        kind: 'freehand',
        points: [
          [5, 40],
          [8, 49],
        ],
      },
      'partial',
    ],
    ['a freehand stroke without points', { kind: 'freehand', points: [] }, 'none'],
    ['text far outside', { kind: 'text', x: 900, y: -400 }, 'full'],
  ] as const)('%s', (_label, geometry, expected) => {
    expect(annotationVisibility(annotation('a', geometry), W, H)).toBe(expected);
  });

  it('counts a stroke width of 0 as 1', () => {
    const thin = annotation('a', rect(-10.5, 5, 10, 10), { style: { ...STYLE, strokeWidth: 0 } });
    expect(annotationVisibility(thin, W, H)).toBe('none');
  });
});

describe('draft editing', () => {
  const base = newCaptureDraft({ id: 'd-1', region: { x: 200, y: 100, width: W, height: H }, deviceId: 'dev', now: 5 });

  it('starts a capture draft with a backdrop, the default fill and no annotations', () => {
    expect(base).toEqual({
      id: 'd-1',
      region: { x: 200, y: 100, width: W, height: H },
      annotations: [],
      background: 'default',
      hasBackdrop: true,
      deviceId: 'dev',
      createdAt: 5,
    });
    expect(newCaptureDraft({ region: base.region, deviceId: 'dev' }).id).toMatch(/^[0-9a-f-]{36}$/);
  });

  it('keeps annotations sorted by z, stable for equal z, and never changes the draft it was given', () => {
    let draft = addDraftAnnotation(base, 'b', { type: 'rect', geometry: rect(0, 0, 5, 5), style: STYLE, z: 1 }, 9);
    draft = addDraftAnnotation(draft, 'a', { type: 'rect', geometry: rect(0, 0, 5, 5), style: STYLE, z: 0 }, 9);
    draft = addDraftAnnotation(draft, 'c', { type: 'rect', geometry: rect(0, 0, 5, 5), style: STYLE, z: 1 }, 9);
    expect(draft.annotations.map((a) => a.id)).toEqual(['a', 'b', 'c']);
    expect(base.annotations).toEqual([]);
    expect(draft.annotations[0]).toMatchObject({
      drawingId: 'd-1',
      text: null,
      createdAt: 9,
      updatedAt: 9,
      deviceId: 'dev',
      localSeq: 0,
      isDeleted: false,
    });

    const raised = updateDraftAnnotation(draft, 'a', { z: 5 }, 11);
    expect(raised.annotations.map((a) => a.id)).toEqual(['b', 'c', 'a']);
    expect(raised.annotations[2]?.updatedAt).toBe(11);
    const retexted = updateDraftAnnotation(draft, 'a', { text: 'x', geometry: null, style: null }, 11);
    expect(retexted.annotations[0]).toMatchObject({ text: 'x', geometry: rect(0, 0, 5, 5), style: STYLE });
    expect(updateDraftAnnotation(retexted, 'a', { text: null }).annotations[0]?.text).toBeNull();
    expect(updateDraftAnnotation(draft, 'nope', { z: 3 })).toBe(draft);
    expect(removeDraftAnnotation(draft, 'nope')).toBe(draft);
    expect(removeDraftAnnotation(draft, 'b').annotations.map((a) => a.id)).toEqual(['a', 'c']);
    expect(setDraftBackdrop(draft, true)).toBe(draft);
    expect(setDraftBackdrop(draft, false).hasBackdrop).toBe(false);
  });

  it('moves every annotation the other way when the region moves', () => {
    let draft = addDraftAnnotation(base, 'r', { type: 'rect', geometry: rect(10, 10, 5, 5), style: STYLE, z: 0 });
    draft = addDraftAnnotation(draft, 'l', { type: 'line', geometry: { kind: 'line', x1: 0, y1: 0, x2: 4, y2: 4 }, style: STYLE, z: 1 });
    draft = addDraftAnnotation(draft, 'f', {
      type: 'freehand',
      geometry: {
        kind: 'freehand',
        points: [
          [1, 1],
          [2, 3],
        ],
      },
      style: STYLE,
      z: 2,
    });
    const moved = moveDraftRegion(draft, { x: 210, y: 100, width: W, height: H });
    expect(moved.region.x).toBe(210);
    expect(moved.annotations.map((a) => a.geometry)).toEqual([
      rect(0, 10, 5, 5),
      { kind: 'line', x1: -10, y1: 0, x2: -6, y2: 4 },
      {
        kind: 'freehand',
        points: [
          [-9, 1],
          [-8, 3],
        ],
      },
    ]);
    const resized = moveDraftRegion(draft, { x: 200, y: 100, width: 10, height: 10 });
    expect(resized.annotations).toBe(draft.annotations);
  });

  it('previews the row a commit creates', () => {
    const preview = draftRowPreview({ ...base, region: { x: 0, y: 0, width: 99.6, height: 20.2 }, background: 'mint' });
    expect(preview).toMatchObject({ id: 'd-1', title: null, hasBackdrop: true, background: 'mint', color: 'default', origin: 'capture' });
    expect(preview).toMatchObject({ width: 100, height: 20, createdAt: 5, updatedAt: 5, localSeq: 0, position: 0, noteId: null });
  });
});

const baseRow = { id: 'd-1', width: W, height: H, hasBackdrop: true, background: 'default', createdAt: 3 } as Drawing;

function editorDraft(baseline: readonly Annotation[], row = baseRow): DrawingDraft {
  return editorDraftFromSaved(row, baseline, 'dev');
}

describe('the diff of an editor draft', () => {
  const kept = annotation('kept', rect(1, 1, 5, 5), { z: 0 });
  const edited = annotation('edited', rect(1, 1, 5, 5), { z: 1 });
  const gone = annotation('gone', rect(1, 1, 5, 5), { z: 2 });
  const tomb = annotation('tomb', rect(1, 1, 5, 5), { z: 3, isDeleted: true });
  const baseline = [kept, edited, gone, tomb];

  it('is empty for the saved state, whatever halo form the style has', () => {
    const draft = editorDraft(baseline);
    expect(draft.annotations.map((a) => a.id)).toEqual(['kept', 'edited', 'gone']);
    expect(hasDraftChanges(draft, baseline, baseRow)).toBe(false);
    const haloAbsent = updateDraftAnnotation(draft, 'kept', { style: { colorToken: 'ink-dark', strokeWidth: 4 } });
    expect(hasDraftChanges(haloAbsent, baseline, baseRow)).toBe(false);
  });

  it('sorts each annotation into added, changed, restored or removed', () => {
    let draft = editorDraft(baseline);
    draft = updateDraftAnnotation(draft, 'edited', { geometry: rect(2, 1, 5, 5) });
    draft = removeDraftAnnotation(draft, 'gone');
    draft = addDraftAnnotation(draft, 'new', { type: 'rect', geometry: rect(3, 3, 3, 3), style: STYLE, z: 9 });
    draft = addDraftAnnotation(draft, 'new-outside', { type: 'rect', geometry: rect(500, 3, 3, 3), style: STYLE, z: 10 });
    draft = addDraftAnnotation(draft, 'tomb', { type: 'rect', geometry: rect(4, 4, 3, 3), style: STYLE, z: 11 });
    const diff = diffDrawingDraft(draft, baseline, baseRow);
    expect(diff.added.map((a) => a.id)).toEqual(['new']);
    expect(diff.changed.map((a) => a.id)).toEqual(['edited']);
    expect(diff.restored.map((a) => a.id)).toEqual(['tomb']);
    expect(diff.removed).toEqual(['gone']);
    expect(diff.row).toBeNull();
  });

  it('removes a saved annotation that was dragged wholly outside, and keeps an unchanged one that already was', () => {
    const outside = annotation('outside', rect(300, 1, 5, 5));
    const draft = updateDraftAnnotation(editorDraft([kept, outside]), 'kept', { geometry: rect(-50, 1, 5, 5) });
    expect(diffDrawingDraft(draft, [kept, outside], baseRow).removed).toEqual(['kept']);
  });

  it.each([
    ['geometry', { geometry: rect(1, 1, 5, 6) }],
    ['colour', { style: { ...STYLE, colorToken: 'sky' } }],
    ['halo off', { style: { ...STYLE, halo: false } }],
    ['font size', { style: { ...STYLE, fontSize: 30 } }],
    ['fill', { style: { ...STYLE, fill: { a: 1 } } }],
    ['text', { text: 'x' }],
    ['z', { z: 7 }],
  ] as const)('sees a change of %s', (_label, patch) => {
    const draft = updateDraftAnnotation(editorDraft([kept]), 'kept', patch);
    expect(diffDrawingDraft(draft, [kept], baseRow).changed.map((a) => a.id)).toEqual(['kept']);
  });

  it.each([
    ['removing the backdrop', baseRow, false, true, { hasBackdrop: false, background: 'default' }],
    ['putting it back while the file exists', { ...baseRow, hasBackdrop: false }, true, true, { hasBackdrop: true }],
    ['putting it back after the file is gone', { ...baseRow, hasBackdrop: false }, true, false, null],
  ] as const)('patches the row when %s', (_label, row, flag, present, expected) => {
    const draft = setDraftBackdrop(editorDraft([], row), flag);
    expect(diffDrawingDraft(draft, [], row, { backdropFilePresent: present }).row).toEqual(expected);
  });

  it('patches the background alone', () => {
    const row = { ...baseRow, hasBackdrop: false };
    expect(diffDrawingDraft({ ...editorDraft([], row), background: 'sky' }, [], row).row).toEqual({ background: 'sky' });
  });

  it('finds and drops new annotations that lie wholly outside', () => {
    let draft = editorDraft([kept]);
    draft = addDraftAnnotation(draft, 'far', { type: 'rect', geometry: rect(500, 3, 3, 3), style: STYLE, z: 5 });
    draft = updateDraftAnnotation(draft, 'kept', { geometry: rect(500, 1, 5, 5) });
    expect(clippedNewAnnotations(draft, [kept], W, H).map((a) => a.id)).toEqual(['far']);
    expect(dropClippedNewAnnotations(draft, [kept], W, H).annotations.map((a) => a.id)).toEqual(['kept']);
    const clean = editorDraft([kept]);
    expect(dropClippedNewAnnotations(clean, [kept], W, H)).toBe(clean);
  });
});

describe('the commit guard', () => {
  const row = { id: 'd-1' } as Drawing;

  it('commits once: a second press during the commit and after it is skipped', async () => {
    const guard = newCommitGuard();
    let release: (() => void) | undefined;
    let commits = 0;
    const commit = () =>
      new Promise<Drawing>((resolve) => {
        commits += 1;
        release = () => resolve(row);
      });
    const first = runCommit(guard, { commit, afterCommit: async () => {} });
    expect(guard.phase).toBe('committing');
    expect(await runCommit(guard, { commit, afterCommit: async () => {} })).toEqual({ kind: 'skipped' });
    release?.();
    expect(await first).toEqual({ kind: 'committed', row });
    expect(await runCommit(guard, { commit, afterCommit: async () => {} })).toEqual({ kind: 'skipped' });
    expect(commits).toBe(1);
  });

  it('lets a failed commit be tried again, and never retries once the drawing exists', async () => {
    const guard = newCommitGuard();
    const error = new Error('disk full');
    expect(await runCommit(guard, { commit: () => Promise.reject(error), afterCommit: async () => {} })).toEqual({
      kind: 'commit-failed',
      error,
    });
    expect(guard.phase).toBe('idle');
    const late = new Error('clipboard');
    const outcome = await runCommit(guard, { commit: async () => row, afterCommit: () => Promise.reject(late) });
    expect(outcome).toEqual({ kind: 'post-commit-failed', row, error: late });
    expect(guard.phase).toBe('committed');
  });
});
