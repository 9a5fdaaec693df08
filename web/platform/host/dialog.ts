// File dialogs ("dialog.*"). Each answers when the user closes the dialog; null when cancelled.

import { invoke } from './ipc';

export interface DialogFilter {
  readonly name: string;
  readonly extensions: readonly string[];
}

export interface OpenDialogOptions {
  title?: string;
  defaultPath?: string;
  filters?: readonly DialogFilter[];
  directory?: boolean;
  multiple?: boolean;
}

export interface SaveDialogOptions {
  title?: string;
  defaultPath?: string;
  filters?: readonly DialogFilter[];
}

/** One path, a list of paths (with `multiple`), or null when cancelled. */
export function open(options: OpenDialogOptions = {}): Promise<string | string[] | null> {
  return invoke<string | string[] | null>('dialog.open', { options });
}

export function save(options: SaveDialogOptions = {}): Promise<string | null> {
  return invoke<string | null>('dialog.save', { options });
}
