// The workspace value of one page: the panel groups of the zone, their tabs, the preview tab and
// the navigation history of each group, and the size fraction of each group. Every operation on
// it is a pure function answering a new value, or the very same value when nothing changes.

/** The kinds of entity a tab shows. */
export type TabKind = 'note' | 'drawing';

/** One entity open in a tab (or a satellite window). Its key is "{kind}:{id}" (`tabKey`). */
export interface TabRef {
  readonly kind: TabKind;
  readonly id: string;
}

/** A group's back/forward history: at most `HISTORY_LIMIT` refs and a cursor into them. */
export interface TabHistory {
  readonly stack: readonly TabRef[];
  readonly cursor: number;
}

/** One panel: a group of tabs. The "Id" fields hold whole refs. */
export interface WorkspaceGroup {
  readonly id: string;
  readonly tabs: readonly TabRef[];
  readonly activeTabId: TabRef | null;
  /** The tab the next plain open replaces in place; at most one per group. */
  readonly previewTabId: TabRef | null;
  readonly history: TabHistory;
}

export interface Workspace {
  /** Left to right in a row layout, top to bottom in a column layout. */
  readonly groups: readonly WorkspaceGroup[];
  /** One fraction per group, summing to 1 (empty without groups). */
  readonly sizes: readonly number[];
  /** Null exactly when there are no groups. */
  readonly activeGroupId: string | null;
}

/** How an entity is opened into the workspace. */
export type OpenMode = 'preview' | 'backgroundTab' | 'newPanelAfter' | 'tabInNeighbour';

/** Where a ref is open: in a group (and whether it is that group's active tab) or in a window. */
export type TabLocation = { readonly kind: 'group'; readonly groupId: string; readonly isActive: boolean } | { readonly kind: 'window' };

/** What an open as preview would push aside (`previewDisplacement`). */
export interface PreviewDisplacement {
  readonly tab: TabRef;
  /** True: the tab is replaced and leaves the workspace; false: it stays open, hidden. */
  readonly leavesWorkspace: boolean;
}

export interface PreviewDisplacementOptions {
  readonly tabsVisible: boolean;
}

/** `splitOpenedByLocation`: the given ids split by where they are open. */
export interface OpenedByLocation {
  readonly tabRefs: readonly TabRef[];
  readonly windowNoteIds: readonly string[];
  readonly windowDrawingIds: readonly string[];
}

export interface ActivateOptions {
  /** Record the ref in the group's history (default true). */
  readonly pushHistory?: boolean;
}

export interface RemoveTabOptions {
  /** Keep the group when its last tab goes (default false). */
  readonly keepEmptyGroup?: boolean;
}

/** The click that opens a link (`openModeForClick`). */
export interface LinkClick {
  /** The mouse button: 0 main, 1 middle, 2 secondary. */
  readonly button: number;
  /** Ctrl held (Cmd on macOS). */
  readonly primary: boolean;
  readonly shift: boolean;
  readonly alt: boolean;
}

/** The gate's answer before tabs close (the drawing close gate; default proceed). */
export interface CloseTabsVerdict {
  readonly verdict: 'proceed' | 'cancel';
  /** Drawing ids whose unsaved state was parked: every tab of theirs closes. */
  readonly parked: readonly string[];
  /** Drawing ids that may not close. */
  readonly refused: readonly string[];
}

/** The gate's answer before a tab is replaced (default "proceed"). */
export type ReplaceTabAnswer = 'proceed' | 'cancel' | 'beside' | 'discard';

// --- zone layout -------------------------------------------------------------------------------

export type ListViewMode = 'grid' | 'list';
export type ZoneOrientation = 'row' | 'column';

interface ZonePanel {
  readonly groupId: string;
  /** The panel's length along the layout axis, in pixels. */
  readonly track: number;
}

export interface ZoneLayout {
  readonly orientation: ZoneOrientation;
  readonly zoneVisible: boolean;
  readonly panels: readonly ZonePanel[];
  readonly listWidth: number;
  readonly zonePaneWidth: number;
  /** The panels do not fit and the zone scrolls. */
  readonly zoneInScroll: boolean;
  /** Index of the active group among the panels (0 when not found). */
  readonly scrollTargetIndex: number;
}

export interface ZoneLayoutInput {
  readonly workspace: Workspace;
  /** The measured size of the shell's workspace area (0 before the first measure). */
  readonly width: number;
  readonly height: number;
  readonly viewMode: ListViewMode;
  /** `kelpa:editor-width-px`: a positive width, or null for automatic. */
  readonly storedZoneWidth: number | null;
  /** The height of one tab strip: 48 with tabs shown, else 0. */
  readonly stripHeight: number;
}

export interface TrackDistribution {
  readonly tracks: readonly number[];
  readonly total: number;
}

export interface ZoneSnapInput {
  readonly viewportSize: number;
  readonly tracks: readonly number[];
  readonly trailingSpacerPx: number;
}

// --- panel eviction ----------------------------------------------------------------------------

/** What the eviction needs of one panel descriptor. */
export interface EvictablePanel {
  /** The tab key. */
  readonly identity: string;
  /** The tab is its group's active tab. */
  readonly visible: boolean;
}

export interface EvictionInput {
  readonly descriptors: readonly EvictablePanel[];
  /** Identities from most to least recently used. */
  readonly lruOrder: readonly string[];
  readonly maxMounted: number;
  /** The active group's visible panel: never evicted. */
  readonly activeVisibleIdentity: string | null;
  /** Protected panels (a drawing with unsaved changes) are never evicted. */
  readonly isProtected: (identity: string) => boolean;
}
