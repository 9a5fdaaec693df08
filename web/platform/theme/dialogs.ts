// What every dialog shares beyond its look: the focus of a confirmation as it opens, the keyboard
// held by an open dialog, and the texts of the frame that the component library draws without any.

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

/** An open dialog that holds the keyboard while it is open (every dialog of the pages is one). */
const MODAL_DIALOG = '[role="dialog"][aria-modal="true"]';

/**
 * Whether a key press is aimed at an open dialog (the focus is in it). Such a press is the
 * dialog's alone: whatever listens to the keys of the whole window (held keys waiting for an
 * editor, the workspace's shortcuts) leaves it to the dialog.
 */
export function keyForDialog(event: Event): boolean {
  return event.target instanceof Element && event.target.closest(MODAL_DIALOG) !== null;
}

/**
 * From now on a dialog that takes the focus takes the caret too: the engine types a letter pressed
 * on a dialog's button into the editable text that holds the page's selection (the note under the
 * dialog), and moves the focus there. The selection is dropped as the focus enters the dialog; the
 * editor shows its caret again as it takes the focus back. Answers the removal.
 */
export function dialogsTakeTheCaret(doc: Document): () => void {
  const onFocusIn = (event: FocusEvent) => {
    const dialog = event.target instanceof Element ? event.target.closest(MODAL_DIALOG) : null;
    const selection = doc.getSelection();
    if (dialog === null || selection === null || selection.rangeCount === 0) return;
    if (!dialog.contains(selection.anchorNode)) selection.removeAllRanges();
  };
  doc.addEventListener('focusin', onFocusIn);
  return () => doc.removeEventListener('focusin', onFocusIn);
}
