// A drawing panel's hold on the drawing's draft file: while the panel's draft differs from the saved
// state the draft is written there (2000 ms after the last change, at once on blur), the file is
// deleted again when the draft goes back to the saved state, and a release hands it on, parks it or
// discards it. A released panel neither writes nor deletes the file any more.

import {
  DrawingReleaseRefusedError,
  releasePolicy,
  type DraftWriteAnswer,
  type DrawingPanelMode,
  type DrawingReleaseKind,
  type DrawingReleaseNote,
} from './release';
import type { DraftWriteQueue } from './draftWriteQueue';
import type { PlatformAdapter } from '../../platform/adapter/types';
import { deleteDrawingDraftFile, writeDrawingDraftFile } from '../drawings/draft-files';

export const DRAFT_WRITE_DELAY_MS = 2000;

/** The draft folder of the page, or null where there is none (the browser build). */
export interface DraftFileStore {
  write(drawingId: string, text: string): Promise<void>;
  remove(drawingId: string): Promise<void>;
}

/** What the panel holds right now, as the session needs it. */
/** The draft files of the drawings folder; null where there is no folder. */
export function draftFileStoreOf(adapter: PlatformAdapter, drawingsDir: string | null): DraftFileStore | null {
  if (drawingsDir === null) return null;
  return {
    write: (id, text) => writeDrawingDraftFile(adapter, drawingsDir, id, text),
    remove: (id) => deleteDrawingDraftFile(adapter, drawingsDir, id),
  };
}

interface DraftSnapshot {
  readonly dirty: boolean;
  readonly mode: DrawingPanelMode;
  readonly undoLost: boolean;
  /** The draft file's text, or null when there is no draft to write. */
  serialize(): string | null;
}

export interface DraftSessionDeps {
  readonly drawingId: string;
  /** The page's draft folder (null where there is none), resolved when first needed. */
  readonly files: () => Promise<DraftFileStore | null>;
  readonly queue: DraftWriteQueue;
  snapshot(): DraftSnapshot;
  readonly delayMs?: number;
}

export class DrawingDraftSession {
  releasedAs: DrawingReleaseKind | null = null;
  ownsDraftFile = false;
  private timer: ReturnType<typeof setTimeout> | null = null;
  private wasDirty = false;
  private readonly deps: DraftSessionDeps;

  constructor(deps: DraftSessionDeps) {
    this.deps = deps;
  }

  get drawingId(): string {
    return this.deps.drawingId;
  }

  /** The panel took the draft file up at open: it is now this panel's to delete. */
  adopt(): void {
    this.ownsDraftFile = true;
  }

  /**
   * Follows the draft after each change: a dirty draft gets its write scheduled again; a draft
   * that went back to the saved state (undo, or a save) loses the file this panel wrote.
   */
  noteChange(dirty: boolean): void {
    if (dirty) {
      this.schedule();
    } else if (this.wasDirty) {
      void this.dropOwnedFile();
    }
    this.wasDirty = dirty;
  }

  /** Restarts the delayed write; called on every change of a dirty draft. */
  schedule(): void {
    this.cancel();
    this.timer = setTimeout(() => {
      this.timer = null;
      void this.write();
    }, this.deps.delayMs ?? DRAFT_WRITE_DELAY_MS);
  }

  cancel(): void {
    if (this.timer !== null) clearTimeout(this.timer);
    this.timer = null;
  }

  /** Writes the draft file now (behind the drawing's queued work). */
  write(): Promise<DraftWriteAnswer> {
    return this.deps.queue.run(this.deps.drawingId, async () => {
      if (this.releasedAs !== null) return 'released';
      const snapshot = this.deps.snapshot();
      if (!snapshot.dirty) return 'clean';
      const files = await this.deps.files();
      if (files === null) return 'no-file-layer';
      const text = snapshot.serialize();
      if (text === null) return 'clean';
      try {
        await files.write(this.deps.drawingId, text);
      } catch (error) {
        console.error('[drawing-panel] failed to write the draft file', error);
        return 'failed';
      }
      this.ownsDraftFile = true;
      return 'written';
    });
  }

  /** The draft went back to the saved state: the file this panel wrote is no longer needed. */
  dropOwnedFile(): Promise<void> {
    this.cancel();
    return this.deps.queue.run(this.deps.drawingId, async () => {
      if (this.releasedAs !== null || !this.ownsDraftFile) return;
      await (await this.deps.files())?.remove(this.deps.drawingId);
      this.ownsDraftFile = false;
    });
  }

  /** After a save: the draft file goes whoever wrote it, unless the panel was released. */
  dropAnyFile(): Promise<void> {
    this.cancel();
    return this.deps.queue.run(this.deps.drawingId, async () => {
      if (this.releasedAs !== null) return;
      await (await this.deps.files())?.remove(this.deps.drawingId);
      this.ownsDraftFile = false;
    });
  }

  /**
   * The panel goes away (unmount or another drawing). Unless a panel for the same drawing has
   * mounted again meanwhile, and unless released, the file this panel owns is deleted.
   */
  dispose(remounted: () => boolean): Promise<void> {
    this.cancel();
    return this.deps.queue.run(this.deps.drawingId, async () => {
      if (remounted() || this.releasedAs !== null || !this.ownsDraftFile) return;
      await (await this.deps.files())?.remove(this.deps.drawingId);
    });
  }

  async release(kind: DrawingReleaseKind): Promise<DrawingReleaseNote> {
    this.cancel();
    const { dirty, mode, undoLost } = this.deps.snapshot();
    const note: DrawingReleaseNote = { dirty, mode, undoLost };
    if (this.releasedAs !== null) {
      if ((kind === 'handoff' || kind === 'park') && releasePolicy(kind, this.releasedAs) === 'refuse-if-dirty' && dirty) {
        throw new DrawingReleaseRefusedError(kind, this.deps.drawingId, 'released');
      }
      return note;
    }
    if (kind === 'handoff' || kind === 'park') {
      const answer = await this.write();
      if (dirty && answer !== 'written') {
        const parkedByAnother = kind === 'park' && answer === 'released' && this.releasedAs === 'park';
        if (!parkedByAnother) throw new DrawingReleaseRefusedError(kind, this.deps.drawingId, answer);
      }
      if (this.releasedAs === null) this.releasedAs = kind;
      return note;
    }
    this.releasedAs = kind;
    const owned = this.ownsDraftFile;
    await this.deps.queue.run(this.deps.drawingId, async () => {
      if (kind === 'discard-any' || owned) await (await this.deps.files())?.remove(this.deps.drawingId);
    });
    return note;
  }
}
