// A drawing with unsaved edits handed to a window of its own, on the real host and drawings folder:
// the main window's panel writes the draft file and lets go, and the window's panel opens the
// drawing with those edits, however slowly a busy machine answers its file reads.

import * as path from 'node:path';
import { describe, expect, it } from 'vitest';
import {
  addDraftAnnotation,
  decideDraftPickup,
  drawingFingerprint,
  editorDraftFromSaved,
  hasDraftChanges,
  readSavedDrawing,
  serializeDrawingDraft,
  toAnnotation,
  type Annotation,
  type Drawing,
  type DrawingDraft,
} from '../../domain/drawings';
import { rect, STYLE } from '../../domain/drawings/drafts/testDrafts';
import { createBlank, DEVICE } from '../../domain/drawings/testSupport';
import { draftFileStoreOf, DraftWriteQueue, DrawingDraftSession, runOpenStep } from '../../domain/drawing-panel';
import type { HostAdapter } from '../../test/sqlhost';
import { setUpSqlHost } from '../../test/setUpSqlHost';
import { createDrawingsStore } from './createDrawingsStore';

const host = setUpSqlHost();

/**
 * The open step's limit in these tests, and how late the slow host below answers each file call:
 * its timer starts after the open step's and runs longer, so the answer always comes after the
 * limit, however busy the machine.
 */
const LIMIT_MS = 20;
const SLOW_MS = 120;

async function savedState(adapter: HostAdapter, id: string): Promise<{ row: Drawing; annotations: Annotation[] }> {
  const saved = await readSavedDrawing(adapter, id);
  if (saved === null) throw new Error('no drawing');
  return { row: saved.drawing, annotations: saved.annotations.map(toAnnotation).filter((a): a is Annotation => a !== null) };
}

/** The window's page on a busy machine: every file call answers `SLOW_MS` late. */
function busyHost(adapter: HostAdapter): HostAdapter {
  const late =
    <A extends unknown[], R>(call: (...args: A) => Promise<R>) =>
    async (...args: A): Promise<R> => {
      await new Promise((resolve) => setTimeout(resolve, SLOW_MS));
      return call(...args);
    };
  return Object.assign(Object.create(adapter) as HostAdapter, {
    fileExists: late(adapter.fileExists.bind(adapter)),
    readFile: late(adapter.readFile.bind(adapter)),
  });
}

describe('handing a dirty drawing to its own window', () => {
  it('opens the drawing in the window with the unsaved rectangle and without the recovered notice', async () => {
    const main = host.adapter('main');
    const drawingsDir = path.join(host.dataDir, 'drawings');
    const drawing = await createBlank(main);
    const baseline = await savedState(main, drawing.id);

    // The main window's panel with a rectangle that is not saved.
    let draft: DrawingDraft = editorDraftFromSaved(baseline.row, baseline.annotations, DEVICE);
    draft = addDraftAnnotation(draft, 'new-rect', { type: 'rect', geometry: rect(10, 10, 100, 80), style: STYLE, z: 0 });
    const dirty = () => hasDraftChanges(draft, baseline.annotations, baseline.row);
    const session = new DrawingDraftSession({
      drawingId: drawing.id,
      files: async () => draftFileStoreOf(main, drawingsDir),
      queue: new DraftWriteQueue(),
      snapshot: () => ({
        dirty: dirty(),
        mode: 'edit',
        undoLost: true,
        serialize: () => serializeDrawingDraft(draft, Date.now(), drawingFingerprint(baseline.row, baseline.annotations)),
      }),
    });
    await expect(session.release('handoff')).resolves.toEqual({ dirty: true, mode: 'edit', undoLost: true });
    // The tab goes; its panel unmounts and leaves the file to the window.
    await session.dispose(() => false);

    // The window's panel opens the drawing.
    const window = busyHost(host.adapter(`drawing-${drawing.id}`));
    const store = createDrawingsStore(window, DEVICE, async () => drawingsDir);
    const onDisk = await runOpenStep(
      {
        loadDrawing: store.loadDrawing,
        readDrawingDraftForOpen: store.readDrawingDraftForOpen,
        queue: new DraftWriteQueue(),
        timeoutMs: LIMIT_MS,
      },
      drawing.id,
    );
    const decision = decideDraftPickup({ onDisk, current: await savedState(window, drawing.id), intent: 'handoff' });
    expect(decision.kind === 'pickup' && { notify: decision.notify, annotations: decision.draft.annotations.map((a) => a.id) }).toEqual({
      notify: false,
      annotations: ['new-rect'],
    });
  });
});
