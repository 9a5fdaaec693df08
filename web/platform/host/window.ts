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
