import { Button } from '@mantine/core';
import { useCallback, useEffect, useMemo, useRef, useState, type KeyboardEvent, type MouseEvent } from 'react';
import { useTranslation } from 'react-i18next';
import { activeNoteIdOf, openedNoteIds } from '../../domain/workspace';
import { isFacetView, useNotesStore, useNotesStoreApi, type NotesView } from '../../stores/notes-store';
import { reportFailure } from '../../platform/notifications';
import { tabsEnabledSetting, useSetting } from '../../platform/settings';
import { Icon } from '../../platform/theme';
import { GLYPHS } from '../icons';
import { PlaceFrame } from '../place';
import { NotesList } from './NotesList';
import { PlaceStatusPage } from './PlaceStatusPage';
import { useDebouncedValue } from './useDebouncedValue';
import { ViewSwitcher } from './ViewSwitcher';
import './notes.css';

/** The search text is debounced by this long before the place searches. */
export const QUERY_DEBOUNCE_MS = 175;

const PLACEHOLDER_KEYS: Record<NotesView, string> = {
  notes: 'search.placeholder.notes',
  archive: 'search.placeholder.archive',
  trash: 'search.placeholder.trash',
  windows: 'search.placeholder.opened',
};

const EMPTY_TEXT_KEYS: Record<NotesView, string> = {
  notes: 'emptyState.notes',
  archive: 'emptyState.archive',
  trash: 'emptyState.trash',
  windows: 'emptyState.opened',
};

let firstContentMarked = false;

/** The place's first result is on the screen (cards or its empty state): marked once per page. */
function markFirstContent(): void {
  if (firstContentMarked) return;
  firstContentMarked = true;
  performance.mark('kelpa:notes-first-content');
}

/**
 * What the list pane shows for the notes store's places (notes, archive, the notes open in windows,
 * trash): the frame with its search and the notes as a virtual list.
 */
export function NotesPlace() {
  const { t } = useTranslation();
  const store = useNotesStoreApi();
  const view = useNotesStore((s) => s.view);
  const notes = useNotesStore((s) => s.notes);
  const counts = useNotesStore((s) => s.segmentCounts);
  const scopeAll = useNotesStore((s) => s.scopeAll);
  const snippets = useNotesStore((s) => s.searchSnippets);
  const titleSnippets = useNotesStore((s) => s.searchTitleSnippets);
  const openTabIds = useNotesStore((s) => s.openTabIds);
  const visible = useNotesStore((s) => s.visibleNoteIdsSet);
  const windowed = useNotesStore((s) => s.windowedNoteIdsSet);
  const workspace = useNotesStore((s) => s.workspace);
  const windowedNoteIds = useNotesStore((s) => s.windowedNoteIds);
  const tabsEnabled = useSetting(tabsEnabledSetting);

  const [query, setQuery] = useState('');
  const debouncedQuery = useDebouncedValue(query, QUERY_DEBOUNCE_MS);
  const [settledKey, setSettledKey] = useState<string | null>(null);

  const openedIds = useMemo(
    () => (view === 'windows' ? [...openedNoteIds(workspace, tabsEnabled, windowedNoteIds)].sort() : []),
    [view, workspace, tabsEnabled, windowedNoteIds],
  );
  const searchKey = JSON.stringify([view, debouncedQuery, openedIds]);
  const latestKey = useRef(searchKey);
  latestKey.current = searchKey;
  // The plain list of a place is loaded by whoever switched to it; the place searches only for
  // query text (and, for the open notes, when the set of open notes changes).
  const lastSearchedBlank = useRef(true);
  useEffect(() => {
    const key = searchKey;
    const blank = debouncedQuery.trim() === '';
    const plainAlready = blank && lastSearchedBlank.current && view !== 'windows';
    lastSearchedBlank.current = blank;
    const done = plainAlready ? store.whenIdle() : store.setSearchQuery(view, debouncedQuery, false, {});
    done
      .then(() => {
        if (latestKey.current === key) setSettledKey(key);
      })
      .catch((err: unknown) => console.error('[notes] search failed', err));
  }, [store, view, debouncedQuery, searchKey]);
  const settled = settledKey === searchKey;

  const tabSet = useMemo(() => new Set(openTabIds), [openTabIds]);
  const isSelected = useCallback(
    (id: string) => windowed.has(id) || (tabsEnabled ? tabSet.has(id) || visible.has(id) : visible.has(id)),
    [windowed, tabsEnabled, tabSet, visible],
  );
  const isInWindow = useCallback((id: string) => windowed.has(id) || (tabsEnabled && tabSet.has(id)), [windowed, tabsEnabled, tabSet]);

  const onOpen = useCallback(
    (id: string, _event: MouseEvent | KeyboardEvent) => {
      store
        .openNote(id)
        .catch((err: unknown) =>
          reportFailure(t, '[tabs] failed to save and close the previous note', 'editor.leavePreviousNoteFailedTitle', err),
        );
    },
    [store, t],
  );
  const onDoubleClick = useCallback(
    (id: string) => {
      const group = store.getState().workspace.groups.find((g) => g.previewTabId?.kind === 'note' && g.previewTabId.id === id);
      if (group !== undefined) store.pinPreview(group.id);
    },
    [store],
  );

  const onNewNote = () => {
    const fromArchive = view === 'archive' && !scopeAll;
    store
      .createNote({ content: '\n', contentType: 'text' })
      .then(async (note) => {
        if (fromArchive) store.registerPendingMembership(note.id, 'archive');
        else if (view !== 'notes' && view !== 'archive') await store.setView('notes');
        await store.openNote(note.id);
      })
      .catch((err: unknown) => reportFailure(t, '[notes] failed to create a note in the panel', 'editor.createNoteFailedTitle', err));
  };

  const narrowed = debouncedQuery.trim() !== '' || query.trim() !== '';
  const emptyContent = !settled ? null : narrowed ? (
    <p className="placeEmptyText">{t('emptyState.noResults')}</p>
  ) : view === 'notes' || view === 'archive' ? (
    <PlaceStatusPage
      glyph={view === 'notes' ? GLYPHS.emptyNotes : GLYPHS.archive}
      title={t(`sectionEmpty.${view}.title`)}
      description={t(`sectionEmpty.${view}.description`)}
    />
  ) : (
    <p className="placeEmptyText">{t(EMPTY_TEXT_KEYS[view])}</p>
  );
  useEffect(() => {
    if (notes.length > 0 || settled) markFirstContent();
  }, [notes.length, settled]);

  const title =
    view === 'notes' || view === 'archive' ? (
      <ViewSwitcher
        value={view}
        ariaLabel={t('pageTitle.notes')}
        onChange={(next) => void store.setView(next).catch((err: unknown) => console.error('[notes] failed to load the place', err))}
        segments={[
          { value: 'notes', glyph: GLYPHS.notes, label: t('nav.notes'), count: counts?.notes ?? 0, disabled: (counts?.notes ?? 0) === 0 },
          {
            value: 'archive',
            glyph: GLYPHS.archive,
            label: t('nav.archive'),
            count: counts?.archive ?? 0,
            disabled: (counts?.archive ?? 0) === 0,
          },
        ]}
      />
    ) : (
      <span className="placeTitleText">
        <Icon codePoint={view === 'trash' ? GLYPHS.trash : GLYPHS.opened} size="lg" />
        <span className="ladderHideFrom2">{t(view === 'trash' ? 'pageTitle.trash' : 'pageTitle.opened')}</span>
      </span>
    );

  const primaryAction = isFacetView(view) ? null : (
    <Button leftSection={<Icon codePoint={GLYPHS.newNote} size="md" />} onClick={onNewNote} data-testid="new-note">
      <span className="ladderHideFrom4">{t('actions.newNote')}</span>
    </Button>
  );

  return (
    <PlaceFrame
      title={title}
      search={{
        value: query,
        onChange: setQuery,
        placeholder: t(scopeAll ? 'search.placeholder.all' : PLACEHOLDER_KEYS[view]),
        showClear: query !== '',
        onClear: () => setQuery(''),
      }}
      primaryAction={primaryAction}
    >
      <NotesList
        notes={notes}
        pinnedApart={view === 'notes' || scopeAll}
        isSelected={isSelected}
        isInWindow={isInWindow}
        snippets={snippets}
        titleSnippets={titleSnippets}
        onOpen={onOpen}
        onDoubleClick={onDoubleClick}
        activeNoteId={activeNoteIdOf(workspace)}
        scrollKey={`${view}:${[...visible].join(',')}:${view === 'notes' || scopeAll}`}
        emptyContent={emptyContent}
      />
    </PlaceFrame>
  );
}
