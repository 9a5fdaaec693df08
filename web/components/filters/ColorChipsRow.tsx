import { UnstyledButton } from '@mantine/core';
import type { Ref } from 'react';
import { useTranslation } from 'react-i18next';
import { COLOR_KEYS } from '../../domain/colors';
import { chipCountState } from '../../domain/filters';
import type { ColorMatch } from '../../feature/search-and-filters';
import { Icon, tooltipProps } from '../../platform/theme';
import { GLYPHS } from '../kit/icons';
import { ChipsRow } from './ChipsRow';
import { TwoWaySwitch } from './TwoWaySwitch';

export interface ColorChipsRowProps {
  readonly selected: readonly string[];
  readonly match: ColorMatch;
  readonly onClick: (key: string) => void;
  readonly onMatchChange: (mode: ColorMatch) => void;
  readonly counts: ReadonlyMap<string, number> | null;
  readonly nameOf: (key: string) => string;
  readonly focusedIndex?: number | null;
  readonly chipRef?: (index: number) => Ref<HTMLButtonElement> | undefined;
}

/** The twelve colour swatches, each with a check mark when chosen and its count when known. */
export function ColorChipsRow({
  selected,
  match,
  onClick,
  onMatchChange,
  counts,
  nameOf,
  focusedIndex = null,
  chipRef,
}: ColorChipsRowProps) {
  const { t } = useTranslation();
  const end = (
    <TwoWaySwitch
      ariaLabel={t('search.chips.color')}
      value={match}
      onChange={onMatchChange}
      options={[
        { value: 'any', label: t('search.chips.tagMatchAny') },
        { value: 'single', label: t('search.chips.colorMatchSingle') },
      ]}
    />
  );
  return (
    <ChipsRow label={t('search.chips.color')} end={end} testId="color">
      <div className="filterChips filterSwatches">
        {COLOR_KEYS.map((key, index) => {
          const on = selected.includes(key);
          const { count, disabled } = chipCountState(counts, key, on);
          const name = nameOf(key);
          return (
            <span key={key} className="filterSwatchCell">
              <UnstyledButton
                {...tooltipProps(name)}
                ref={chipRef?.(index)}
                className={`filterSwatch noteColor-${key}`}
                aria-label={name}
                aria-pressed={on}
                aria-disabled={disabled || undefined}
                data-disabled={disabled || undefined}
                data-focused={focusedIndex === index || undefined}
                data-color-chip={key}
                tabIndex={-1}
                onMouseDown={(event) => event.preventDefault()}
                onClick={() => {
                  if (!disabled) onClick(key);
                }}
              >
                {on && <Icon codePoint={GLYPHS.check} size="sm" />}
              </UnstyledButton>

              {count !== null && (
                <span
                  className="filterChipCount"
                  data-dict-count={count}
                  data-selected={on || undefined}
                  data-zero={count === 0 || undefined}
                >
                  {count}
                </span>
              )}
            </span>
          );
        })}
      </div>
    </ChipsRow>
  );
}
