// The steps of the boots whose owners are other parts of the program: the drawings runtime and its
// start-up scans, the click probe, and the stores of tags, filters, colours and tasks. Each part
// installs its own implementation with `installBootSeams`; until it does, the defaults below hold:
// nothing to scan, no drawing is dirty, the drawing close gate answers "proceed"; the click probe and
// the stores of tags, quick filters, chips, saved filters, colours and tasks are built.

import { createElement, type ReactNode } from 'react';
import { createNotesChipsStore, FilterChipsStoreProvider } from '../../stores/filter-chips';
import { createTasksStore, flushAllTaskPending, TasksStoreProvider } from '../../stores/tasks-store';
import type { CloseTabsVerdict, PreviewDisplacement, ReplaceTabAnswer, TabRef } from '../../domain/workspace';
import type { NotesStore } from '../../stores/notes-store';
import type { DirtyDrawingsSource } from '../../stores/dirty-drawings';
import type { PlatformAdapter } from '../../platform/adapter';
import { path as hostPath } from '../../platform/host';
import { isDesktopRuntime } from '../../platform/runtime';
import type { DrawingHandoff } from '../../feature/windows';
import type { DrawingWindowMirror, RemoteWindows } from '../../feature/drawing-windows';
import type { DirtyDrawingsDecision } from '../close/closeRequestHandler';
import { installMainClickProbe } from './clickProbeStep';
import { createColourStoresStep } from './colourStoresStep';
import { createQuickFiltersStoreStep } from './quickFiltersStoreStep';
import { createSavedFiltersStoreStep } from './savedFiltersStoreStep';
import { createTagsStoreStep } from './tagsStoreStep';
import { drawingWindowSeams } from './drawingWindowSeams';

/** Follows the drawing windows of every page (which of them hold unsaved drawings). */
export interface DrawingWindowTracker {
  readonly kind: 'drawing-window-tracker';
  readonly mirror: DrawingWindowMirror;
  readonly adapter: PlatformAdapter;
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
  readonly discardAllDirty: () => Promise<void>;
  /** Waits for the post-save work of drawings. */
  readonly drainDrawingSaveTails: () => Promise<void>;
  /** The notice shown instead of opening a drawing while the drawings section is off. */
  readonly notifySectionOff: () => void;
  /** Tells the drawing windows how the exit question was answered ("save-all" or "discard-all"). */
  readonly announceExitResolved: (decision: DirtyDrawingsDecision) => Promise<void>;
  /** The host of the drawing close prompts, rendered beside the shell. */
  readonly promptHost: ReactNode;
  /** Which drawings hold unsaved changes; absent while nothing can be dirty. */
  readonly dirtyDrawings?: DirtyDrawingsSource;
  /** Puts the page's drawings provider around the shell and the prompt host. */
  readonly wrap?: (children: ReactNode) => ReactNode;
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

/** A store of the main page, ready to be provided to the shell. */
export interface MountedStore {
  readonly name: string;
  readonly wrap: (children: ReactNode) => ReactNode;
}

export interface StoreStepContext {
  readonly adapter: PlatformAdapter;
  readonly deviceId: string;
  readonly notesStore: NotesStore;
}

export interface BootSeams {
  startDrawingWindowTracker(adapter: PlatformAdapter): DrawingWindowTracker;
  installClickProbe(adapter: PlatformAdapter): void;
  cleanupOrphanBackdrops(adapter: PlatformAdapter): Promise<void>;
  cleanupStaleThumbnails(adapter: PlatformAdapter): Promise<void>;
  cleanupStaleCaptureFrames(adapter: PlatformAdapter): Promise<void>;
  createRemoteWindows(tracker: DrawingWindowTracker): RemoteDrawingWindows;
  createDrawingsRuntime(adapter: PlatformAdapter, remote: RemoteDrawingWindows | null): Promise<DrawingsRuntime>;
  cleanupOrphanDrawingDraftFiles(adapter: PlatformAdapter): Promise<void>;
  /** Moves live drawings to the trash while the section is off; answers how many. */
  reconcileDrawingsOff(adapter: PlatformAdapter, runtime: DrawingsRuntime): Promise<number>;
  /** The drawings folder, or null where there is none (the browser development mode). */
  drawingsDir(): Promise<string | null>;
  createTagsStore(context: StoreStepContext): Promise<readonly MountedStore[]>;
  createFilterChipsStore(context: StoreStepContext): Promise<readonly MountedStore[]>;
  createQuickFiltersStore(context: StoreStepContext): Promise<readonly MountedStore[]>;
  /** Saved filters, pinned colours and colour names: their loads run together. */
  createSavedFilterAndColourStores(context: StoreStepContext): Promise<readonly MountedStore[]>;
  createTasksStore(context: StoreStepContext): Promise<readonly MountedStore[]>;
  /** Flushes pending task commits (at most 3000 ms); nothing while there is no tasks store. */
  applyPendingTaskActions(): Promise<void>;
  /** The bootstrap of a drawing window (its runtime, store, protocol and content). */
  drawingWindowBootstrap(
    adapter: PlatformAdapter,
    deviceId: string,
    drawingId: string,
    handoff: DrawingHandoff | null,
  ): Promise<DrawingWindowBoot>;
}

/** A drawing window's boot result with the content it renders. */
export interface DrawingWindowBoot extends SatelliteBootResult {
  readonly content: ReactNode;
}

const proceedVerdict: CloseTabsVerdict = { verdict: 'proceed', parked: [], refused: [] };

/** The drawings runtime while drawings are not part of the program: nothing is ever dirty. */
export const emptyDrawingsRuntime: DrawingsRuntime = {
  confirmClosingTabs: async () => proceedVerdict,
  confirmReplacingTab: async () => 'proceed',
  confirmAppExit: async () => 'proceed',
  saveAllDirty: async () => {},
  discardAllDirty: async () => {},
  drainDrawingSaveTails: async () => {},
  announceExitResolved: async () => {},
  notifySectionOff: () => console.info('[drawings] the drawings section is off'),
  promptHost: null,
};

export const defaultBootSeams: BootSeams = {
  startDrawingWindowTracker: drawingWindowSeams.startDrawingWindowTracker,
  installClickProbe: installMainClickProbe,
  cleanupOrphanBackdrops: async () => {},
  cleanupStaleThumbnails: async () => {},
  cleanupStaleCaptureFrames: async () => {},
  createRemoteWindows: drawingWindowSeams.createRemoteWindows,
  createDrawingsRuntime: async () => emptyDrawingsRuntime,
  cleanupOrphanDrawingDraftFiles: async () => {},
  reconcileDrawingsOff: async () => 0,
  drawingsDir: async () => (isDesktopRuntime() ? hostPath.resolveDirectory('AppLocalData', 'drawings') : null),
  createTagsStore: createTagsStoreStep,
  createFilterChipsStore: async ({ adapter, notesStore }) => {
    const store = createNotesChipsStore(adapter, notesStore);
    return [{ name: 'filterChips', wrap: (children) => createElement(FilterChipsStoreProvider, { store }, children) }];
  },
  createQuickFiltersStore: createQuickFiltersStoreStep,
  createSavedFilterAndColourStores: async (context) => {
    const steps = await Promise.all([createSavedFiltersStoreStep(context), createColourStoresStep(context)]);
    return steps.flat();
  },
  createTasksStore: async ({ adapter, deviceId }) => {
    const store = createTasksStore(adapter, {}, deviceId);
    return [{ name: 'tasks', wrap: (children) => createElement(TasksStoreProvider, { store }, children) }];
  },
  applyPendingTaskActions: () => flushAllTaskPending(),
  drawingWindowBootstrap: async () => {
    throw new Error('Drawing windows are not available in this version of Kelpa.');
  },
};

let seams: BootSeams = defaultBootSeams;

/** Replaces some of the seams (a part of the program installing its own steps). */
export function installBootSeams(next: Partial<BootSeams>): void {
  seams = { ...seams, ...next };
}

export function bootSeams(): BootSeams {
  return seams;
}
