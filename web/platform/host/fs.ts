// The file service ("fs.*"). Paths are absolute and must lie inside the application's file scopes;
// the host checks them before it touches the disk. Contents travel as base64 (see bytes.ts).

import { base64ToBytes, bytesToBase64 } from './bytes';
import { pageCommands, type CommandSender } from './ipc';

export interface DirEntry {
  readonly name: string;
  readonly isFile: boolean;
  readonly isDirectory: boolean;
  readonly isSymlink: boolean;
}

/** The file service of the host that `host` reaches. */
export function fileService(host: CommandSender) {
  return {
    async readFile(path: string): Promise<Uint8Array> {
      const text = await host.invoke<unknown>('fs.read_file', { path });
      if (typeof text !== 'string') throw new TypeError('fs.read_file: the host answered no text');
      return base64ToBytes(text);
    },

    /** Creates or replaces the whole file (the host writes a temporary file and renames it). */
    async writeFile(path: string, bytes: Uint8Array): Promise<void> {
      await host.invoke('fs.write_file', { path, data: bytesToBase64(bytes) });
    },

    async exists(path: string): Promise<boolean> {
      return (await host.invoke<unknown>('fs.exists', { path })) === true;
    },

    async mkdir(path: string, options: { recursive?: boolean } = {}): Promise<void> {
      await host.invoke('fs.mkdir', { path, options: { recursive: options.recursive === true } });
    },

    /** The entries of a folder, sorted by name. */
    async readDir(path: string): Promise<DirEntry[]> {
      const entries = await host.invoke<unknown>('fs.read_dir', { path });
      return Array.isArray(entries) ? (entries as DirEntry[]) : [];
    },

    async remove(path: string, options: { recursive?: boolean } = {}): Promise<void> {
      await host.invoke('fs.remove', { path, options: { recursive: options.recursive === true } });
    },

    /** Moves a file within one volume, replacing what is at `newPath`. */
    async rename(oldPath: string, newPath: string): Promise<void> {
      await host.invoke('fs.rename', { oldPath, newPath });
    },
  };
}

export type FileService = ReturnType<typeof fileService>;

export const { readFile, writeFile, exists, mkdir, readDir, remove, rename } = fileService(pageCommands);
