// Where the attach picker opens: at the pointer, or under the button that opened it, moved left
// and up as far as needed so the whole popup stays inside the window.

export const PICKER_WIDTH = 320;
export const PICKER_HEIGHT = 240;

export interface PickerPoint {
  readonly x: number;
  readonly y: number;
}

export interface PickerViewport {
  readonly width: number;
  readonly height: number;
}

/** The point under a button: its left edge, its bottom edge. */
export function pointUnder(rect: { readonly left: number; readonly bottom: number }): PickerPoint {
  return { x: rect.left, y: rect.bottom };
}

/** The popup's top-left corner for a wanted corner in a window of the given size. */
export function pickerPlacement(
  wanted: PickerPoint,
  viewport: PickerViewport,
  size: PickerViewport = { width: PICKER_WIDTH, height: PICKER_HEIGHT },
): { readonly left: number; readonly top: number } {
  const left = Math.max(0, Math.min(wanted.x, viewport.width - size.width));
  const top = Math.max(0, Math.min(wanted.y, viewport.height - size.height));
  return { left, top };
}
