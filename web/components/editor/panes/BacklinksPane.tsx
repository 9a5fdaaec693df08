import { useCallback } from 'react';
import { useTranslation } from 'react-i18next';
import type { BacklinkEntry } from '../../../stores/notes-store';
import { clickOf, type LinkActivation } from '../links';
import { LinkPaneRows } from './LinkPaneRows';

export interface BacklinksPaneProps {
  /** The notes that link to this one; null while they are read. */
  readonly entries: readonly BacklinkEntry[] | null;
  /** This note's current title: a source linking under another name gets a hint. */
  readonly noteTitle: string | null;
  readonly activate: (activation: LinkActivation) => void;
  /** The element that scrolls the pane. */
  readonly scroller: HTMLElement | null;
}

const keyOf = (entry: BacklinkEntry) => entry.id;

/** The live notes that link to this one: the rows on screen drawn. */
export function BacklinksPane({ entries, noteTitle, activate, scroller }: BacklinksPaneProps) {
  const { t } = useTranslation();
  const render = useCallback(
    (entry: BacklinkEntry) => (
      <button
        type="button"
        className="linkPaneRow"
        data-link-row={entry.id}
        onClick={(event) => activate({ kind: 'resolved', noteId: entry.id, click: clickOf(event) })}
      >
        <span className="linkPaneTitle">{entry.title ?? t('editor.untitled')}</span>
        {entry.linkedAs !== noteTitle && <span className="linkPaneHint">{t('editor.linkFromOldName', { title: entry.linkedAs })}</span>}
      </button>
    ),
    [activate, noteTitle, t],
  );
  if (entries === null) return null;
  if (entries.length === 0) return <p className="linkPaneEmpty">{t('editor.noBacklinks')}</p>;
  return <LinkPaneRows pane="backlinks" items={entries} scroller={scroller} keyOf={keyOf} render={render} />;
}
