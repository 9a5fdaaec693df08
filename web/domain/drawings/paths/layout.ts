// Where the files of drawings live: the folder "drawings" in the local data folder with its
// sub-folders, and the sibling folder of capture frames. Outside the desktop build there is no
// such folder and every resolver answers null.

import type { PlatformAdapter } from '../../../platform/adapter/types';
import { joinPath } from '../../paths';
import { plainDrawingIdOrNull } from './drawingIds';

const DRAWINGS_FOLDER = 'drawings';
const CAPTURE_TEMP_FOLDER = 'capture-tmp';
const DRAFTS_FOLDER = 'drafts';
const THUMBNAILS_FOLDER = 'thumbs-v3';
export const LEGACY_THUMBNAIL_FOLDERS = ['thumbs', 'thumbs-v2'] as const;
const QUARANTINE_FOLDER = '.trash';

type FolderAccess = Pick<PlatformAdapter, 'runtime' | 'resolveDirectory'>;

/** The drawings folder (with the platform's separator), or null outside the desktop build. */
export async function resolveDrawingsDir(adapter: FolderAccess): Promise<string | null> {
  if (adapter.runtime !== 'desktop') return null;
  return adapter.resolveDirectory('AppLocalData', DRAWINGS_FOLDER);
}

/** The folder of capture frames, or null outside the desktop build. */
export async function resolveCaptureTempDir(adapter: FolderAccess): Promise<string | null> {
  if (adapter.runtime !== 'desktop') return null;
  return adapter.resolveDirectory('AppLocalData', CAPTURE_TEMP_FOLDER);
}

export const draftsDirOf = (drawingsDir: string): string => joinPath(drawingsDir, DRAFTS_FOLDER);
export const thumbnailsDirOf = (drawingsDir: string): string => joinPath(drawingsDir, THUMBNAILS_FOLDER);
export const quarantineDirOf = (drawingsDir: string): string => joinPath(drawingsDir, QUARANTINE_FOLDER);

/**
 * "{folder}/{id}{suffix}" when the id is plain; otherwise null, logged under `context`. Every
 * file name of this layout that embeds a drawing id is built here.
 */
export function drawingFilePath(folder: string, id: unknown, suffix: string, context: string): string | null {
  const plain = plainDrawingIdOrNull(id, context);
  return plain === null ? null : joinPath(folder, `${plain}${suffix}`);
}
