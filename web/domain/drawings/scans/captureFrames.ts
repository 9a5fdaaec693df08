// Capture frames in "capture-tmp" are named by their local capture time; the start-up scan deletes
// the ones older than a day. A name counts as a frame only when it is the exact stamp of a real
// local moment (no 13th month, no 31st of a 30-day month, no time skipped by a clock change).

import type { PlatformAdapter } from '../../../platform/adapter/types';
import { joinPath } from '../../paths';
import { deleteFileLogged } from '../backdrop';
import { resolveCaptureTempDir } from '../paths/layout';
import { formatDrawingTimestamp } from '../paths/timestamp';

const STALE_FRAME_MS = 24 * 60 * 60 * 1000;

const FRAME_NAME = /^(\d{4})-(\d{2})-(\d{2})_(\d{2})-(\d{2})-(\d{2})\.png$/;

/** The frame's capture time in ms since the epoch, or null when the name is no frame name. */
export function captureFrameTime(name: string): number | null {
  const match = FRAME_NAME.exec(name);
  if (match === null) return null;
  const [year, month, day, hour, minute, second] = match.slice(1).map(Number) as [number, number, number, number, number, number];
  const date = new Date(year, month - 1, day, hour, minute, second);
  if (year < 100) date.setFullYear(year);
  return `${formatDrawingTimestamp(date)}.png` === name ? date.getTime() : null;
}

async function deleteStaleCaptureFrames(adapter: PlatformAdapter, names: readonly string[], folder: string, now: number): Promise<void> {
  for (const name of names) {
    const time = captureFrameTime(name);
    if (time === null || now - time <= STALE_FRAME_MS) continue;
    await deleteFileLogged(adapter, joinPath(folder, name), 'domain/captureTempFrames: stale frame');
  }
}

/** Nothing outside the desktop build. */
export async function scanCaptureFramesAtStartup(adapter: PlatformAdapter, now: number = Date.now()): Promise<void> {
  const folder = await resolveCaptureTempDir(adapter);
  if (folder === null) return;
  await adapter.createDirectory(folder, { recursive: true });
  await deleteStaleCaptureFrames(adapter, await adapter.listDirectory(folder), folder, now);
}
