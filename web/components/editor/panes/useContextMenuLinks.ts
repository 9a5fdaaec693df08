import { useMemo, useRef, type RefObject } from 'react';
import { useTranslation } from 'react-i18next';
import { noteRef } from '../../../domain/workspace/tabRef';
import { openNoteWindow, useWindowEviction } from '../../../feature/windows';
import { usePlatformAdapter } from '../../../platform/adapter';
import type { NotesStore } from '../../../stores/notes-store';
import type { ContextMenuLinkItem, ContextMenuLinks } from '../formatting';
import { queryLinkAtChar, repairLinkText, type LinkActivation } from '../links';
import { webLinkAt } from '../markdown/webLinks';
import type { NoteEditorHandle } from '../NoteEditorHost';

export interface ContextMenuLinksInput {
  readonly editor: RefObject<NoteEditorHandle | null>;
  readonly store: NotesStore;
  readonly activate: (activation: LinkActivation) => void;
  readonly openExternal: (url: string) => void;
  readonly inWindow: boolean;
  readonly tabsEnabled: boolean;
  readonly windowsAvailable: boolean;
}

const PLAIN = { button: 0, primary: false, shift: false, alt: false };

/**
 * The link section of the editor's context menu: for a note link, the ways to open its note (as
 * the tab, panel and window settings allow); for a web address, open and copy; for a link whose
 * target was renamed, the repair. Read live, so the menu always sees the current settings.
 */
export function useContextMenuLinks(input: ContextMenuLinksInput): ContextMenuLinks {
  const { t } = useTranslation();
  const adapter = usePlatformAdapter();
  const isEvictable = useWindowEviction();
  const live = useRef({ input, t, adapter, isEvictable });
  live.current = { input, t, adapter, isEvictable };

  return useMemo<ContextMenuLinks>(
    () => ({
      linkItemsAt(pos) {
        const { input: current, t: translate, adapter: platform, isEvictable: evictable } = live.current;
        const view = current.editor.current?.view;
        if (view === null || view === undefined) return null;
        const link = queryLinkAtChar(view.state, pos);
        if (link !== null) {
          const noteId = link.targetNoteId;
          if (noteId === null) return null;
          const items: ContextMenuLinkItem[] = [];
          const openInWindow = () => {
            if (current.inWindow) {
              current.activate({ kind: 'resolved', noteId, click: PLAIN });
              return;
            }
            const title = current.store.getState().noteTitles.find((entry) => entry.id === noteId)?.title ?? translate('editor.untitled');
            openNoteWindow(platform, noteId, title, [...current.store.getState().satelliteMruOrder], {
              isEvictable: evictable,
              markPending: current.store.markWindowPending,
              dropEntry: current.store.dropWindowEntry,
              onRollback: () =>
                void current.store
                  .receiveEntityHandoff(noteRef(noteId))
                  .catch((err: unknown) => console.error('[windows] taking the note back failed', err)),
            }).catch((err: unknown) => console.error('[windows] failed to open the note in a window', err));
          };
          if (!current.inWindow && current.tabsEnabled) {
            items.push({
              key: 'openInTab',
              label: translate('actions.openInTab'),
              onSelect: () => current.activate({ kind: 'resolved', noteId, click: { ...PLAIN, primary: true } }),
            });
          }
          if (!current.inWindow) {
            items.push({
              key: 'openInNewPanel',
              label: translate('actions.openInNewPanel'),
              onSelect: () => current.activate({ kind: 'resolved', noteId, click: { ...PLAIN, shift: true } }),
            });
          }
          if (current.inWindow || current.windowsAvailable) {
            items.push({ key: 'openInWindow', label: translate('actions.openInWindow'), onSelect: openInWindow });
          }
          return items;
        }
        const web = webLinkAt(view.state, pos);
        if (web === null) return null;
        return [
          { key: 'linkOpen', label: translate('editor.linkOpen'), onSelect: () => current.openExternal(web.url) },
          {
            key: 'linkCopy',
            label: translate('editor.linkCopy'),
            onSelect: () => {
              const write = navigator.clipboard?.writeText(web.url) ?? Promise.reject(new Error('no clipboard'));
              write.catch((err: unknown) => console.error('[links] failed to copy url', err));
            },
          },
        ];
      },
      staleRepairAt(pos) {
        const view = live.current.input.editor.current?.view;
        if (view === null || view === undefined) return null;
        const link = queryLinkAtChar(view.state, pos);
        if (link === null || link.cssClass !== 'kelpa-wiki-stale' || link.canonicalTitle === null || link.currentTargetTitle === null)
          return null;
        const stored = link.canonicalTitle;
        const current = link.currentTargetTitle;
        return () => void repairLinkText(view, stored, current);
      },
    }),
    [],
  );
}
