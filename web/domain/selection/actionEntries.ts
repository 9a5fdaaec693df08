// The entries a surface shows: the actions it may offer that it also knows how to carry out, each
// with its presentation and whether a divider goes before it.

import { presentAction, type ActionPresentation } from './actionCatalog';
import {
  ACTION_MENU_GROUP,
  bulkActionsFor,
  faceOf,
  menuActionsFor,
  type ActionContext,
  type ActionEntityKind,
  type ActionFace,
  type ActionItemState,
  type ActionSurface,
  type MenuAction,
} from './entityActions';

/** How a surface carries out an action. */
export interface ActionHandler<E = unknown> {
  run(event: E): void;
  readonly disabled?: boolean;
  /** A popup of the action is open (tooltips stay hidden meanwhile). */
  readonly popupOpen?: boolean;
}

/**
 * The same handlers, each of whose runs is handed to `hand` instead (an action chosen now that
 * runs later, on what it is to act on by then).
 */
export function handedOverHandlers<E>(
  handlers: Partial<Record<MenuAction, ActionHandler<E>>>,
  hand: (action: MenuAction, event: E) => void,
): Partial<Record<MenuAction, ActionHandler<E>>> {
  const handed: Partial<Record<MenuAction, ActionHandler<E>>> = {};
  for (const action of Object.keys(handlers) as MenuAction[]) {
    handed[action] = { ...handlers[action]!, run: (event) => hand(action, event) };
  }
  return handed;
}

export interface ActionEntry<E = unknown> {
  readonly id: MenuAction;
  readonly presentation: ActionPresentation;
  readonly handler: ActionHandler<E>;
  readonly dividerBefore: boolean;
}

/** Entries in the given order; an action without a handler is left out. */
export function actionEntries<E>(
  kind: ActionEntityKind,
  actions: readonly MenuAction[],
  face: ActionFace,
  handlers: Partial<Record<MenuAction, ActionHandler<E>>>,
): ActionEntry<E>[] {
  const entries: ActionEntry<E>[] = [];
  for (const id of actions) {
    const handler = handlers[id];
    if (handler === undefined) continue;
    const previous = entries[entries.length - 1];
    entries.push({
      id,
      presentation: presentAction(kind, id, face),
      handler,
      dividerBefore: previous !== undefined && ACTION_MENU_GROUP[previous.id] !== ACTION_MENU_GROUP[id],
    });
  }
  return entries;
}

/**
 * The entries of a surface for the items it acts on: the menu of one item offers that item's own
 * actions, every other case what fits all of the items.
 */
export function surfaceEntries<E>(
  kind: ActionEntityKind,
  surface: ActionSurface,
  items: readonly ActionItemState[],
  context: ActionContext,
  handlersFor: (face: ActionFace) => Partial<Record<MenuAction, ActionHandler<E>>>,
): ActionEntry<E>[] {
  const face = faceOf(items);
  const actions =
    surface === 'menu' && items.length === 1
      ? menuActionsFor(kind, 'menu', items[0]!, context)
      : bulkActionsFor(kind, surface, items, context);
  return actionEntries(kind, actions, face, handlersFor(face));
}
