// The application's well-known folders ("path.*").

import { pageCommands, type CommandSender } from './ipc';

export type BaseDirectory = 'AppLocalData' | 'AppData' | 'Picture' | 'Home' | 'Temp';

/** The path service of the host that `host` reaches. */
export function pathService(host: CommandSender) {
  return {
    /** The absolute path of `directory`, joined with `path` when given. */
    async resolveDirectory(directory: BaseDirectory, path?: string): Promise<string> {
      return String(await host.invoke<unknown>('path.resolve_directory', path === undefined ? { directory } : { directory, path }));
    },
  };
}

export type PathService = ReturnType<typeof pathService>;

export const { resolveDirectory } = pathService(pageCommands);
