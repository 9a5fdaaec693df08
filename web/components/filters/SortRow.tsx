import { useTranslation } from 'react-i18next';
import { hasSortDirection, type SortBy, type SortDirection } from '../../feature/search-and-filters';
import { ChipButton } from './ChipButton';
import { ChipsRow } from './ChipsRow';
import { TwoWaySwitch } from './TwoWaySwitch';

type SortChoice = 'auto' | Exclude<SortBy, 'auto'>;

const CHOICES: readonly { readonly value: SortChoice; readonly key: string }[] = [
  { value: 'auto', key: 'search.orderButton.auto' },
  { value: 'relevance', key: 'search.orderButton.relevance' },
  { value: 'updated_at', key: 'search.sortBy.updatedAt' },
  { value: 'created_at', key: 'search.sortBy.createdAt' },
  { value: 'title', key: 'search.sortBy.title' },
];

export interface SortRowProps {
  readonly sortBy: SortBy | null;
  readonly sortDirection: SortDirection | null;
  readonly queryBlank: boolean;
  readonly onSortPair: (pair: { sortBy: SortBy | null; sortDirection: SortDirection | null }) => void;
  readonly onSortDirection: (direction: SortDirection) => void;
}

/** The order of the list: automatic, by match, by a date or by title, with its direction. */
export function SortRow({ sortBy, sortDirection, queryBlank, onSortPair, onSortDirection }: SortRowProps) {
  const { t } = useTranslation();
  const current: SortChoice = sortBy === null || sortBy === 'auto' ? 'auto' : sortBy;
  const choose = (choice: SortChoice) => {
    if (choice === 'auto') onSortPair({ sortBy: null, sortDirection });
    else if (choice === 'title') onSortPair({ sortBy: 'title', sortDirection: 'asc' });
    else onSortPair({ sortBy: choice, sortDirection: sortDirection ?? 'desc' });
  };
  const end = (
    <TwoWaySwitch
      ariaLabel={t('search.orderButton.direction')}
      value={sortDirection ?? 'desc'}
      disabled={!hasSortDirection(sortBy)}
      onChange={onSortDirection}
      options={[
        { value: 'asc', label: t('search.sortDirection.asc') },
        { value: 'desc', label: t('search.sortDirection.desc') },
      ]}
    />
  );
  return (
    <ChipsRow label={t('search.sortBy.label')} end={end} testId="sort">
      <div className="filterChips" role="radiogroup" aria-label={t('search.sortBy.label')}>
        {CHOICES.map((choice) => (
          <ChipButton
            key={choice.value}
            label={t(choice.key)}
            selected={current === choice.value}
            disabled={choice.value === 'relevance' && queryBlank && current !== 'relevance'}
            onClick={() => choose(choice.value)}
            data={{ 'data-sort-choice': choice.value }}
          />
        ))}
      </div>
    </ChipsRow>
  );
}
