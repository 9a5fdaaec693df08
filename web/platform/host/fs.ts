// The file service ("fs.*"). Paths are absolute and must lie inside the application's file scopes;
// the host checks them before it touches the disk. Contents travel as base64 (see bytes.ts).

import { base64ToBytes, bytesToBase64 } from './bytes';
import { invoke } from './ipc';

export interface DirEntry {
  readonly name: string;
  readonly isFile: boolean;
  readonly isDirectory: boolean;
  readonly isSymlink: boolean;
}

export async function readFile(path: string): Promise<Uint8Array> {
  const text = await invoke<unknown>('fs.read_file', { path });
  if (typeof text !== 'string') throw new TypeError('fs.read_file: the host answered no text');
  return base64ToBytes(text);
}

/** Creates or replaces the whole file (the host writes a temporary file and renames it). */
export async function writeFile(path: string, bytes: Uint8Array): Promise<void> {
  await invoke('fs.write_file', { path, data: bytesToBase64(bytes) });
}

export async function exists(path: string): Promise<boolean> {
  return (await invoke<unknown>('fs.exists', { path })) === true;
}

export async function mkdir(path: string, options: { recursive?: boolean } = {}): Promise<void> {
  await invoke('fs.mkdir', { path, options: { recursive: options.recursive === true } });
}

/** The entries of a folder, sorted by name. */
export async function readDir(path: string): Promise<DirEntry[]> {
  const entries = await invoke<unknown>('fs.read_dir', { path });
  return Array.isArray(entries) ? (entries as DirEntry[]) : [];
}

export async function remove(path: string, options: { recursive?: boolean } = {}): Promise<void> {
  await invoke('fs.remove', { path, options: { recursive: options.recursive === true } });
}

/** Moves a file within one volume, replacing what is at `newPath`. */
export async function rename(oldPath: string, newPath: string): Promise<void> {
  await invoke('fs.rename', { oldPath, newPath });
}
