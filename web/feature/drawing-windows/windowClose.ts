// Closing a drawing window itself: every such close is an exit of that page. A dirty drawing is
// asked about in the window's own close dialog; whatever the user let go is discarded.

import type { ResolvedFlag, WindowSaveRegistry } from './ports';

type WindowCloseDecision = 'proceed' | 'cancel' | 'save-all' | 'discard-all';

export interface WindowCloseDeps {
  readonly drawingId: string;
  readonly resolved: ResolvedFlag;
  readonly isDirty: () => boolean;
  readonly confirmClosingTabs: (refs: readonly { kind: 'drawing'; id: string }[]) => Promise<{ readonly verdict: 'proceed' | 'cancel' }>;
  readonly registry: Pick<WindowSaveRegistry, 'release'>;
}

export interface WindowCloseConfirmation {
  readonly confirm: () => Promise<WindowCloseDecision>;
  /** Saving happened in the dialog already. */
  readonly saveAll: () => Promise<void>;
  readonly discardAll: () => Promise<void>;
}

export function drawingWindowCloseConfirmation(deps: WindowCloseDeps): WindowCloseConfirmation {
  return {
    confirm: async () => {
      if (deps.resolved.isSet() || !deps.isDirty()) return 'proceed';
      const { verdict } = await deps.confirmClosingTabs([{ kind: 'drawing', id: deps.drawingId }]);
      if (verdict === 'cancel') return 'cancel';
      return deps.isDirty() ? 'discard-all' : 'save-all';
    },
    saveAll: async () => {},
    discardAll: async () => {
      deps.resolved.set();
      await deps.registry.release(deps.drawingId, 'discard-owned');
    },
  };
}
