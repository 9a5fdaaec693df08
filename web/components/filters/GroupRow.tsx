import { useTranslation } from 'react-i18next';
import type { GroupByChoice } from '../../stores/filter-chips';
import { ChipButton } from './ChipButton';
import { ChipsRow } from './ChipsRow';

const CHOICES: readonly GroupByChoice[] = ['none', 'day', 'week', 'month'];

/** How the list is grouped by its date: none, day, week or month. */
export function GroupRow({ value, onChange }: { value: GroupByChoice; onChange: (groupBy: GroupByChoice) => void }) {
  const { t } = useTranslation();
  return (
    <ChipsRow label={t('search.groupBy.label')} testId="group">
      <div className="filterChips" role="radiogroup" aria-label={t('search.groupBy.label')}>
        {CHOICES.map((choice) => (
          <ChipButton key={choice} label={t(`search.groupBy.${choice}`)} selected={value === choice} onClick={() => onChange(choice)} />
        ))}
      </div>
    </ChipsRow>
  );
}
