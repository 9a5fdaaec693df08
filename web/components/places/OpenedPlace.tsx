import { Button } from '@mantine/core';
import { useEffect, useMemo, useRef, useState, type MouseEvent } from 'react';
import { useTranslation } from 'react-i18next';
import { chooseFirstFacet, openedFacets, type FacetKind } from '../../domain/selection';
import { openedDrawingIds, openedNoteIds } from '../../domain/workspace';
import { useNotesStore, useNotesStoreApi } from '../../stores/notes-store';
import { reportFailure } from '../../platform/notifications';
import { Icon } from '../../platform/theme';
import { drawingsEnabledSetting, tabsEnabledSetting, tasksEnabledSetting, useSetting } from '../../platform/settings';
import { GLYPHS } from '../kit/icons';
import { RowMenu, suppressGhostClicks, useLongPress } from '../menus';
import { useNotesPlace } from '../notes';
import { closeOpened } from './closeOpened';
import { FacetPlaceFrame } from './FacetPlaceFrame';
import type { FacetSegment } from '../list-place/facetFrameProps';
import { FACET_GLYPHS, FACET_NAME_KEYS } from './facetGlyphs';
import type { FacetPlaceProps } from './facetPlaceProps';
import { noteFacetFrame } from './noteFacet';
import { PlaceScopeTiles } from './PlaceScopeTiles';
import { useDrawingFacet } from './useDrawingFacet';
import { useOptionalDrawingsRuntime } from '../../stores/drawings-store';
import type { CloseWindows } from './closeOpened';

const SEARCH_PLACEHOLDER_KEYS: Readonly<Record<FacetKind, string>> = {
  note: 'search.placeholder.opened',
  task: 'search.placeholder.opened',
  drawing: 'drawings.searchPlaceholder.opened',
};

/**
 * Everything open in tabs, panels or satellite windows, behind facets per kind, with closing. The
 * note facet is the notes place in the view "windows", the drawing facet the drawings view over the
 * opened drawings; tasks cannot be opened, so their facet is never available.
 */
export function OpenedPlace({ entryEntity, onFacetChange }: FacetPlaceProps) {
  const { t } = useTranslation();
  const store = useNotesStoreApi();
  const notesPlace = useNotesPlace();
  const workspace = useNotesStore((s) => s.workspace);
  const windowedDrawings = useNotesStore((s) => s.windowedDrawingIdsSet);
  const windowedNoteIds = useNotesStore((s) => s.windowedNoteIds);
  const tabsEnabled = useSetting(tabsEnabledSetting);
  const tasksEnabled = useSetting(tasksEnabledSetting);
  const drawingsEnabled = useSetting(drawingsEnabledSetting);
  const { listedIds } = notesPlace;
  const drawingIds = useMemo(
    () => openedDrawingIds(workspace, tabsEnabled, [...windowedDrawings]),
    [workspace, tabsEnabled, windowedDrawings],
  );
  const drawingScope = useMemo(() => ({ kind: 'opened' as const, openedIds: drawingIds }), [drawingIds]);
  const drawingFacet = useDrawingFacet(drawingScope);
  const listedDrawingIds = drawingFacet.listedIds;
  const remote = useOptionalDrawingsRuntime()?.remote ?? null;
  const closeDrawingWindows: CloseWindows | undefined = useMemo(
    () => (remote === null ? undefined : (refs) => remote.closeResolvedWindows(refs.map((ref) => ref.id))),
    [remote],
  );

  const openedNotes = useMemo(() => openedNoteIds(workspace, tabsEnabled, windowedNoteIds), [workspace, tabsEnabled, windowedNoteIds]);
  const facets = openedFacets({
    tasksEnabled,
    drawingsEnabled,
    openedNoteCount: openedNotes.length,
    openedDrawingCount: drawingIds.length,
  });
  const [chosen, setChosen] = useState<FacetKind | null>(() => chooseFirstFacet(facets, entryEntity));
  const noteFrame = noteFacetFrame(notesPlace);
  const counts: Readonly<Record<FacetKind, number>> = { note: listedIds.length, task: 0, drawing: listedDrawingIds.length };
  const segments: FacetSegment[] = facets.map((f) => ({
    facet: f.entity,
    glyph: FACET_GLYPHS[f.entity],
    label: t(FACET_NAME_KEYS[f.entity]),
    count: counts[f.entity],
    entity: f.entity === 'note' ? noteFrame : f.entity === 'drawing' ? drawingFacet.frame : null,
    searchPlaceholder: t(SEARCH_PLACEHOLDER_KEYS[f.entity]),
    available: f.entity !== 'task',
  }));
  const shown = segments.find((s) => s.facet === chosen && s.entity !== null) ?? segments[0]!;
  useEffect(() => onFacetChange(shown.facet), [shown.facet, onFacetChange]);

  const total = listedIds.length + (drawingsEnabled ? listedDrawingIds.length : 0);
  const [confirming, setConfirming] = useState(false);
  const [menu, setMenu] = useState<{ x: number; y: number } | null>(null);
  const pressPoint = useRef<{ x: number; y: number } | null>(null);
  const longPress = useLongPress({
    onLongPress: () => {
      if (pressPoint.current === null) return;
      suppressGhostClicks(pressPoint.current.x, pressPoint.current.y);
      setMenu(pressPoint.current);
    },
  });

  const listedSet = useMemo(() => new Set(listedIds), [listedIds]);
  const unlistedNotes = openedNotes.filter((id) => !listedSet.has(id));
  const listedDrawingSet = useMemo(() => new Set(listedDrawingIds), [listedDrawingIds]);
  const unlistedDrawings = drawingsEnabled ? drawingIds.filter((id) => !listedDrawingSet.has(id)) : [];
  const closeOthers = () => {
    closeOpened(store, unlistedNotes, unlistedDrawings, closeDrawingWindows).catch((err: unknown) =>
      reportFailure(t, '[opened] failed to close opened targets', 'places.opened.closeFailedTitle', err),
    );
  };

  return (
    <FacetPlaceFrame
      segments={segments}
      facet={shown.facet}
      onFacetChange={setChosen}
      ariaLabel={t('pageTitle.opened')}
      isEmpty={openedNotes.length === 0 && drawingIds.length === 0}
      pending={false}
      loadFailure={null}
      statusPage={{ glyph: GLYPHS.opened, title: t('places.opened.emptyTitle'), description: t('places.opened.emptyDescription') }}
      placeAction={
        <Button
          color="red"
          variant="light"
          disabled={total === 0}
          onClick={() => setConfirming(true)}
          leftSection={<Icon codePoint={GLYPHS.close} size="md" />}
          aria-label={t('places.opened.closeAll', { count: total })}
          onContextMenu={(event: MouseEvent) => {
            event.preventDefault();
            setMenu({ x: event.clientX, y: event.clientY });
          }}
          onPointerDown={(event) => {
            pressPoint.current = { x: event.clientX, y: event.clientY };
            longPress.onPointerDown(event);
          }}
          onPointerUp={longPress.onPointerUp}
          onPointerLeave={longPress.onPointerLeave}
          onPointerMove={longPress.onPointerMove}
          onPointerCancel={longPress.onPointerCancel}
          data-place-action="close-all"
        >
          <span className="ladderHideFrom4">{t('places.opened.closeAll', { count: total })}</span>
        </Button>
      }
      placeOverlays={
        <>
          {menu !== null && (
            <RowMenu
              x={menu.x}
              y={menu.y}
              onClose={() => setMenu(null)}
              items={[
                {
                  key: 'closeOthers',
                  label: t('actions.closeOthers'),
                  disabled: unlistedNotes.length === 0 && unlistedDrawings.length === 0,
                  onSelect: closeOthers,
                },
              ]}
            />
          )}
          <PlaceScopeTiles
            opened={confirming}
            onClose={() => setConfirming(false)}
            title={t('places.opened.closeConfirmTitle')}
            body={t('places.opened.closeConfirmBody')}
            tiles={facets
              .filter((f) => f.structurallyAvailable)
              .map((f) => ({
                entity: f.entity,
                glyph: FACET_GLYPHS[f.entity],
                label: t(FACET_NAME_KEYS[f.entity]),
                count: counts[f.entity],
              }))}
            confirmLabel={(count) => t('places.opened.closeConfirm', { count })}
            cancelLabel={t('places.cancel')}
            confirmColor="red"
            failureText={t('places.confirmFailed')}
            onConfirm={(selected) =>
              closeOpened(
                store,
                selected.has('note') ? listedIds : [],
                selected.has('drawing') ? listedDrawingIds : [],
                closeDrawingWindows,
              )
            }
          />
        </>
      }
    />
  );
}
