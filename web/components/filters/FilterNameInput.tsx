import { TextInput } from '@mantine/core';
import { useEffect, useRef, useState, type KeyboardEvent } from 'react';
import { useTranslation } from 'react-i18next';
import { checkFilterName } from '../../domain/filters';
import type { SavedFilter } from '../../stores/saved-filters-store';

export interface FilterNameInputProps {
  readonly filter: SavedFilter;
  readonly filters: readonly SavedFilter[];
  /** A new, free name: the rename to run. */
  readonly onRename: (name: string) => void;
  /** The field closes with the name unchanged. */
  readonly onDone: () => void;
}

/**
 * A saved filter's name while it is renamed. An empty or unchanged name reverts; a name another
 * filter has in any letter case shows the error, and committing it reverts too. Escape reverts.
 */
export function FilterNameInput({ filter, filters, onRename, onDone }: FilterNameInputProps) {
  const { t } = useTranslation();
  const [text, setText] = useState(filter.name);
  const done = useRef(false);
  const ref = useRef<HTMLInputElement | null>(null);
  useEffect(() => {
    ref.current?.focus();
    ref.current?.select();
  }, []);
  const verdict = checkFilterName(filters, text, filter.id);
  const finish = (commit: boolean) => {
    if (done.current) return;
    done.current = true;
    const name = text.trim();
    if (commit && verdict === 'ok' && name !== filter.name) onRename(name);
    else onDone();
  };
  const onKeyDown = (event: KeyboardEvent<HTMLInputElement>) => {
    event.stopPropagation();
    if (event.key === 'Enter') {
      event.preventDefault();
      finish(true);
    } else if (event.key === 'Escape') {
      event.preventDefault();
      finish(false);
    }
  };
  return (
    <TextInput
      ref={ref}
      size="xs"
      className="manageRowInput"
      value={text}
      aria-label={t('savedFilters.namePlaceholder')}
      placeholder={t('savedFilters.namePlaceholder')}
      error={verdict === 'duplicate' ? t('savedFilters.nameDuplicate') : undefined}
      onChange={(event) => setText(event.currentTarget.value)}
      onKeyDown={onKeyDown}
      onBlur={() => finish(true)}
      data-filter-rename-input=""
    />
  );
}
