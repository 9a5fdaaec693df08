// What a draggable card or row takes from the pinned block's sorting.

import type { CSSProperties, HTMLAttributes, KeyboardEvent, Ref } from 'react';

export interface DragBindings {
  readonly ref: Ref<HTMLDivElement>;
  readonly style: CSSProperties;
  readonly attributes: HTMLAttributes<HTMLElement>;
  readonly listeners: HTMLAttributes<HTMLElement> | undefined;
  readonly isDragging: boolean;
}

/** Where the dragged note would land: before or after this one. */
export type DropIndicator = 'before' | 'after' | null;

/**
 * The keys of a card or row: Enter or Space opens it; while it is dragged the keys move and drop
 * it, and Alt+Enter or Alt+Space picks a pinned note up.
 */
export function noteItemKeyDown(event: KeyboardEvent<HTMLElement>, drag: DragBindings | undefined, open: () => void): void {
  if (drag?.isDragging === true) return;
  const activate = event.key === 'Enter' || event.key === ' ';
  if (event.target !== event.currentTarget || !activate || event.altKey) {
    if (activate && event.altKey) drag?.listeners?.onKeyDown?.(event);
    return;
  }
  event.preventDefault();
  open();
}
