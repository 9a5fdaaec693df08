import { Button } from '@mantine/core';
import type { MouseEvent } from 'react';
import { useTranslation } from 'react-i18next';
import type { OutgoingLinkEntry } from '../../../stores/notes-store';
import { clickOf, type LinkActivation, type StaleLinkTarget } from '../links';

export interface OutgoingPaneProps {
  readonly entries: readonly OutgoingLinkEntry[];
  /** Target note id to its stored and current title, for targets renamed since. */
  readonly stale: ReadonlyMap<string, StaleLinkTarget>;
  readonly readOnly: boolean;
  readonly activate: (activation: LinkActivation) => void;
  readonly repair: (storedTitle: string, currentTitle: string) => void;
}

/** What this note links to: resolved targets once each, unresolved titles, and renamed targets. */
export function OutgoingPane({ entries, stale, readOnly, activate, repair }: OutgoingPaneProps) {
  const { t } = useTranslation();
  if (entries.length === 0) return <p className="linkPaneEmpty">{t('editor.noOutgoing')}</p>;
  return (
    <ul className="linkPane" data-link-pane="outgoing">
      {entries.map((entry, index) => {
        if (entry.kind === 'unresolved') {
          return (
            <li key={`u-${index}`}>
              <button
                type="button"
                className="linkPaneRow linkPaneUnresolved"
                onClick={(event) => activate({ kind: 'unresolved', targetTitleRaw: entry.targetTitleRaw, click: clickOf(event) })}
              >
                <span className="linkPaneTitle">{entry.targetTitleRaw}</span>
              </button>
            </li>
          );
        }
        const renamed = stale.get(entry.noteId);
        const open = (event: MouseEvent) => activate({ kind: 'resolved', noteId: entry.noteId, click: clickOf(event) });
        if (renamed === undefined) {
          return (
            <li key={entry.noteId}>
              <button type="button" className="linkPaneRow" data-link-row={entry.noteId} onClick={open}>
                <span className="linkPaneTitle">{entry.title ?? t('editor.untitled')}</span>
              </button>
            </li>
          );
        }
        return (
          <li key={entry.noteId} className="linkPaneStaleItem" data-stale-link={entry.noteId}>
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
          </li>
        );
      })}
    </ul>
  );
}
