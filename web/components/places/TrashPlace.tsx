import { Button } from '@mantine/core';
import { notifications } from '@mantine/notifications';
import { useEffect, useMemo, useState } from 'react';
import { useTranslation } from 'react-i18next';
import {
  chooseFirstFacet,
  emptySelectedKinds,
  emptyingCounts,
  emptyingTargets,
  FACET_KINDS,
  failedEntitiesText,
  trashFacets,
  type EmptyingTarget,
  type FacetKind,
} from '../../domain/selection';
import { useNotesStoreApi } from '../../stores/notes-store';
import { reportFailure } from '../../platform/notifications';
import { Icon } from '../../platform/theme';
import { trackBulkAction, useBulkBusy } from '../kit/bulk';
import { GLYPHS } from '../kit/icons';
import { useNotesPlace } from '../notes';
import { FacetPlaceFrame } from './FacetPlaceFrame';
import type { FacetSegment } from '../list-place/facetFrameProps';
import { FACET_GLYPHS, FACET_NAME_KEYS } from './facetGlyphs';
import type { FacetPlaceProps } from './facetPlaceProps';
import { noteFacetFrame } from './noteFacet';
import { PlaceScopeTiles } from './PlaceScopeTiles';
import { useTrashCounts } from './useTrashCounts';
import { useTrashSources } from './trashSources';
import { useTrashedTasksFacet } from './useTrashedTasksFacet';
import { useDrawingFacet } from './useDrawingFacet';

const TRASH_SCOPE = { kind: 'trash' } as const;

const SEARCH_PLACEHOLDER_KEYS: Readonly<Record<FacetKind, string>> = {
  note: 'search.placeholder.trash',
  task: 'places.trash.searchPlaceholderTasks',
  drawing: 'drawings.searchPlaceholder.trash',
};

interface Emptying {
  readonly targets: Readonly<Record<FacetKind, EmptyingTarget>>;
  readonly counts: Readonly<Record<FacetKind, number>>;
}

/**
 * Everything soft-deleted, behind facets per kind, with emptying. The note facet is the notes place
 * in the view "trash", the task facet the trashed tasks, the drawing facet the drawings view in the
 * scope of the trash.
 */
export function TrashPlace({ entryEntity, onFacetChange }: FacetPlaceProps) {
  const { t } = useTranslation();
  const store = useNotesStoreApi();
  const notesPlace = useNotesPlace();
  const sources = useTrashSources();
  const { listedIds, narrowed } = notesPlace;
  const taskFacet = useTrashedTasksFacet(notesPlace.frame.search);
  const listedTaskIds = taskFacet.listedIds;
  const drawingFacet = useDrawingFacet(TRASH_SCOPE);
  const listedDrawingIds = drawingFacet.listedIds;
  const listed: Readonly<Record<FacetKind, readonly string[]>> = useMemo(
    () => ({ note: listedIds, task: listedTaskIds, drawing: listedDrawingIds }),
    [listedIds, listedTaskIds, listedDrawingIds],
  );
  const trash = useTrashCounts(sources, listed);
  const { counts } = trash;
  const known = FACET_KINDS.every((kind) => counts[kind] !== null);

  const [facet, setFacet] = useState<FacetKind | null>(null);
  useEffect(() => {
    if (facet !== null || !known) return;
    setFacet(chooseFirstFacet(trashFacets(counts), entryEntity));
  }, [facet, known, counts, entryEntity]);

  const noteFrame = noteFacetFrame(notesPlace);
  const segments: FacetSegment[] = FACET_KINDS.map((kind) => ({
    facet: kind,
    glyph: FACET_GLYPHS[kind],
    label: t(FACET_NAME_KEYS[kind]),
    count: listed[kind].length,
    entity: kind === 'note' ? noteFrame : kind === 'task' ? taskFacet.frame : drawingFacet.frame,
    searchPlaceholder: t(SEARCH_PLACEHOLDER_KEYS[kind]),
    available: true,
  }));
  const shown = segments.find((s) => s.facet === facet && s.entity !== null) ?? segments[0]!;
  useEffect(() => onFacetChange(shown.facet), [shown.facet, onFacetChange]);

  const [emptying, setEmptying] = useState<Emptying | null>(null);
  const [failureText, setFailureText] = useState(t('places.confirmFailed'));
  const allZero = FACET_KINDS.every((kind) => counts[kind] === 0);
  const notesBusy = useBulkBusy('note');
  const tasksBusy = useBulkBusy('task');
  const drawingsBusy = useBulkBusy('drawing');
  const busy = notesBusy || tasksBusy || drawingsBusy;
  const emptyDisabled = narrowed ? FACET_KINDS.every((kind) => listed[kind].length === 0) : allZero;

  const startEmptying = () => {
    trash
      .fetchNow()
      .then((fresh) => {
        const targets = emptyingTargets(narrowed, listed);
        const tileCounts = emptyingCounts(targets, fresh);
        if (FACET_KINDS.every((kind) => tileCounts[kind] === 0)) {
          notifications.show({
            color: 'yellow',
            title: t('tasks.emptyDeletedAlreadyEmptyTitle'),
            message: t('tasks.emptyDeletedAlreadyEmptyMessage'),
          });
          return;
        }
        setFailureText(t('places.confirmFailed'));
        setEmptying({ targets, counts: tileCounts });
      })
      .catch((err: unknown) =>
        reportFailure(t, '[tasks] failed to count the trash before confirm', 'tasks.emptyDeletedCountFailedTitle', err),
      );
  };

  const confirmEmptying = async (selected: ReadonlySet<FacetKind>) => {
    if (emptying === null) return;
    const failed = await emptySelectedKinds(selected, emptying.targets, {
      // Each kind shows as busy until its lists are read again (the dialog closes at the commit).
      note: (ids, progress) => trackBulkAction('note', () => store.emptyTrash(ids, progress)),
      task: (ids, progress) => trackBulkAction('task', () => sources.task.empty(ids, progress)),
      drawing: (ids, progress) => trackBulkAction('drawing', () => sources.drawing.empty(ids, progress)),
    });
    trash.retry();
    if (failed.length > 0) {
      const text = t('places.trash.emptyPartialFailure', { entities: failedEntitiesText(failed, (kind) => t(FACET_NAME_KEYS[kind])) });
      setFailureText(text);
      throw new Error(text);
    }
  };

  return (
    <FacetPlaceFrame
      segments={segments}
      facet={shown.facet}
      onFacetChange={setFacet}
      ariaLabel={t('pageTitle.trash')}
      isEmpty={known && allZero}
      pending={!known && !trash.failed}
      loadFailure={
        trash.failed && !known
          ? { message: t('places.trash.countsFailed'), retryLabel: t('places.trash.countsRetry'), onRetry: trash.retry }
          : null
      }
      statusPage={{ glyph: GLYPHS.trash, title: t('places.trash.emptyTitle'), description: t('places.trash.emptyDescription') }}
      placeAction={
        <Button
          color="red"
          variant="light"
          disabled={emptyDisabled && !busy}
          loading={busy}
          onClick={startEmptying}
          leftSection={<Icon codePoint={GLYPHS.deleteForever} size="md" />}
          aria-label={t('actions.emptyTrash')}
          data-place-action="empty-trash"
        >
          <span className="ladderHideFrom4">{t('actions.emptyTrash')}</span>
        </Button>
      }
      placeOverlays={
        <PlaceScopeTiles
          opened={emptying !== null}
          onClose={() => setEmptying(null)}
          title={t('places.trash.emptyConfirmTitle')}
          body={t('places.trash.emptyConfirmBody')}
          tiles={FACET_KINDS.map((kind) => ({
            entity: kind,
            glyph: FACET_GLYPHS[kind],
            label: t(FACET_NAME_KEYS[kind]),
            count: emptying?.counts[kind] ?? 0,
          }))}
          confirmLabel={(count) => t('places.trash.emptyConfirm', { count })}
          cancelLabel={t('places.cancel')}
          confirmColor="red"
          failureText={failureText}
          onConfirm={confirmEmptying}
        />
      }
    />
  );
}
