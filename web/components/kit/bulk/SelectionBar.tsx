import { Checkbox, Loader } from '@mantine/core';
import { createContext, useContext, type ReactNode } from 'react';
import { useTranslation } from 'react-i18next';
import { IconButton } from '../IconButton';
import { GLYPHS } from '../icons';
import './bulk.css';

export interface SelectionBarProps {
  readonly selectedCount: number;
  readonly totalCount: number;
  readonly onSelectAll: () => void;
  readonly onCancel: () => void;
  /** An action over the selection is running: the bar shows it and takes no input until it ends. */
  readonly busy?: boolean;
  /** The bulk actions. */
  readonly children: ReactNode;
}

const BarBusy = createContext(false);

/** Whether the selection bar around is busy with an action (its actions are disabled meanwhile). */
export function useSelectionBarBusy(): boolean {
  return useContext(BarBusy);
}

/** What replaces the place's top bar while items are selected: select all, the count, the actions, cancel. */
export function SelectionBar({ selectedCount, totalCount, onSelectAll, onCancel, busy = false, children }: SelectionBarProps) {
  const { t } = useTranslation();
  const all = totalCount > 0 && selectedCount === totalCount;
  return (
    <div
      className="selectionBar"
      data-selection-bar=""
      data-bulk-busy={busy ? '' : undefined}
      aria-busy={busy}
      role="toolbar"
      aria-label={t('multiselect.selectAll')}
    >
      <Checkbox
        radius="xl"
        checked={all}
        indeterminate={!all && selectedCount > 0}
        onChange={onSelectAll}
        disabled={busy}
        aria-label={t('multiselect.selectAll')}
        data-select-all=""
      />
      <span className="selectionBarCount" data-selection-count="">
        {selectedCount}
      </span>
      {busy && (
        <span className="selectionBarBusy" role="status" data-bulk-busy-mark="">
          <Loader size="xs" aria-hidden />
          <span className="selectionBarBusyText">{t('multiselect.working')}</span>
        </span>
      )}
      <div className="selectionBarActions">
        <BarBusy.Provider value={busy}>{children}</BarBusy.Provider>
      </div>
      <IconButton label={t('multiselect.cancel')} glyph={GLYPHS.close} onClick={onCancel} disabled={busy} testId="selection-cancel" />
    </div>
  );
}
