// The pure part of manually ordered lists made of sections: where a dropped item lands, which side
// of the target the drop bar stands on, and when manual order is offered at all.

import { moveNeighbours } from '../../../domain/ordering';

/** Each section is an independently ordered group of ids. */
export type Sections = readonly (readonly string[])[];

export interface SectionMove {
  readonly id: string;
  readonly beforeId: string | null;
  readonly afterId: string | null;
}

/**
 * The active id moved to the target's index in the first section holding both; null when there is
 * no target, the target is the active id, or no section holds both.
 */
export function sectionMove(sections: Sections, activeId: string, overId: string | null): SectionMove | null {
  if (overId === null || overId === activeId) return null;
  const section = sections.find((ids) => ids.includes(activeId) && ids.includes(overId));
  if (section === undefined) return null;
  const order = section.filter((id) => id !== activeId);
  order.splice(section.indexOf(overId), 0, activeId);
  const at = order.indexOf(activeId);
  return { id: activeId, beforeId: order[at - 1] ?? null, afterId: order[at + 1] ?? null };
}

/** "after" when the active id stands before the target in their section, else "before". */
export function dropIndicator(sections: Sections, activeId: string | null, overId: string | null, id: string): 'before' | 'after' | null {
  if (activeId === null || overId !== id || id === activeId) return null;
  const section = sections.find((ids) => ids.includes(activeId) && ids.includes(id));
  if (section === undefined) return null;
  return section.indexOf(activeId) < section.indexOf(id) ? 'after' : 'before';
}

export function manualOrderActive(available: boolean, selecting: boolean): boolean {
  return available && !selecting;
}

export function manualOrderActiveForQuery(available: boolean, searchText: string, selecting: boolean): boolean {
  return manualOrderActive(available && searchText.trim() === '', selecting);
}

export function sortableSectionsFor(enabled: boolean, ids: readonly string[]): Sections {
  return enabled ? [ids] : [];
}

export interface MoveUpDown {
  readonly up: { beforeId: string | null; afterId: string | null } | null;
  readonly down: { beforeId: string | null; afterId: string | null } | null;
}

/** The neighbours of a move up and of a move down; none when the id is not among the ids. */
export function moveUpDownFor(ids: readonly string[], id: string): MoveUpDown | null {
  if (!ids.includes(id)) return null;
  return { up: moveNeighbours(ids, id, 'up'), down: moveNeighbours(ids, id, 'down') };
}

/** Short touch drags count as a press: the point where the finger lifted, else none. */
const TOUCH_RELEASE_MAX_PX = 8;

export interface TouchReleaseInput {
  readonly activatorEvent: Event;
  readonly delta: { readonly x: number; readonly y: number };
}

export function touchReleasePoint({ activatorEvent, delta }: TouchReleaseInput): { x: number; y: number } | null {
  if (typeof TouchEvent === 'undefined' || !(activatorEvent instanceof TouchEvent)) return null;
  if (Math.hypot(delta.x, delta.y) >= TOUCH_RELEASE_MAX_PX) return null;
  const touch = activatorEvent.changedTouches[0];
  return touch === undefined ? null : { x: touch.clientX, y: touch.clientY };
}
