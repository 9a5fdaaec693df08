import { memo } from 'react';
import type { FacetKind } from '../../domain/selection';
import { useNotesStore } from '../../stores/notes-store';
import { NotesPlace } from '../notes';
import { OpenedPlace } from './OpenedPlace';
import { TrashPlace } from './TrashPlace';

interface PlaceEntry {
  readonly entity: FacetKind;
  /** Rises at every navigation to a place: the place starts over. */
  readonly nonce: number;
}

export interface WorkspaceListPaneProps {
  readonly placeEntry: PlaceEntry;
  readonly onPlaceFacetChange: (entity: FacetKind) => void;
}

/** The list pane's place, chosen by the notes store's view. */
export const WorkspaceListPane = memo(function WorkspaceListPane({ placeEntry, onPlaceFacetChange }: WorkspaceListPaneProps) {
  const view = useNotesStore((s) => s.view);
  if (view === 'windows') return <OpenedPlace key={placeEntry.nonce} entryEntity={placeEntry.entity} onFacetChange={onPlaceFacetChange} />;
  if (view === 'trash') return <TrashPlace key={placeEntry.nonce} entryEntity={placeEntry.entity} onFacetChange={onPlaceFacetChange} />;
  return <NotesPlace key={placeEntry.nonce} />;
});
