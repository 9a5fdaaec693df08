// The application's well-known folders ("path.*").

import { invoke } from './ipc';

export type BaseDirectory = 'AppLocalData' | 'AppData' | 'Picture' | 'Home' | 'Temp';

/** The absolute path of `directory`, joined with `path` when given. */
export async function resolveDirectory(directory: BaseDirectory, path?: string): Promise<string> {
  return String(await invoke<unknown>('path.resolve_directory', path === undefined ? { directory } : { directory, path }));
}
