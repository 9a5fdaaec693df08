// What a draggable card or row takes from the pinned block's sorting.

import type { CSSProperties, HTMLAttributes, Ref } from 'react';

export interface DragBindings {
  readonly ref: Ref<HTMLDivElement>;
  readonly style: CSSProperties;
  readonly attributes: HTMLAttributes<HTMLElement>;
  readonly listeners: HTMLAttributes<HTMLElement> | undefined;
  readonly isDragging: boolean;
}

/** Where the dragged note would land: before or after this one. */
export type DropIndicator = 'before' | 'after' | null;
