// The dates the cards, rows and pickers show, with month names in the interface language.

import dayjs from 'dayjs';
import 'dayjs/locale/en';
import 'dayjs/locale/ru';
import type { Language } from './periods';

/** Day, short month, hour and minute: "14 дек., 09:05" / "14 Dec, 09:05". */
export function noteDateText(ms: number, language: Language): string {
  return dayjs(ms).locale(language).format('D MMM, HH:mm');
}

/** Today: the hour and minute; other days: day and short month. */
export function compactDateText(ms: number, now: number, language: Language): string {
  const day = dayjs(ms).locale(language);
  return day.isSame(now, 'day') ? day.format('HH:mm') : day.format('D MMM');
}

/** A calendar day: "14.12.2026" / "14 Dec 2026". */
export function dayDateText(ms: number, language: Language): string {
  return dayjs(ms)
    .locale(language)
    .format(language === 'ru' ? 'DD.MM.YYYY' : 'D MMM YYYY');
}

/** The date language of an interface language: Russian unless it is English. */
export function dateLanguage(interfaceLanguage: string): Language {
  return interfaceLanguage === 'en' ? 'en' : 'ru';
}
