// The commit of a capture draft into a new drawing: the host crops the frame region into the
// drawing's backdrop file first, then one transaction writes the row and the visible annotations.
// When that transaction fails, the fresh backdrop goes again, but only once a read has shown that
// no row with the id exists (another window may have written one meanwhile).

import type { CaptureResult, PlatformAdapter } from '../../../platform/adapter/types';
import { runInTransaction } from '../../db/transaction';
import { geometryJson } from '../annotations';
import { checkCaptureBackdrop, deleteFileLogged } from '../backdrop';
import { isPlainDrawingId } from '../paths/drawingIds';
import type { Drawing } from '../records';
import { insertAnnotation, insertBlankDrawing, insertCaptureDrawing } from '../repository';
import type { DrawingDraft } from './types';
import { isAnnotationVisible } from './visibility';

const COMMIT_TAG = 'commitDrawingDraft';
const ROLLBACK_CONTEXT = 'domain/drawingDraft: commit rollback (backdrop)';

export interface SaveCaptureRegionArgs {
  readonly drawingId: string;
  readonly srcPath: string;
  readonly x: number;
  readonly y: number;
  readonly width: number;
  readonly height: number;
}

/** The page's wrapper of the host command that crops a frame region into a backdrop file. */
export type SaveCaptureRegion = (args: SaveCaptureRegionArgs) => Promise<CaptureResult>;

export interface CommitInput {
  readonly draft: DrawingDraft;
  /** The frame file the region is cropped from. */
  readonly srcTempPath: string;
}

async function rowExistsAfterFailure(adapter: PlatformAdapter, id: string): Promise<boolean | null> {
  try {
    const rows = await adapter.select("SELECT 1 AS alive FROM entities WHERE kind = 'drawing' AND id = ?", [id]);
    return rows.length > 0;
  } catch (err) {
    console.error(`domain/drawingDraft: не смогли проверить строку рисунка ${id} перед уборкой подложки — файл оставлен`, err);
    return null;
  }
}

export async function commitDrawingDraft(
  adapter: PlatformAdapter,
  deviceId: string,
  saveCaptureRegion: SaveCaptureRegion,
  { draft, srcTempPath }: CommitInput,
): Promise<Drawing> {
  if (!isPlainDrawingId(draft.id)) {
    throw new Error(`${COMMIT_TAG}: drawing id ${JSON.stringify(draft.id)} is not a plain file name — nothing was written`);
  }
  let backdrop: CaptureResult | null = null;
  if (draft.hasBackdrop) {
    const { x, y, width, height } = draft.region;
    backdrop = await saveCaptureRegion({ drawingId: draft.id, srcPath: srcTempPath, x, y, width, height });
    await checkCaptureBackdrop(adapter, backdrop, draft.id, COMMIT_TAG, ROLLBACK_CONTEXT);
  }
  try {
    const { result } = await runInTransaction(adapter, async (tx) => {
      const row =
        backdrop === null
          ? await insertBlankDrawing(tx, deviceId, {
              id: draft.id,
              width: Math.round(draft.region.width),
              height: Math.round(draft.region.height),
              background: draft.background,
              origin: 'capture',
            })
          : await insertCaptureDrawing(tx, deviceId, { id: draft.id, width: backdrop.width, height: backdrop.height });
      for (const a of draft.annotations) {
        if (!isAnnotationVisible(a, row.width, row.height)) continue;
        await insertAnnotation(tx, deviceId, row.id, {
          id: a.id,
          type: a.type,
          geometry: geometryJson(a.geometry),
          style: a.style,
          ...(a.text === null ? {} : { text: a.text }),
          z: a.z,
        });
      }
      return row;
    });
    return result;
  } catch (err) {
    if (backdrop !== null && (await rowExistsAfterFailure(adapter, draft.id)) === false) {
      await deleteFileLogged(adapter, backdrop.path, ROLLBACK_CONTEXT);
    }
    throw err;
  }
}
