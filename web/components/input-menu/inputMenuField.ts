// Which elements get the page's own text menu, and which of its entries apply to a field.

export type MenuField = HTMLInputElement | HTMLTextAreaElement;

/** Input types that hold no text to cut, copy or paste. */
const NON_TEXT_TYPES: ReadonlySet<string> = new Set([
  'checkbox',
  'radio',
  'hidden',
  'button',
  'submit',
  'reset',
  'image',
  'file',
  'range',
  'color',
]);

/** The text field a pointer event hit, or null (code editors keep their own menu). */
export function menuFieldOf(target: EventTarget | null): MenuField | null {
  if (typeof Element === 'undefined' || !(target instanceof Element)) return null;
  if (target.closest('.cm-editor') !== null) return null;
  if (target instanceof HTMLTextAreaElement) return target;
  if (target instanceof HTMLInputElement && !NON_TEXT_TYPES.has(target.type)) return target;
  return null;
}

export interface FieldSelection {
  readonly start: number;
  readonly end: number;
}

/** The field's selected range; null for input types that have none (e-mail, number). */
export function selectionOf(field: MenuField): FieldSelection | null {
  try {
    const { selectionStart, selectionEnd } = field;
    if (selectionStart === null || selectionEnd === null) return null;
    return { start: selectionStart, end: selectionEnd };
  } catch {
    return null;
  }
}

export interface InputMenuEntries {
  readonly cut: boolean;
  readonly copy: boolean;
  readonly paste: boolean;
  readonly selectAll: boolean;
}

/** Which entries are enabled: cut needs a selection in an editable field, copy a selection, paste an editable field. */
export function inputMenuEntries(
  field: { readonly readOnly: boolean; readonly disabled: boolean },
  selection: FieldSelection | null,
): InputMenuEntries {
  const editable = !field.readOnly && !field.disabled;
  const selected = selection !== null && selection.end > selection.start;
  return { cut: selected && editable, copy: selected, paste: editable, selectAll: true };
}

/** A right click this soon after a touch went down belongs to the touch's long press. */
export const TOUCH_CONTEXT_MENU_GRACE_MS = 700;
