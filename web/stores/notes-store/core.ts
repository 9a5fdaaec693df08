// The inside of one notes store: its state with the listeners, the resolved options and the
// bookkeeping its parts share (pending saves, the current loader, the titles counter, pickups...).
// The store's parts are functions over this object; only `createNotesStore` builds it.

import type { SavedBody } from '../../feature/notes-crud/notesRepository';
import { createListReads, type ListReads } from '../../domain/list-reads/listReads';
import type { PlaceCounts } from '../../domain/search';
import type { TabRef } from '../../domain/workspace/types';
import type { PlatformAdapter, WindowLabel } from '../../platform/adapter/types';
import { createStore, snapshotWithActions } from '../../platform/store';
import { createPreviewBookkeeping, type PreviewBookkeeping } from './previews';
import { createSnippetBookkeeping, type SnippetBookkeeping } from './snippets';
import { createShownCards, type ShownCards } from './cardsShown';
import type { RecordCache } from './recordCache';
import type {
  DrawingPickup,
  ListedNote,
  NotesActions,
  NotesState,
  NotesStoreOptions,
  NotesStoreSnapshot,
  NotesStoreWindowServices,
  NotesView,
  NoteText,
  NoteTitle,
  PendingMembership,
  UnstoredAnswer,
} from './types';

export type ResolvedOptions = Required<Omit<NotesStoreOptions, 'windows' | 'openNoteWindow'>> & {
  readonly windows: NotesStoreWindowServices;
  readonly openNoteWindow: NotesStoreOptions['openNoteWindow'] | null;
};

/**
 * What writes a note's unsaved text: the typing's two timers (whichever fires first), or, for text
 * put back after a failed write, the retry's one.
 */
type SaveTimers =
  | {
      readonly kind: 'typing';
      /** Restarted by every change: fires once the typing pauses. */
      readonly quiet: ReturnType<typeof setTimeout>;
      /** Started by the first unsaved change and never restarted: a steady typist is saved too. */
      readonly latest: ReturnType<typeof setTimeout>;
    }
  | { readonly kind: 'retry'; readonly retry: ReturnType<typeof setTimeout> };

export interface PendingSave {
  readonly content: NoteText;
  readonly timers: SaveTimers;
}

/** A note's run of failed writes, from the first failure until its text is stored. */
interface FailureRun {
  /** The writes in a row that failed. */
  failures: number;
  /** Whether `onSaveFailed` has told of this run. */
  reported: boolean;
  /** What the last failed write answered: the reason a question about the text names. */
  lastError: unknown;
  /** The text that write tried to store. */
  text: string;
}

/** A view's plain list as it was shown, and the data version it was read at. */
export interface KeptPlainList {
  readonly view: NotesView;
  readonly notes: readonly ListedNote[];
  /** Its entries by id, as the list had them: shown again without being made again. */
  readonly listedById: RecordCache<ListedNote>;
  readonly segmentCounts: PlaceCounts | null;
  readonly dataVersion: number;
}

interface TitlesBookkeeping {
  counter: number;
  loaded: boolean;
  stale: boolean;
  inFlight: Promise<void> | null;
  /** The entries of `byIdOf` by note id, made when asked for and kept along by a save's refresh. */
  byId: Map<string, NoteTitle> | null;
  byIdOf: readonly NoteTitle[] | null;
}

/** A note's link rows on their way in step with its saved text. */
export interface LinkCatchUp {
  /** The saved text whose links are to be written after the running write, or null. */
  next: SavedBody | null;
  /** Settles when the running write and every one queued after it have ended. */
  readonly done: Promise<void>;
}

export interface StoreCore {
  readonly adapter: PlatformAdapter;
  readonly deviceId: string;
  readonly options: ResolvedOptions;
  /** This page's window label, read once at creation. */
  readonly windowLabel: WindowLabel;
  /** False in satellite windows (labels "note-…", "drawing-…"). */
  readonly isMainWindow: boolean;
  readonly state: NotesState;
  set(patch: Partial<NotesState>): void;
  snapshot(): NotesStoreSnapshot;
  subscribe(listener: () => void): () => void;
  /** Set once by `createNotesStore`; parts call each other's actions through it. */
  actions: NotesActions;

  // Saves.
  readonly pendingSaves: Map<string, PendingSave>;
  /** Note id to the tail of its chain of writes. */
  readonly writes: Map<string, Promise<void>>;
  /**
   * Notes whose last write failed, with their run of failures: their text waits in `pendingSaves`
   * (or in a write under way), they are retried until it is stored, and they are never discarded.
   * The state's `unstoredNoteIds` follows its keys.
   */
  readonly failedSaves: Map<string, FailureRun>;
  /** Notes whose text the user chose to lose while a write of it was under way: its failure keeps nothing. */
  readonly droppedWhileWriting: Set<string>;
  /** Note id to the text its write under way stores, until that write ends either way. */
  readonly writingTexts: Map<string, string>;
  /** The open question about texts not stored (`unstoredQuestion.ts`), with its answer's resolver. */
  question: { readonly id: number; readonly ids: readonly string[]; readonly settle: (answer: UnstoredAnswer) => void } | null;
  /** Counts the questions asked, for their ids. */
  questionsAsked: number;
  /** Note id to the bringing in step of its link rows after its saves (`linkCatchUp.ts`). */
  readonly linkCatchUps: Map<string, LinkCatchUp>;
  readonly pendingMemberships: Map<string, PendingMembership>;
  /** Notes this page is deleting as untouched while leaving them (its own close, not a vanishing). */
  readonly discarding: Set<string>;
  /** The writes over many notes running now, each settling when it ends (`runBulkWrite`). */
  readonly bulkWrites: Set<Promise<void>>;
  /** Notes whose text was saved while their list was being read: placed in it once it is in (`afterWrite.ts`). */
  readonly placeAfterLoad: Set<string>;
  /** Notes whose text a timed save wrote while the typing went on: placed in the next pause (`saves.ts`). */
  readonly placeAfterTyping: Set<string>;
  /** When a note's text last changed in this page (`performance.now()`), -Infinity before. */
  typedAt: number;

  // Loading.
  loader: () => Promise<void>;
  /** The list's reads and the query it shows. */
  readonly listReads: ListReads;
  /**
   * Settles once the latest load shows records (its first page or its whole list), or once a newer
   * load takes over; rejects when the load fails before it showed anything.
   */
  shown: Promise<void>;
  latestRefresh: Promise<void> | null;
  idle: boolean;
  searchActive: boolean;
  singleMode: boolean;
  singleRef: TabRef | null;
  /** Rises with every change of the data this page learns of: its own commits and other windows' events. */
  dataVersion: number;
  /** The plain list shown when a search began, shown again when the search is cleared with no change since. */
  keptPlainList: KeptPlainList | null;
  /** The current loader reads a view's plain list (not a search, not one entity). */
  showsPlainList: boolean;
  /** Changes being put in place in the list now (`placeChangedNotes`). */
  placing: number;
  readonly titles: TitlesBookkeeping;
  readonly previewAsks: PreviewBookkeeping;
  readonly snippetAsks: SnippetBookkeeping;
  readonly shownCards: ShownCards;

  // Workspace and windows.
  /** Drawings whose next removal from the tabs runs no clean-up (moved to a window or handed off). */
  readonly handedOff: Set<string>;
  readonly pickups: Map<string, DrawingPickup>;
  cleanupChain: Promise<void>;
  lastAnnounced: readonly string[] | null;
  nextGroupNumber: number;
}

export interface CoreInit {
  readonly adapter: PlatformAdapter;
  readonly deviceId: string;
  readonly options: ResolvedOptions;
  readonly windowLabel: WindowLabel;
  readonly isMainWindow: boolean;
  readonly initialState: NotesState;
}

export function createCore(init: CoreInit): StoreCore {
  const store = createStore(init.initialState);
  const core: StoreCore = {
    adapter: init.adapter,
    deviceId: init.deviceId,
    options: init.options,
    windowLabel: init.windowLabel,
    isMainWindow: init.isMainWindow,
    get state() {
      return store.state;
    },
    set: store.set,
    snapshot: snapshotWithActions(store, () => core.actions),
    subscribe: store.subscribe,
    actions: undefined as unknown as NotesActions,
    pendingSaves: new Map(),
    writes: new Map(),
    failedSaves: new Map(),
    droppedWhileWriting: new Set(),
    writingTexts: new Map(),
    question: null,
    questionsAsked: 0,
    linkCatchUps: new Map(),
    pendingMemberships: new Map(),
    discarding: new Set(),
    placeAfterLoad: new Set(),
    placeAfterTyping: new Set(),
    typedAt: Number.NEGATIVE_INFINITY,
    bulkWrites: new Set(),
    loader: () => Promise.resolve(),
    listReads: createListReads(),
    shown: Promise.resolve(),
    latestRefresh: null,
    idle: true,
    searchActive: false,
    singleMode: false,
    singleRef: null,
    dataVersion: 0,
    keptPlainList: null,
    showsPlainList: false,
    placing: 0,
    titles: { counter: 0, loaded: false, stale: false, inFlight: null, byId: null, byIdOf: null },
    previewAsks: createPreviewBookkeeping(),
    snippetAsks: createSnippetBookkeeping(),
    shownCards: createShownCards(),
    handedOff: new Set(),
    pickups: new Map(),
    cleanupChain: Promise.resolve(),
    lastAnnounced: null,
    nextGroupNumber: 2,
  };
  return core;
}

/** "g2", "g3", ...: never reused within the page. */
export function newGroupId(core: StoreCore): string {
  const taken = new Set(core.state.workspace.groups.map((group) => group.id));
  let id = `g${core.nextGroupNumber++}`;
  while (taken.has(id)) id = `g${core.nextGroupNumber++}`;
  return id;
}
