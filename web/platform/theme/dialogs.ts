// What every dialog shares beyond its look: the focus of a confirmation as it opens, and the texts
// of the frame that the component library draws without any.

import type { MantineThemeOverride } from '@mantine/core';

/**
 * The props of a confirmation's Cancel button, on every confirmation: the dialog opens with the
 * focus on it, wherever it stands in the row, so Enter or Space pressed at once never confirms; it
 * shows the focus ring from the start (the dialogs' controls in components.css).
 */
export const CONFIRM_CANCEL_PROPS = { 'data-autofocus': true, 'data-confirm-cancel': '' } as const;

/**
 * The theme with the close button of every dialog named `closeLabel` (in the page's language): the
 * library draws it as a bare cross, which the accessibility tree would otherwise name with nothing.
 */
export function withDialogLabels(theme: MantineThemeOverride, closeLabel: string): MantineThemeOverride {
  const modal = theme.components?.Modal;
  const defaults = (modal?.defaultProps ?? {}) as Record<string, unknown>;
  return {
    ...theme,
    components: {
      ...theme.components,
      Modal: { ...modal, defaultProps: { ...defaults, closeButtonProps: { 'aria-label': closeLabel } } },
    },
  };
}
