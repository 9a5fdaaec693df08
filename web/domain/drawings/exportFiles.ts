// Which file name a drawing owns in an export folder (`drawing_export_files`). Exporting the same
// drawing again into that folder overwrites its own earlier file, and no other drawing takes the
// name while the record stands. A folder is named by a folder key that the export flow gives;
// two keys may name one folder, which only the flow's `isSameFolder` can tell.
//
// These rows carry no sync stamps; their writes report nothing, so no change event is sent.

import type { DataAccess, Row, SqlStatements, SqlValue } from '../../platform/adapter/types';
import { runInTransaction, type TransactionContext } from '../db/transaction';
import { joinPath } from '../paths';
import { DRAWINGS_TAG } from './records';
import { isFileSafeDrawingId } from './backdrop';

const LOG_TAG = '[drawing-export]';

/** Whether a stored folder key names the same folder as the current export target; may throw. */
export type IsSameFolder = (folderKey: string) => Promise<boolean> | boolean;

/** Writes the export under `fileName`: the written path, or null when the name is taken and `overwrite` is false. */
export type ExportWrite = (fileName: string, overwrite: boolean) => Promise<string | null>;

/** The export names a drawing may take under a file-name pattern, best first. */
type ExportNameCandidates<D> = (drawing: D, pattern: string) => readonly string[];

export interface ExportUnderOwnedNameOptions<D> {
  readonly pattern: string;
  readonly folderKey: string;
  readonly isSameFolder: IsSameFolder;
  readonly write: ExportWrite;
  /** The naming rule of the export flow for `pattern` (its `exportNameCandidates`). */
  readonly nameCandidates: ExportNameCandidates<D>;
}

export interface ExportOutcome {
  readonly fileName: string;
  readonly writtenTo: string;
}

interface ExportRecord {
  readonly folder: string;
  readonly fileName: string;
}

interface OwnedName {
  readonly fileName: string;
  readonly folderKey: string;
}

// --- statements -------------------------------------------------------------------------------
// The SQL of the export records, also called directly by the export flow. Reads are plain reads
// outside any transaction; the writes run inside the caller's transaction.

/** One stored record as read: the folder key and the file name (text unless the row was damaged). */
export interface DrawingExportRow {
  readonly folder: SqlValue;
  readonly file_name: SqlValue;
}

/** The drawing's records, newest inserted first. */
export async function readDrawingExportRecords(adapter: SqlStatements, drawingId: string): Promise<DrawingExportRow[]> {
  const rows = await adapter.select('SELECT folder, file_name FROM drawing_export_files WHERE drawing_id = ? ORDER BY rowid DESC', [
    drawingId,
  ]);
  return rows.map((row) => ({ folder: row['folder'] ?? null, file_name: row['file_name'] ?? null }));
}

function folderList(rows: readonly Row[]): string[] {
  const folders: string[] = [];
  for (const row of rows) {
    const folder = row['folder'];
    if (typeof folder === 'string') folders.push(folder);
  }
  return folders;
}

/** The folder keys other than `folderKey` that hold a record of this drawing or of `fileName`. */
export async function readRelatedExportFolders(
  adapter: SqlStatements,
  folderKey: string,
  drawingId: string,
  fileName: string,
): Promise<string[]> {
  return folderList(
    await adapter.select('SELECT DISTINCT folder FROM drawing_export_files WHERE folder <> ? AND (drawing_id = ? OR file_name = ?)', [
      folderKey,
      drawingId,
      fileName,
    ]),
  );
}

/** The folder keys that hold a record of `fileName` for another drawing. */
export async function readForeignExportFolders(adapter: SqlStatements, fileName: string, drawingId: string): Promise<string[]> {
  return folderList(
    await adapter.select('SELECT DISTINCT folder FROM drawing_export_files WHERE file_name = ? AND drawing_id <> ?', [fileName, drawingId]),
  );
}

/** Deletes the records under `folderKey` that belong to the drawing or carry `fileName`. */
export async function deleteExportRecordsInFolder(
  tx: TransactionContext,
  folderKey: string,
  drawingId: string,
  fileName: string,
): Promise<void> {
  await tx.execute('DELETE FROM drawing_export_files WHERE folder = ? AND (drawing_id = ? OR file_name = ?)', [
    folderKey,
    drawingId,
    fileName,
  ]);
}

/** Deletes the records under `folderKey` of `fileName` that belong to other drawings. */
export async function releaseForeignExportRecordsInFolder(
  tx: TransactionContext,
  folderKey: string,
  fileName: string,
  drawingId: string,
): Promise<void> {
  await tx.execute('DELETE FROM drawing_export_files WHERE folder = ? AND file_name = ? AND drawing_id <> ?', [
    folderKey,
    fileName,
    drawingId,
  ]);
}

/**
 * Records that the drawing owns `fileName` under `folderKey`, replacing its earlier record there
 * and another drawing's record of the same name there.
 */
export async function putDrawingExportRecord(
  tx: TransactionContext,
  drawingId: string,
  folderKey: string,
  fileName: string,
): Promise<void> {
  await tx.execute('INSERT OR REPLACE INTO drawing_export_files (drawing_id, folder, file_name) VALUES (?, ?, ?)', [
    drawingId,
    folderKey,
    fileName,
  ]);
}

/** The drawing's records with a text folder and name, newest first. */
async function readExportRecords(adapter: SqlStatements, drawingId: string): Promise<ExportRecord[]> {
  const records: ExportRecord[] = [];
  for (const row of await readDrawingExportRecords(adapter, drawingId)) {
    if (typeof row.folder === 'string' && typeof row.file_name === 'string') records.push({ folder: row.folder, fileName: row.file_name });
  }
  return records;
}

// --- lookup -----------------------------------------------------------------------------------

async function findOwnedExportName(
  adapter: SqlStatements,
  drawingId: string,
  folderKey: string,
  isSameFolder: IsSameFolder,
  accept: (fileName: string) => boolean,
): Promise<OwnedName | null> {
  const records = await readExportRecords(adapter, drawingId);
  const exact = records.find((record) => record.folder === folderKey);
  if (exact !== undefined && accept(exact.fileName)) return { fileName: exact.fileName, folderKey: exact.folder };
  for (const record of records) {
    if (record.folder === folderKey || !accept(record.fileName)) continue;
    if (await isSameFolder(record.folder)) return { fileName: record.fileName, folderKey: record.folder };
  }
  return null;
}

/** The name the drawing owns in the folder (under this key or another key of the same folder), or null. */
export async function ownedExportName(
  adapter: SqlStatements,
  drawingId: string,
  folderKey: string,
  isSameFolder: IsSameFolder,
): Promise<string | null> {
  const owned = await findOwnedExportName(adapter, drawingId, folderKey, isSameFolder, () => true);
  return owned === null ? null : owned.fileName;
}

// --- recording --------------------------------------------------------------------------------

/**
 * Records that the drawing owns `fileName` under `folderKey`: other keys of the same folder are
 * stale aliases and lose this drawing's records and the records of this name; keys whose
 * comparison failed keep the drawing's own records and only release this name.
 */
async function recordExportOwnership(
  adapter: DataAccess,
  drawingId: string,
  folderKey: string,
  fileName: string,
  isSameFolder: IsSameFolder,
  keyMatched: boolean,
): Promise<void> {
  const related = await readRelatedExportFolders(adapter, folderKey, drawingId, fileName);
  const aliases: string[] = [];
  const doubtful: string[] = [];
  let lastError: unknown = null;
  for (const key of related) {
    try {
      if (await isSameFolder(key)) aliases.push(key);
    } catch (err) {
      doubtful.push(key);
      lastError = err;
    }
  }
  if (doubtful.length > 0) {
    console.warn(
      `${LOG_TAG} ${drawingId}: could not compare folder keys ${JSON.stringify(doubtful)} — own records there stay, foreign records of ${fileName} there are released`,
      lastError,
    );
  }
  if (keyMatched && aliases.length === 0 && doubtful.length === 0) return;
  await runInTransaction(adapter, async (tx) => {
    for (const key of aliases) await deleteExportRecordsInFolder(tx, key, drawingId, fileName);
    for (const key of doubtful) await releaseForeignExportRecordsInFolder(tx, key, fileName, drawingId);
    await putDrawingExportRecord(tx, drawingId, folderKey, fileName);
  });
}

async function recordLogged(
  adapter: DataAccess,
  drawingId: string,
  folderKey: string,
  fileName: string,
  isSameFolder: IsSameFolder,
  keyMatched: boolean,
): Promise<void> {
  try {
    await recordExportOwnership(adapter, drawingId, folderKey, fileName, isSameFolder, keyMatched);
  } catch (err) {
    // The file is written; a lost record only means the next export picks a name afresh.
    console.error(`${LOG_TAG} ${drawingId}: wrote ${fileName}, but failed to update its ownership record`, err);
  }
}

// --- export -----------------------------------------------------------------------------------

/**
 * Writes the drawing's export into the current folder: over its own earlier file when it owns
 * one of the candidate names there, else under the first candidate name that is free.
 */
export async function exportUnderOwnedName<D extends { readonly id: string }>(
  adapter: DataAccess,
  drawing: D,
  options: ExportUnderOwnedNameOptions<D>,
): Promise<ExportOutcome> {
  const { folderKey, isSameFolder, write } = options;
  const candidates = [...options.nameCandidates(drawing, options.pattern)];
  const candidateSet = new Set(candidates);
  const owned = await findOwnedExportName(adapter, drawing.id, folderKey, isSameFolder, (name) => candidateSet.has(name));

  if (owned !== null) {
    const writtenTo = await write(owned.fileName, true);
    if (writtenTo === null) throw new Error(`export write with overwrite reported the name as taken: ${owned.fileName}`);
    await recordLogged(adapter, drawing.id, folderKey, owned.fileName, isSameFolder, owned.folderKey === folderKey);
    return { fileName: owned.fileName, writtenTo };
  }

  for (const fileName of candidates) {
    const writtenTo = await write(fileName, false);
    if (writtenTo === null) continue;
    await recordLogged(adapter, drawing.id, folderKey, fileName, isSameFolder, false);
    return { fileName, writtenTo };
  }
  throw new Error(`every export name candidate for ${drawing.id} is taken by a foreign file (${candidates.length} tried)`);
}

/**
 * After an export by hand to `fileName`: other drawings' claims on that name in the same folder
 * are released.
 */
export async function releaseForeignExportName(
  adapter: DataAccess,
  drawingId: string,
  fileName: string,
  isSameFolder: IsSameFolder,
): Promise<void> {
  const folders = await readForeignExportFolders(adapter, fileName, drawingId);
  const confirmed: string[] = [];
  for (const key of folders) {
    if (await isSameFolder(key)) confirmed.push(key);
  }
  if (confirmed.length === 0) return;
  await runInTransaction(adapter, async (tx) => {
    for (const key of confirmed) await releaseForeignExportRecordsInFolder(tx, key, fileName, drawingId);
  });
}

// --- paths ------------------------------------------------------------------------------------

/** "<drawings folder>/<id>.export.png": where the export flow stages a rendered export. */
export function stagedExportPath(drawingsDir: string, drawing: { readonly id: string }): string {
  if (!isFileSafeDrawingId(drawing.id)) throw new Error(`${DRAWINGS_TAG}: invalid drawing id for an export file name: ${drawing.id}`);
  return joinPath(drawingsDir, `${drawing.id}.export.png`);
}

/** Folder and file name of a path split at its last "/" or "\"; null without a separator or name. */
export function splitExportPath(path: string): { dir: string; fileName: string } | null {
  const cut = Math.max(path.lastIndexOf('/'), path.lastIndexOf('\\'));
  if (cut < 0) return null;
  const fileName = path.slice(cut + 1);
  if (fileName.trim() === '') return null;
  const folder = path.slice(0, cut);
  if (folder === '') return { dir: path.charAt(cut), fileName };
  if (/^[A-Za-z]:$/.test(folder)) return { dir: `${folder}\\`, fileName };
  return { dir: folder, fileName };
}

/** "svg" for a name ending in ".svg" (any case), else "png". */
export function exportFormatOf(fileName: string): 'svg' | 'png' {
  return /\.svg$/i.test(fileName) ? 'svg' : 'png';
}
