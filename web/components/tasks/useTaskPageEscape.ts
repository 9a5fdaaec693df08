// Escape on the Tasks page (captured, outside text fields and dialogs, not while selecting) undoes
// one layer: the pending done and delete clicks, then the row menu, then the attach picker;
// otherwise the key stops here, except from the top bar while the filter panel is open and in the
// task list (which clears its keyboard cursor).

import { useEffect, useRef } from 'react';

const KEEPS_ESCAPE =
  'input, textarea, select, [contenteditable=""], [contenteditable="true"], [role="dialog"], [role="menu"], [data-hotkey-recorder]';

export interface TaskPageEscapeLayers {
  readonly active: boolean;
  readonly selectionMode: boolean;
  readonly pendingCount: number;
  readonly cancelPending: () => void;
  /** Closes the row menu or a picker; false when none was open. */
  readonly closeTopLayer: () => boolean;
  readonly filterPanelOpen: boolean;
}

export function useTaskPageEscape(layers: TaskPageEscapeLayers): void {
  const current = useRef(layers);
  current.current = layers;
  const active = layers.active;
  useEffect(() => {
    if (!active) return undefined;
    const onKey = (event: KeyboardEvent) => {
      if (event.key !== 'Escape' || event.defaultPrevented) return;
      const now = current.current;
      if (now.selectionMode) return;
      const focus = document.activeElement;
      if (focus instanceof Element && focus.closest(KEEPS_ESCAPE) !== null) return;
      if (now.pendingCount > 0) {
        now.cancelPending();
        event.stopPropagation();
        return;
      }
      if (now.closeTopLayer()) {
        event.stopPropagation();
        return;
      }
      const target = event.target instanceof Element ? event.target : null;
      if (now.filterPanelOpen && target?.closest('[data-testid="top-bar"]') != null) return;
      if (target?.closest('[data-task-list]') != null) return;
      event.stopPropagation();
    };
    window.addEventListener('keydown', onKey, true);
    return () => window.removeEventListener('keydown', onKey, true);
  }, [active]);
}
