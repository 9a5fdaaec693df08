// File dialogs ("dialog.*"). Each answers when the user closes the dialog; null when cancelled.

import { pageCommands, type CommandSender } from './ipc';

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

/** The dialog service of the host that `host` reaches. */
export function dialogService(host: CommandSender) {
  return {
    /** One path, a list of paths (with `multiple`), or null when cancelled. */
    open(options: OpenDialogOptions = {}): Promise<string | string[] | null> {
      return host.invoke<string | string[] | null>('dialog.open', { options });
    },

    save(options: SaveDialogOptions = {}): Promise<string | null> {
      return host.invoke<string | null>('dialog.save', { options });
    },
  };
}

export type DialogService = ReturnType<typeof dialogService>;

export const { open, save } = dialogService(pageCommands);
