// The start-up pass over the thumbnail caches: a file stays only when its name is current and its
// drawing still has exactly that version; the legacy caches are emptied of thumbnail files.

import type { PlatformAdapter } from '../../../platform/adapter/types';
import { joinPath } from '../../paths';
import { deleteFileLogged } from '../backdrop';
import { LEGACY_THUMBNAIL_FOLDERS, resolveDrawingsDir, thumbnailsDirOf } from '../paths';
import { isThumbnailFileName, parseThumbnailName } from './names';
import { readThumbnailVersions } from './versions';

const THUMBNAILS_TAG = 'domain/drawingThumbnails';

/** Why a current-cache file goes, or null when it stays. */
function staleReason(name: string, versions: ReadonlyMap<string, number>): string | null | 'unparsed' {
  const parsed = parseThumbnailName(name);
  if (parsed === null) return 'unparsed';
  const version = versions.get(parsed.drawingId);
  if (version === undefined) return 'cleanupStaleThumbnails (no row)';
  if (!parsed.current) return 'cleanupStaleThumbnails (legacy name without theme variant)';
  if (parsed.version !== version) return 'cleanupStaleThumbnails (stale version)';
  return null;
}

async function listIfPresent(adapter: PlatformAdapter, folder: string): Promise<string[] | null> {
  if (!(await adapter.fileExists(folder))) return null;
  return adapter.listDirectory(folder);
}

export async function cleanupThumbnailsAtStartup(adapter: PlatformAdapter): Promise<void> {
  const drawingsDir = await resolveDrawingsDir(adapter);
  if (drawingsDir === null) return;
  const folder = thumbnailsDirOf(drawingsDir);
  const names = await listIfPresent(adapter, folder);
  if (names !== null) {
    const versions = await readThumbnailVersions(adapter);
    for (const name of names) {
      if (!isThumbnailFileName(name)) continue;
      const reason = staleReason(name, versions);
      if (reason === null || reason === 'unparsed') continue;
      await deleteFileLogged(adapter, joinPath(folder, name), `${THUMBNAILS_TAG}: ${reason}`);
    }
  }
  for (const legacy of LEGACY_THUMBNAIL_FOLDERS) {
    const legacyFolder = joinPath(drawingsDir, legacy);
    let legacyNames: string[] | null;
    try {
      legacyNames = await listIfPresent(adapter, legacyFolder);
    } catch {
      continue;
    }
    for (const name of legacyNames ?? []) {
      if (!isThumbnailFileName(name) || parseThumbnailName(name) === null) continue;
      await deleteFileLogged(adapter, joinPath(legacyFolder, name), `${THUMBNAILS_TAG}: legacy cache ${legacy}`);
    }
  }
}
