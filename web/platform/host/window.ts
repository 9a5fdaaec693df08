// The application's windows ("window.*"). Each action works on the window labelled `label`, or on
// the calling window without one; a label that names no window fails with "window not found: ...".

import { invoke, type CommandArgs } from './ipc';

function target(label?: string): CommandArgs {
  return label === undefined ? {} : { label };
}

/** The labels of all open windows, oldest first. */
export async function windowLabels(): Promise<string[]> {
  const labels = await invoke<unknown>('window.get_all_windows');
  return Array.isArray(labels) ? labels.filter((l): l is string => typeof l === 'string') : [];
}

export async function setFocus(label?: string): Promise<void> {
  await invoke('window.set_focus', target(label));
}

export async function unminimize(label?: string): Promise<void> {
  await invoke('window.unminimize', target(label));
}

export async function show(label?: string): Promise<void> {
  await invoke('window.show', target(label));
}

export async function hide(label?: string): Promise<void> {
  await invoke('window.hide', target(label));
}

/** Asks the window to close; its page may answer the request (see the close handler). */
export async function close(label?: string): Promise<void> {
  await invoke('window.close', target(label));
}

/** Closes the window at once, without a close request. */
export async function destroy(label?: string): Promise<void> {
  await invoke('window.destroy', target(label));
}

export async function setDecorations(value: boolean, label?: string): Promise<void> {
  await invoke('window.set_decorations', { ...target(label), value });
}

export async function minimize(label?: string): Promise<void> {
  await invoke('window.minimize', target(label));
}

/** Maximizes a restored window and restores a maximized one (nothing for a fixed-size window). */
export async function toggleMaximize(label?: string): Promise<void> {
  await invoke('window.toggle_maximize', target(label));
}

export async function isMaximized(label?: string): Promise<boolean> {
  return (await invoke<unknown>('window.is_maximized', target(label))) === true;
}

/** Starts moving the window with the pointer; call it from the press of the primary button. */
export async function startDragging(label?: string): Promise<void> {
  await invoke('window.start_dragging', target(label));
}

export type ResizeDirection = 'North' | 'South' | 'East' | 'West' | 'NorthEast' | 'NorthWest' | 'SouthEast' | 'SouthWest';

/** Starts resizing the window from the edge or corner `direction` with the pointer. */
export async function startResizeDragging(direction: ResizeDirection, label?: string): Promise<void> {
  await invoke('window.start_resize_dragging', { ...target(label), value: direction });
}

export async function setAlwaysOnTop(value: boolean, label?: string): Promise<void> {
  await invoke('window.set_always_on_top', { ...target(label), value });
}

export async function isAlwaysOnTop(label?: string): Promise<boolean> {
  return (await invoke<unknown>('window.is_always_on_top', target(label))) === true;
}
