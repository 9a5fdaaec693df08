// The cards on screen, and the notes whose cards left it lately. A card asks for its note's record,
// preview and (under a search) snippets as it shows; a scroll through a long list would otherwise
// keep every note it passed, and every answer would copy a map that grows with them. The notes whose
// cards left the screen keep what was read for them while they are among the `KEPT_OFF_SCREEN` that
// left last, so that a scroll back shows them at once; older ones give it back and have it read
// again when a card of theirs shows. Notes open in the workspace keep their records.

import type { StoreCore } from './core';
import { cacheWith } from './recordCache';

export interface ShownCards {
  /** How many cards of each note are on screen (a note can show in two places at once). */
  readonly onScreen: Map<string, number>;
  /** The notes whose cards left the screen, or that were read with a list and show no card, those longest gone first. */
  readonly offScreen: Set<string>;
  /** A give-back is waiting for the end of the task. */
  givingBack: boolean;
}

/** How many notes without a card on screen keep what was read for their cards. */
export const KEPT_OFF_SCREEN = 600;

/** How many more may leave before the oldest give back, so that one change of the state gives back many. */
export const GIVE_BACK_BATCH = 100;

export function createShownCards(): ShownCards {
  return { onScreen: new Map(), offScreen: new Set(), givingBack: false };
}

/** Cards of these notes show; the answer is called once when they leave the screen. */
export function cardsShow(core: StoreCore, ids: readonly string[]): () => void {
  const { onScreen, offScreen } = core.shownCards;
  for (const id of ids) {
    onScreen.set(id, (onScreen.get(id) ?? 0) + 1);
    offScreen.delete(id);
  }
  let left = false;
  return () => {
    if (left) return;
    left = true;
    for (const id of ids) {
      const count = (onScreen.get(id) ?? 1) - 1;
      if (count > 0) {
        onScreen.set(id, count);
        continue;
      }
      onScreen.delete(id);
      offScreen.add(id);
    }
    giveBackLater(core);
  };
}

/** Notes read with a list (its first page) that show no card yet: kept as if their cards had just left. */
export function readWithoutCards(core: StoreCore, ids: Iterable<string>): void {
  const { onScreen, offScreen } = core.shownCards;
  for (const id of ids) {
    if (onScreen.has(id)) continue;
    offScreen.delete(id);
    offScreen.add(id);
  }
  giveBackLater(core);
}

/**
 * Whether an answer read for a card of this note is still wanted: its card shows or left lately,
 * or the note has what the answer replaces (`held`). An answer that comes after its note gave back
 * is dropped rather than kept with no card to ask for it.
 */
export function wantsCardAnswer(core: StoreCore, id: string, held: boolean): boolean {
  const { onScreen, offScreen } = core.shownCards;
  return held || onScreen.has(id) || offScreen.has(id);
}

function giveBackLater(core: StoreCore): void {
  const shown = core.shownCards;
  if (shown.givingBack || shown.offScreen.size <= KEPT_OFF_SCREEN + GIVE_BACK_BATCH) return;
  shown.givingBack = true;
  queueMicrotask(() => {
    shown.givingBack = false;
    giveBackOldest(core);
  });
}

function giveBackOldest(core: StoreCore): void {
  const { offScreen } = core.shownCards;
  const leaving: string[] = [];
  for (const id of offScreen) {
    if (offScreen.size - leaving.length <= KEPT_OFF_SCREEN) break;
    leaving.push(id);
  }
  if (leaving.length === 0) return;
  for (const id of leaving) offScreen.delete(id);
  const { openTabIds, visibleNoteIdsSet, previews, searchSnippets, searchTitleSnippets, noteCache } = core.state;
  const open = new Set(openTabIds);
  const recordsLeaving = leaving.filter((id) => !open.has(id) && !visibleNoteIdsSet.has(id));
  for (const id of leaving) {
    core.previewAsks.askedFor.delete(id);
    core.snippetAsks.askedFor.delete(id);
  }
  const nextCache = cacheWith(noteCache, [], recordsLeaving);
  core.set({
    ...(nextCache === noteCache ? {} : { noteCache: nextCache }),
    ...withoutIds('previews', previews, leaving),
    ...withoutIds('searchSnippets', searchSnippets, leaving),
    ...withoutIds('searchTitleSnippets', searchTitleSnippets, leaving),
  });
}

/** `{ [key]: map less the ids }`, or nothing when the map holds none of them. */
function withoutIds<K extends string, V>(
  key: K,
  map: Readonly<Record<string, V>>,
  ids: readonly string[],
): Partial<Record<K, Record<string, V>>> {
  if (!ids.some((id) => map[id] !== undefined)) return {};
  const next = { ...map };
  for (const id of ids) delete next[id];
  return { [key]: next } as Partial<Record<K, Record<string, V>>>;
}
