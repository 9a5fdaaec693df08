import { useTranslation } from 'react-i18next';
import type { BacklinkEntry } from '../../../stores/notes-store';
import { clickOf, type LinkActivation } from '../links';

export interface BacklinksPaneProps {
  readonly entries: readonly BacklinkEntry[];
  /** This note's current title: a source linking under another name gets a hint. */
  readonly noteTitle: string | null;
  readonly activate: (activation: LinkActivation) => void;
}

/** The live notes that link to this one. */
export function BacklinksPane({ entries, noteTitle, activate }: BacklinksPaneProps) {
  const { t } = useTranslation();
  if (entries.length === 0) return <p className="linkPaneEmpty">{t('editor.noBacklinks')}</p>;
  return (
    <ul className="linkPane" data-link-pane="backlinks">
      {entries.map((entry) => (
        <li key={entry.id}>
          <button
            type="button"
            className="linkPaneRow"
            data-link-row={entry.id}
            onClick={(event) => activate({ kind: 'resolved', noteId: entry.id, click: clickOf(event) })}
          >
            <span className="linkPaneTitle">{entry.title ?? t('editor.untitled')}</span>
            {entry.linkedAs !== noteTitle && <span className="linkPaneHint">{t('editor.linkFromOldName', { title: entry.linkedAs })}</span>}
          </button>
        </li>
      ))}
    </ul>
  );
}
