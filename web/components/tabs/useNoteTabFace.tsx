import { useCallback } from 'react';
import { useTranslation } from 'react-i18next';
import { colorClassName } from '../../domain/colors';
import { cachedNote, useNotesStore } from '../../stores/notes-store';
import type { TabFace } from './tabFace';

/** A note's pill: its colour dot and title. */
export function useNoteTabFace(id: string): TabFace {
  const { t } = useTranslation();
  const listed = useNotesStore(useCallback((s) => s.noteTitles.find((entry) => entry.id === id) ?? null, [id]));
  const cachedTitle = useNotesStore(useCallback((s) => cachedNote(s, id)?.title ?? null, [id]));
  return {
    label: listed?.title || cachedTitle || t('editor.untitled'),
    leading: <span className={`tabPillDot ${colorClassName(listed?.color)}`} aria-hidden="true" />,
  };
}
