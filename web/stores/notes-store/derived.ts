// What the state derives from the workspace and from the windowed entries; unchanged sets and
// lists keep their previous objects.

import { sameTab } from '../../domain/workspace/tabRef';
import type { Workspace } from '../../domain/workspace/types';
import { keepIds, keepRefs, keepSet } from './sharing';
import { EMPTY_RECORD_CACHE } from './recordCache';
import type { NotesState, WindowedEntry } from './types';

type WorkspaceDerived = Pick<NotesState, 'workspace' | 'openTabIds' | 'visibleNoteIdsSet' | 'openDrawingIdsSet' | 'cardRingIds'>;
type WindowedDerived = Pick<
  NotesState,
  'windowedEntries' | 'windowedRefs' | 'windowedNoteIds' | 'windowedNoteIdsSet' | 'windowedDrawingIdsSet'
>;

export function deriveWorkspace(previous: WorkspaceDerived, workspace: Workspace): WorkspaceDerived {
  const openTabIds: string[] = [];
  const visible = new Set<string>();
  const drawings = new Set<string>();
  const ring: string[] = [];
  for (const group of workspace.groups) {
    for (const tab of group.tabs) {
      ring.push(tab.id);
      if (tab.kind === 'drawing') drawings.add(tab.id);
      else if (!sameTab(tab, group.previewTabId)) openTabIds.push(tab.id);
    }
    if (group.activeTabId?.kind === 'note') visible.add(group.activeTabId.id);
  }
  return {
    workspace,
    openTabIds: keepIds(previous.openTabIds, openTabIds),
    visibleNoteIdsSet: keepSet(previous.visibleNoteIdsSet, visible),
    openDrawingIdsSet: keepSet(previous.openDrawingIdsSet, drawings),
    cardRingIds: keepIds(previous.cardRingIds, ring),
  };
}

export function deriveWindowed(previous: WindowedDerived, entries: readonly WindowedEntry[]): WindowedDerived {
  const refs = entries.map((entry) => entry.ref);
  const noteIds = refs.filter((ref) => ref.kind === 'note').map((ref) => ref.id);
  const drawingIds = refs.filter((ref) => ref.kind === 'drawing').map((ref) => ref.id);
  return {
    windowedEntries: entries,
    windowedRefs: keepRefs(previous.windowedRefs, refs),
    windowedNoteIds: keepIds(previous.windowedNoteIds, noteIds),
    windowedNoteIdsSet: keepSet(previous.windowedNoteIdsSet, new Set(noteIds)),
    windowedDrawingIdsSet: keepSet(previous.windowedDrawingIdsSet, new Set(drawingIds)),
  };
}

const EMPTY_SET: ReadonlySet<string> = new Set();

export function initialNotesState(workspace: Workspace): NotesState {
  const base: NotesState = {
    view: 'notes',
    notes: [],
    listedById: EMPTY_RECORD_CACHE,
    previews: {},
    noteCache: EMPTY_RECORD_CACHE,
    noteTitles: [],
    linkGraphVersion: 0,
    workspace,
    openTabIds: [],
    visibleNoteIdsSet: EMPTY_SET,
    openDrawingIdsSet: EMPTY_SET,
    cardRingIds: [],
    windowedEntries: [],
    windowedRefs: [],
    windowedNoteIds: [],
    windowedNoteIdsSet: EMPTY_SET,
    windowedDrawingIdsSet: EMPTY_SET,
    satelliteMruOrder: [],
    mainWindowOpenNoteIds: [],
    lastOpenSignal: null,
    lastTabActivation: null,
    searchSnippets: {},
    searchTitleSnippets: {},
    searchHasSnippets: false,
    segmentCounts: null,
    scopeAll: false,
    isLoading: false,
    listArriving: false,
    listTotal: null,
    error: null,
    unstoredNoteIds: EMPTY_SET,
    unstoredQuestion: null,
  };
  return { ...base, ...deriveWorkspace(base, workspace) };
}
