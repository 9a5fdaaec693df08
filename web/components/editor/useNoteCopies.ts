import { useCallback, useEffect, useRef, useState } from 'react';
import { getNote } from '../../feature/notes-crud';
import type { NoteRecord } from '../../stores/notes-store';
import { usePlatformAdapter } from '../../platform/adapter';

export interface NoteCopies {
  /** The note to show: the store's copy, else the full copy, else the last store copy. */
  readonly note: NoteRecord | null;
  /** The whole text for the editor, once known. */
  readonly editorContent: string | null;
  /** Reads the note again after an own action; answers false when it is gone (the panel closed). */
  readonly reRead: () => Promise<boolean>;
}

/**
 * The copies of one note a panel keeps: the store's cached record, the full copy read by id, and
 * the last store copy seen. A store copy without the whole body, or none, makes the panel read the
 * note by id (a missing copy: the vanish check); a read that finds no note while the store has none
 * either closes the panel.
 */
export function useNoteCopies(noteId: string | null, storeCopy: NoteRecord | null, onGone: () => void): NoteCopies {
  const adapter = usePlatformAdapter();
  const [full, setFull] = useState<NoteRecord | null>(null);
  const lastStore = useRef<NoteRecord | null>(null);
  const onGoneRef = useRef(onGone);
  onGoneRef.current = onGone;
  const reading = useRef<string | null>(null);

  if (storeCopy !== null && storeCopy.id === noteId) lastStore.current = storeCopy;
  if (lastStore.current !== null && lastStore.current.id !== noteId) lastStore.current = null;
  const fullForNote = full !== null && full.id === noteId ? full : null;

  useEffect(() => {
    if (noteId === null || fullForNote !== null) return;
    if (storeCopy?.contentIsWhole === true) return;
    if (reading.current === noteId) return;
    reading.current = noteId;
    const storeHadNone = storeCopy === null;
    getNote(adapter, noteId)
      .then((found) => {
        if (found !== null) setFull(found);
        else if (storeHadNone) onGoneRef.current();
      })
      .catch((err: unknown) => console.error('[notes] vanish-check: reading the note failed', err))
      .finally(() => {
        if (reading.current === noteId) reading.current = null;
      });
  }, [adapter, noteId, storeCopy, fullForNote]);

  const reRead = useCallback(async (): Promise<boolean> => {
    if (noteId === null) return false;
    const found = await getNote(adapter, noteId);
    if (found === null) {
      onGoneRef.current();
      return false;
    }
    setFull(found);
    return true;
  }, [adapter, noteId]);

  const note = storeCopy ?? fullForNote ?? lastStore.current;
  const editorContent = storeCopy?.contentIsWhole === true ? storeCopy.content : (fullForNote?.content ?? null);
  return { note, editorContent, reRead };
}
