// The public face of the notes store: its state, its actions, the options a page creates it with
// and the window services it is given. Every page (the main window and each satellite window)
// creates one store at boot with `createNotesStore` and hands it down with `NotesStoreProvider`;
// components read it with `useNotesStore(selector)` and reach the store object with
// `useNotesStoreApi()`.

import type {
  CloseTabsVerdict,
  LinkClick,
  OpenMode,
  PreviewDisplacement,
  ReplaceTabAnswer,
  TabRef,
  Workspace,
} from '../../domain/workspace/types';
import type { PlaceCounts, SearchSortOverride, SnippetPart } from '../../domain/search';
import type { Chips } from '../../domain/db/listPredicates';
import type { WriteProgress } from '../../domain/db/writeProgress';
import type { PlatformAdapter, WindowLabel } from '../../platform/adapter/types';
import type { ColorKey } from '../../platform/theme/tokens';
import type { NoteTitle } from '../../feature/notes-crud/noteTitles';
import type { ListedNote, NoteRecord } from '../../feature/notes-crud/noteRecord';
import type { NotePreview } from '../../feature/notes-crud/notesRepository';
import type { RecordCache } from './recordCache';

export type { ListedNote, NoteRecord, NotePreview };

/** The list the store shows: a place, or the notes open in windows. */
export type NotesView = 'notes' | 'archive' | 'trash' | 'windows';

/** One live note as wiki links and tab pills need it. */
export type { NoteTitle };

/** A counter the shell watches: `seq` rises by 1 at every signal. */
export interface GroupSignal {
  readonly groupId: string;
  readonly seq: number;
}

export type WindowPresenceStage = 'pending' | 'open' | 'closed';

/** One satellite window this page knows of. */
export interface WindowedEntry {
  readonly ref: TabRef;
  readonly stage: 'pending' | 'open';
  /** When the window was asked for (ms), or null once open. */
  readonly pendingSince: number | null;
}

/** A change to apply to a new note once it has been saved or left. */
export type PendingMembership = 'archive' | 'pin';

/**
 * A note's text handed to a save: the string itself, or a text that makes it on demand (the
 * editor's document), which is turned into a string only when it is handed to its write. Typing in a long
 * note then never copies the whole text per key.
 */
export type NoteText = string | { toString(): string };

/** The hand-over value of a drawing moving between windows; its form belongs to the drawings side. */
export type DrawingPickup = unknown;

export interface NotesState {
  readonly view: NotesView;
  /**
   * The current list in its order: each note's entry (order, place and change marks), or a record
   * where one was read with the list (a first page, a search, a note just changed). A card reads
   * its note's record through `cachedNote`.
   */
  readonly notes: readonly ListedNote[];
  /** The entries of `notes` by id. */
  readonly listedById: RecordCache<ListedNote>;
  /** Note id to the preview its card shows, for the listed notes whose cards asked (`showNotePreviews`). */
  readonly previews: Readonly<Record<string, NotePreview>>;
  /**
   * Note id to the last record read for it (read with `cachedNote`): those read with the list, those
   * its cards on screen asked for, the notes opened; a record of a note no longer listed stays until pruned.
   */
  readonly noteCache: RecordCache;
  /** Every live note, loaded only while some view holds them (`acquireNoteTitles`). */
  readonly noteTitles: readonly NoteTitle[];
  /** Rises when the wiki links of some note or the set of note titles changed. */
  readonly linkGraphVersion: number;
  readonly workspace: Workspace;
  // Derived from the workspace.
  /** Ids of note tabs that are not their group's preview tab. */
  readonly openTabIds: readonly string[];
  /** Ids of notes that are the active tab of a group. */
  readonly visibleNoteIdsSet: ReadonlySet<string>;
  /** Ids of drawings in any tab. */
  readonly openDrawingIdsSet: ReadonlySet<string>;
  /** Ids of all tabs. */
  readonly cardRingIds: readonly string[];
  // Satellite windows.
  readonly windowedEntries: readonly WindowedEntry[];
  readonly windowedRefs: readonly TabRef[];
  readonly windowedNoteIds: readonly string[];
  readonly windowedNoteIdsSet: ReadonlySet<string>;
  readonly windowedDrawingIdsSet: ReadonlySet<string>;
  /** Refs of satellite windows, most recently used first. */
  readonly satelliteMruOrder: readonly TabRef[];
  /** The note ids open in the main window, as it last announced them. */
  readonly mainWindowOpenNoteIds: readonly string[];
  /** Raised when an action opens or shows an entity in a group. */
  readonly lastOpenSignal: GroupSignal | null;
  /** Raised when a tab is activated by id. */
  readonly lastTabActivation: GroupSignal | null;
  /**
   * Note id to the body snippet (its title line cut off) and the title snippet of the search shown
   * (non-empty lists only), for its first page and the cards that asked (`showNotePreviews`).
   */
  readonly searchSnippets: Readonly<Record<string, readonly SnippetPart[]>>;
  readonly searchTitleSnippets: Readonly<Record<string, readonly SnippetPart[]>>;
  /**
   * The list shown is a text search: every note read for its snippets has a body snippet entry (an
   * empty one when it has none), so a card without an entry is still waiting for it.
   */
  readonly searchHasSnippets: boolean;
  /** Counts of the notes and archive places for those views, else null. */
  readonly segmentCounts: PlaceCounts | null;
  /** The last search covered live and archived notes together. */
  readonly scopeAll: boolean;
  readonly isLoading: boolean;
  /**
   * `notes` is the first part of the list being read: its later pages are still on their way and
   * join it as they come (the same notes in the same order, followed by the rest).
   */
  readonly listArriving: boolean;
  /** While the list is arriving: how many notes the whole list holds, once counted; else null. */
  readonly listTotal: number | null;
  /** The message of the last failed list load. */
  readonly error: string | null;
  /**
   * Notes whose text a write failed to store: it waits in this page and is written again by
   * itself until it is stored. Their panels say so.
   */
  readonly unstoredNoteIds: ReadonlySet<string>;
  /** The question shown now about closing over texts not stored, or null. */
  readonly unstoredQuestion: UnstoredQuestion | null;
}

/** Where a question about texts not stored comes from: a window that closes, or a panel or tab. */
export type UnstoredQuestionKind = 'window' | 'panel';

/** Why a note's text is not stored, as its last failed write told. */
export type UnstoredReason = 'diskRefused' | 'notWritable' | 'damaged' | 'other';

export interface UnstoredNote {
  readonly id: string;
  /** The title of the text waiting (its first line), empty when that line is blank. */
  readonly title: string;
  readonly reason: UnstoredReason;
  /** The last failed write's own words. */
  readonly detail: string;
}

export interface UnstoredQuestion {
  readonly id: number;
  readonly kind: UnstoredQuestionKind;
  readonly notes: readonly UnstoredNote[];
}

/** A text of a page not known to be stored, with the title its first line gives. */
export interface TextNotStored {
  readonly id: string;
  readonly title: string;
  readonly text: string;
}

/**
 * The answer to a question about texts not stored: keep (nothing closes), discard (the user chose
 * to lose them), or stored (every text asked about got stored while the question was open).
 */
export type UnstoredAnswer = 'keep' | 'discard' | 'stored';

/** What `setSearchQuery` takes besides view, text and exact match. */
export interface NotesSearchOptions extends Chips {
  readonly titleOnly?: boolean;
  readonly sortOverride?: SearchSortOverride | null;
  readonly includeArchive?: boolean;
}

export interface CreateNoteInput {
  readonly content: string;
  readonly contentType: 'text';
  readonly color?: ColorKey;
}

export interface OpenTabRefOptions {
  /** "handoff": a window hands its entity back; its window entry is dropped instead of focused. */
  readonly intent?: 'handoff';
  /** "backgroundTab": keep the group's current preview as a regular tab (default true). */
  readonly promoteCurrent?: boolean;
}

/** A note that links to the given note (`getBacklinks`). */
export interface BacklinkEntry extends NoteTitle {
  /** The text the source links with: the note's current title when one of its links uses it. */
  readonly linkedAs: string;
}

export type OutgoingLinkEntry =
  | { readonly kind: 'unresolved'; readonly targetTitleRaw: string }
  | { readonly kind: 'resolved'; readonly noteId: string; readonly title: string | null; readonly updatedAt: number | null };

export interface NotesActions {
  // Loading.
  /** Settles once the view's whole list is installed. */
  setView(view: NotesView): Promise<void>;
  /** Settles once the view shows its first records; the rest of the list follows. */
  showView(view: NotesView): Promise<void>;
  setSearchQuery(view: NotesView, queryText: string, exactMatch: boolean, options?: NotesSearchOptions): Promise<void>;
  refresh(): Promise<void>;
  openSingleNote(id: string): Promise<void>;
  openSingleEntity(ref: TabRef): Promise<void>;

  /**
   * The cards of those notes show: the records and previews not known yet are read, the asks of one
   * task together. The answer is called when the cards leave the screen: what was read for them is
   * kept while they are among the notes that left last, then given back.
   */
  showNotePreviews(ids: readonly string[]): () => void;
  /** The records of the notes of those ids, in that order: the cached ones, the others read (ids of no note left out). */
  noteRecordsOf(ids: readonly string[]): Promise<NoteRecord[]>;

  // Titles.
  acquireNoteTitles(): void;
  releaseNoteTitles(): void;

  // Content.
  /**
   * Saves 500 ms after the last call for the note, and at the latest 2 s after the first call not
   * yet saved; the newest content wins.
   */
  queueContentUpdate(id: string, content: NoteText): void;
  /** Writes the note's pending content at once (or waits for its write in flight); rejects on failure. */
  flushContentUpdate(id: string): Promise<void>;
  /**
   * `flushContentUpdate` as the blur of an editor asks for it: a failure is retried and reported
   * by the store (once per run of failures), as a timed save's is.
   */
  saveNow(id: string): void;
  /** Writes at once the text of the notes whose last write failed (the window gained the focus). */
  retryUnstoredNow(): void;
  /** Readies the first save of this page before its first key, with a note an editor opened (once per store). */
  warmSaves(id: string): Promise<void>;
  /** Writes every pending content at once; rejects with the first failure after trying them all. */
  flushAllContentUpdates(): Promise<void>;
  /** The close path of a window: flushes every pending save, then leaves the notes shown in groups. */
  flushOpenNote(): Promise<void>;
  registerPendingMembership(id: string, kind: PendingMembership): void;
  /**
   * Asks the user about closing over the texts not stored (all of them, or those of `ids`): the
   * question shows in the state until answered, or until every one of those texts is stored
   * ("stored"); meanwhile those texts are written again every second. Asked while another question
   * is open, answers "keep" at once. The answer drops nothing: see `dropUnstoredTexts`.
   */
  askAboutUnstoredText(kind: UnstoredQuestionKind, ids?: readonly string[]): Promise<UnstoredAnswer>;
  /** Answers the open question. Ignored unless `questionId` is the open one. */
  answerUnstoredQuestion(questionId: number, answer: 'keep' | 'discard'): void;
  /**
   * Drops the texts not stored of those notes (nothing of them is written any more, their marks
   * go): called by a close whose question was answered "discard", once every question of that
   * close said to go on. A text stored since the answer is left alone.
   */
  dropUnstoredTexts(ids: readonly string[]): void;
  /** The texts not stored of those notes (each as it waits to be written), in that order. */
  unstoredTextsOf(ids: readonly string[]): string[];
  /**
   * Every text of this page not known to be stored (waiting to be written, being written, or
   * refused by its last write), each note once with its newest text: what an exit without asking keeps.
   */
  textsNotStored(): TextNotStored[];

  // Data.
  createNote(input: CreateNoteInput): Promise<NoteRecord>;
  createNoteInGroup(groupId: string): Promise<NoteRecord>;
  setPinned(id: string, pinned: boolean): Promise<void>;
  setArchived(id: string, archived: boolean): Promise<void>;
  setColor(id: string, color: ColorKey): Promise<void>;
  softDelete(id: string): Promise<void>;
  restore(id: string): Promise<void>;
  reorderNote(id: string, beforeId: string | null, afterId: string | null): Promise<void>;
  setNotesPinned(ids: readonly string[], pinned: boolean): Promise<void>;
  setNotesArchived(ids: readonly string[], archived: boolean): Promise<void>;
  restoreNotes(ids: readonly string[]): Promise<void>;
  /** The writes over many notes below say through `progress` when they have committed, before the lists are read again. */
  softDeleteNotes(ids: readonly string[], progress?: WriteProgress): Promise<void>;
  permanentlyDelete(id: string): Promise<void>;
  permanentlyDeleteNotes(ids: readonly string[], progress?: WriteProgress): Promise<void>;
  /** Purges every trashed note, or only the given (shown) ones; answers how many were purged. */
  emptyTrash(ids?: readonly string[], progress?: WriteProgress): Promise<number>;
  countTrashedNotes(): Promise<number>;
  pinWikiLinkTarget(sourceId: string, rawTitle: string, targetId: string): Promise<void>;

  // Links for the editor.
  getBacklinks(id: string): Promise<BacklinkEntry[]>;
  getOutgoingLinks(id: string): Promise<OutgoingLinkEntry[]>;
  /** How many entries `getBacklinks` lists, without reading them. */
  getBacklinkCount(id: string): Promise<number>;
  /** How many entries `getOutgoingLinks` lists, without reading them. */
  getOutgoingLinkCount(id: string): Promise<number>;
  /** Raw link text to target note id, for resolved links to live notes. */
  getLinkTargets(id: string): Promise<Map<string, string>>;

  // Workspace.
  openNote(id: string | null, groupId?: string): Promise<void>;
  openTabRef(ref: TabRef, mode: OpenMode, groupId?: string, options?: OpenTabRefOptions): Promise<void>;
  openLinkTarget(ref: TabRef, click: LinkClick, groupId?: string): Promise<void>;
  openNoteInTab(id: string, options?: { readonly groupId?: string; readonly promoteCurrent?: boolean }): Promise<void>;
  openDrawingInTab(id: string, groupId?: string): Promise<void>;
  openNoteInNewGroup(id: string): Promise<void>;
  openDrawingTab(id: string, groupId?: string): Promise<void>;
  activateTab(id: string): Promise<void>;
  activateDrawingTab(id: string): Promise<void>;
  closeTab(id: string, groupId?: string): Promise<void>;
  closeDrawingTab(id: string, groupId?: string): Promise<void>;
  /** Answers false when the gate cancelled. */
  closeAllTabs(): Promise<boolean>;
  closeGroup(groupId: string): Promise<boolean>;
  /** "cancel" only when the gate cancelled and refused nothing. */
  closeTabsByRefs(refs: readonly TabRef[]): Promise<'proceed' | 'cancel'>;
  /** Answers whether no hidden tab remains. */
  collapseTabsToActive(): Promise<boolean>;
  pinPreview(groupId?: string): void;
  pinActiveNotesInAllGroups(): void;
  pinDrawingPreview(id: string): void;
  goBack(): Promise<void>;
  goForward(): Promise<void>;
  splitGroup(groupId?: string): Promise<void>;
  closeActiveNoteInGroup(groupId: string): Promise<void>;
  setActiveGroup(groupId: string): Promise<void>;
  resizeGroups(fractions: readonly number[]): void;
  moveGroup(groupId: string, delta: -1 | 1): void;
  reorderTabRefInGroup(groupId: string, ref: TabRef, delta: number): void;
  moveTabRef(ref: TabRef, targetGroupId: string, index: number): Promise<void>;
  moveTabRefToNewGroup(ref: TabRef, afterGroupId?: string): Promise<void>;

  // Satellite windows.
  commitWindowedEntries(entries: readonly WindowedEntry[]): void;
  markWindowPending(ref: TabRef): void;
  dropWindowEntry(ref: TabRef): void;
  /** False when the note stays, its text not stored (said to the user); see `windowActions.ts`. */
  popOutNote(id: string, options: { readonly toWindow: boolean }): Promise<boolean>;
  /** False when no group holds the drawing. */
  popOutDrawing(id: string): boolean;
  markDrawingHandoff(id: string): void;
  receiveEntityHandoff(ref: TabRef, pickup?: DrawingPickup): Promise<void>;
  stageDrawingPickup(id: string, pickup: DrawingPickup): void;
  takeDrawingPickup(id: string): DrawingPickup | null;
}

/** What a selector of `useNotesStore` sees: the state with the (stable) actions. */
export type NotesStoreSnapshot = NotesState & NotesActions;

export interface NotesStore extends NotesActions {
  getState(): NotesStoreSnapshot;
  /** Called after every state change; answers the remover. */
  subscribe(listener: () => void): () => void;
  /** Waits until no list refresh is running (used by tests and the close path). */
  whenIdle(): Promise<void>;
}

/** What the store needs of the satellite-window module; the page boot passes the real ones. */
export interface NotesStoreWindowServices {
  /** "note-{id}" or "drawing-{id}". */
  windowLabelOf(ref: TabRef): WindowLabel;
  /** Sends "window-presence" {ref, stage}. */
  emitWindowPresence(adapter: PlatformAdapter, ref: TabRef, stage: WindowPresenceStage): Promise<void>;
  /** Whether the host lists the window `label` now. */
  windowExists(label: WindowLabel): Promise<boolean>;
}

export interface NotesStoreOptions {
  /** Whether the tab strips are shown (`kelpa:tabs-enabled`); default false. */
  readonly getTabsEnabled?: () => boolean;
  /** Check the workspace invariants after every change (the pages pass false). */
  readonly assertInvariants?: boolean;
  /** The drawing close gate before tabs close; default proceed with nothing parked or refused. */
  readonly confirmClosingTabs?: (refs: readonly TabRef[]) => Promise<CloseTabsVerdict>;
  /** The drawing close gate before a tab is replaced; default "proceed". */
  readonly confirmReplacingTab?: (replace: PreviewDisplacement | null) => Promise<ReplaceTabAnswer>;
  /** Clean-up when a drawing's last tab is gone (not for popped-out or handed-off drawings). */
  readonly onDrawingClosed?: (drawingId: string) => Promise<void> | void;
  /** The single entity of a satellite page vanished. */
  readonly onSingleNoteGone?: () => void;
  /** Default: console error "[notesStore] activate-main-tab: activation tail failed". */
  readonly onActivateMainTabFailed?: (error: unknown) => void;
  /** Default: always true. */
  readonly drawingsEnabled?: () => boolean;
  /** Called instead of opening a drawing while the drawings section is off. */
  readonly onDrawingsSectionOff?: () => void;
  /** The clock (ms); default `Date.now`. */
  readonly now?: () => number;
  /** Opens a note in its own window (the title from the note titles, or null). */
  readonly openNoteWindow?: (noteId: string, title: string | null) => Promise<unknown>;
  /**
   * The writes of a note's text the store started by itself keep failing (the content stays
   * pending and is retried): called once per run of failures, at its third. Default: the red
   * failure notification titled `editor.saveFailedTitle`.
   */
  readonly onSaveFailed?: (noteId: string, error: unknown) => void;
  /** The satellite-window module's services; defaults send the events directly. */
  readonly windows?: Partial<NotesStoreWindowServices>;
}
