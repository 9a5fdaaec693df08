import { Menu } from '@mantine/core';
import { Fragment, useMemo } from 'react';
import { useTranslation } from 'react-i18next';
import { actionEntries, bulkActionsFor, faceOf, menuActionsFor } from '../../domain/selection';
import { useNotesStore } from '../../stores/notes-store';
import { Icon } from '../../platform/theme';
import { RowContextMenu } from '../menus';
import { actionGlyph } from '../kit/actionGlyphs';
import { noteItemState } from './noteItemState';
import { useNoteActionContext } from '../kit/useNoteActionContext';
import { useNoteActionHandlers } from './useNoteActionHandlers';

export interface NoteContextMenuProps {
  /** The clicked note, or the whole selection it belongs to. */
  readonly noteIds: readonly string[];
  readonly x: number;
  readonly y: number;
  readonly onClose: () => void;
  /** Select: enter selection mode with the note; absent where selection is not possible. */
  readonly onEnterSelection?: (id: string) => void;
  /** The pinned block's order when it is sortable (moving up and down needs it). */
  readonly pinnedOrder: readonly string[] | null;
  /** Tags or colour of one note. */
  readonly onEditTagsColor?: (id: string, mode: 'tags' | 'color') => void;
  /** After an action on several notes: the selection ends. */
  readonly onBulkDone?: () => void;
}

/** The context menu of one note or of a selection: the actions that apply, grouped, destructive ones in red. */
export function NoteContextMenu({
  noteIds,
  x,
  y,
  onClose,
  onEnterSelection,
  pinnedOrder,
  onEditTagsColor,
  onBulkDone,
}: NoteContextMenuProps) {
  const { t } = useTranslation();
  const listed = useNotesStore((s) => s.notes);
  const openTabIds = useNotesStore((s) => s.openTabIds);
  const notes = useMemo(() => {
    const wanted = new Set(noteIds);
    return listed.filter((n) => wanted.has(n.id));
  }, [listed, noteIds]);
  const single = notes.length === 1 ? notes[0]! : null;
  const context = useNoteActionContext(single !== null && pinnedOrder !== null && pinnedOrder.includes(single.id));
  const buildHandlers = useNoteActionHandlers({ onEnterSelection, pinnedOrder, onEditTagsColor, onBulkDone });

  const entries = useMemo(() => {
    const tabs = new Set(openTabIds);
    const states = notes.map((n) => noteItemState(n, tabs));
    const face = faceOf(states);
    const actions = single !== null ? menuActionsFor('note', 'menu', states[0]!, context) : bulkActionsFor('note', 'menu', states, context);
    return actionEntries('note', actions, face, buildHandlers(notes, face));
  }, [notes, single, openTabIds, context, buildHandlers]);

  if (notes.length === 0) return null;
  return (
    <RowContextMenu x={x} y={y} onClose={onClose} rowContextMenuMarker>
      {entries.map((entry) => (
        <Fragment key={entry.id}>
          {entry.dividerBefore && <Menu.Divider />}
          <Menu.Item
            color={entry.presentation.destructive ? 'red' : undefined}
            disabled={entry.handler.disabled === true}
            leftSection={
              <Icon
                codePoint={actionGlyph(entry.id, entry.presentation.labelKey === 'actions.unarchive')}
                size="md"
                filled={entry.presentation.filled}
              />
            }
            data-row-menu-item={entry.id}
            onClick={(event) => {
              entry.handler.run(event);
              onClose();
            }}
          >
            {t(entry.presentation.labelKey)}
          </Menu.Item>
        </Fragment>
      ))}
    </RowContextMenu>
  );
}
