// Draft files on disk: "drafts/{id}.json" in the drawings folder. A write goes to the temporary
// twin "{id}.json.tmp" first and is renamed over the draft, so a reader sees the old complete
// file or the new one. The file service's write flushes the temporary file to disk before it
// answers, so the rename never puts an unflushed file in place of a good one.

import type { PlatformAdapter } from '../../../platform/adapter/types';
import { deleteFileLogged } from '../backdrop';
import { drawingFilePath, draftsDirOf } from '../paths/layout';
import { parseDrawingDraftText, type ParsedDraftFile } from './format';

const DRAFT_FILE_TAG = 'domain/drawingDraftFile';

export const DRAFT_SUFFIX = '.json';
export const DRAFT_TEMP_SUFFIX = '.json.tmp';

const utf8 = new TextEncoder();
const utf8Decoder = new TextDecoder('utf-8');

/** "{drawingsDir}/drafts/{id}.json", or null for an id that is no plain file name (logged under `context`). */
function draftFilePath(drawingsDir: string, id: string, context: string): string | null {
  return drawingFilePath(draftsDirOf(drawingsDir), id, DRAFT_SUFFIX, context);
}

/** Writes the draft text atomically; a failure is raised and leaves the previous draft file as it was. */
export async function writeDrawingDraftFile(adapter: PlatformAdapter, drawingsDir: string, id: string, text: string): Promise<void> {
  const target = draftFilePath(drawingsDir, id, `${DRAFT_FILE_TAG}: writeDrawingDraftFile`);
  if (target === null) throw new Error(`${DRAFT_FILE_TAG}: drawing ${JSON.stringify(id)} is not a plain file name — no draft written`);
  const temp = `${target}.tmp`;
  await adapter.createDirectory(draftsDirOf(drawingsDir), { recursive: true });
  await adapter.writeFile(temp, utf8.encode(text));
  try {
    await adapter.renameFile(temp, target);
  } catch (err) {
    await deleteFileLogged(adapter, temp, `${DRAFT_FILE_TAG}: atomic write rollback (temp)`);
    throw err;
  }
}

/** Reads and validates the draft file of `id`; null when it is missing, unreadable, invalid or names another drawing. */
export async function readDrawingDraftFile(adapter: PlatformAdapter, drawingsDir: string, id: string): Promise<ParsedDraftFile | null> {
  const path = draftFilePath(drawingsDir, id, `${DRAFT_FILE_TAG}: readDrawingDraftFile`);
  if (path === null) return null;
  let bytes: Uint8Array;
  try {
    if (!(await adapter.fileExists(path))) return null;
    bytes = await adapter.readFile(path);
  } catch (err) {
    console.error(`${DRAFT_FILE_TAG}: не смогли прочитать черновик ${path}`, err);
    return null;
  }
  const parsed = parseDrawingDraftText(utf8Decoder.decode(bytes));
  if (parsed === null || parsed.drawingId !== id) return null;
  return { annotations: parsed.annotations, hasBackdrop: parsed.hasBackdrop, savedAt: parsed.savedAt, base: parsed.base };
}

/** Deletes the draft file (not its temporary twin); never throws. */
export async function deleteDrawingDraftFile(adapter: PlatformAdapter, drawingsDir: string | null, id: string): Promise<void> {
  if (drawingsDir === null) return;
  const path = draftFilePath(drawingsDir, id, `${DRAFT_FILE_TAG}: deleteDrawingDraftFile`);
  if (path === null) return;
  await deleteFileLogged(adapter, path, `${DRAFT_FILE_TAG}: deleteDrawingDraftFile`);
}
