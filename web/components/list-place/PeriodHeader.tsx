import { useTranslation } from 'react-i18next';
import { periodLabel, type Granularity, type WeekStart } from '../../domain/notes-place';

export interface PeriodHeaderProps {
  readonly periodKey: string;
  readonly granularity: Granularity;
  readonly weekStart: WeekStart;
  /** Extra space above a header that follows other rows. */
  readonly afterRows: boolean;
}

/** The label above a period's notes. */
export function PeriodHeader({ periodKey, granularity, weekStart, afterRows }: PeriodHeaderProps) {
  const { t, i18n } = useTranslation();
  const label = periodLabel(periodKey, granularity, weekStart, i18n.language === 'en' ? 'en' : 'ru');
  return (
    <div
      className={afterRows ? 'sectionLabel periodLabel periodLabelAfterRows' : 'sectionLabel periodLabel'}
      data-period-header={periodKey}
    >
      {t(label.key, label.params)}
    </div>
  );
}
