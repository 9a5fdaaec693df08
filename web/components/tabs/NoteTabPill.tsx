import { useCallback } from 'react';
import { useTranslation } from 'react-i18next';
import { colorClassName } from '../../domain/colors';
import { noteRef } from '../../domain/workspace';
import { useNotesStore } from '../../stores/notes-store';
import type { EntityTabPillProps } from './entityTabPillProps';
import { TabPill } from './TabPill';
import { useTabActions } from './useTabActions';

/** A note's pill: its colour dot and title. */
export function NoteTabPill({
  groupId,
  id,
  tabKeyValue,
  active,
  isPreview,
  onContextMenu,
  registerRef,
  onBeforeClose,
}: EntityTabPillProps) {
  const { t } = useTranslation();
  const actions = useTabActions();
  const listed = useNotesStore(useCallback((s) => s.noteTitles.find((entry) => entry.id === id) ?? null, [id]));
  const cachedTitle = useNotesStore(useCallback((s) => s.noteCache[id]?.title ?? null, [id]));
  const label = listed?.title || cachedTitle || t('editor.untitled');
  const tab = noteRef(id);
  return (
    <TabPill
      groupId={groupId}
      tab={tab}
      tabKeyValue={tabKeyValue}
      active={active}
      isPreview={isPreview}
      label={label}
      leading={<span className={`tabPillDot ${colorClassName(listed?.color)}`} aria-hidden="true" />}
      onActivate={() => actions.activate(tab)}
      onPinPreview={() => actions.pinPreview(tab, groupId)}
      onClose={() => actions.close(tab, groupId)}
      onContextMenu={onContextMenu}
      registerRef={registerRef}
      onBeforeClose={onBeforeClose}
    />
  );
}
