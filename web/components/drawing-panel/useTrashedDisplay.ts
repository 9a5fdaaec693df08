// A drawing opened while in the Trash shows what a restore would bring back: the draft file a
// restore would pick up, else the saved annotations of the restore set. Read again whenever the
// row changes.

import { useEffect, useState } from 'react';
import {
  draftFromFile,
  draftPickupForRestore,
  editorDraftFromSaved,
  toAnnotation,
  type Annotation,
  type DraftOnDisk,
  type Drawing,
  type DrawingDraft,
} from '../../domain/drawings';
import type { DrawingsStore } from '../../stores/drawings-store';
import type { BuiltFor } from './useBuildDraft';

export function useTrashedDisplay(
  store: DrawingsStore,
  row: Drawing | null,
  builtFor: React.MutableRefObject<BuiltFor | null>,
  trashedDraft: React.MutableRefObject<DraftOnDisk | null>,
  deviceId: string,
  draft: DrawingDraft | null,
): DrawingDraft | null {
  const [shown, setShown] = useState<DrawingDraft | null>(null);
  const builtTrashed = draft !== null && row !== null && builtFor.current?.id === row.id && builtFor.current.isDeleted;
  const id = row?.id ?? null;
  const localSeq = row?.localSeq ?? null;

  useEffect(() => {
    setShown(null);
    if (!builtTrashed || row === null) return;
    let current = true;
    store.readSavedDrawing(row.id).then(
      (saved) => {
        if (!current || saved === null) return;
        const restoreSet = saved.annotations.map(toAnnotation).filter((a): a is Annotation => a !== null);
        const file = draftPickupForRestore({ onDisk: trashedDraft.current, row, restoreSet });
        setShown(file !== null ? draftFromFile(row, file, deviceId) : editorDraftFromSaved(row, restoreSet, deviceId));
      },
      (error: unknown) => {
        if (current) console.error('[drawing-panel] failed to read the trashed drawing for display', error);
      },
    );
    return () => {
      current = false;
    };
    // Read again when the row changes (its local sequence number), not on every new row object.
    // eslint-disable-next-line react-hooks/exhaustive-deps
  }, [store, id, localSeq, builtTrashed, deviceId]);

  return builtTrashed ? (shown ?? draft) : draft;
}
