import { memo } from 'react';

export interface PendingNoteItemProps {
  readonly id: string;
  readonly mode: 'grid' | 'list';
}

/**
 * A listed note whose record is on its way (a card a scroll brought in): the card's or row's frame
 * with blank lines where its title, text and date go, so that it keeps its place until it fills.
 */
export const PendingNoteItem = memo(function PendingNoteItem({ id, mode }: PendingNoteItemProps) {
  if (mode === 'list') {
    return (
      <div className="noteListRow notePending" data-note-pending={id} aria-busy="true">
        <span className="noteListRowColor" aria-hidden="true" />
        <div className="noteListRowText">
          <span className="noteListRowBody">{'\u00a0'}</span>
        </div>
      </div>
    );
  }
  return (
    <div className="noteCard notePending" data-note-pending={id} aria-busy="true">
      <div className="noteCardTitle">{'\u00a0'}</div>
      <div className="noteCardBody">{'\u00a0'}</div>
      <div className="noteCardFooter">
        <span className="noteCardDate">{'\u00a0'}</span>
      </div>
    </div>
  );
});
