import { UnstyledButton } from '@mantine/core';
import type { Ref } from 'react';
import { useTranslation } from 'react-i18next';
import { tooltipProps } from '../../platform/theme';

type QueryOption = 'exactMatch' | 'titleOnly';

/** Options a place cannot offer, each with the text that explains why. */
export type UnavailableQueryOptions = Partial<Record<QueryOption, string>>;

export interface QueryOptionTogglesProps {
  readonly exactMatch: boolean;
  readonly titleOnly: boolean;
  readonly onExactMatchChange: (on: boolean) => void;
  readonly onTitleOnlyChange: (on: boolean) => void;
  readonly optionRefs?: Partial<Record<QueryOption, Ref<HTMLButtonElement>>>;
  /** Index of the keyboard-focused option among the available ones. */
  readonly focusedIndex?: number | null;
  readonly unavailable?: UnavailableQueryOptions;
}

/** The two search modes as pills: exact match ("Aa") and titles only. */
export function QueryOptionToggles({
  exactMatch,
  titleOnly,
  onExactMatchChange,
  onTitleOnlyChange,
  optionRefs,
  focusedIndex = null,
  unavailable = {},
}: QueryOptionTogglesProps) {
  const { t } = useTranslation();
  const options = [
    {
      key: 'exactMatch' as const,
      short: t('search.exactMatchShort'),
      full: t('search.exactMatch'),
      on: exactMatch,
      set: onExactMatchChange,
    },
    { key: 'titleOnly' as const, short: t('search.titlesOnlyShort'), full: t('search.titlesOnly'), on: titleOnly, set: onTitleOnlyChange },
  ];
  let available = -1;
  return (
    <div className="queryOptions" role="group">
      {options.map((option) => {
        const reason = unavailable[option.key];
        const off = reason !== undefined;
        if (!off) available += 1;
        const focused = !off && focusedIndex === available;
        return (
          <UnstyledButton
            key={option.key}
            {...tooltipProps(reason ?? option.full)}
            ref={optionRefs?.[option.key]}
            className="queryOption"
            aria-label={option.full}
            aria-pressed={!off && option.on}
            disabled={off}
            data-query-option={option.key}
            data-focused={focused || undefined}
            tabIndex={-1}
            onMouseDown={(event) => event.preventDefault()}
            onClick={() => option.set(!option.on)}
          >
            {option.short}
          </UnstyledButton>
        );
      })}
    </div>
  );
}
