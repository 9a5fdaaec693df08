import { Trans, useTranslation } from 'react-i18next';
import { useNotesStoreApi } from '../../stores/notes-store';
import { reportFailure } from '../../platform/notifications';
import { reportWriteFailure } from '../../domain/database-health';
import { IconButton } from '../kit/IconButton';
import { closePanelHandingKeys } from '../kit/closePanelHandingKeys';
import { holdKeys, holdKeysFromPress } from '../kit/heldKeys';
import { GLYPHS } from '../kit/icons';

export interface EmptyPanelProps {
  readonly groupId: string;
  /** Returns to the notes list (in the narrow layout it also shows the list). */
  readonly onShowList: () => void;
}

/** A group without tabs: a header with New note and Close, and a line that offers both. */
export function EmptyPanel({ groupId, onShowList }: EmptyPanelProps) {
  const { t } = useTranslation();
  const store = useNotesStoreApi();
  const createNote = () => {
    const keys = holdKeys();
    store.createNoteInGroup(groupId).catch((err: unknown) => {
      keys.cancel();
      reportWriteFailure(t, '[notes] failed to create a note in the panel', 'editor.createNoteFailedTitle', err);
    });
  };
  const closeGroup = () => {
    closePanelHandingKeys(
      () => store.closeGroup(groupId),
      () => store.getState().workspace,
    ).catch((err: unknown) => reportFailure(t, '[tabs] failed to close the panel', 'editor.closePanelFailedTitle', err));
  };
  return (
    <section
      className="island emptyPanel"
      data-empty-panel={groupId}
      onMouseDown={() => void store.setActiveGroup(groupId).catch(() => {})}
    >
      <header className="panelHeader">
        <div className="panelHeaderSpacer" />
        <IconButton
          label={t('actions.newNote')}
          glyph={GLYPHS.newNote}
          onPointerDown={(event) => holdKeysFromPress(event)}
          onClick={createNote}
        />
        <IconButton
          label={t('actions.close')}
          glyph={GLYPHS.close}
          onPointerDown={(event) => holdKeysFromPress(event)}
          onClick={closeGroup}
        />
      </header>
      <div className="emptyPanelBody">
        <p className="emptyPanelText">
          <Trans
            i18nKey="editor.secondaryPlaceholder"
            components={[
              <button type="button" className="textLink" onClick={onShowList} key="select" />,
              <button type="button" className="textLink" onClick={createNote} key="create" />,
            ]}
          />
        </p>
      </div>
    </section>
  );
}
