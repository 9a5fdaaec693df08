// The backdrop files of the drawings folder as the start-up scan sees them, and what it does with
// each: keep it, delete it (a staged export left behind), or move it into the quarantine.

import type { PlatformAdapter } from '../../../platform/adapter/types';
import type { BackdropStatus } from '../backdrop';

export type BackdropFileAction = 'keep' | 'delete' | 'quarantine';

const PNG = '.png';
const EXPORT = '.export';

/** The names of the files (not folders) ending in ".png", with that ending removed. */
export async function listBackdropNames(adapter: Pick<PlatformAdapter, 'listDirectory'>, drawingsDir: string): Promise<string[]> {
  const names = await adapter.listDirectory(drawingsDir);
  return names.filter((name) => name.endsWith(PNG)).map((name) => name.slice(0, -PNG.length));
}

const hasSeparator = (name: string): boolean => name.includes('/') || name.includes('\\');

const isStagedExportName = (name: string): boolean => name.endsWith(EXPORT);

export function backdropFileAction(name: string, status: BackdropStatus): BackdropFileAction {
  if (hasSeparator(name) || status === 'claimed') return 'keep';
  if (isStagedExportName(name)) return 'delete';
  return 'quarantine';
}

/** Names that stand for a backdrop (no separator, not a staged export): the halt rule counts them. */
export function countBackdropFiles(names: readonly string[]): number {
  return names.filter((name) => !hasSeparator(name) && !isStagedExportName(name)).length;
}
