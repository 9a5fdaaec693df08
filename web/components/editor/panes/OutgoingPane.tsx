import { Button } from '@mantine/core';
import { useCallback, type MouseEvent } from 'react';
import { useTranslation } from 'react-i18next';
import type { OutgoingLinkEntry } from '../../../stores/notes-store';
import { clickOf, type LinkActivation, type StaleLinkTarget } from '../links';
import { LinkPaneRows } from './LinkPaneRows';

export interface OutgoingPaneProps {
  /** The note's links; null while they are read. */
  readonly entries: readonly OutgoingLinkEntry[] | null;
  /** Target note id to its stored and current title, for targets renamed since. */
  readonly stale: ReadonlyMap<string, StaleLinkTarget>;
  readonly readOnly: boolean;
  readonly activate: (activation: LinkActivation) => void;
  readonly repair: (storedTitle: string, currentTitle: string) => void;
  /** The element that scrolls the pane. */
  readonly scroller: HTMLElement | null;
}

const keyOf = (entry: OutgoingLinkEntry, index: number) => (entry.kind === 'unresolved' ? `u-${index}` : entry.noteId);

/** What this note links to: resolved targets once each, unresolved titles, and renamed targets; the rows on screen drawn. */
export function OutgoingPane({ entries, stale, readOnly, activate, repair, scroller }: OutgoingPaneProps) {
  const { t } = useTranslation();
  const render = useCallback(
    (entry: OutgoingLinkEntry) => {
      if (entry.kind === 'unresolved') {
        return (
          <button
            type="button"
            className="linkPaneRow linkPaneUnresolved"
            onClick={(event) => activate({ kind: 'unresolved', targetTitleRaw: entry.targetTitleRaw, click: clickOf(event) })}
          >
            <span className="linkPaneTitle">{entry.targetTitleRaw}</span>
          </button>
        );
      }
      const renamed = stale.get(entry.noteId);
      const open = (event: MouseEvent) => activate({ kind: 'resolved', noteId: entry.noteId, click: clickOf(event) });
      if (renamed === undefined) {
        return (
          <button type="button" className="linkPaneRow" data-link-row={entry.noteId} onClick={open}>
            <span className="linkPaneTitle">{entry.title ?? t('editor.untitled')}</span>
          </button>
        );
      }
      return (
        <div className="linkPaneStaleItem" data-stale-link={entry.noteId}>
          <button type="button" className="linkPaneRow" data-link-row={entry.noteId} onClick={open}>
            <span className="linkPaneTitle linkPaneStale">{renamed.targetTitleRaw}</span>
            <span aria-hidden="true">→</span>
            <span className="linkPaneHint">{t('editor.linkTextStale', { title: renamed.currentTitle })}</span>
          </button>
          {!readOnly && (
            <Button size="compact-xs" variant="light" onClick={() => repair(renamed.targetTitleRaw, renamed.currentTitle)}>
              {t('editor.linkTextUpdate')}
            </Button>
          )}
        </div>
      );
    },
    [stale, readOnly, activate, repair, t],
  );
  if (entries === null) return null;
  if (entries.length === 0) return <p className="linkPaneEmpty">{t('editor.noOutgoing')}</p>;
  return <LinkPaneRows pane="outgoing" items={entries} scroller={scroller} keyOf={keyOf} render={render} />;
}
