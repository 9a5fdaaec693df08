// The date library: quarter-of-year and ISO weeks, in the interface language.

import dayjs from 'dayjs';
import 'dayjs/locale/en';
import 'dayjs/locale/ru';
import isoWeek from 'dayjs/plugin/isoWeek';
import quarterOfYear from 'dayjs/plugin/quarterOfYear';
import type { i18n as I18n } from 'i18next';

export function setUpDates(i18n: I18n): void {
  dayjs.extend(quarterOfYear);
  dayjs.extend(isoWeek);
  dayjs.locale(i18n.language === 'en' ? 'en' : 'ru');
  i18n.on('languageChanged', (language: string) => {
    dayjs.locale(language === 'en' ? 'en' : 'ru');
  });
}
