// The panel's draft file against the real host: what a dirty panel writes is what the next open
// picks up, a save writes the rows and removes the file, and undo back to the saved state removes it.

import { existsSync } from 'node:fs';
import * as path from 'node:path';
import { beforeAll, describe, expect, it } from 'vitest';
import type { HostAdapter } from '../../test/sqlhost';
import { setUpSqlHost } from '../../test/setUpSqlHost';
import {
  addDraftAnnotation,
  decideDraftPickup,
  draftFromFile,
  drawingFingerprint,
  editorDraftFromSaved,
  hasDraftChanges,
  readDrawingDraftFile,
  readSavedDrawing,
  saveDrawingDraft,
  serializeDrawingDraft,
  softDeleteDrawings,
  toAnnotation,
  type Annotation,
  type Drawing,
  type DrawingDraft,
} from '../drawings';
import { rect, STYLE } from '../drawings/drafts/testDrafts';
import { addAnnotation, createBlank, DEVICE } from '../drawings/testSupport';
import { draftFileStoreOf, DrawingDraftSession } from './draftSession';
import { DraftWriteQueue } from './draftWriteQueue';
import { runSaveAttempt } from './saveAttempt';

const host = setUpSqlHost();
let main: HostAdapter;
let drawingsDir: string;

beforeAll(() => {
  main = host.adapter('main');
  drawingsDir = path.join(host.dataDir, 'drawings');
});

async function savedState(id: string): Promise<{ row: Drawing; annotations: Annotation[] }> {
  const saved = await readSavedDrawing(main, id);
  if (saved === null) throw new Error('no drawing');
  return { row: saved.drawing, annotations: saved.annotations.map(toAnnotation).filter((a): a is Annotation => a !== null) };
}

/** A panel's editor over a saved drawing, with its draft-file session on the real drawings folder. */
async function openPanel() {
  const drawing = await createBlank(main);
  await addAnnotation(main, drawing.id, { type: 'rect', geometry: rect(10, 10, 100, 80), style: STYLE, z: 0 });
  const baseline = await savedState(drawing.id);
  const panel = {
    id: drawing.id,
    baseline,
    draft: editorDraftFromSaved(baseline.row, baseline.annotations, DEVICE) as DrawingDraft,
    dirty: () => hasDraftChanges(panel.draft, panel.baseline.annotations, panel.baseline.row),
    session: null as unknown as DrawingDraftSession,
  };
  panel.session = new DrawingDraftSession({
    drawingId: drawing.id,
    files: async () => draftFileStoreOf(main, drawingsDir),
    queue: new DraftWriteQueue(),
    snapshot: () => ({
      dirty: panel.dirty(),
      mode: 'edit',
      undoLost: false,
      serialize: () => serializeDrawingDraft(panel.draft, Date.now(), drawingFingerprint(panel.baseline.row, panel.baseline.annotations)),
    }),
  });
  return panel;
}

const arrow = (draft: DrawingDraft) =>
  addDraftAnnotation(draft, 'new-arrow', {
    type: 'arrow',
    geometry: { kind: 'arrow', x1: 5, y1: 5, x2: 200, y2: 150 },
    style: STYLE,
    z: 1,
  });
const fileOf = (id: string) => path.join(drawingsDir, 'drafts', `${id}.json`);

describe('the draft file of a dirty panel on disk', () => {
  it('is picked up by the next open with the recovered notice, with the unsaved annotation', async () => {
    const panel = await openPanel();
    panel.draft = arrow(panel.draft);
    await expect(panel.session.write()).resolves.toBe('written');
    expect(existsSync(fileOf(panel.id))).toBe(true);

    // The next open of the same saved state (after a crash, say).
    const file = await readDrawingDraftFile(main, drawingsDir, panel.id);
    expect(file).not.toBeNull();
    const current = await savedState(panel.id);
    const decision = decideDraftPickup({ onDisk: { draft: file!, lastContentSaveAt: null }, current, intent: 'open' });
    expect(decision).toMatchObject({ kind: 'pickup', notify: true });
    if (decision.kind !== 'pickup') return;
    const recovered = draftFromFile(current.row, decision.draft, DEVICE);
    expect(recovered.annotations.map((a) => a.type)).toEqual(['rect', 'arrow']);
  });

  it('is removed when undo brings the saved state back', async () => {
    const panel = await openPanel();
    const saved = panel.draft;
    panel.draft = arrow(saved);
    panel.session.noteChange(true);
    await panel.session.write();
    expect(existsSync(fileOf(panel.id))).toBe(true);
    panel.draft = saved;
    panel.session.noteChange(panel.dirty());
    await panel.session.write(); // queued behind the deletion
    expect(existsSync(fileOf(panel.id))).toBe(false);
  });

  it('is removed by the tail of a save, which writes the annotation rows', async () => {
    const panel = await openPanel();
    panel.draft = arrow(panel.draft);
    await panel.session.write();
    const result = await runSaveAttempt({
      take: () => ({
        draft: panel.draft,
        baselineRow: panel.baseline.row,
        baselineAnnotations: panel.baseline.annotations,
        backdropFilePresent: false,
      }),
      probeBackdrop: async () => 'absent',
      setBackdropFilePresent: () => {},
      saveDraft: (input) => saveDrawingDraft(main, DEVICE, input),
      onSaved: (saved) => (panel.baseline = saved),
      reportFailure: (error) => {
        throw error;
      },
      backdropUnknownMessage: 'unknown',
      tail: () => panel.session.dropAnyFile(),
    });
    expect(result.answer).toEqual({ kind: 'saved' });
    await result.tail?.();
    expect(existsSync(fileOf(panel.id))).toBe(false);
    expect((await savedState(panel.id)).annotations.map((a) => a.type).sort()).toEqual(['arrow', 'rect']);
    expect(panel.dirty()).toBe(false);
  });

  it('stays when the drawing went to the Trash meanwhile: the save is skipped and the park keeps the edits', async () => {
    const panel = await openPanel();
    panel.draft = arrow(panel.draft);
    await softDeleteDrawings(main, DEVICE, [panel.id]);
    const result = await runSaveAttempt({
      take: () => ({
        draft: panel.draft,
        baselineRow: panel.baseline.row,
        baselineAnnotations: panel.baseline.annotations,
        backdropFilePresent: false,
      }),
      probeBackdrop: async () => 'absent',
      setBackdropFilePresent: () => {},
      saveDraft: (input) => saveDrawingDraft(main, DEVICE, input),
      onSaved: () => {},
      reportFailure: (error) => {
        throw error;
      },
      backdropUnknownMessage: 'unknown',
      tail: async () => {},
    });
    expect(result).toEqual({ answer: { kind: 'skipped', reason: 'trashed' } });
    await expect(panel.session.release('park')).resolves.toMatchObject({ dirty: true });
    await panel.session.dispose(() => false);
    const parked = await readDrawingDraftFile(main, drawingsDir, panel.id);
    expect(parked?.annotations.map((a) => a.type)).toEqual(['rect', 'arrow']);
  });
});
