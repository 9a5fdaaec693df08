import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import type { Drawing } from '../drawings/records';
import { addDraftAnnotation, editorDraftFromSaved, hasDraftChanges, type DrawingDraft } from '../drawings/drafts';
import { annotation, rect } from '../drawings/drafts/testDrafts';
import { drawingFingerprint, parseDrawingDraftText, serializeDrawingDraft } from '../drawings/draft-files';
import { DraftWriteQueue } from './draftWriteQueue';
import { DRAFT_WRITE_DELAY_MS, DrawingDraftSession, type DraftFileStore } from './draftSession';
import { DrawingReleaseRefusedError, type DrawingReleaseKind } from './release';

beforeEach(() => {
  vi.useFakeTimers();
  vi.spyOn(console, 'error').mockImplementation(() => {});
});
afterEach(() => {
  vi.useRealTimers();
  vi.restoreAllMocks();
});

const row: Drawing = {
  id: 'd-1',
  title: 'Drawing',
  hasBackdrop: false,
  background: 'default',
  color: 'default',
  origin: 'blank',
  width: 400,
  height: 300,
  scaleJson: null,
  noteId: null,
  isPinned: false,
  isArchived: false,
  isDeleted: false,
  createdAt: 1,
  updatedAt: 1,
  deletedAt: null,
  deviceId: 'dev',
  localSeq: 1,
  isConflictCopy: false,
  conflictOfDrawingId: null,
  position: 0,
};
const saved = [annotation('a1', rect(10, 10, 50, 50))];

/** The draft folder of a fake platform: a map of file texts, with writes that can be made to fail or stall. */
class MemoryDraftFiles implements DraftFileStore {
  readonly files = new Map<string, string>();
  failWrites = false;
  stall: Promise<void> | null = null;
  async write(id: string, text: string): Promise<void> {
    if (this.stall !== null) await this.stall;
    if (this.failWrites) throw new Error('write: no space left on device');
    this.files.set(id, text);
  }
  async remove(id: string): Promise<void> {
    this.files.delete(id);
  }
}

/** One panel's editor state: the draft, the saved state and the undo depth, as the panel keeps them. */
function panelModel(files: DraftFileStore | null, queue = new DraftWriteQueue()) {
  const model = {
    draft: editorDraftFromSaved(row, saved, 'dev') as DrawingDraft,
    undoDepth: 0,
    session: null as unknown as DrawingDraftSession,
    dirty: () => hasDraftChanges(model.draft, saved, row),
    edit(next: DrawingDraft) {
      model.draft = next;
      model.undoDepth += 1;
      model.session.noteChange(model.dirty());
    },
  };
  model.session = new DrawingDraftSession({
    drawingId: row.id,
    files: async () => files,
    queue,
    snapshot: () => ({
      dirty: model.dirty(),
      mode: 'edit',
      undoLost: model.undoDepth > 0,
      serialize: () => serializeDrawingDraft(model.draft, 99, drawingFingerprint(row, saved)),
    }),
  });
  return model;
}

const drawRect = (draft: DrawingDraft) =>
  addDraftAnnotation(draft, 'a2', { type: 'rect', geometry: rect(100, 100, 40, 40), style: saved[0]!.style, z: 1 }, 5);

describe('the draft file while the drawing is dirty', () => {
  it('is written 2000 ms after the last edit, and deleted when undo brings the saved state back', async () => {
    const files = new MemoryDraftFiles();
    const panel = panelModel(files);
    const original = panel.draft;
    panel.edit(drawRect(original));
    await vi.advanceTimersByTimeAsync(DRAFT_WRITE_DELAY_MS - 500);
    panel.edit(drawRect(original)); // another edit restarts the delay
    await vi.advanceTimersByTimeAsync(DRAFT_WRITE_DELAY_MS - 1);
    expect(files.files.size).toBe(0);
    await vi.advanceTimersByTimeAsync(1);
    const written = parseDrawingDraftText(files.files.get('d-1')!);
    expect(written?.annotations.map((a) => a.id)).toEqual(['a1', 'a2']);
    expect(panel.session.ownsDraftFile).toBe(true);

    panel.edit(original); // undo back to the saved state
    await vi.advanceTimersByTimeAsync(0);
    expect(files.files.has('d-1')).toBe(false);
  });

  it('leaves a draft file it did not write when undo brings the saved state back', async () => {
    const files = new MemoryDraftFiles();
    files.files.set('d-1', 'from another window');
    const panel = panelModel(files);
    const original = panel.draft;
    panel.edit(drawRect(original));
    panel.edit(original);
    await vi.advanceTimersByTimeAsync(DRAFT_WRITE_DELAY_MS * 2);
    expect(files.files.get('d-1')).toBe('from another window');
  });

  it.each([
    ['no drawings folder', null, 'no-file-layer'],
    ['a failing write', Object.assign(new MemoryDraftFiles(), { failWrites: true }), 'failed'],
  ] as const)('answers the write with its reason: %s', async (_name, files, answer) => {
    const panel = panelModel(files);
    panel.edit(drawRect(panel.draft));
    await expect(panel.session.write()).resolves.toBe(answer);
    expect(panel.session.ownsDraftFile).toBe(false);
  });

  it('answers clean for a draft equal to the saved state', async () => {
    const files = new MemoryDraftFiles();
    await expect(panelModel(files).session.write()).resolves.toBe('clean');
    expect(files.files.size).toBe(0);
  });
});

describe('release', () => {
  it('a park of a dirty panel writes the draft and keeps it after unmount', async () => {
    const files = new MemoryDraftFiles();
    const panel = panelModel(files);
    panel.edit(drawRect(panel.draft));
    await expect(panel.session.release('park')).resolves.toEqual({ dirty: true, mode: 'edit', undoLost: true });
    expect(files.files.has('d-1')).toBe(true);
    await panel.session.dispose(() => false);
    expect(files.files.has('d-1')).toBe(true);
    // a released panel writes no more
    await expect(panel.session.write()).resolves.toBe('released');
  });

  it.each([
    ['handoff', null, 'no-file-layer'],
    ['park', null, 'no-file-layer'],
    ['handoff', 'fail', 'failed'],
    ['park', 'fail', 'failed'],
  ] as const)('refuses a %s of a dirty panel whose draft could not be written (%s)', async (kind, layer, outcome) => {
    const files = layer === null ? null : Object.assign(new MemoryDraftFiles(), { failWrites: true });
    const panel = panelModel(files);
    panel.edit(drawRect(panel.draft));
    const refusal = panel.session.release(kind).catch((e: unknown) => e);
    const error = await refusal;
    expect(error).toBeInstanceOf(DrawingReleaseRefusedError);
    expect(error).toMatchObject({ kind, drawingId: 'd-1', outcome });
    expect(panel.session.releasedAs).toBeNull();
  });

  it('lets a clean panel go on a handoff without a file layer', async () => {
    const panel = panelModel(null);
    await expect(panel.session.release('handoff')).resolves.toEqual({ dirty: false, mode: 'edit', undoLost: false });
    expect(panel.session.releasedAs).toBe('handoff');
  });

  // later requests against a dirty panel released before
  const later: [DrawingReleaseKind, DrawingReleaseKind, 'note' | 'refused'][] = [
    ['handoff', 'handoff', 'note'],
    ['handoff', 'park', 'refused'],
    ['park', 'handoff', 'note'],
    ['park', 'park', 'note'],
    ['handoff', 'discard-owned', 'note'],
    ['discard-owned', 'handoff', 'refused'],
    ['discard-any', 'park', 'refused'],
    ['park', 'discard-any', 'note'],
  ];
  it.each(later)('first %s, then %s → %s', async (first, second, expected) => {
    const files = new MemoryDraftFiles();
    const panel = panelModel(files);
    panel.edit(drawRect(panel.draft));
    await panel.session.release(first);
    const writesBefore = files.files.get('d-1');
    const answer = await panel.session.release(second).catch((e: unknown) => e);
    if (expected === 'refused') {
      expect(answer).toMatchObject({ name: 'DrawingReleaseRefusedError', kind: second, outcome: 'released' });
    } else {
      expect(answer).toEqual({ dirty: true, mode: 'edit', undoLost: true });
    }
    expect(panel.session.releasedAs).toBe(first);
    expect(files.files.get('d-1')).toBe(writesBefore);
  });

  it('discard-owned deletes only a draft file the panel owns; discard-any deletes any', async () => {
    for (const [kind, owned, left] of [
      ['discard-owned', false, true],
      ['discard-owned', true, false],
      ['discard-any', false, false],
    ] as const) {
      const files = new MemoryDraftFiles();
      files.files.set('d-1', 'draft');
      const panel = panelModel(files);
      if (owned) panel.session.adopt();
      panel.edit(drawRect(panel.draft));
      await panel.session.release(kind);
      expect(files.files.has('d-1')).toBe(left);
      await vi.advanceTimersByTimeAsync(DRAFT_WRITE_DELAY_MS * 2);
      expect(files.files.has('d-1')).toBe(left);
    }
  });

  it('a park that loses the queue to another park of the same panel still succeeds', async () => {
    const files = new MemoryDraftFiles();
    let release!: () => void;
    files.stall = new Promise<void>((r) => (release = r));
    const panel = panelModel(files);
    panel.edit(drawRect(panel.draft));
    const first = panel.session.release('park');
    const second = panel.session.release('park');
    release();
    await expect(first).resolves.toMatchObject({ dirty: true });
    await expect(second).resolves.toMatchObject({ dirty: true });
    expect(panel.session.releasedAs).toBe('park');
  });
});

describe('unmount', () => {
  it('deletes the owned draft file unless a panel for the drawing mounted again', async () => {
    const files = new MemoryDraftFiles();
    const queue = new DraftWriteQueue();
    const panel = panelModel(files, queue);
    panel.edit(drawRect(panel.draft));
    await panel.session.write();
    await panel.session.dispose(() => true);
    expect(files.files.has('d-1')).toBe(true);
    await panel.session.dispose(() => false);
    expect(files.files.has('d-1')).toBe(false);
  });
});
