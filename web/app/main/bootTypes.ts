// What the boots of the pages are made of: the drawing-window tracker, the drawings runtime, the
// stores mounted around the content, and what a satellite page's bootstrap answers.

import type { ReactNode } from 'react';
import type { DirtyDrawingsStore } from '../../domain/drawing-close';
import type { CloseTabsVerdict, PreviewDisplacement, ReplaceTabAnswer, TabRef } from '../../domain/workspace';
import type { NotesStore } from '../../stores/notes-store';
import type { PlatformAdapter } from '../../platform/adapter';
import type { WindowEviction } from '../../feature/windows';
import type { DrawingWindowMirror, RemoteWindows } from '../../feature/drawing-windows';
import type { DirtyDrawingsDecision } from '../close/closeRequestHandler';

/** Follows the drawing windows of every page (which of them hold unsaved drawings). */
export interface DrawingWindowTracker {
  readonly kind: 'drawing-window-tracker';
  readonly mirror: DrawingWindowMirror;
  readonly adapter: PlatformAdapter;
  /** Which open window may close to make room: never a drawing window with unsaved edits. */
  readonly isEvictable: WindowEviction;
}

/** The main window's mirror of drawings left dirty in other windows, and its requests to them. */
export interface RemoteDrawingWindows extends RemoteWindows {
  /** Forgets windows that are gone. */
  prune(): Promise<void>;
}

/** The drawings store, the dirty-drawings store, the save registry and the close gate of a page. */
export interface DrawingsRuntime {
  readonly confirmClosingTabs: (refs: readonly TabRef[]) => Promise<CloseTabsVerdict>;
  readonly confirmReplacingTab: (replace: PreviewDisplacement | null) => Promise<ReplaceTabAnswer>;
  /** The close gate's app-exit question about unsaved drawings here and in other windows. */
  readonly confirmAppExit: () => Promise<DirtyDrawingsDecision>;
  readonly saveAllDirty: () => Promise<void>;
  /** Takes the drawings a "discard all" exit lets go; answers the act, run once every other window went. */
  readonly prepareDiscardAllDirty: () => Promise<() => Promise<void>>;
  /** Waits for the post-save work of drawings. */
  readonly drainDrawingSaveTails: () => Promise<void>;
  /** The notice shown instead of opening a drawing while the drawings section is off. */
  readonly notifySectionOff: () => void;
  /** Tells the drawing windows how the exit question was answered ("save-all" or "discard-all"). */
  readonly announceExitResolved: (decision: DirtyDrawingsDecision) => Promise<void>;
  /** Moves live drawings to the trash while the section is off; answers how many. */
  readonly reconcileSectionOff: () => Promise<number>;
  /** The drawings folder, or null where there is none (the browser development mode). */
  readonly drawingsDir: () => Promise<string | null>;
  /** The host of the drawing close prompts, rendered beside the shell. */
  readonly promptHost: ReactNode;
  /** Which drawings hold unsaved changes: the page provides it to the tab pills and the panel eviction. */
  readonly dirtyDrawings: DirtyDrawingsStore;
  /** Puts the page's drawings provider around the shell and the prompt host. */
  readonly wrap: (children: ReactNode) => ReactNode;
}

/** What a satellite page's own bootstrap answers (see SatelliteBootstrap). */
export interface SatelliteBootResult {
  readonly notesStore: NotesStore;
  /** The entity the window shows: sent with "window-focus". */
  readonly focusRef: TabRef;
  readonly onBeforeDestroy: () => Promise<void>;
  readonly dirtyDrawings?: {
    readonly confirm: () => Promise<DirtyDrawingsDecision>;
    readonly saveAll: () => Promise<void>;
    readonly discardAll: () => Promise<void>;
  };
  readonly returnToMain: (() => Promise<void>) | null;
  /** Stores the page's content needs besides the notes store, outermost first. */
  readonly stores: readonly MountedStore[];
}

/** A drawing window's boot result with the content it renders. */
export interface DrawingWindowBoot extends SatelliteBootResult {
  readonly content: ReactNode;
}

/** A store of a page, ready to be provided to its content. */
export interface MountedStore {
  readonly name: string;
  readonly wrap: (children: ReactNode) => ReactNode;
}

export interface StoreStepContext {
  readonly adapter: PlatformAdapter;
  readonly deviceId: string;
  readonly notesStore: NotesStore;
}

/** Makes one or more stores of a page once its notes store exists. */
export type StoreStep = (context: StoreStepContext) => Promise<readonly MountedStore[]>;
