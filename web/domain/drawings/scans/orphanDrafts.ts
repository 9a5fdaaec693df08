// The start-up scan of the drafts folder: temporary files of interrupted writes go, and so do the
// draft files of drawings that no longer have a row. A file that cannot be read or is no draft
// file stays.

import type { PlatformAdapter } from '../../../platform/adapter/types';
import { joinPath } from '../../paths';
import { deleteFileLogged } from '../backdrop';
import { parseDrawingDraftText } from '../draft-files/format';
import { DRAFT_SUFFIX, DRAFT_TEMP_SUFFIX } from '../draft-files/files';
import { draftsDirOf, resolveDrawingsDir } from '../paths/layout';

const TAG = 'domain/drawingDraftFile';
const CONTEXT = `${TAG}: cleanupOrphanDrawingDraftFiles`;

const utf8 = new TextDecoder('utf-8');

async function cleanupOrphanDrawingDraftFiles(
  adapter: PlatformAdapter,
  names: readonly string[],
  drawingsDir: string,
  drawingIds: ReadonlySet<string>,
): Promise<void> {
  const folder = draftsDirOf(drawingsDir);
  for (const name of names) {
    const path = joinPath(folder, name);
    if (name.endsWith(DRAFT_TEMP_SUFFIX) && name.length > DRAFT_TEMP_SUFFIX.length) {
      await deleteFileLogged(adapter, path, CONTEXT);
      continue;
    }
    if (!name.endsWith(DRAFT_SUFFIX)) continue;
    const id = name.slice(0, -DRAFT_SUFFIX.length);
    if (id === '' || drawingIds.has(id)) continue;
    let text: string;
    try {
      text = utf8.decode(await adapter.readFile(path));
    } catch (err) {
      console.error(`${TAG}: не смогли прочитать осиротевший черновик ${path} — оставляем`, err);
      continue;
    }
    if (parseDrawingDraftText(text) !== null) await deleteFileLogged(adapter, path, CONTEXT);
  }
}

/** Nothing outside the desktop build. */
export async function cleanupOrphanDraftsAtStartup(adapter: PlatformAdapter): Promise<void> {
  const drawingsDir = await resolveDrawingsDir(adapter);
  if (drawingsDir === null) return;
  const folder = draftsDirOf(drawingsDir);
  await adapter.createDirectory(folder, { recursive: true });
  const names = await adapter.listDirectory(folder);
  const rows = await adapter.select("SELECT id FROM entities WHERE kind = 'drawing'");
  await cleanupOrphanDrawingDraftFiles(adapter, names, drawingsDir, new Set(rows.map((row) => String(row['id']))));
}
