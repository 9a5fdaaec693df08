import { Checkbox } from '@mantine/core';
import type { ReactNode } from 'react';
import { useTranslation } from 'react-i18next';
import { IconButton } from '../IconButton';
import { GLYPHS } from '../icons';
import './bulk.css';

export interface SelectionBarProps {
  readonly selectedCount: number;
  readonly totalCount: number;
  readonly onSelectAll: () => void;
  readonly onCancel: () => void;
  /** The bulk actions. */
  readonly children: ReactNode;
}

/** What replaces the place's top bar while items are selected: select all, the count, the actions, cancel. */
export function SelectionBar({ selectedCount, totalCount, onSelectAll, onCancel, children }: SelectionBarProps) {
  const { t } = useTranslation();
  const all = totalCount > 0 && selectedCount === totalCount;
  return (
    <div className="selectionBar" data-selection-bar="" role="toolbar" aria-label={t('multiselect.selectAll')}>
      <Checkbox
        radius="xl"
        checked={all}
        indeterminate={!all && selectedCount > 0}
        onChange={onSelectAll}
        aria-label={t('multiselect.selectAll')}
        data-select-all=""
      />
      <span className="selectionBarCount" data-selection-count="">
        {selectedCount}
      </span>
      <div className="selectionBarActions">{children}</div>
      <IconButton label={t('multiselect.cancel')} glyph={GLYPHS.close} onClick={onCancel} testId="selection-cancel" />
    </div>
  );
}
