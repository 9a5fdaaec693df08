import { CloseButton, TextInput } from '@mantine/core';
import type { KeyboardEvent, Ref } from 'react';
import { useTranslation } from 'react-i18next';
import { Icon, tooltipProps } from '../../platform/theme';
import { GLYPHS } from '../kit/icons';

export interface SearchFieldSpec {
  readonly value: string;
  readonly onChange: (value: string) => void;
  readonly placeholder: string;
  readonly inputRef?: Ref<HTMLInputElement>;
  readonly onKeyDown?: (event: KeyboardEvent<HTMLInputElement>) => void;
  /** There is query text or an active condition: the clear button shows. */
  readonly showClear: boolean;
  readonly onClear: () => void;
}

export interface SearchFieldProps {
  readonly search: SearchFieldSpec;
  readonly onFocus: () => void;
  readonly onBlur: () => void;
  readonly onKeyDown: (event: KeyboardEvent<HTMLInputElement>) => void;
}

/** The place's search field with its clear button. */
export function SearchField({ search, onFocus, onBlur, onKeyDown }: SearchFieldProps) {
  const { t } = useTranslation();
  return (
    <TextInput
      className="searchField"
      ref={search.inputRef}
      value={search.value}
      onChange={(event) => search.onChange(event.currentTarget.value)}
      placeholder={search.placeholder}
      aria-label={search.placeholder}
      type="search"
      spellCheck={false}
      autoComplete="off"
      leftSection={<Icon codePoint={GLYPHS.search} size="md" />}
      rightSection={
        search.showClear ? (
          <CloseButton
            {...tooltipProps(t('search.clear'))}
            size="sm"
            aria-label={t('search.clear')}
            onMouseDown={(event) => event.preventDefault()}
            onClick={search.onClear}
          />
        ) : null
      }
      onFocus={onFocus}
      onBlur={onBlur}
      onKeyDown={(event) => {
        onKeyDown(event);
        if (!event.defaultPrevented) search.onKeyDown?.(event);
      }}
      data-testid="search-field"
    />
  );
}
