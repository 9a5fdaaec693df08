// The file side of a permanent purge of drawings. A drawing owns files named after its id in the
// drawings folder: the backdrop "{id}.png", the draft "drafts/{id}.json" and its thumbnails in
// "thumbs-v3". They are deleted only after the purge has committed and only while no row with the
// id exists, so a drawing that is still (or again) in the database never loses a file. A failed
// deletion is logged and left to the start-up scans; it never undoes the purge.

import type { PlatformAdapter } from '../../platform/adapter/types';
import { backdropPath, deleteFileLogged, isFileSafeDrawingId, readBackdropStatuses } from '../drawings/backdrop';
import { joinPath } from '../paths';
import type { PurgeTarget } from './trashScope';

/** Answers the drawings folder, or null where there is none (the browser development mode). */
export type DrawingsDirResolver = () => Promise<string | null> | string | null;

export interface PurgeOptions {
  /** Passed by the drawings store; purging a drawing without it is refused. */
  readonly drawingsDir?: DrawingsDirResolver;
}

const THUMBNAILS_FOLDER = 'thumbs-v3';
const DRAFTS_FOLDER = 'drafts';

const CURRENT_THUMBNAIL = /^(.+)\.(\d+)\.(light|dark|any)\.jpg$/;
const LEGACY_THUMBNAIL = /^(.+)\.(\d+)\.(?:jpg|png)$/;

/** The drawing id of a thumbnail file name ("{id}.{version}.{variant}.jpg" or a legacy form), or null. */
function thumbnailDrawingId(name: string): string | null {
  const match = CURRENT_THUMBNAIL.exec(name) ?? LEGACY_THUMBNAIL.exec(name);
  if (match === null) return null;
  const id = match[1] ?? '';
  const version = Number(match[2]);
  if (id === '' || !Number.isSafeInteger(version)) return null;
  return id;
}

/** Deletes every file of a drawing whose row is gone; refuses (and logs) while the row exists. */
export async function purgeDrawingFiles(
  adapter: PlatformAdapter,
  drawing: { readonly id: string },
  drawingsDir: string | null,
): Promise<void> {
  if (drawingsDir === null) return;
  const { id } = drawing;
  // Every file name embeds the id: one that is no plain file name could reach outside the folder.
  if (!isFileSafeDrawingId(id)) {
    console.error(`domain/drawingTrash: purgeDrawingFiles — refusing a drawing id that is no file name: ${JSON.stringify(id)}`);
    return;
  }
  if ((await readBackdropStatuses(adapter, [id])).get(id) !== 'no-row') {
    console.error(`domain/drawingTrash: purgeDrawingFiles — строка рисунка ${id} ещё существует, файлы не тронуты`);
    return;
  }
  await deleteFileLogged(adapter, backdropPath(drawingsDir, id), 'domain/drawingTrash: purgeDrawingFiles (backdrop)');
  await deleteFileLogged(
    adapter,
    joinPath(joinPath(drawingsDir, DRAFTS_FOLDER), `${id}.json`),
    'domain/drawingDraftFile: deleteDrawingDraftFile',
  );
  const thumbnails = joinPath(drawingsDir, THUMBNAILS_FOLDER);
  let names: string[];
  try {
    names = await adapter.listDirectory(thumbnails);
  } catch (err) {
    console.error(`domain/drawingTrash: purgeDrawingFiles — не смогли прочитать каталог миниатюр ${thumbnails}`, err);
    return;
  }
  for (const name of names) {
    if (thumbnailDrawingId(name) !== id) continue;
    await deleteFileLogged(adapter, joinPath(thumbnails, name), 'domain/drawingTrash: purgeDrawingFiles (thumbnail)');
  }
}

/** Inside the purge transaction, before anything is deleted: no drawing goes without its files. */
export function requireDrawingsDirResolver(targets: readonly PurgeTarget[], options: PurgeOptions): void {
  if (options.drawingsDir !== undefined) return;
  const drawing = targets.find((target) => target.kind === 'drawing');
  if (drawing === undefined) return;
  throw new Error(
    `domain/purge: among the ids to purge there is a drawing (${drawing.id}), but no drawingsDir resolver was passed — purging the row without its files would leave an orphan on disk nobody can attribute`,
  );
}

/** After the purge committed: the files of every purged drawing, one after the other; never throws. */
export async function purgeFilesOfPurgedDrawings(
  adapter: PlatformAdapter,
  targets: readonly PurgeTarget[],
  options: PurgeOptions,
): Promise<void> {
  const drawings = targets.filter((target) => target.kind === 'drawing');
  if (drawings.length === 0 || options.drawingsDir === undefined) return;
  let folder: string | null;
  try {
    folder = await options.drawingsDir();
  } catch (err) {
    console.error('domain/purge: resolving drawingsDir after purge failed', err);
    return;
  }
  for (const drawing of drawings) {
    try {
      await purgeDrawingFiles(adapter, drawing, folder);
    } catch (err) {
      console.error(`domain/purge: purging files of drawing ${drawing.id} failed`, err);
    }
  }
}
