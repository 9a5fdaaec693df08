// WebKitGTK reports Shift+Tab (the display server's ISO_Left_Tab) with the key "Unidentified", its
// code staying "Tab". Whatever moves the focus by key looks for the key "Tab" (every dialog's focus
// trap first), so the engine alone would handle Shift+Tab and take the focus out of an open dialog
// to the page behind it. Each page repairs the key before any of its listeners hears the press.

function repair(event: KeyboardEvent): void {
  if (event.key === 'Unidentified' && event.code === 'Tab') Object.defineProperty(event, 'key', { value: 'Tab' });
}

/** From now on every press and release of Tab in `target` says the key "Tab", with Shift too. */
export function repairTabKey(target: Window): void {
  target.addEventListener('keydown', repair, true);
  target.addEventListener('keyup', repair, true);
}
