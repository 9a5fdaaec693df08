// Renders a drawing's thumbnail into the cache and removes the files it supersedes: older
// versions and legacy names of the same drawing. A render without its backdrop is kept in memory
// only.

import type { PlatformAdapter } from '../../../platform/adapter/types';
import { deleteFileLogged } from '../backdrop';
import { drawingFilePath, plainDrawingIdOrNull, resolveDrawingsDir, thumbnailsDirOf } from '../paths';
import { joinPath } from '../../paths';
import { readSavedDrawing } from '../repository';
import type { InkToken } from '../annotations';
import type { RenderMode } from '../render/backgroundColors';
import type { CanvasServices } from '../render/canvasServices';
import { currentColorScheme } from '../render/colorScheme';
import { renderThumbnailJpeg } from '../render/composite';
import { firstInkToken } from '../render/ink';
import { pageCanvasServices } from '../render/pageCanvasServices';
import { forgetDegradedThumbnail, rememberDegradedThumbnail } from './degradedCache';
import {
  THUMBNAIL_MAX_HEIGHT,
  THUMBNAIL_QUALITY,
  isThumbnailFileName,
  parseThumbnailName,
  thumbnailFileName,
  thumbnailVariantOf,
  type ThumbnailVariant,
} from './names';
import { readThumbnailVersions } from './versions';

const THUMBNAILS_TAG = 'domain/drawingThumbnails';

export type ThumbnailRender =
  | { readonly kind: 'written'; readonly version: number; readonly variant: ThumbnailVariant }
  | { readonly kind: 'degraded'; readonly version: number; readonly bytes: Uint8Array };

export interface ThumbnailRenderOptions {
  readonly inkToken?: InkToken;
  readonly mode?: RenderMode;
  /** The canvas the picture is drawn on; the page's own when absent. */
  readonly services?: CanvasServices;
}

/** Deletes the drawing's other thumbnails unless they are current with a version at least `version`. */
async function deleteSuperseded(adapter: PlatformAdapter, folder: string, id: string, version: number, written: string): Promise<void> {
  let names: string[];
  try {
    names = await adapter.listDirectory(folder);
  } catch (err) {
    console.warn(`${THUMBNAILS_TAG}: superseded — не смогли прочитать каталог миниатюр`, err);
    return;
  }
  for (const name of names) {
    if (name === written || !isThumbnailFileName(name)) continue;
    const parsed = parseThumbnailName(name);
    if (parsed === null || parsed.drawingId !== id) continue;
    if (parsed.current && parsed.version >= version) continue;
    await deleteFileLogged(adapter, joinPath(folder, name), `${THUMBNAILS_TAG}: superseded`);
  }
}

async function render(adapter: PlatformAdapter, id: string, options: ThumbnailRenderOptions): Promise<ThumbnailRender | null> {
  const drawingsDir = await resolveDrawingsDir(adapter);
  if (drawingsDir === null || plainDrawingIdOrNull(id, `${THUMBNAILS_TAG}: renderDrawingThumbnail`) === null) return null;
  // The version is read before the content: a write in between makes the file look older than
  // it is (and a later render replaces it), never newer.
  const version = (await readThumbnailVersions(adapter, [id])).get(id);
  const saved = await readSavedDrawing(adapter, id);
  if (saved === null || version === undefined) return null;
  const { drawing, annotations } = saved;
  const inkToken = options.inkToken ?? firstInkToken(annotations) ?? 'ink-dark';
  const mode = options.mode ?? currentColorScheme();
  const services = options.services ?? pageCanvasServices;
  const result = await renderThumbnailJpeg(
    drawing,
    annotations,
    adapter,
    { mode, defaultInkToken: inkToken },
    services,
    THUMBNAIL_MAX_HEIGHT,
    THUMBNAIL_QUALITY,
    drawingsDir,
  );
  if (result.degraded) {
    rememberDegradedThumbnail(id, version, mode, result.bytes);
    return { kind: 'degraded', version, bytes: result.bytes };
  }
  const folder = thumbnailsDirOf(drawingsDir);
  const variant = thumbnailVariantOf(drawing, mode);
  const name = thumbnailFileName(id, version, variant);
  await adapter.createDirectory(folder, { recursive: true });
  await adapter.writeFile(joinPath(folder, name), result.bytes);
  await deleteSuperseded(adapter, folder, id, version, name);
  forgetDegradedThumbnail(id);
  return { kind: 'written', version, variant };
}

/** Renders and caches the thumbnail of drawing `id`; null when there is nothing to render or it failed (logged). */
export async function renderDrawingThumbnail(
  adapter: PlatformAdapter,
  id: string,
  options: ThumbnailRenderOptions = {},
): Promise<ThumbnailRender | null> {
  try {
    return await render(adapter, id, options);
  } catch (err) {
    console.error(`[thumbnails] failed to render a thumbnail for ${id}`, err);
    return null;
  }
}

/** The cached thumbnail of (id, version, variant), or null when there is none or it cannot be read. */
export async function readThumbnailFile(
  adapter: PlatformAdapter,
  id: string,
  version: number,
  variant: ThumbnailVariant,
): Promise<Uint8Array | null> {
  const drawingsDir = await resolveDrawingsDir(adapter);
  if (drawingsDir === null) return null;
  const path = drawingFilePath(thumbnailsDirOf(drawingsDir), id, `.${version}.${variant}.jpg`, `${THUMBNAILS_TAG}: readThumbnailFile`);
  if (path === null) return null;
  try {
    return await adapter.readFile(path);
  } catch {
    return null;
  }
}
