import { useCallback } from 'react';
import { useTranslation } from 'react-i18next';
import { groupHolding, noteRef } from '../../domain/workspace';
import { useNotesStoreApi, type NotesStore } from '../../stores/notes-store';
import { usePlatformAdapter } from '../../platform/adapter';
import { maxSatelliteWindowsSetting } from '../../platform/settings';
import { isDesktopRuntime } from '../../platform/runtime';
import {
  confirmWindowCount,
  listOpenEntityWindows,
  openNoteWindow,
  openNoteWindows,
  planWindowBatch,
  useWindowEviction,
} from '../../feature/windows';
import { windowTitleOf } from '../kit/windowTitle';
import { confirmModal } from '../kit/confirmModal';
import type { OpenableNote, OpenResult } from './openResult';
import { useBatchOpenGuard } from './useBatchOpenGuard';
import { showWindowLimitNotice } from './windowLimitNotice';

/** A note whose record could not be read (gone meanwhile): its window is named "untitled". */
const UNREAD = { title: null, content: '' };

function takeBack(store: NotesStore, id: string): void {
  store.receiveEntityHandoff(noteRef(id)).catch((err: unknown) => console.error('[windows] taking the note back failed', err));
}

/**
 * Opens notes in windows of their own (desktop only), under the batch guard, the open-window limit
 * of the settings and the many-windows warning. A note held by a panel leaves it first; a window
 * that cannot be created gives its note back to a tab.
 */
export function useOpenInWindows(): (notes: readonly OpenableNote[]) => Promise<OpenResult> {
  const { t } = useTranslation();
  const store = useNotesStoreApi();
  const adapter = usePlatformAdapter();
  const isEvictable = useWindowEviction();
  const guard = useBatchOpenGuard();
  return useCallback(
    async (notes) => {
      if (notes.length === 0 || !isDesktopRuntime()) return 'none';
      if (!(await guard(notes.length))) return 'cancelled';
      const untitled = t('editor.untitled');
      const bookkeeping = {
        markPending: store.markWindowPending,
        dropEntry: store.dropWindowEntry,
      };

      if (notes.length === 1) {
        const note = notes[0]!;
        if (!(await confirmWindowCount(1))) return 'cancelled';
        // A note whose text is not stored stays in its tab (the store said why).
        if (groupHolding(store.getState().workspace, noteRef(note.id)) !== null && !(await store.popOutNote(note.id, { toWindow: true })))
          return 'none';
        // Named once its pending keys are saved (`popOutNote` waits for them).
        const [record] = await store.noteRecordsOf([note.id]);
        await openNoteWindow(adapter, note.id, windowTitleOf(record ?? UNREAD, untitled), [...store.getState().satelliteMruOrder], {
          ...bookkeeping,
          isEvictable,
          onRollback: () => takeBack(store, note.id),
        });
        return 'opened';
      }

      const takenOut: string[] = [];
      const staying = new Set<string>();
      for (const note of notes) {
        if (groupHolding(store.getState().workspace, noteRef(note.id)) === null) continue;
        if (await store.popOutNote(note.id, { toWindow: true })) takenOut.push(note.id);
        else staying.add(note.id);
      }
      const going = notes.filter((note) => !staying.has(note.id));
      const dropTakenOut = (ids: readonly string[]) => {
        for (const id of ids) store.dropWindowEntry(noteRef(id));
      };
      const openCount = (await listOpenEntityWindows()).length;
      const plan = planWindowBatch(
        going.map((n) => n.id),
        store.getState().windowedNoteIds.filter((id) => !takenOut.includes(id)),
        { openWindowCount: openCount, limit: maxSatelliteWindowsSetting.get(adapter) },
      );
      if (plan.toOpen.length === 0) {
        dropTakenOut(takenOut);
        if (plan.totalNew > 0) await showWindowLimitNotice(t, openCount);
        return 'none';
      }
      if (plan.toOpen.length < plan.totalNew) {
        const go = await confirmModal({
          title: t('openInWindowsConfirm.title', { count: plan.totalNew }),
          children: <p className="confirmBody">{t('openInWindowsConfirm.body', { count: plan.totalNew, opened: plan.toOpen.length })}</p>,
          labels: { confirm: t('openInWindowsConfirm.confirm', { opened: plan.toOpen.length }), cancel: t('openInWindowsConfirm.cancel') },
          cancelProps: { variant: 'default' },
        });
        if (!go) {
          dropTakenOut(takenOut);
          return 'cancelled';
        }
      }
      if (!(await confirmWindowCount(plan.toOpen.length))) {
        dropTakenOut(takenOut);
        return 'cancelled';
      }
      const planned = new Set(plan.toOpen);
      dropTakenOut(takenOut.filter((id) => !planned.has(id)));
      const records = await store.noteRecordsOf(going.filter((n) => planned.has(n.id)).map((n) => n.id));
      await openNoteWindows(
        adapter,
        records.map((record) => ({ id: record.id, title: windowTitleOf(record, untitled) })),
        { ...bookkeeping, onRollback: (id) => takeBack(store, id) },
      );
      return 'opened';
    },
    [t, store, adapter, isEvictable, guard],
  );
}
