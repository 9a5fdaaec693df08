import { DatePickerInput } from '@mantine/dates';
import '@mantine/dates/styles.css';
import 'dayjs/locale/ru';
import 'dayjs/locale/en';
import { useEffect, useRef, useState } from 'react';
import { useTranslation } from 'react-i18next';
import {
  DATE_PRESETS,
  datePresetRange,
  type DateField,
  type DatePreset,
  type DateRange,
  type WeekStart,
} from '../../feature/search-and-filters';
import { ChipsRow } from './ChipsRow';
import { pickerValueOf, rangeOfPicker, type PickerRange } from './dateRangeValue';
import { TwoWaySwitch } from './TwoWaySwitch';

const PRESET_KEYS: Record<DatePreset, string> = {
  today: 'search.dateRangePresets.today',
  yesterday: 'search.dateRangePresets.yesterday',
  this_week: 'search.dateRangePresets.thisWeek',
  last_week: 'search.dateRangePresets.lastWeek',
  this_month: 'search.dateRangePresets.thisMonth',
  last_month: 'search.dateRangePresets.lastMonth',
  this_year: 'search.dateRangePresets.thisYear',
  last_year: 'search.dateRangePresets.lastYear',
};

export interface DateRangeRowProps {
  readonly dateField: DateField | null;
  readonly dateRange: DateRange | null;
  readonly dateRangePreset: DatePreset | null;
  readonly weekStart: WeekStart;
  readonly onDateField: (field: DateField) => void;
  readonly onRange: (range: DateRange | null) => void;
  readonly onPreset: (preset: DatePreset, range: DateRange) => void;
  readonly onDropdownChange?: (open: boolean) => void;
}

/** The date row: a range picker with the eight presets, and which date of the rows it looks at. */
export function DateRangeRow({
  dateField,
  dateRange,
  dateRangePreset,
  weekStart,
  onDateField,
  onRange,
  onPreset,
  onDropdownChange,
}: DateRangeRowProps) {
  const { t, i18n } = useTranslation();
  const [value, setValue] = useState<PickerRange>(() => pickerValueOf(dateRange));
  const presetClicked = useRef<DatePreset | null>(null);
  useEffect(() => setValue(pickerValueOf(dateRange)), [dateRange]);

  const now = Date.now();
  const presets = DATE_PRESETS.map((preset) => {
    const range = datePresetRange(preset, now, weekStart);
    return {
      value: pickerValueOf(range) as [string, string],
      label: (
        <span data-date-preset={preset} onMouseDown={() => (presetClicked.current = preset)}>
          {t(PRESET_KEYS[preset])}
        </span>
      ),
    };
  });

  const onChange = (next: PickerRange) => {
    setValue(next);
    const focusedPreset = document.activeElement?.querySelector?.('[data-date-preset]')?.getAttribute('data-date-preset') ?? null;
    const preset = (presetClicked.current ?? focusedPreset) as DatePreset | null;
    presetClicked.current = null;
    if (next[0] === null && next[1] === null) {
      onRange(null);
      return;
    }
    const range = rangeOfPicker(next);
    if (range === null) return;
    if (dateField === null) onDateField('created_at');
    if (preset !== null) onPreset(preset, datePresetRange(preset, Date.now(), weekStart));
    else onRange(range);
  };

  const end = (
    <TwoWaySwitch
      ariaLabel={t('search.dateField.label')}
      value={dateField ?? 'created_at'}
      onChange={onDateField}
      options={[
        { value: 'created_at', label: t('search.dateField.created') },
        { value: 'updated_at', label: t('search.dateField.updated') },
      ]}
    />
  );
  return (
    <ChipsRow label={t('search.dateRange.label')} end={end} testId="date">
      <DatePickerInput
        className="filterDatePicker"
        type="range"
        size="xs"
        radius="xl"
        clearable
        allowSingleDateInRange
        aria-label={t('search.dateRange.label')}
        placeholder={t('search.dateRange.label')}
        locale={i18n.language === 'en' ? 'en' : 'ru'}
        firstDayOfWeek={weekStart === 'sunday' ? 0 : 1}
        valueFormat="D MMM YYYY"
        valueFormatter={dateRangePreset !== null && value[0] !== null ? () => t(PRESET_KEYS[dateRangePreset]) : undefined}
        presets={presets}
        value={value}
        onChange={(next) => onChange(next as PickerRange)}
        onDropdownClose={() => onDropdownChange?.(false)}
        popoverProps={{ onOpen: () => onDropdownChange?.(true), withinPortal: true }}
        data-date-range-picker=""
      />
    </ChipsRow>
  );
}
