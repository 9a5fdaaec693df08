// The commands besides the database's that the desktop adapter sends, answered in the test process
// the way the desktop host answers them: the file service on real files (node:fs, contents as
// base64), the well-known folders under the host's data folder, and a host with no windows whose
// dialogs are cancelled. Capture and the clipboard have no stand-in. A failure reaches the page as
// the host's one-line error text.

import { existsSync } from 'node:fs';
import * as fs from 'node:fs/promises';
import * as os from 'node:os';
import * as path from 'node:path';
import type { CommandArgs } from '../platform/host/ipc';

/** The folders of the test host a command may need. */
export interface LocalPlace {
  /** XDG_DATA_HOME (and HOME) of the host process. */
  readonly dataHome: string;
  /** The program's data folder. */
  readonly dataDir: string;
}

type LocalCommand = (args: CommandArgs, place: LocalPlace) => unknown;

function text(args: CommandArgs, name: string): string {
  const value = args[name];
  if (typeof value !== 'string') throw new Error(`invalid args: ${name} must be a string`);
  return value;
}

function recursive(args: CommandArgs): boolean {
  const options = args['options'];
  return typeof options === 'object' && options !== null && (options as Record<string, unknown>)['recursive'] === true;
}

function unavailable(cmd: string): LocalCommand {
  return () => {
    throw new Error(`${cmd} is not available in the test host`);
  };
}

const FOLDERS: Readonly<Record<string, (place: LocalPlace) => string>> = {
  AppLocalData: (place) => place.dataDir,
  AppData: (place) => place.dataDir,
  Home: (place) => place.dataHome,
  Picture: (place) => path.join(place.dataHome, 'Pictures'),
  Temp: () => os.tmpdir(),
};

export const LOCAL_COMMANDS: Readonly<Record<string, LocalCommand>> = {
  'fs.read_file': async (args) => (await fs.readFile(text(args, 'path'))).toString('base64'),
  'fs.write_file': async (args) => {
    await fs.writeFile(text(args, 'path'), Buffer.from(text(args, 'data'), 'base64'));
    return null;
  },
  'fs.exists': (args) => existsSync(text(args, 'path')),
  'fs.mkdir': async (args) => {
    await fs.mkdir(text(args, 'path'), { recursive: recursive(args) });
    return null;
  },
  'fs.read_dir': async (args) => {
    const entries = await fs.readdir(text(args, 'path'), { withFileTypes: true });
    return entries
      .map((entry) => ({ name: entry.name, isFile: entry.isFile(), isDirectory: entry.isDirectory(), isSymlink: entry.isSymbolicLink() }))
      .sort((a, b) => (a.name < b.name ? -1 : a.name > b.name ? 1 : 0));
  },
  'fs.remove': async (args) => {
    const target = text(args, 'path');
    if (recursive(args)) await fs.rm(target, { recursive: true });
    else if ((await fs.lstat(target)).isDirectory()) await fs.rmdir(target);
    else await fs.unlink(target);
    return null;
  },
  'fs.rename': async (args) => {
    await fs.rename(text(args, 'oldPath'), text(args, 'newPath'));
    return null;
  },
  'path.resolve_directory': (args, place) => {
    const folder = FOLDERS[text(args, 'directory')];
    if (folder === undefined) throw new Error(`invalid args: unknown directory ${JSON.stringify(args['directory'])}`);
    const sub = args['path'];
    return typeof sub === 'string' ? path.join(folder(place), sub) : folder(place);
  },
  'window.get_all_windows': () => [],
  'dialog.open': () => null,
  'dialog.save': () => null,
  open_external: () => null,
  open_folder: () => null,
  capture_monitor: unavailable('capture_monitor'),
  'clipboard.write_image': unavailable('clipboard.write_image'),
};
