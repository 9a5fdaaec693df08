// Which actions exist for notes, tasks and drawings, on which surfaces they are offered, whether an
// action applies to a given item, and how it is labelled. The context menu, the task rows and the
// bulk bar all build their entries from these tables.

export type ActionEntityKind = 'note' | 'task' | 'drawing';

/** Where an action is offered: the context menu, a task row's inline actions, the bulk bar. */
export type ActionSurface = 'menu' | 'row' | 'bulk';

export type EntityAction =
  | 'rename'
  | 'pin'
  | 'moveUp'
  | 'moveDown'
  | 'archive'
  | 'tags'
  | 'color'
  | 'openInNewPanel'
  | 'openInTab'
  | 'openInWindow'
  | 'export'
  | 'attachToNote'
  | 'detachFromNote'
  | 'restore'
  | 'delete'
  | 'deleteForever';

/** What a menu may show: every entity action, and `select` (enter selection mode) first. */
export type MenuAction = EntityAction | 'select';

/** Display order of the actions. */
const ENTITY_ACTIONS: readonly EntityAction[] = [
  'rename',
  'pin',
  'moveUp',
  'moveDown',
  'archive',
  'tags',
  'color',
  'openInNewPanel',
  'openInTab',
  'openInWindow',
  'export',
  'attachToNote',
  'detachFromNote',
  'restore',
  'delete',
  'deleteForever',
];

/** Menu groups: a divider goes between neighbouring entries of different groups. */
export const ACTION_MENU_GROUP: Readonly<Record<MenuAction, number>> = {
  select: 1,
  rename: 2,
  pin: 3,
  moveUp: 3,
  moveDown: 3,
  archive: 3,
  tags: 4,
  color: 4,
  openInNewPanel: 5,
  openInTab: 5,
  openInWindow: 5,
  attachToNote: 6,
  detachFromNote: 6,
  restore: 7,
  delete: 7,
  deleteForever: 7,
  export: 8,
};

/** "no", or the surfaces an action is offered on; `single` marks one-item-only actions. */
type Capability = 'no' | { readonly surfaces: readonly ActionSurface[]; readonly single?: true };

const no = 'no' as const;
const on = (...surfaces: ActionSurface[]): Capability => ({ surfaces });
const single = (...surfaces: ActionSurface[]): Capability => ({ surfaces, single: true });

const ACTION_CAPABILITIES: Readonly<Record<EntityAction, Readonly<Record<ActionEntityKind, Capability>>>> = {
  rename: { note: no, task: on('menu', 'row'), drawing: on('menu') },
  pin: { note: on('menu', 'bulk'), task: on('menu', 'row', 'bulk'), drawing: on('menu', 'bulk') },
  moveUp: { note: on('menu'), task: on('menu'), drawing: no },
  moveDown: { note: on('menu'), task: on('menu'), drawing: no },
  archive: { note: on('menu', 'bulk'), task: on('row', 'bulk'), drawing: on('menu', 'bulk') },
  tags: { note: single('menu'), task: single('menu'), drawing: single('menu') },
  color: { note: single('menu'), task: single('menu'), drawing: single('menu') },
  openInNewPanel: { note: on('menu', 'bulk'), task: no, drawing: no },
  openInTab: { note: on('menu', 'bulk'), task: no, drawing: on('menu', 'bulk') },
  openInWindow: { note: on('menu', 'bulk'), task: no, drawing: single('menu') },
  export: { note: no, task: no, drawing: on('menu') },
  attachToNote: { note: no, task: on('menu', 'row', 'bulk'), drawing: no },
  detachFromNote: { note: no, task: on('menu'), drawing: no },
  restore: { note: on('menu', 'bulk'), task: on('menu', 'row', 'bulk'), drawing: on('menu', 'bulk') },
  delete: { note: on('menu', 'bulk'), task: on('menu', 'row', 'bulk'), drawing: on('menu', 'bulk') },
  deleteForever: { note: on('menu', 'bulk'), task: on('menu', 'row', 'bulk'), drawing: on('menu', 'bulk') },
};

/** One item as the availability rules see it. */
export interface ActionItemState {
  readonly isPinned: boolean;
  /** Archived; for tasks: done. */
  readonly isInSecondState: boolean;
  readonly isDeleted: boolean;
  /** The note is an open (regular) tab. */
  readonly isOpenAsTab: boolean;
  /** A task's note, or null. */
  readonly noteId: string | null;
}

export interface ActionContext {
  readonly manualOrderAvailable: boolean;
  readonly tabsEnabled: boolean;
  readonly windowsEnabled: boolean;
  /** The desktop run time (windows can be created). */
  readonly windowsSupported: boolean;
}

/** What the labels read: one item's flags, or for several each flag only when it holds for all. */
export interface ActionFace {
  readonly isPinned: boolean;
  readonly isInSecondState: boolean;
  readonly isAttached: boolean;
  readonly count: number;
}

function offeredOn(kind: ActionEntityKind, action: EntityAction, surface: ActionSurface): boolean {
  const capability = ACTION_CAPABILITIES[action][kind];
  return capability !== 'no' && capability.surfaces.includes(surface);
}

function isSingleOnly(kind: ActionEntityKind, action: EntityAction): boolean {
  const capability = ACTION_CAPABILITIES[action][kind];
  return capability !== 'no' && capability.single === true;
}

/** Whether the action applies to one item. */
export function isActionAvailable(kind: ActionEntityKind, action: EntityAction, item: ActionItemState, context: ActionContext): boolean {
  switch (action) {
    case 'rename':
    case 'archive':
    case 'tags':
    case 'color':
    case 'attachToNote':
    case 'delete':
      return !item.isDeleted;
    case 'pin':
      return !item.isDeleted && !(kind === 'task' && item.isInSecondState);
    case 'moveUp':
    case 'moveDown':
      return context.manualOrderAvailable && item.isPinned && !item.isDeleted;
    case 'openInNewPanel':
    case 'export':
      return true;
    case 'openInTab':
      return context.tabsEnabled && !item.isOpenAsTab;
    case 'openInWindow':
      return context.windowsEnabled && context.windowsSupported;
    case 'detachFromNote':
      return !item.isDeleted && item.noteId !== null;
    case 'restore':
    case 'deleteForever':
      return item.isDeleted;
  }
}

/** The face of one or several items. */
export function faceOf(items: readonly ActionItemState[]): ActionFace {
  const all = (flag: (item: ActionItemState) => boolean) => items.length > 0 && items.every(flag);
  return {
    isPinned: all((i) => i.isPinned),
    isInSecondState: all((i) => i.isInSecondState),
    isAttached: all((i) => i.noteId !== null),
    count: items.length,
  };
}

/** The context menu of one item: `select` first, then what the table offers and the item allows. */
export function menuActionsFor(
  kind: ActionEntityKind,
  surface: ActionSurface,
  item: ActionItemState,
  context: ActionContext,
): MenuAction[] {
  const actions: MenuAction[] = surface === 'menu' ? ['select'] : [];
  for (const action of ENTITY_ACTIONS) {
    if (offeredOn(kind, action, surface) && isActionAvailable(kind, action, item, context)) actions.push(action);
  }
  return actions;
}

const NEVER_IN_BULK: ReadonlySet<EntityAction> = new Set(['rename', 'moveUp', 'moveDown', 'export']);

/**
 * The actions for several items: none for none; single-item actions, rename, moves and export are
 * left out; openInTab qualifies when any item allows it, every other action when all of them do.
 */
export function bulkActionsFor(
  kind: ActionEntityKind,
  surface: ActionSurface,
  items: readonly ActionItemState[],
  context: ActionContext,
): EntityAction[] {
  if (items.length === 0) return [];
  const distinct = distinctStates(items);
  return ENTITY_ACTIONS.filter((action) => {
    if (NEVER_IN_BULK.has(action) || isSingleOnly(kind, action) || !offeredOn(kind, action, surface)) return false;
    const applies = (item: ActionItemState) => isActionAvailable(kind, action, item, context);
    return action === 'openInTab' ? distinct.some(applies) : distinct.every(applies);
  });
}

/**
 * One item of each state that the actions tell apart: a selection of 100,000 notes holds a few, and
 * every action is then tried on those few.
 */
function distinctStates(items: readonly ActionItemState[]): ActionItemState[] {
  const byKey = new Map<number, ActionItemState>();
  for (const item of items) {
    const key =
      (item.isPinned ? 1 : 0) |
      (item.isInSecondState ? 2 : 0) |
      (item.isDeleted ? 4 : 0) |
      (item.isOpenAsTab ? 8 : 0) |
      (item.noteId !== null ? 16 : 0);
    if (!byKey.has(key)) byKey.set(key, item);
  }
  return [...byKey.values()];
}
